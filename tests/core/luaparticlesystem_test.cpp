// ctest-labels: render
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/files/asset.h"
#include "core/files/file.h"
#include "core/anim/luaparticlesystem.h"
#include "core/platform/platform.h"
#include "core/script/script.h"
#include "lua.h"
#include "support/test_support.h"

namespace {

// Drives the Lua particle system from small scripts and checks what the scripts compile to and
// what the compiled streams do to particles. A test builds a system, runs Lua source in its state,
// then reads back Lua globals, the names of compiled instructions, or raw floats in the live
// records. Messages sent to the failure handler end up in this class as plain lines. That handler,
// the resource map and the platform settings are global, so the fixture puts them back after a
// test.
class TCapture : public TFailure {
 public:
  void Failure(const char* message, int, const char*) override { mLines.push_back(message); }
  void Status(const char* text) override { mLines.push_back(text); }
  std::vector<std::string> mLines;
};

// Runs Lua source in the system's state.
void RunLua(TLuaParticleSystem& system, const char* source) { system.GetScript()->DoLuaString(source); }

// NaN stands for a global that is unset or not numeric, which keeps it apart from a real 0. The
// pop leaves the Lua stack as it was found.
double Number(TLuaParticleSystem& system, const char* global) {
  lua_State* L = system.GetScript()->GetState();
  lua_pushstring(L, global);
  lua_gettable(L, LUA_GLOBALSINDEX);
  double v = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : std::nan("");
  lua_pop(L, 1);
  return v;
}

// The text is copied into v before the pop, because Lua may free a string once nothing refers to
// it. An unset global reads as empty text.
std::string Text(TLuaParticleSystem& system, const char* global) {
  lua_State* L = system.GetScript()->GetState();
  lua_pushstring(L, global);
  lua_gettable(L, LUA_GLOBALSINDEX);
  std::string v = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  return v;
}

// Turns a stream into readable entries such as FAdd/2, the operator's type name and its argument
// count. Operators that report only the base name TParticleFunction are told apart by a cast: get
// for a FGetParticleParam, push for the rest.
std::vector<std::string> OpNames(const std::vector<TLuaParticleSystem::PInstruction>& stream) {
  std::vector<std::string> names;
  for (const auto& instruction : stream) {
    const TParticleFunction* op = instruction.mOp.get();
    std::string name = op->GetTypeName();
    if (name == "TParticleFunction") name = dynamic_cast<const FGetParticleParam*>(op) ? "get" : "push";
    names.push_back(name + "/" + std::to_string(instruction.mArgc));
  }
  return names;
}

class ParticleSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key leaves out the assets/ prefix that the sample test uses when it loads this script.
    TFile::mResourceMap["fx/sparks.lua"] = testsupport::SourcePath("data/assets/fx/sparks.lua").c_str();
    TParticleHost::mFailureHandler = &mCapture;
  }
  void TearDown() override {
    // The handler points at a member of this fixture, so it must be replaced before the fixture is
    // destroyed.
    TParticleHost::mFailureHandler = &TParticleHost::mDefaultFailureHandler;
    TFile::mResourceMap.clear();
    // The shared-state test sets this key to 1, and without the reset that setting would reach
    // later tests.
    TPlatform::SetConfig("lpsonescript", "");
  }
  TAssetManager mManager;
  TCapture mCapture;
};

}  // namespace

TEST_F(ParticleSystem, RendererMembersComeFirst) {
  TLuaParticleSystem system;
  EXPECT_NE(dynamic_cast<T2dParticleRenderer*>(system.GetRenderer()), nullptr);
  EXPECT_EQ(system.GetFloatsPerParticle(), 10);
  // The built-in members fill floats 0 to 9, so the first allocated member starts at 10. Scripts
  // rely on this fixed front part, and the tests below index records by it.
  RunLua(system, "b, s = GetParticleMemberParts(pColor); m = Allocate(2); mb, ms = GetParticleMemberParts(m)");
  EXPECT_EQ(Number(system, "b"), 5);
  EXPECT_EQ(Number(system, "s"), 4);
  EXPECT_EQ(Number(system, "mb"), 10);
  EXPECT_EQ(Number(system, "ms"), 2);
}

