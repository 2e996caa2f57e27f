// ctest-labels: render
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/anim/particlefunction.h"
#include "core/base/random.h"

namespace {

using Floats = std::vector<float>;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Failure and status texts go into one list in order of arrival, so a test can compare the whole
// sequence. The other two arguments of Failure are dropped.
class TCapture : public TFailure {
 public:
  void Failure(const char* message, int, const char*) override { mLines.push_back(message); }
  void Status(const char* text) override { mLines.push_back(text); }
  std::vector<std::string> mLines;
};

// A data source of two floats.
class TLocus : public TParticleFunction {
 public:
  // The width is fixed at 2 and matches what Process pushes. The operation table leans on it: key
  // 2 on this source reads 9, and key 3 is refused.
  int GetReturnSize(int, unsigned char*) override { return 2; }
  // With mFail set it returns before pushing, so the stack is left as it was.
  bool Process(TParticleState&, TParticleMachineState& machine) override {
    float v[2] = {7, 9};
    return mFail ? false : machine.Push(v, 2);
  }
  bool mFail = false;
};

// A machine, a value stack and one particle record of 12 floats in members
// of widths 2, 2, 1, 4, 1, 2.
class TBench : public TParticleHost {
 public:
  // The machine, stack and state keep pointers to this object's own arrays, so a bench must stay
  // where it was built: a copy would still point into the original.
  TBench() {
    mStack.mValues = mStackFloats;
    mStack.mWidths = mStackWidths;
    mStack.mCapacity = kParticleStackEntries;
    mState.mParams.mValues = mRecord;
    mState.mParams.mWidths = mMemberWidths;
    // The capacity counts the 6 members, not the 12 floats they add up to.
    mState.mParams.mCapacity = 6;
    mState.mParams.ResetPartial(0, mMemberWidths, 6);
    // Float i holds 10 * i, so a value read back tells its offset: 60 came from float 6.
    for (int i = 0; i < 12; ++i) mRecord[i] = float(i) * 10;
    mMachine.mSystem = this;
    mMachine.mStack = &mStack;
  }
  // Index 0 is the one source there is and other indices give null. The operation rows reach it
  // with the reference -1, while -3 finds nothing. The cast is needed because a const method hands
  // out a pointer to a member that can be changed.
  TParticleFunction* GetDataSource(int index) const override {
    return index == 0 ? const_cast<TLocus*>(&mLocus) : nullptr;
  }

  // Pushes the operands and runs op on them as the machine does.
  bool Run(TParticleFunction& op, const std::vector<Floats>& operands) {
    // Both tops go back to 0 so that one bench can serve several runs. After the pushes mTop is
    // set below the operands by taking their count off mPrevTop, and mArgc tells the operation how
    // many there are. What the operation pushes then lands in entry 0, where Result looks for it.
    mMachine.mTop = mMachine.mPrevTop = 0;
    for (const Floats& v : operands) mMachine.Push(v.data(), (unsigned char)v.size());
    mMachine.mTop = uint8_t(mMachine.mPrevTop - operands.size());
    mMachine.mArgc = uint8_t(operands.size());
    return op.Process(mState, mMachine);
  }
  // The entries above the first operand after the op.
  Floats Result() const {
    // A top of 0 means the operation pushed nothing, as the debug row expects. Otherwise entry 0
    // is copied at its recorded width, so a wrong width shows up as a wrong size.
    if (mMachine.mTop == 0) return {};
    const float* v = mStack.Entry(0);
    return Floats(v, v + mStack.mWidths[0]);
  }

  float mStackFloats[kParticleStackFloats] = {0};
  unsigned char mStackWidths[256] = {0};
  TParamSet mStack;
  float mRecord[12];
  // The members start at floats 0, 2, 4, 5, 9 and 10. The tests address the record by float
  // offset, so offset 5 is the start of the member of width 4.
  unsigned char mMemberWidths[6] = {2, 2, 1, 4, 1, 2};
  TParticleState mState;
  TParticleMachineState mMachine;
  // Tests set its mName and mFail to steer what an indexing operation reports and reads.
  TLocus mLocus;
};

// The row holds a factory instead of an object, so each row runs on a new operation and a cycle
// begins at its first step. The result is compared only if ok is true.
struct OpRow {
  const char* what;
  std::function<TParticleFunction*()> make;
  std::vector<Floats> operands;
  // Copied into the particle's mElapsed before the run. The age row returns it unchanged, while
  // timescale turns 1000 at 16 elapsed into 16.
  uint32_t elapsed;
  bool ok;
  Floats result;  // NaN entries match NaN
};

// The expected values go in b, because the tolerance and the NaN rule are taken from that side.
// The tolerance is relative above 1 and absolute below it: an expected 80 allows a difference of
// 0.0008, an expected 0.1 allows 0.00001.
bool SameFloats(const Floats& a, const Floats& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::isnan(b[i]) ? !std::isnan(a[i]) : std::fabs(a[i] - b[i]) > 1e-5f * std::fmax(1.0f, std::fabs(b[i])))
      return false;
  }
  return true;
}

