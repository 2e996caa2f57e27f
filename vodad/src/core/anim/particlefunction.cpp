/*
 * Implements the operations of the particle stack machine. Each operation checks its operand count
 * and widths, reads the operands through the machine and, unless it only stores or prints, pushes
 * a single result; returning false signals that it could not run. Record floats are reached
 * through the particle state, and members with a negative base are forwarded to a data source of
 * the owning system. The reported return sizes describe results without running anything, so they
 * have to be kept in step with what Process pushes. Random operations share one generator, while
 * the cycle operations keep a counter of their own between evaluations.
 */
#include "core/anim/particlefunction.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/random.h"
#include "core/script/luanumber.h"

TFailure TParticleHost::mDefaultFailureHandler;
// Starts out pointing at the default handler because Report and FDebug call through it without a
// null test.
TFailure* TParticleHost::mFailureHandler = &TParticleHost::mDefaultFailureHandler;
TRandom* gRandom = nullptr;

// The fallback is a single static generator, so draws made while gRandom is null still continue
// one sequence instead of restarting it.
TRandom& ParticleRandom() {
  static TRandom sFallback;
  return gRandom ? *gRandom : sFallback;
}

// Members and indices travel on the stack as floats; this turns them back into integers for
// addressing.
uint32_t ParticleKey(float f) { return LuaNumberTo<uint32_t>(f); }

// Lays out len entries starting at index and makes them the last ones. Offsets are running sums,
// so mOffsets[index] must already be right: with 5 there and widths 3 and 1, the next two offsets
// become 8 and 9. The float values themselves are not touched.
void TParamSet::ResetPartial(unsigned index, unsigned char* widths, unsigned len) {
  mCount = int32_t(index + len);
  if (widths != mWidths + index) std::memmove(mWidths + index, widths, len);
  for (unsigned i = 0; i < len; ++i) mOffsets[index + i + 1] = mOffsets[index + i] + widths[i];
}

bool TParticleMachineState::Push(const float* values, unsigned char width) {
  // Both limits are tested before anything is written, so a refused push leaves the stack as it
  // was.
  if (mTop >= kParticleStackEntries || mStack->mOffsets[mTop] + width > kParticleStackFloats) return false;
  unsigned char w = width;
  mStack->ResetPartial(mTop, &w, 1);
  // The values may lie inside this same stack, as when FPick pushes one of its own operands, so
  // the copy must tolerate overlap.
  std::memmove(mStack->Entry(mTop), values, sizeof(float) * width);
  ++mTop;
  mPrevTop = mTop;
  return true;
}

// Ids start at 1 and are handed out on the first ClassId call of each class. They depend on call
// order, so they are good for comparison within one run but not for storing.
int TParticleFunction::NewClassId() {
  static int sNext = 0;
  return ++sNext;
}

int TParticleFunction::ClassId() {
  static const int sId = NewClassId();
  return sId;
}

TParticleFunction* TParticleFunctionDynamicCreate() { return nullptr; }

// Gives an operation its own id and a factory with the signature RegisterFunction expects; FAdd,
// for example, gets FAddDynamicCreate. The caller of a factory owns the new object.
#define VODAD_PARTICLE_CLASS(Name)                \
  int Name::ClassId() {                           \
    static const int sId = NewClassId();          \
    return sId;                                   \
  }                                               \
  TParticleFunction* Name##DynamicCreate() { return new Name; }

VODAD_PARTICLE_CLASS(FAssign)
VODAD_PARTICLE_CLASS(FAdd)
VODAD_PARTICLE_CLASS(FSub)
VODAD_PARTICLE_CLASS(FMul)
VODAD_PARTICLE_CLASS(FDiv)
VODAD_PARTICLE_CLASS(FUnm)
VODAD_PARTICLE_CLASS(FLt)
VODAD_PARTICLE_CLASS(FLe)
VODAD_PARTICLE_CLASS(FIndex)
VODAD_PARTICLE_CLASS(FVIndex)
VODAD_PARTICLE_CLASS(FNewIndex)
VODAD_PARTICLE_CLASS(FTimeScale)
VODAD_PARTICLE_CLASS(FAge)
VODAD_PARTICLE_CLASS(FExpire)
VODAD_PARTICLE_CLASS(FVec)
VODAD_PARTICLE_CLASS(FDistance)
VODAD_PARTICLE_CLASS(FAlpha)
VODAD_PARTICLE_CLASS(FDebug)
VODAD_PARTICLE_CLASS(FRange)
VODAD_PARTICLE_CLASS(FPick)
VODAD_PARTICLE_CLASS(FFade)
VODAD_PARTICLE_CLASS(F2dRadius)
VODAD_PARTICLE_CLASS(F2dRotation)
VODAD_PARTICLE_CLASS(FOpenCycle)
VODAD_PARTICLE_CLASS(FClosedCycle)
#undef VODAD_PARTICLE_CLASS