// A constant table folds into one push, while a table that holds an expression compiles its
// elements one by one and joins them with FVec. Operands come before their operator, so Value(3) +
// Value(4) gives push, push, FAdd/2.
TEST_F(ParticleSystem, CompileParamWidthsAndInstructions) {
  struct Row {
    const char* source;
    double width;  // NaN: no value returned
    // Instructions expected to wait in the pending stream, in the form OpNames writes.
    std::vector<std::string> pending;
  } rows[] = {
      {"w = CompileParam(5)", 1, {"push/0"}},
      {"w = CompileParam({1, 2, 3})", 3, {"push/0"}},
      {"w = CompileParam({1})", 1, {"push/0"}},
      {"w = CompileParam({1, 2, 3, 4, 5})", std::nan(""), {}},
      {"w = CompileParam({pPosition[1], 0})", 1, {"push/0", "push/0", "FIndex/2", "push/0", "FVec/2"}},
      {"w = CompileParam(pPosition[2])", 1, {"push/0", "push/0", "FIndex/2"}},
      {"w = CompileParam(Value(3) + Value(4))", 1, {"push/0", "push/0", "FAdd/2"}},
      {"w = CompileParam(-pColor)", 4, {"get/0", "FUnm/1"}},
      {"w = CompileParam((Value(3) + Value(4))[1])", 1, {"push/0", "push/0", "FAdd/2", "push/0", "FVIndex/2"}},
      {"w = CompileParam(fAlpha(Vec3(1, 1, 1), 0.5))", 4, {"push/0", "push/0", "FAlpha/2"}},
      {"w = CompileParam('text')", 0, {}},
      {"w = CompileParam(CreateValue('nosuch', {1}))", 0, {"push/0"}},
  };
  for (const Row& row : rows) {
    // A fresh system for each row keeps pending instructions of one row out of the next.
    TLuaParticleSystem system;
    // Replacing _ALERT collects Lua's messages in a global, so the test can also prove that a row
    // raised none.
    RunLua(system, "alerts = ''; _ALERT = function(m) alerts = alerts .. m .. ';' end");
    RunLua(system, row.source);
    double w = Number(system, "w");
    // NaN compares unequal to itself, so the rows without a return value need their own check.
    if (std::isnan(row.width))
      EXPECT_TRUE(std::isnan(w)) << row.source;
    else
      EXPECT_EQ(w, row.width) << row.source;
    EXPECT_EQ(OpNames(system.GetPending()), row.pending) << row.source;
    // The row with the unknown type is the one that must alert. Its argument {1} has already been
    // compiled by then, which is why a push stays pending.
    bool unknown = std::string(row.source).find("nosuch") != std::string::npos;
    EXPECT_EQ(Text(system, "alerts"), unknown ? "Type not found: nosuch;" : "") << row.source;
  }
}

TEST_F(ParticleSystem, GravityCompilesToSevenAnimInstructions) {
  TLuaParticleSystem system;
  RunLua(system, "SetUpGravity(300)");
  // The stream reads in postfix order: a member is fetched, a constant is pushed and scaled by the
  // time step, and FAdd sums the two. FAssign then takes that sum and the two operands pushed
  // after it.
  EXPECT_EQ(OpNames(system.GetAnimStream()),
            (std::vector<std::string>{"get/0", "push/0", "FTimeScale/1", "FAdd/2", "push/0", "push/0", "FAssign/3"}));
  // A finished statement moves its instructions out of the pending stream; leftovers would become
  // part of the next statement.
  EXPECT_TRUE(system.GetPending().empty());
  RunLua(system, "pColor:Init(Color(1, 1, 1, 1))");
  EXPECT_EQ(OpNames(system.GetInitStream()), (std::vector<std::string>{"push/0", "push/0", "push/0", "FAssign/3"}));
}