// Used in failure messages. {1, 2} is shown as "(1.000000 2.000000 )".
std::string Show(const Floats& v) {
  std::string s = "(";
  for (float f : v) s += std::to_string(f) + " ";
  return s + ")";
}

}  // namespace

// Index keys count from 1 and are added to a float offset: {5} with key {2} reads float 5 + 2 - 1
// = 6, which holds 60. Offset 10 with key 3 would be float 12, one past the record, and is
// refused. A fractional key is cut, so 1.9 picks the first component.
TEST(ParticleOps, EachOperationComputesAndStopsAsDocumented) {
  // Fade operands are the time, then values with durations between them. At time 15 the first
  // segment has used 10, so 5 of the next 10 have passed and {3, 5} is halfway to {1, 1}, giving
  // {2, 3}. A list that ends in a duration has no value to fade to and fails.
  const std::vector<OpRow> rows = {
      {"push float", [] { return new FPush<float>(2.5f); }, {}, 0, true, {2.5f}},
      {"push vec4", [] { return new FPush<TVec4>(TVec4(1, 2, 3, 4)); }, {}, 0, true, {1, 2, 3, 4}},
      {"member read", [] { return new FGetParticleParam(5, 4); }, {}, 0, true, {50, 60, 70, 80}},
      {"member read past the record", [] { return new FGetParticleParam(10, 4); }, {}, 0, false, {}},
      {"data source read", [] { return new FGetParticleParam(-1, 2); }, {}, 0, true, {7, 9}},
      {"unknown data source", [] { return new FGetParticleParam(-3, 2); }, {}, 0, false, {}},
      {"add", FAddDynamicCreate, {{1, 2}, {10, 20}}, 0, true, {11, 22}},
      {"add one operand", FAddDynamicCreate, {{1, 2}}, 0, false, {}},
      {"add narrower second", FAddDynamicCreate, {{1, 2}, {10}}, 0, false, {}},
      {"sub", FSubDynamicCreate, {{1, 2, 3}, {1, 1, 1}}, 0, true, {0, 1, 2}},
      {"mul by scalar", FMulDynamicCreate, {{1, 2}, {3}}, 0, true, {3, 6}},
      {"scalar times vector", FMulDynamicCreate, {{3}, {1, 2}}, 0, false, {}},
      {"div", FDivDynamicCreate, {{4, 8}, {2}}, 0, true, {2, 4}},
      {"div by zero", FDivDynamicCreate, {{1, -1}, {0}}, 0, true, {kInf, -kInf}},
      {"unm", FUnmDynamicCreate, {{1, -2}}, 0, true, {-1, 2}},
      {"unm two operands", FUnmDynamicCreate, {{1}, {1}}, 0, false, {}},
      {"lt", FLtDynamicCreate, {{1}, {2}}, 0, true, {1}},
      {"lt NaN", FLtDynamicCreate, {{kNaN}, {2}}, 0, true, {0}},
      {"lt wide", FLtDynamicCreate, {{1, 1}, {2}}, 0, false, {}},
      {"le equal", FLeDynamicCreate, {{2}, {2}}, 0, true, {1}},
      {"le NaN", FLeDynamicCreate, {{2}, {kNaN}}, 0, true, {0}},
      {"index member", FIndexDynamicCreate, {{5}, {2}}, 0, true, {60}},
      {"index key 0", FIndexDynamicCreate, {{0}, {0}}, 0, false, {}},
      {"index past the record", FIndexDynamicCreate, {{10}, {3}}, 0, false, {}},
      {"index data source", FIndexDynamicCreate, {{-1}, {2}}, 0, true, {9}},
      {"index data source past its width", FIndexDynamicCreate, {{-1}, {3}}, 0, false, {}},
      {"vindex", FVIndexDynamicCreate, {{4, 5, 6}, {1.9f}}, 0, true, {4}},
      {"vindex key 0", FVIndexDynamicCreate, {{4, 5, 6}, {0}}, 0, false, {}},
      {"vindex negative key", FVIndexDynamicCreate, {{4, 5, 6}, {-1}}, 0, false, {}},
      {"vindex key above width", FVIndexDynamicCreate, {{4, 5, 6}, {4}}, 0, false, {}},
      {"newindex", FNewIndexDynamicCreate, {{4}, {2}, {3.5f}}, 0, true, {3.5f}},
      {"newindex outside the record", FNewIndexDynamicCreate, {{11}, {2}, {1}}, 0, false, {}},
      {"newindex data source", FNewIndexDynamicCreate, {{-1}, {1}, {1}}, 0, false, {}},
      {"timescale", FTimeScaleDynamicCreate, {{0, 1000}}, 16, true, {0, 16}},
      {"timescale at creation", FTimeScaleDynamicCreate, {{5, 5}}, 0, true, {0, 0}},
      {"age", FAgeDynamicCreate, {}, 33, true, {33}},
      {"age with an operand", FAgeDynamicCreate, {{1}}, 33, false, {}},
      {"expire 0", FExpireDynamicCreate, {{0}}, 0, true, {0}},
      {"expire NaN", FExpireDynamicCreate, {{kNaN}}, 0, true, {0}},
      {"vec", FVecDynamicCreate, {{1}, {2}, {3}}, 0, true, {1, 2, 3}},
      {"vec of five", FVecDynamicCreate, {{1}, {2}, {3}, {4}, {5}}, 0, false, {}},
      {"vec of none", FVecDynamicCreate, {}, 0, false, {}},
      {"distance", FDistanceDynamicCreate, {{0, 0}, {3, 4}}, 0, true, {5}},
      {"alpha", FAlphaDynamicCreate, {{0.1f, 0.2f, 0.3f, 1}, {0.5f}}, 0, true, {0.1f, 0.2f, 0.3f, 0.5f}},
      {"alpha of a 2-vector", FAlphaDynamicCreate, {{0.1f, 0.2f}, {0.5f}}, 0, false, {}},
      {"alpha without alpha", FAlphaDynamicCreate, {{0.1f, 0.2f, 0.3f}}, 0, false, {}},
      {"debug pushes nothing", FDebugDynamicCreate, {{1}}, 0, true, {}},
      {"range of equal bounds", FRangeDynamicCreate, {{3, 4}, {3, 4}}, 0, true, {3, 4}},
      {"range of unequal widths", FRangeDynamicCreate, {{3, 4}, {3}}, 0, false, {}},
      {"pick of one", FPickDynamicCreate, {{1, 2, 3}}, 0, true, {1, 2, 3}},
      {"pick of none", FPickDynamicCreate, {}, 0, false, {}},
      {"fade negative time", FFadeDynamicCreate, {{-5}, {1, 1}, {10}, {3, 5}}, 0, true, {1, 1}},
      {"fade midway", FFadeDynamicCreate, {{5}, {1, 1}, {10}, {3, 5}}, 0, true, {2, 3}},
      {"fade at d1", FFadeDynamicCreate, {{10}, {1, 1}, {10}, {3, 5}, {10}, {0, 0}}, 0, true, {3, 5}},
      {"fade second segment", FFadeDynamicCreate, {{15}, {1, 1}, {10}, {3, 5}, {10}, {1, 1}}, 0, true, {2, 3}},
      {"fade past the end", FFadeDynamicCreate, {{99}, {1, 1}, {10}, {3, 5}}, 0, true, {3, 5}},
      {"fade only x1", FFadeDynamicCreate, {{7}, {4}}, 0, true, {4}},
      {"fade ending in a duration", FFadeDynamicCreate, {{7}, {4}, {10}}, 0, false, {}},
      {"fade of nothing", FFadeDynamicCreate, {{7}}, 0, false, {}},
      {"radius 0", F2dRadiusDynamicCreate, {{0}}, 0, true, {0, 0}},
      {"radius with a second operand", F2dRadiusDynamicCreate, {{1}, {0, 0}}, 0, false, {}},
      {"rotation", F2dRotationDynamicCreate, {{0}}, 0, true, {1, 0}},
      {"rotation of a vector", F2dRotationDynamicCreate, {{0, 1}}, 0, false, {}},
      {"open cycle first step", FOpenCycleDynamicCreate, {{2}, {6}, {4}}, 0, true, {2}},
      {"cycle of unequal widths", FClosedCycleDynamicCreate, {{2}, {6, 1}, {4}}, 0, false, {}},
      {"closed cycle of one step", FClosedCycleDynamicCreate, {{2}, {6}, {1}}, 0, true, {2}},
  };
  for (const OpRow& row : rows) {
    // A new bench for each row keeps the float written by a newindex row, or a used stack, from
    // reaching the next row.
    TBench bench;
    bench.mState.mElapsed = row.elapsed;
    std::unique_ptr<TParticleFunction> op(row.make());
    EXPECT_EQ(bench.Run(*op, row.operands), row.ok) << row.what;
    if (row.ok) {
      EXPECT_TRUE(SameFloats(bench.Result(), row.result)) << row.what << " gave " << Show(bench.Result());
    }
  }
}