namespace {

// Size of the local result buffers. An operation that fills one in a loop must first refuse wider
// operands.
constexpr int kMaxResult = 4;

// The line is passed in by the caller because __LINE__ used here would name this function instead
// of the failing check.
void Report(const std::string& message, int line) {
  TParticleHost::mFailureHandler->Failure(message.c_str(), line, __FILE__);
}

// The data source that a negative base names, or null.
TParticleFunction* SourceOf(TParticleMachineState& machine, int32_t base) {
  // Bases count down from -1 so that source 0 stays distinct from record offset 0: base -3 gives
  // index 2.
  if (!machine.mSystem || base >= 0) return nullptr;
  return machine.mSystem->GetDataSource(-base - 1);
}

// Component-wise a op b over w(a) floats; b must be at least as wide.
template <class Op>
bool Componentwise(TParticleMachineState& machine, Op op) {
  // Surplus components of b are ignored: (1, 2) plus (10, 20, 30) gives (11, 22).
  if (machine.mArgc != 2) return false;
  int w = machine.ArgWidth(0);
  if (w > kMaxResult || machine.ArgWidth(1) < w) return false;
  const float* a = machine.Arg(0);
  const float* b = machine.Arg(1);
  float r[kMaxResult];
  for (int i = 0; i < w; ++i) r[i] = op(a[i], b[i]);
  return machine.Push(r, (unsigned char)w);
}

// a op b[0] over w(a) floats; b must be one float.
template <class Op>
bool ByScalar(TParticleMachineState& machine, Op op) {
  // Only the right operand may be the scalar; a scalar on the left with a vector on the right is
  // refused.
  if (machine.mArgc != 2 || machine.ArgWidth(1) != 1) return false;
  int w = machine.ArgWidth(0);
  if (w > kMaxResult) return false;
  const float* a = machine.Arg(0);
  float s = machine.Arg(1)[0];
  float r[kMaxResult];
  for (int i = 0; i < w; ++i) r[i] = op(a[i], s);
  return machine.Push(r, (unsigned char)w);
}

// The truth value is a plain float, 1 or 0, which FExpire can take as its condition. A NaN operand
// makes both comparisons give 0.
template <class Op>
bool Compare(TParticleMachineState& machine, Op op) {
  if (machine.mArgc != 2 || machine.ArgWidth(0) != 1 || machine.ArgWidth(1) != 1) return false;
  float r = op(machine.Arg(0)[0], machine.Arg(1)[0]) ? 1.0f : 0.0f;
  return machine.Push(&r, 1);
}

// The factor keeps the result below 1: the largest 32-bit draw, 4294967295, gives about
// 0.99999997, which the cast rounds to the float just under 1.
float UnitFromRand32() { return float(double(ParticleRandom().Rand32()) * 2.3283063671497593e-10); }

}  // namespace

bool FGetParticleParam::Process(TParticleState& state, TParticleMachineState& machine) {
  if (mBase >= 0) {
    // Base 3 with width 2 reads floats 3 and 4, so it needs a record of at least 5 floats.
    if (mBase + mWidth > state.RecordFloats()) return false;
    return machine.Push(state.mParams.mValues + mBase, mWidth);
  }
  TParticleFunction* source = SourceOf(machine, mBase);
  return source && source->Process(state, machine);
}

int FAssign::GetReturnSize(int, unsigned char*) { return 0; }
// Copies operand 0 into the record at the base given by operand 1. The third operand must be
// present but its value is not used, and nothing is pushed, in line with the return size of 0.
bool FAssign::Process(TParticleState& state, TParticleMachineState& machine) {
  if (machine.mArgc != 3) return false;
  float m = machine.Arg(1)[0];
  // Written as a negated test so that NaN is refused together with the negative bases of data
  // sources, which cannot be assigned.
  if (!(m >= 0.0f)) return false;
  uint32_t d = ParticleKey(m);
  int w = machine.ArgWidth(0);
  if (d + uint32_t(w) > uint32_t(state.RecordFloats())) return false;
  std::memcpy(state.mParams.mValues + d, machine.Arg(0), sizeof(float) * w);
  return true;
}