TEST_F(ParticleSystem, CreationCreditAndRecordReuse) {
  TLuaParticleSystem system;
  RunLua(system, "SetNumParticles(2)");
  // A credit above 0 creates at once and leaves -0.5 for the next call.
  system.CreateParticles(0.5f);
  EXPECT_EQ(system.GetParticleCount(), 1);
  // The credit goes from -0.5 to exactly 0, which is not above 0, so no particle is made.
  system.CreateParticles(0.5f);
  EXPECT_EQ(system.GetParticleCount(), 1);
  // Two free records: two made, and the credit spent on the failed take is gone.
  RunLua(system, "SetNumParticles(2)");
  // Setting the count again drops the live particles.
  EXPECT_EQ(system.GetParticleCount(), 0);
  system.CreateParticles(3);
  EXPECT_EQ(system.GetParticleCount(), 2);
  RunLua(system, "SetNumParticles(3)");
  // One particle, not two: the third particle asked for above found no record, yet it used up its
  // credit.
  system.CreateParticles(1);
  EXPECT_EQ(system.GetParticleCount(), 1);
  // No Init statement ran in this script, so the record shows the prototype's values.
  const float* record = system.GetParticles()->mLive.front();
  EXPECT_EQ(record[3], -1.0f) << "prototype up";
  EXPECT_EQ(record[8], 1.0f) << "prototype alpha";

  // Without SetNumParticles there are no records to take, and a negative count behaves the same
  // way.
  TLuaParticleSystem empty;
  empty.CreateParticles(5);
  EXPECT_EQ(empty.GetParticleCount(), 0);
  RunLua(empty, "SetNumParticles(-5)");
  empty.CreateParticles(5);
  EXPECT_EQ(empty.GetParticleCount(), 0);
}

TEST_F(ParticleSystem, FailingInitStillCreatesAndExpiredRecordsAreReused) {
  TLuaParticleSystem system;
  // fVec() without arguments fails when the init stream runs. The scale set before it stays, the
  // colour after it is not applied, and the particle is still created.
  RunLua(system,
      "SetNumParticles(2); pScale:Init(7); Init(fVec()); pColor:Init(Color(0, 0, 0, 0));"
      "Anim(fExpire(fGreater(pScale, 5)))");
  system.CreateParticles(1);
  ASSERT_EQ(system.GetParticleCount(), 1);
  float* record = system.GetParticles()->mLive.front();
  EXPECT_EQ(record[4], 7.0f);
  EXPECT_EQ(record[8], 1.0f) << "the stream stopped before the colour";
  // The scale of 7 is greater than 5, so the first step expires the particle.
  system.ProcessParticles(16);
  EXPECT_EQ(system.GetParticleCount(), 0);
  system.CreateParticles(1);
  // The same address comes back, which shows that the expired record was returned to the free
  // ones.
  EXPECT_EQ(system.GetParticles()->mLive.front(), record);
}

TEST_F(ParticleSystem, DebugLogsOncePerCreationOrEveryUpdate) {
  TLuaParticleSystem system;
  RunLua(system, "SetNumParticles(4); pPosition:Init(Vec2(3, 4)); Init(fDebug(pPosition)); Anim(fDebug(pScale))");
  system.CreateParticles(2);
  system.ProcessParticles(16);
  // Two lines come from the init stream, one for each creation, and two from the anim stream, one
  // for each live particle in the single step.
  ASSERT_EQ(mCapture.mLines.size(), 4u);
  EXPECT_EQ(mCapture.mLines[0], "Particle Values: (3.000000,4.000000) ");
  EXPECT_EQ(mCapture.mLines[3], "Particle Values: (1.000000) ");
}

TEST_F(ParticleSystem, ScriptHelpers) {
  TLuaParticleSystem system;
  // At 50 per second a 16 ms step is worth 0.8 particle. The running sums 0.8, 1.6 and 1.4 give 0,
  // 1 and 1, so a is 2. Rates of zero and below give nothing, however long the step. Making a
  // generator also stores it in ParticlesPerSecond, so that global ends up equal to g2.
  RunLua(system,
      "g1 = NewParticleGenerator(); g2 = NewParticleGenerator();"
      "a = g1(50, 16) + g1(50, 16) + g1(50, 16); b = g2(50, 30);"
      "z = g1(0, 5000) + g1(-3, 5000); same = (ParticlesPerSecond == g2) and 1 or 0;"
      "t = NewTimeout(1); r = ''; for i = 1, 5 do r = r .. (t(0.5) and 'T' or 'F') end;"
      "SetBlendMode(kBlendAdditiveAlpha)");
  EXPECT_EQ(Number(system, "a"), 2);
  EXPECT_EQ(Number(system, "b"), 1);
  EXPECT_EQ(Number(system, "z"), 0);
  EXPECT_EQ(Number(system, "same"), 1);
  // With a timeout of 1 and steps of 0.5, the fourth call is the first to return true, and the
  // fifth does too.
  EXPECT_EQ(Text(system, "r"), "FFFTT");
  EXPECT_EQ(static_cast<T2dParticleRenderer*>(system.GetRenderer())->GetBlendMode(), 2);
}

