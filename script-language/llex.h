// Lexer: 8-bit or UTF-16LE source into tokens.
#ifndef VODAD_LLEX_H
#define VODAD_LLEX_H

#include "lobject.h"
#include "lzio.h"

// Single characters are their own token codes, so named tokens start above the byte range.
#define FIRST_RESERVED 257
// Room for one of the longest keywords with its terminator: 8 + 1 = 9.
#define TOKEN_LEN (sizeof("function") / sizeof(char))

// Keywords come first and TK_WHILE must stay the last of them, since NUM_RESERVED is computed from
// it: 278 - 257 + 1 = 22.
enum RESERVED {
  TK_AND = FIRST_RESERVED, TK_BREAK, TK_CONTINUE, TK_DO, TK_ELSE, TK_ELSEIF, TK_END, TK_FALSE, TK_FOR,
  TK_FUNCTION, TK_IF, TK_IN, TK_LOCAL, TK_NIL, TK_NOT, TK_OR, TK_REPEAT, TK_RETURN, TK_THEN, TK_TRUE,
  TK_UNTIL, TK_WHILE,
  TK_NAME, TK_CONCAT, TK_DOTS, TK_EQ, TK_GE, TK_LE, TK_NE, TK_NUMBER, TK_STRING, TK_WSTRING, TK_SHL, TK_SHR,
  TK_EOS
};
#define NUM_RESERVED ((int)(TK_WHILE - FIRST_RESERVED + 1))

// The token code tells which field is valid: r for numbers, ts for names and both kinds of string.
struct SemInfo {
  lua_Number r;
  TString* ts;
};

struct Token {
  int token;
  SemInfo seminfo;
};

struct FuncState;

struct LexState {
  int current;
  int linenumber;
  int lastline;
  Token t;
  Token lookahead;
  FuncState* fs;
  lua_State* L;
  ZIO* z;
  Mbuffer* buff;
  Mbuffer wbuff;  // units of a wide literal
  // Counted in units, whereas wbuff.size is in bytes.
  size_t wlen;
  TString* source;
  int nestlevel;
};

void luaX_init(lua_State* L);
void luaX_setinput(lua_State* L, LexState* LS, ZIO* z, TString* source);
int luaX_lex(LexState* LS, SemInfo* seminfo);
void luaX_checklimit(LexState* ls, int val, int limit, const char* msg);
[[noreturn]] void luaX_syntaxerror(LexState* ls, const char* s);
[[noreturn]] void luaX_errorline(LexState* ls, const char* s, const char* token, int line);
const char* luaX_token2str(LexState* ls, int token);

#endif
