// Instruction encoding and the opcode list (internal; used by tests to inspect code).
#ifndef VODAD_LOPCODES_H
#define VODAD_LOPCODES_H

#include "lobject.h"

enum OpMode { iABC, iABx, iAsBx };

// From the low bit up: opcode in bits 0-5, C in 6-14, B in 15-23, A in 24-31, 32 bits together. Bx
// overlays C and B, so an instruction carries either those two or Bx.
#define SIZE_C 9
#define SIZE_B 9
#define SIZE_Bx (SIZE_C + SIZE_B)
#define SIZE_A 8
#define SIZE_OP 6
#define POS_C SIZE_OP
#define POS_B (POS_C + SIZE_C)
#define POS_Bx POS_C
#define POS_A (POS_B + SIZE_B)

#define MAXARG_Bx ((1 << SIZE_Bx) - 1)
// Bias for the signed operand: Bx holds 0 to 262143, so sBx runs from -131071 to 131072, and -1 is
// stored as 131070.
#define MAXARG_sBx (MAXARG_Bx >> 1)
#define MAXARG_A ((1 << SIZE_A) - 1)
#define MAXARG_B ((1 << SIZE_B) - 1)
#define MAXARG_C ((1 << SIZE_C) - 1)

// n one bits starting at bit p: MASK1(9, 6) covers bits 6 to 14, which is field C.
#define MASK1(n, p) ((~((~(Instruction)0) << (n))) << (p))
#define MASK0(n, p) (~MASK1(n, p))

#define GET_OPCODE(i) (static_cast<OpCode>(((i)) & MASK1(SIZE_OP, 0)))
#define SET_OPCODE(i, o) ((i) = (((i) & MASK0(SIZE_OP, 0)) | (Instruction)(o)))
#define GETARG_A(i) ((int)((i) >> POS_A))
#define SETARG_A(i, u) ((i) = (((i) & MASK0(SIZE_A, POS_A)) | ((Instruction)(u) << POS_A)))
#define GETARG_B(i) ((int)(((i) >> POS_B) & MASK1(SIZE_B, 0)))
// The new value is not masked and must fit its field: a B of 512 would set the lowest bit of A.
#define SETARG_B(i, b) ((i) = (((i) & MASK0(SIZE_B, POS_B)) | ((Instruction)(b) << POS_B)))
#define GETARG_C(i) ((int)(((i) >> POS_C) & MASK1(SIZE_C, 0)))
#define SETARG_C(i, b) ((i) = (((i) & MASK0(SIZE_C, POS_C)) | ((Instruction)(b) << POS_C)))
#define GETARG_Bx(i) ((int)(((i) >> POS_Bx) & MASK1(SIZE_Bx, 0)))
#define SETARG_Bx(i, b) ((i) = (((i) & MASK0(SIZE_Bx, POS_Bx)) | ((Instruction)(b) << POS_Bx)))
#define GETARG_sBx(i) (GETARG_Bx(i) - MAXARG_sBx)
#define SETARG_sBx(i, b) SETARG_Bx((i), (unsigned int)((b) + MAXARG_sBx))

#define CREATE_ABC(o, a, b, c) \
  ((Instruction)(o) | ((Instruction)(a) << POS_A) | ((Instruction)(b) << POS_B) | ((Instruction)(c) << POS_C))
#define CREATE_ABx(o, a, bc) ((Instruction)(o) | ((Instruction)(a) << POS_A) | ((Instruction)(bc) << POS_Bx))

#define MAXSTACK_REG 250
#define MAXINDEXRK (MAXARG_B - MAXSTACK_REG)
#define NO_REG MAXARG_A

enum OpCode {
  OP_MOVE, OP_LOADK, OP_LOADBOOL, OP_LOADNIL, OP_GETUPVAL, OP_GETGLOBAL, OP_GETTABLE, OP_SETGLOBAL,
  OP_SETUPVAL, OP_SETTABLE, OP_NEWTABLE, OP_SELF, OP_ADD, OP_SUB, OP_MUL, OP_DIV,
  OP_BAND, OP_BOR, OP_SHL, OP_SHR, OP_POW, OP_UNM, OP_NOT, OP_CONCAT,
  OP_JMP, OP_EQ, OP_LT, OP_LE, OP_TEST, OP_CALL, OP_TAILCALL, OP_RETURN,
  OP_FORLOOP, OP_TFORLOOP, OP_TFORPREP, OP_SETLIST, OP_SETLISTO, OP_CLOSE, OP_CLOSURE
};
// Derived from the last opcode, so OP_CLOSURE has to stay at the end of the enum.
#define NUM_OPCODES ((int)OP_CLOSURE + 1)

// Mode byte flags.
enum OpModeMask { OpModeBreg = 2, OpModeBrk, OpModeCrk, OpModesetA, OpModeK, OpModeT };

extern const lu_byte luaP_opmodes[NUM_OPCODES];
extern const char* const luaP_opnames[NUM_OPCODES];

// The low two bits of a mode byte hold the OpMode; the OpModeMask values are bit numbers from 2
// up, hence the shift in testOpMode.
#define getOpMode(m) (static_cast<OpMode>(luaP_opmodes[m] & 3))
#define testOpMode(m, b) (luaP_opmodes[m] & (1 << (b)))

#define LFIELDS_PER_FLUSH 32

#endif