// The result is as wide as the left operand, because Componentwise pushes that many floats.
int FAdd::GetReturnSize(int, unsigned char* widths) { return widths[0]; }
bool FAdd::Process(TParticleState&, TParticleMachineState& machine) {
  return Componentwise(machine, [](float a, float b) { return a + b; });
}

int FSub::GetReturnSize(int, unsigned char* widths) { return widths[0]; }
bool FSub::Process(TParticleState&, TParticleMachineState& machine) {
  return Componentwise(machine, [](float a, float b) { return a - b; });
}

int FMul::GetReturnSize(int, unsigned char* widths) { return widths[0]; }
bool FMul::Process(TParticleState&, TParticleMachineState& machine) {
  return ByScalar(machine, [](float a, float s) { return a * s; });
}

int FDiv::GetReturnSize(int, unsigned char* widths) { return widths[0]; }
bool FDiv::Process(TParticleState&, TParticleMachineState& machine) {
  return ByScalar(machine, [](float a, float s) { return a / s; });
}

int FUnm::GetReturnSize(int, unsigned char* widths) { return widths[0]; }
bool FUnm::Process(TParticleState&, TParticleMachineState& machine) {
  if (machine.mArgc != 1) return false;
  int w = machine.ArgWidth(0);
  if (w > kMaxResult) return false;
  float r[kMaxResult];
  for (int i = 0; i < w; ++i) r[i] = -machine.Arg(0)[i];
  return machine.Push(r, (unsigned char)w);
}

int FLt::GetReturnSize(int, unsigned char*) { return 1; }
bool FLt::Process(TParticleState&, TParticleMachineState& machine) {
  return Compare(machine, [](float a, float b) { return a < b; });
}

int FLe::GetReturnSize(int, unsigned char*) { return 1; }
bool FLe::Process(TParticleState&, TParticleMachineState& machine) {
  return Compare(machine, [](float a, float b) { return a <= b; });
}

int FIndex::GetReturnSize(int, unsigned char*) { return 1; }
// Reads one float of a member by a 1-based index. The member is either in the record or, when
// negative, a data source that has to be run to obtain its value.
bool FIndex::Process(TParticleState& state, TParticleMachineState& machine) {
  if (machine.mArgc != 2 || machine.ArgWidth(0) != 1 || machine.ArgWidth(1) != 1) return false;
  float m = machine.Arg(0)[0];
  uint32_t n = ParticleKey(machine.Arg(1)[0]);
  if (!(m < 0.0f)) {
    // The remainder drops the size packed in the high bits: a member of base 4 and size 3 is
    // 196612, which leaves 4, and index 2 then reads float 5. Index 0 on base 0 wraps to a huge
    // number and fails the range test.
    uint32_t index = (ParticleKey(m) % 256u) + n - 1u;
    if (index >= uint32_t(state.RecordFloats())) {
      Report("Out of range parameter index [" + std::to_string(int(n)) + "]", __LINE__);
      return false;
    }
    float v = state.mParams.mValues[index];
    return machine.Push(&v, 1);
  }
  TParticleFunction* source = SourceOf(machine, LuaNumberTo<int32_t>(m));
  if (!source) return false;
  // The source is asked for its size with null widths, so its GetReturnSize must not read them.
  // The unsigned subtraction lets one comparison refuse index 0 as well as indices that are too
  // large.
  if (n - 1u >= uint32_t(source->GetReturnSize(0, nullptr))) {
    Report("Out of range parameter index [" + std::to_string(int(n)) + "] when indexing " + source->mName.c_str(),
           __LINE__);
    return false;
  }
  // The source's output is only scratch: the top is remembered here so that it can be discarded
  // once the wanted component is taken.
  uint8_t first = machine.mTop;
  machine.mPrevTop = machine.mTop;
  float v = 0.0f;
  if (source->Process(state, machine) && machine.mTop > first) {
    // With the top moved back and one operand declared, Arg(0) refers to what the source has just
    // pushed. If the source fails or pushes nothing, v stays 0 and the stream goes on.
    machine.mTop = first;
    machine.mArgc = 1;
    if (n - 1u < machine.ArgWidth(0)) v = machine.Arg(0)[n - 1];
  }
  // Needed on the failure path too, since a source may have moved the top before giving up. The
  // push below then puts one float where the source's result was.
  machine.mTop = first;
  machine.mPrevTop = first;
  return machine.Push(&v, 1);
}