TEST(ParticleOps, ReportedWidthsAndNames) {
  unsigned char widths[3] = {3, 2, 1};
  // The widths are those of the operands, first to last. Add takes the width of its first operand,
  // 3, and fade that of its second, 2, since the first is the time.
  EXPECT_EQ(FAdd().GetReturnSize(2, widths), 3);
  EXPECT_EQ(FFade().GetReturnSize(3, widths), 2);
  EXPECT_EQ(FVec().GetReturnSize(3, widths), 1);
  EXPECT_EQ(FAlpha().GetReturnSize(2, widths), 4);
  EXPECT_EQ(FAssign().GetReturnSize(3, widths), 0);
  EXPECT_EQ(FPush<TVec3>(TVec3()).GetReturnSize(0, nullptr), 3);
  EXPECT_STREQ(FLt().GetTypeName(), "FLt");
  // A push has no class name of its own and reports that of its base.
  EXPECT_STREQ(FPush<float>(1).GetTypeName(), "TParticleFunction");
  EXPECT_TRUE(FLt().IsKindOf(TParticleFunction::ClassId()));
  EXPECT_FALSE(FLt().IsKindOf(FLe::ClassId()));
  // The base's factory gives null, unlike the factories used in the table above.
  EXPECT_EQ(TParticleFunctionDynamicCreate(), nullptr);
}

