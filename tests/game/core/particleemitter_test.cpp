// ctest-labels: game
// Game particle emitters: the manager's clock reaches them also across a
// pause, finished ones go at the next running update, and a level launch
// leaves none; holders keep an id that stops finding a gone emitter.
#include <gtest/gtest.h>

#include "gamecoretestsupport.h"

namespace {

// One particle for every 100 ms the emitter is given; none ever expires.
const char* const kCountingScript = "SetNumParticles(1000); function Update(s) CreateParticles(s * 10) end";
// Finishes at its first update.
const char* const kFinishingScript = "SetNumParticles(4); function Update(s) Done() end";

class ParticleEmitterTest : public gamecoretest::GameCoreFixture {
 protected:
  ParticleManager& Particles() { return *ParticleManager::mInstance__; }
  int Count(TEmitterId id) {
    ParticleEmitter* emitter = Particles().FindEmitter(id);
    return emitter ? emitter->GetSystem().GetParticleCount() : -1;
  }
  void Step(uint32_t ms) {
    mTimer.Advance(ms);
    Particles().Update();
  }
};

TEST_F(ParticleEmitterTest, TimeSpentPausedReachesTheEmittersAfterTheResume) {
  TEmitterId id = ParticleEmitter::Create(kCountingScript);
  ASSERT_NE(id, 0u);
  Step(1000);
  EXPECT_EQ(Count(id), 10);
  Particles().Pause();
  Step(2000);
  Step(3000);
  EXPECT_EQ(Count(id), 10);  // paused: kept, but not advanced
  Particles().Resume();
  Step(500);
  EXPECT_EQ(Count(id), 65);
}

TEST_F(ParticleEmitterTest, FinishedEmittersGoAtTheNextRunningUpdateAndTheirIdsFindNothing) {
  TEmitterId running = ParticleEmitter::Create(kCountingScript);
  TEmitterId finishing = ParticleEmitter::Create(kFinishingScript);
  ASSERT_NE(running, finishing);
  EXPECT_EQ(Particles().GetEmitterCount(), 2u);
  Step(16);
  EXPECT_EQ(Particles().FindEmitter(finishing), nullptr);
  EXPECT_NE(Particles().FindEmitter(running), nullptr);

  // Pausing marks every emitter done, yet a paused update deletes nothing
  // and the resume takes the mark back.
  Particles().Pause();
  Step(16);
  EXPECT_EQ(Particles().GetEmitterCount(), 1u);
  Particles().Resume();
  Step(16);
  EXPECT_EQ(Particles().GetEmitterCount(), 1u);
}

TEST_F(ParticleEmitterTest, ALevelLaunchLeavesNoEmitterAlsoWhilePaused) {
  TEmitterId first = ParticleEmitter::Create(kCountingScript);
  ParticleEmitter::Create(kCountingScript);
  Particles().Pause();
  ASSERT_TRUE(Levels().LaunchGame("hog_attic"));
  EXPECT_EQ(Particles().GetEmitterCount(), 0u);
  EXPECT_EQ(Particles().FindEmitter(first), nullptr);
  // Ids are not handed out again.
  EXPECT_NE(ParticleEmitter::Create(kCountingScript), first);
}

TEST_F(ParticleEmitterTest, ThePositionSourceGivesTwoFloats) {
  EmitterPosition position;
  EXPECT_EQ(position.GetReturnSize(0, nullptr), 2);
  EXPECT_EQ(std::string(position.GetTypeName()), "EmitterPosition");
  EXPECT_TRUE(position.IsKindOf(EmitterPosition::ClassId()));
}

}  // namespace