int FVIndex::GetReturnSize(int, unsigned char*) { return 1; }
// Indexes a value already on the stack, unlike FIndex, which looks a member up. The index is
// 1-based: 2 on (7, 8, 9) gives 8, and an index outside the value is refused without a report.
bool FVIndex::Process(TParticleState&, TParticleMachineState& machine) {
  if (machine.mArgc != 2) return false;
  uint32_t n = ParticleKey(machine.Arg(1)[0]);
  if (n == 0 || n > machine.ArgWidth(0)) return false;
  float v = machine.Arg(0)[n - 1];
  return machine.Push(&v, 1);
}

int FNewIndex::GetReturnSize(int, unsigned char*) { return 1; }
// Stores one float in the record, addressed as in FIndex, and pushes it again so that the
// assignment has a value. Data sources cannot be written.
bool FNewIndex::Process(TParticleState& state, TParticleMachineState& machine) {
  if (machine.mArgc != 3 || machine.ArgWidth(0) != 1 || machine.ArgWidth(1) != 1 || machine.ArgWidth(2) != 1)
    return false;
  float m = machine.Arg(0)[0];
  if (m < 0.0f) return false;
  uint32_t index = (ParticleKey(m) % 256u) + ParticleKey(machine.Arg(1)[0]) - 1u;
  if (index >= uint32_t(state.RecordFloats())) return false;
  float x = machine.Arg(2)[0];
  state.mParams.mValues[index] = x;
  return machine.Push(&x, 1);
}

int FTimeScale::GetReturnSize(int, unsigned char* widths) { return widths[0]; }
// Turns a rate per second into the amount for this step: 50 per second over 20 ms gives 1.
bool FTimeScale::Process(TParticleState& state, TParticleMachineState& machine) {
  if (machine.mArgc != 1) return false;
  int w = machine.ArgWidth(0);
  if (w > kMaxResult) return false;
  float elapsed = float(state.mElapsed);
  float r[kMaxResult];
  for (int i = 0; i < w; ++i) r[i] = (elapsed * machine.Arg(0)[i]) / 1000.0f;
  return machine.Push(r, (unsigned char)w);
}

int FAge::GetReturnSize(int, unsigned char*) { return 1; }
// Pushes the same elapsed count that FTimeScale uses, but unscaled.
bool FAge::Process(TParticleState& state, TParticleMachineState& machine) {
  if (machine.mArgc != 0) return false;
  float v = float(state.mElapsed);
  return machine.Push(&v, 1);
}

int FExpire::GetReturnSize(int, unsigned char*) { return 1; }
// Only ever clears the alive flag, so a later call with 0 does not revive the particle. It returns
// true, which lets the rest of the stream run; NaN counts as false.
bool FExpire::Process(TParticleState& state, TParticleMachineState& machine) {
  if (machine.mArgc != 1 || machine.ArgWidth(0) != 1) return false;
  float x = machine.Arg(0)[0];
  float r = 0.0f;
  if (x != 0.0f && !std::isnan(x)) {
    state.mAlive = false;
    r = 1.0f;
  }
  return machine.Push(&r, 1);
}

int FVec::GetReturnSize(int, unsigned char*) { return 1; }
bool FVec::Process(TParticleState&, TParticleMachineState& machine) {
  int argc = machine.mArgc;
  if (argc == 0 || argc > kMaxResult) return false;
  float r[kMaxResult];
  // Copies argc consecutive floats from the first operand on, which relies on every operand being
  // one float wide: 1, 2 and 3 become the single entry (1, 2, 3).
  std::memcpy(r, machine.Arg(0), sizeof(float) * argc);
  return machine.Push(r, (unsigned char)argc);
}