TEST(ParticleOps, AssignAndExpireChangeTheParticle) {
  TBench bench;
  FAssign assign;
  // The operands are the values, the float offset and the width, so floats 5 to 8 become 1 to 4.
  EXPECT_TRUE(bench.Run(assign, {{1, 2, 3, 4}, {5}, {4}}));
  EXPECT_EQ(bench.mMachine.mTop, 0);
  EXPECT_EQ(bench.mRecord[5], 1);
  EXPECT_EQ(bench.mRecord[8], 4);
  // Offset 10 with width 4 would reach float 13. The refusal comes before float 11 is touched,
  // which still holds 110.
  EXPECT_FALSE(bench.Run(assign, {{1, 2, 3, 4}, {10}, {4}})) << "would write past the record";
  EXPECT_EQ(bench.mRecord[11], 110);
  EXPECT_FALSE(bench.Run(assign, {{1}, {-1}, {2}})) << "data sources cannot be assigned";
  EXPECT_FALSE(bench.Run(assign, {{1}, {0}})) << "too few operands";

  FExpire expire;
  EXPECT_TRUE(bench.Run(expire, {{0}}));
  EXPECT_TRUE(bench.mState.mAlive);
  // The limit is strict: 0 leaves the particle alive, while -2 clears mAlive and pushes 1.
  EXPECT_TRUE(bench.Run(expire, {{-2}}));
  EXPECT_FALSE(bench.mState.mAlive);
  EXPECT_EQ(bench.Result(), Floats{1});
}