TEST_F(ParticleSystem, MembersAllocatedAfterTheCountGrowTheRecords) {
  TLuaParticleSystem system;
  RunLua(system, "SetNumParticles(4); pBig = Allocate(200); pBig:Init(fVec(1, 2, 3, 4)); pBig:Anim(pBig + 1)");
  // 10 built-in floats plus 200. The record size must follow an allocation made after
  // SetNumParticles, or the new member would lie past the record's end.
  EXPECT_EQ(system.GetParticles()->GetRecordFloats(), 210);
  system.CreateParticles(4);
  system.ProcessParticles(16);
  EXPECT_EQ(system.GetParticleCount(), 4);
  // Init stored 1 here and the step leaves it so: adding 1 to a member this wide does not store a
  // 2.
  EXPECT_EQ(system.GetParticles()->mLive.front()[10], 1.0f);
}

TEST_F(ParticleSystem, ScriptsStayInsideTheMachine) {
  TLuaParticleSystem system;
  // With 10 floats in use, 250 more would make 260 and is refused. 245 more fills the record to
  // exactly 255, after which even one float is too many.
  RunLua(system,
         "a = pcall(Allocate, 250) and 1 or 0; b = pcall(Allocate, 245) and 1 or 0; c = pcall(Allocate, 1) and 1 or 0");
  EXPECT_EQ(Number(system, "a"), 0) << "the record would pass 255 floats";
  EXPECT_EQ(Number(system, "b"), 1);
  EXPECT_EQ(Number(system, "c"), 0);
  EXPECT_EQ(system.GetFloatsPerParticle(), 255);

  RunLua(system, "t = {}; t[1] = t; deep = pcall(CompileParam, t) and 1 or 0");
  EXPECT_EQ(Number(system, "deep"), 0) << "a table holding itself is refused";
  // Moves whatever is pending into the anim stream, so an empty result shows that the refused
  // table left no instructions behind.
  system.AccumulateAnimStream();
  EXPECT_TRUE(system.GetAnimStream().empty());

  // Anim(5) pushes a value that no assignment takes off again, so each statement deepens the stack
  // by one.
  RunLua(system, "SetNumParticles(1); for i = 1, 300 do Anim(5) end");
  EXPECT_EQ(system.GetAnimStream().size(), 255u) << "statements past the stack's depth are refused";
  system.CreateParticles(1);
  system.ProcessParticles(16);
  EXPECT_EQ(system.GetParticleCount(), 1);
}

TEST_F(ParticleSystem, SampleEffectRunsFrameByFrame) {
  TLuaParticleSystem system;
  ASSERT_TRUE(system.Init("assets/fx/sparks.lua"));
  // A failed load must leave the running effect alone, since the steps below still expect the
  // sparks.
  EXPECT_FALSE(system.Init("assets/fx/none.lua"));
  // 60 per second at 20 ms steps: 1.2 per step, the remainder carried over.
  std::vector<int> counts;
  for (int step = 0; step < 5; ++step) {
    system.Update(20);
    counts.push_back(system.GetParticleCount());
  }
  // The running totals are 1.2, 2.4, 3.6, 4.8 and 6.0, so the fifth step makes two particles.
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 6}));
  // The first particle was created and advanced in step 1: five steps so far.
  const float* oldest = system.GetParticles()->mLive.back();
  float vy = -120.0f, y = 0.0f;
  for (int i = 0; i < 5; ++i) {
    // Speed changes before position does: each step adds 8 to vy, giving -80 after five steps and
    // y = -9.6. The other order would end at a different y.
    vy += 400.0f * 20 / 1000;
    y += vy * 20 / 1000;
  }
  EXPECT_NEAR(oldest[1], y, 1e-3);
  EXPECT_NEAR(oldest[11], vy, 1e-3) << "pVelocity y";
  EXPECT_NEAR(oldest[12], 100.0f, 1e-3) << "pAge";
  EXPECT_NEAR(oldest[8], 1.0f - 100.0f / 1500, 1e-4) << "fading alpha";
  EXPECT_NEAR(oldest[6], 1.0f - 0.8f * 100 / 1500, 1e-4) << "green fades towards red";
  // The sideways speed is random, so only its limit of 40 per second over 0.1 s can be checked.
  EXPECT_LE(std::fabs(oldest[0]), 40.0f * 0.1f);
  // It is removed in the first step in which its age passes 1500 ms.
  int steps = 5;
  // The address serves as the particle's identity, and the cap of 200 steps ends the loop if it is
  // not removed.
  while (system.GetParticles()->mLive.back() == oldest && steps < 200) {
    system.Update(20);
    ++steps;
  }
  EXPECT_EQ(steps, 76) << "1520 ms > 1500 ms";
  // 60 per second, each living about 1.5 s, settles near 90.
  EXPECT_NEAR(system.GetParticleCount(), 90, 2);
}