int FDistance::GetReturnSize(int, unsigned char*) { return 1; }
// The first operand's width decides how many components count. No result buffer is involved, so
// widths above kMaxResult are accepted; (0, 0) and (3, 4) give 5.
bool FDistance::Process(TParticleState&, TParticleMachineState& machine) {
  if (machine.mArgc != 2) return false;
  int w = machine.ArgWidth(0);
  if (machine.ArgWidth(1) < w) return false;
  const float* a = machine.Arg(0);
  const float* b = machine.Arg(1);
  double sum = 0;
  for (int i = 0; i < w; ++i) {
    float d = a[i] - b[i];
    float sq = d * d;
    sum += double(sq);
  }
  float r = float(std::sqrt(sum));
  return machine.Push(&r, 1);
}

int FAlpha::GetReturnSize(int, unsigned char*) { return 4; }
// Keeps the first three components and takes the fourth from operand 1, ignoring any fourth one
// already there: (1, 0.5, 0, 1) with 0.25 gives (1, 0.5, 0, 0.25).
bool FAlpha::Process(TParticleState&, TParticleMachineState& machine) {
  if (machine.mArgc < 2 || machine.ArgWidth(0) < 3) return false;
  const float* q = machine.Arg(0);
  float r[4] = {q[0], q[1], q[2], machine.Arg(1)[0]};
  return machine.Push(r, 4);
}

int FDebug::GetReturnSize(int, unsigned char*) { return 0; }
// Sends its operands to the handler as a status, not a failure, and leaves nothing on the stack.
// Operands (1, 2) and 3 print as (1.000000,2.000000) (3.000000).
bool FDebug::Process(TParticleState&, TParticleMachineState& machine) {
  std::string text;
  // The largest float prints 39 digits before the point, so 64 characters also hold the sign,
  // comma and decimals.
  char number[64];
  for (int j = 0; j < machine.mArgc; ++j) {
    text += "(";
    for (int i = 0; i < machine.ArgWidth(j); ++i) {
      std::snprintf(number, sizeof number, i ? ",%f" : "%f", double(machine.Arg(j)[i]));
      text += number;
    }
    text += ") ";
  }
  TParticleHost::mFailureHandler->Status(("Particle Values: " + text).c_str());
  return true;
}

int FRange::GetReturnSize(int, unsigned char* widths) { return widths[0]; }
bool FRange::Process(TParticleState&, TParticleMachineState& machine) {
  if (machine.mArgc != 2 || machine.ArgWidth(0) != machine.ArgWidth(1)) return false;
  int w = machine.ArgWidth(0);
  if (w > kMaxResult) return false;
  const float* a = machine.Arg(0);
  const float* b = machine.Arg(1);
  float r[kMaxResult];
  // Each component gets its own draw, so a vector range fills a box, not the line between its
  // ends. From 10 to 20, a draw of 0.25 gives 12.5.
  for (int i = 0; i < w; ++i) r[i] = a[i] + UnitFromRand32() * (b[i] - a[i]);
  return machine.Push(r, (unsigned char)w);
}

int FPick::GetReturnSize(int, unsigned char* widths) { return widths[0]; }
// Pushes one operand chosen at random. The choices should share one width, because the reported
// size is that of the first.
bool FPick::Process(TParticleState&, TParticleMachineState& machine) {
  int argc = machine.mArgc;
  if (argc < 1) return false;
  uint32_t a = ParticleRandom().Rand32();
  uint32_t b = ParticleRandom().Rand32();
  // Joins the top 27 bits of one draw and the top 26 of the other into a 53-bit fraction below 1.
  // With four operands, 0.7 gives 2.8 and so picks operand 2.
  double u = (double(a >> 5) * 67108864.0 + double(b >> 6)) / 9007199254740992.0;
  int i = int(u * argc);
  if (i >= argc) i = argc - 1;
  return machine.Push(machine.Arg(i), machine.ArgWidth(i));
}