// The operations live outside the loop and the bench inside it, so the step count must be kept in
// the operation. With 4 steps the open cycle divides by 4 and stops short of the second value,
// while the closed one divides by 3 and reaches it. Both are back at 0 on the fifth run.
TEST(ParticleOps, CyclesStepPerEvaluationAndWrap) {
  FOpenCycle open;
  FClosedCycle closed;
  Floats openSeen, closedSeen;
  for (int i = 0; i < 5; ++i) {
    TBench bench;
    ASSERT_TRUE(bench.Run(open, {{0}, {1}, {4}}));
    openSeen.push_back(bench.Result()[0]);
    ASSERT_TRUE(bench.Run(closed, {{0}, {1}, {4}}));
    closedSeen.push_back(bench.Result()[0]);
  }
  EXPECT_TRUE(SameFloats(openSeen, {0, 0.25f, 0.5f, 0.75f, 0}));
  EXPECT_TRUE(SameFloats(closedSeen, {0, 1.0f / 3, 2.0f / 3, 1, 0}));
}

TEST(ParticleOps, RandomOpsStayInRangeAndPickKeepsItsWidth) {
  TRandom random;
  // A fixed seed repeats the same draws, so the check that both picks turned up does not depend on
  // luck.
  random.Seed(5);
  gRandom = &random;
  bool sawFirst = false, sawSecond = false;
  for (int i = 0; i < 200; ++i) {
    TBench bench;
    FRange range;
    ASSERT_TRUE(bench.Run(range, {{0, 10}, {1, 20}}));
    Floats r = bench.Result();
    // Each component keeps to its own pair of bounds, with the upper one left out.
    EXPECT_TRUE(r[0] >= 0 && r[0] < 1 && r[1] >= 10 && r[1] < 20);
    F2dRadius radius;
    ASSERT_TRUE(bench.Run(radius, {{3}}));
    r = bench.Result();
    // The direction is random, so the length is what can be checked.
    EXPECT_NEAR(std::hypot(r[0], r[1]), 3.0, 1e-4);
    FPick pick;
    ASSERT_TRUE(bench.Run(pick, {{1}, {2, 3}}));
    r = bench.Result();
    sawFirst |= r == Floats{1};
    sawSecond |= r == Floats{2, 3};
    // A pick must return a whole operand at its own width, not a mix of the two.
    EXPECT_TRUE((r == Floats{1}) || (r == Floats{2, 3}));
  }
  EXPECT_TRUE(sawFirst && sawSecond);
  // gRandom points at a local object that ends with this test.
  gRandom = nullptr;
}

TEST(ParticleOps, DebugAndRangeReportsGoToTheFailureHandler) {
  TCapture capture;
  // The handler is shared by all hosts, so the default is put back below before the ASSERT, which
  // may leave the test while capture is still installed.
  TParticleHost::mFailureHandler = &capture;
  TBench bench;
  FDebug debug;
  EXPECT_TRUE(bench.Run(debug, {{1.5f, 2}, {3}}));
  EXPECT_TRUE(bench.Run(debug, {}));
  FIndex index;
  EXPECT_FALSE(bench.Run(index, {{0}, {0}}));
  bench.mLocus.mName = "dLocus";
  EXPECT_FALSE(bench.Run(index, {{-1}, {5}}));
  bench.mLocus.mFail = true;
  EXPECT_TRUE(bench.Run(index, {{-1}, {1}})) << "a failing data source reads as 0";
  EXPECT_EQ(bench.Result(), Floats{0});
  TParticleHost::mFailureHandler = &TParticleHost::mDefaultFailureHandler;
  // Five runs give four lines: the failing data source reads as 0 and reports nothing.
  ASSERT_EQ(capture.mLines.size(), 4u);
  EXPECT_EQ(capture.mLines[0], "Particle Values: (1.500000,2.000000) (3.000000) ");
  EXPECT_EQ(capture.mLines[1], "Particle Values: ");
  EXPECT_EQ(capture.mLines[2], "Out of range parameter index [0]");
  EXPECT_EQ(capture.mLines[3], "Out of range parameter index [5] when indexing dLocus");
}

// After 255 entries the next push fails even at width 1, and mTop stays at 255 instead of wrapping
// to 0.
TEST(ParticleOps, PushRefusesAFullStack) {
  TBench bench;
  float wide[4] = {1, 2, 3, 4};
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(bench.mMachine.Push(wide, 4)) << i;
  EXPECT_FALSE(bench.mMachine.Push(wide, 1));
  EXPECT_EQ(bench.mMachine.mTop, 255);
}