TEST_F(ParticleSystem, SharedStateKeepsSeparateUpdates) {
  TPlatform::SetConfig("lpsonescript", "1");
  auto first = std::make_unique<TLuaParticleSystem>();
  ASSERT_TRUE(first->Init("SetNumParticles(8); function Update(s) CreateParticles(1) end"));
  auto second = std::make_unique<TLuaParticleSystem>();
  // Both scripts define Update in one shared state. Each system must keep its own function under a
  // numbered global, or this load would replace the first system's update.
  ASSERT_TRUE(second->Init("SetNumParticles(8); function Update(s) CreateParticles(2) end"));
  EXPECT_EQ(first->GetScript(), second->GetScript());
  first->Update(16);
  second->Update(16);
  first->Update(16);
  // Two updates of one particle here and one update of two particles below give the same count of
  // 2.
  EXPECT_EQ(first->GetParticleCount(), 2);
  EXPECT_EQ(second->GetParticleCount(), 2);
  std::string firstUpdate = "Update" + std::to_string(first->GetUpdateIndex());
  std::string secondUpdate = "Update" + std::to_string(second->GetUpdateIndex());
  RunLua(*second, ("f1 = type(" + firstUpdate + "); f2 = type(" + secondUpdate + ")").c_str());
  EXPECT_EQ(Text(*second, "f1"), "function");
  // Destroying a system must clear its numbered global and leave the other system's in place.
  first.reset();
  RunLua(*second, ("f1 = type(" + firstUpdate + "); f2 = type(" + secondUpdate + ")").c_str());
  EXPECT_EQ(Text(*second, "f1"), "nil");
  EXPECT_EQ(Text(*second, "f2"), "function");
  second->Update(16);
  EXPECT_EQ(second->GetParticleCount(), 4);
}

TEST_F(ParticleSystem, DataSourcesReadAsMembers) {
  // Declared ahead of the system, so the source outlives the system that is given its address.
  class TLocus : public TParticleFunction {
   public:
    int GetReturnSize(int, unsigned char*) override { return 2; }
    bool Process(TParticleState&, TParticleMachineState& machine) override {
      float v[2] = {30, 40};
      return machine.Push(v, 2);
    }
  } locus;
  TLuaParticleSystem system;
  EXPECT_EQ(system.RegisterDataSource("dLocus", &locus), -1);
  EXPECT_EQ(locus.mName, str("dLocus"));
  RunLua(system,
         "SetNumParticles(1); pPosition:Init(dLocus); pScale:Init(dLocus[2]); b, s = GetParticleMemberParts(dLocus);"
         "pColor:Init(dLocus)");
  // A data source has no place in the record, so its base is -1, while its width still comes from
  // GetReturnSize.
  EXPECT_EQ(Number(system, "b"), -1);
  EXPECT_EQ(Number(system, "s"), 2);
  system.CreateParticles(1);
  const float* p = system.GetParticles()->mLive.front();
  EXPECT_EQ(p[0], 30);
  EXPECT_EQ(p[1], 40);
  EXPECT_EQ(p[4], 40);
  EXPECT_EQ(p[5], 30) << "a narrower value assigns only its own floats";
  EXPECT_EQ(p[7], 1);
}

TEST_F(ParticleSystem, DrawWithoutParticlesDoesNotReachTheRenderer) {
  struct TCountingRenderer : T2dParticleRenderer {
    void Draw(const TVec3&, float, const TParticleList&, int) override { ++mDraws; }
    int mDraws = 0;
  };
  // The system does not take ownership of a renderer passed to it. The inner scope ends the system
  // first, and the test deletes the renderer afterwards.
  auto* renderer = new TCountingRenderer;
  {
    TLuaParticleSystem system(renderer);
    system.Draw(TVec3());
    RunLua(system, "SetNumParticles(2)");
    system.CreateParticles(1);
    system.Draw(TVec3());
    EXPECT_EQ(renderer->mDraws, 1);
  }
  delete renderer;
}