int FFade::GetReturnSize(int, unsigned char* widths) { return widths[1]; }
bool FFade::Process(TParticleState&, TParticleMachineState& machine) {
  int argc = machine.mArgc;
  // t, then values and durations alternating, ending with a value.
  if (argc < 2 || argc % 2 != 0) return false;
  int w = machine.ArgWidth(1);
  if (w > kMaxResult) return false;
  // Values sit at the odd positions. Each must cover the width of the first, since interpolation
  // reads w floats from both neighbours.
  for (int k = 3; k < argc; k += 2)
    if (machine.ArgWidth(k) < w) return false;
  float t = machine.Arg(0)[0];
  // Negative and NaN times are treated as the start of the fade.
  if (!(t > 0.0f)) t = 0.0f;
  int k = 1;
  if (argc == 2) return machine.Push(machine.Arg(1), (unsigned char)w);
  float d = machine.Arg(2)[0];
  // Steps over finished segments, leaving in t the time spent in the current one. For values 0,
  // 10, 20 with durations of 1000 each, t = 1500 stops at k = 3 with t = 500 and gives 15; t =
  // 2500 runs off the end and gives 20. Zero durations are stepped over, so t / d below never
  // divides by zero.
  while (!(d > t)) {
    t -= d;
    k += 2;
    if (k + 1 >= argc) break;
    d = machine.Arg(k + 1)[0];
  }
  if (k + 2 < argc) {
    const float* p = machine.Arg(k);
    const float* q = machine.Arg(k + 2);
    float r[kMaxResult];
    for (int i = 0; i < w; ++i) r[i] = p[i] + (q[i] - p[i]) * (t / d);
    return machine.Push(r, (unsigned char)w);
  }
  float last[kMaxResult];
  std::memcpy(last, machine.Arg(k), sizeof(float) * w);
  return machine.Push(last, (unsigned char)w);
}

int F2dRadius::GetReturnSize(int, unsigned char*) { return 2; }
// Gives a random point on the circle of the given radius, not inside it: a draw of 0.25 is a
// quarter turn, so about (0, r).
bool F2dRadius::Process(TParticleState&, TParticleMachineState& machine) {
  if (machine.mArgc != 1 || machine.ArgWidth(0) != 1) return false;
  float u = UnitFromRand32();
  float angle = (u + u) * 3.1415927f;
  double r = double(machine.Arg(0)[0]);
  float v[2] = {float(std::cos(double(angle)) * r), float(std::sin(double(angle)) * r)};
  return machine.Push(v, 2);
}

int F2dRotation::GetReturnSize(int, unsigned char*) { return 2; }
// Turns an angle in radians into a unit direction; 0 gives (1, 0). Operands after the first are
// ignored.
bool F2dRotation::Process(TParticleState&, TParticleMachineState& machine) {
  if (machine.mArgc < 1 || machine.ArgWidth(0) != 1) return false;
  float a = machine.Arg(0)[0];
  float v[2] = {std::cos(a), std::sin(a)};
  return machine.Push(v, 2);
}

namespace {

// a + (b - a) * k / steps of the first components, k counting evaluations;
// too few steps give a.
bool CycleStep(TParticleMachineState& machine, uint32_t* counter, bool closed) {
  if (machine.mArgc != 3 || machine.ArgWidth(0) != machine.ArgWidth(1)) return false;
  float a = machine.Arg(0)[0];
  float b = machine.Arg(1)[0];
  float n = machine.Arg(2)[0];
  // A closed cycle reaches b on its last step, an open one stops a step short. From 0 to 10 in 5
  // steps, closed gives 0, 2.5, 5, 7.5, 10 and open gives 0, 2, 4, 6, 8.
  float divisor = closed ? n - 1.0f : n;
  float r = a;
  if (divisor > 0.0f) r = a + (b - a) * (float(*counter) / divisor);
  *counter += 1;
  // The negated test also resets the counter when n is NaN, so it cannot grow without end.
  if (!(float(*counter) < n)) *counter = 0;
  return machine.Push(&r, 1);
}

}  // namespace

int FOpenCycle::GetReturnSize(int, unsigned char*) { return 1; }
bool FOpenCycle::Process(TParticleState&, TParticleMachineState& machine) { return Cycle(machine, false); }
// The counter belongs to this object, so it advances with every evaluation, whichever particle is
// being run, and successive particles get successive steps.
bool FOpenCycle::Cycle(TParticleMachineState& machine, bool closed) { return CycleStep(machine, &mCounter, closed); }

int FClosedCycle::GetReturnSize(int, unsigned char*) { return 1; }
bool FClosedCycle::Process(TParticleState&, TParticleMachineState& machine) { return Cycle(machine, true); }
bool FClosedCycle::Cycle(TParticleMachineState& machine, bool closed) { return CycleStep(machine, &mCounter, closed); }
