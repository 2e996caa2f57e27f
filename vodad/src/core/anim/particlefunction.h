#pragma once
// The particle machine: a postfix stack machine over small float vectors that
// runs a particle system's compiled instruction streams once per particle.
// Every instruction holds one operation, a TParticleFunction; the operation
// reads its operands from the value stack, pushes at most one result at the
// index of its first operand and returns false to end the particle's stream
// for this step. Bad operand counts or widths stop the stream quietly; reads
// and writes never leave the particle record or the stack.
#include <cstdint>

#include "core/base/debug.h"
#include "core/base/str.h"
#include "core/base/vec.h"

class TParticleFunction;
class TRandom;

// Entries of one float block, each with its own width.
struct TParamSet {
  float* mValues = nullptr;
  unsigned char* mWidths = nullptr;
  int32_t mOffsets[256] = {0};
  int32_t mCount = 0;
  int32_t mCapacity = 0;

  // Redefines entries index .. index + len - 1 from widths.
  void ResetPartial(unsigned index, unsigned char* widths, unsigned len);
  float* Entry(unsigned i) const { return mValues + mOffsets[i]; }
};

// What an operation is told about the particle it runs for.
struct TParticleState {
  TParamSet mParams;      // the record's members
  uint32_t mElapsed = 0;  // milliseconds of this step; 0 in the init stream
  bool mAlive = true;

  // Floats in the record.
  int32_t RecordFloats() const { return mParams.mOffsets[mParams.mCount]; }
};

// Where the machine finds the registered data sources and reports failures.
class TParticleHost {
 public:
  virtual ~TParticleHost() = default;
  // Data source i (from 0), or null when there is none.
  virtual TParticleFunction* GetDataSource(int index) const = 0;

  // Ops report range errors and debug output here.
  static TFailure* mFailureHandler;
  static TFailure mDefaultFailureHandler;
};

// The value stack: 255 entries in 1020 floats.
constexpr int kParticleStackEntries = 255;
constexpr int kParticleStackFloats = 1020;

struct TParticleMachineState {
  TParticleHost* mSystem = nullptr;
  TParamSet* mStack = nullptr;
  uint8_t mTop = 0;      // first operand of the running op; next free entry
  uint8_t mPrevTop = 0;  // the top after the last completed op
  int mCapacity = kParticleStackEntries;
  uint8_t mArgc = 0;

  // Pushes one entry at the top; false (nothing pushed) when the stack is full.
  bool Push(const float* values, unsigned char width);
  float* Arg(int j) const { return mStack->Entry(mTop + unsigned(j)); }
  unsigned char ArgWidth(int j) const { return mStack->mWidths[mTop + j]; }
};

// The particle systems' shared generator; ops draw from a private one when
// no system made it.
extern TRandom* gRandom;
TRandom& ParticleRandom();

// Truncates a float toward zero into 0 .. 4294967295 (NaN and negatives: 0).
uint32_t ParticleKey(float f);

class TParticleFunction {
 public:
  static int ClassId();
  virtual const char* GetTypeName() const { return "TParticleFunction"; }
  virtual bool IsKindOf(int id) const { return id == ClassId(); }
  virtual ~TParticleFunction() = default;
  virtual void InitFrame() {}
  // Result width for argc operands of the given reported widths.
  virtual int GetReturnSize(int argc, unsigned char* widths) = 0;
  virtual bool Process(TParticleState& state, TParticleMachineState& machine) = 0;

  str mName;

 protected:
  static int NewClassId();
};

TParticleFunction* TParticleFunctionDynamicCreate();

template <class T>
class FPush : public TParticleFunction {
 public:
  explicit FPush(const T& value) : mValue(value) {}
  int GetReturnSize(int, unsigned char*) override { return int(sizeof(T) / sizeof(float)); }
  bool Process(TParticleState&, TParticleMachineState& machine) override {
    return machine.Push(reinterpret_cast<const float*>(&mValue), sizeof(T) / sizeof(float));
  }

 private:
  T mValue;
};

// A member of the record (base 0 or more) or a data source (base -(i + 1)).
class FGetParticleParam : public TParticleFunction {
 public:
  FGetParticleParam(int16_t base, uint8_t width) : mBase(base), mWidth(width) {}
  int GetReturnSize(int, unsigned char*) override { return mWidth; }
  bool Process(TParticleState& state, TParticleMachineState& machine) override;

 private:
  int16_t mBase;
  uint8_t mWidth;
};

#define VODAD_PARTICLE_OP(Name)                                                                  \
  class Name : public TParticleFunction {                                                        \
   public:                                                                                       \
    static int ClassId();                                                                        \
    const char* GetTypeName() const override { return #Name; }                                   \
    bool IsKindOf(int id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); } \
    int GetReturnSize(int argc, unsigned char* widths) override;                                 \
    bool Process(TParticleState& state, TParticleMachineState& machine) override;                \
    VODAD_PARTICLE_OP_FIELDS                                                                     \
  };                                                                                             \
  TParticleFunction* Name##DynamicCreate();

#define VODAD_PARTICLE_OP_FIELDS
VODAD_PARTICLE_OP(FAssign)
VODAD_PARTICLE_OP(FAdd)
VODAD_PARTICLE_OP(FSub)
VODAD_PARTICLE_OP(FMul)
VODAD_PARTICLE_OP(FDiv)
VODAD_PARTICLE_OP(FUnm)
VODAD_PARTICLE_OP(FLt)
VODAD_PARTICLE_OP(FLe)
VODAD_PARTICLE_OP(FIndex)
VODAD_PARTICLE_OP(FVIndex)
VODAD_PARTICLE_OP(FNewIndex)
VODAD_PARTICLE_OP(FTimeScale)
VODAD_PARTICLE_OP(FAge)
VODAD_PARTICLE_OP(FExpire)
VODAD_PARTICLE_OP(FVec)
VODAD_PARTICLE_OP(FDistance)
VODAD_PARTICLE_OP(FAlpha)
VODAD_PARTICLE_OP(FDebug)
VODAD_PARTICLE_OP(FRange)
VODAD_PARTICLE_OP(FPick)
VODAD_PARTICLE_OP(FFade)
VODAD_PARTICLE_OP(F2dRadius)
VODAD_PARTICLE_OP(F2dRotation)
#undef VODAD_PARTICLE_OP_FIELDS
// The cycles count their evaluations.
#define VODAD_PARTICLE_OP_FIELDS \
  uint32_t mCounter = 0;         \
                                 \
 private:                        \
  bool Cycle(TParticleMachineState& machine, bool closed);
VODAD_PARTICLE_OP(FOpenCycle)
VODAD_PARTICLE_OP(FClosedCycle)
#undef VODAD_PARTICLE_OP_FIELDS
#undef VODAD_PARTICLE_OP
