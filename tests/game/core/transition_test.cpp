// ctest-labels: game
// Screen transitions: how many frames each effect covers and uncovers, that
// long frames still end every effect, what full cover does to the modal
// stack, and that the service times an effect from its first frame on
// screen, steps it every frame and fades in the first screen from full
// cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/windowtestsupport.h"
#include "game/core/basewindow.h"
#include "game/core/transitionmanager.h"
#include "game/core/transitionwindow.h"
#include "game/screens/screentestsupport.h"

namespace {

using windowtest::Log;

struct Timing {
  int loadFrame = -1;  // the frame whose step loaded the target
  int endFrame = -1;   // the frame whose step ended the effect
};

// Steps a transition of the type on frames of ms milliseconds.
Timing Measure(int type, float ms) {
  TransitionWindow window;
  TransitionWindow::TransitionData data;
  data.mType = type;
  window.FadeTo("scripts/none.lua", data);
  Timing run;
  for (int frame = 1; frame <= 2000; ++frame) {
    bool covering = window.IsCovering();
    bool going = window.Update(ms);
    if (covering && !window.IsCovering() && run.loadFrame < 0) run.loadFrame = frame;
    if (!going) {
      run.endFrame = frame;
      break;
    }
  }
  return run;
}

TEST(TransitionTimingTest, EveryEffectCoversThenUncoversInItsTime) {
  struct Case {
    int type;
    float ms;
    int loadFrame, endFrame;
  } const cases[] = {
      // 4 per second: 16 frames of 16 ms to cover and 16 to uncover.
      {0, 16, 16, 32},
      {1, 16, 63, 126},  // a quarter of the speed
      // 0.85 per frame down to below 0.005, then 1.15 per frame back to 1.
      {2, 16, 34, 74},
      // 500 ms of fade-in and 1000 ms of hold, then 500 ms out.
      {3, 16, 94, 126},
      {4, 16, 128, 168},  // the grayscale hold, then the circle
      {9, 16, 16, 32},    // an unknown type is the plain fade
      {-1, 16, 16, 32},
      // Long frames: a factor below 0 is held above the threshold instead.
      {0, 200, 2, 4},
      {1, 200, 6, 12},
      {2, 200, 2, 9},
      {3, 200, 7, 10},
      {4, 200, 9, 16},
      {2, 5000, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.ms << " ms frames");
    Timing run = Measure(c.type, c.ms);
    EXPECT_EQ(run.loadFrame, c.loadFrame);
    EXPECT_EQ(run.endFrame, c.endFrame);
  }
}

class RecordingScreen : public BaseWindow {
 public:
  void OnPop() override { Log().push_back(std::string(GetName().c_str()) + ":OnPop"); }
};

class TransitionStackTest : public windowtest::WindowFixture {};

TEST_F(TransitionStackTest, FullCoverPopsEveryModalAboveTheBottomScreenAndPushesTheNextOne) {
  std::vector<TModalWindow*> layers;
  for (const char* name : {"game", "dialog"}) {
    TModalWindow* layer = PushLayer(name);
    auto* screen = new RecordingScreen();
    screen->SetName("basewindow");
    layer->AdoptChild(screen, true);
    layers.push_back(layer);
  }
  TransitionWindow window;
  window.FadeTo("scripts/next.lua", TransitionWindow::TransitionData());
  testing::internal::CaptureStderr();
  while (window.IsCovering()) window.Update(16);
  testing::internal::GetCapturedStderr();

  // The dialog first, each told before it goes.
  std::vector<std::string> popped;
  for (const std::string& line : TakeLog())
    if (line.find("OnPop") != std::string::npos) popped.push_back(line);
  EXPECT_EQ(popped, (std::vector<std::string>{"basewindow:OnPop", "basewindow:OnPop"}));
  TModalWindow* top = mManager->GetTopModalWindow();
  ASSERT_NE(top, nullptr);
  for (TModalWindow* layer : layers) EXPECT_NE(top, layer);
  EXPECT_EQ(top->GetParent(), mScreen);
  // The bottom screen stays under the new layer.
  int depth = 0;
  for (TWindow* w = top; w; w = w->GetParent()) ++depth;
  EXPECT_EQ(depth, 2);
}

class TransitionServiceTest : public screentest::ScreenFixture {
 protected:
  TransitionManager& Transitions() { return *TransitionManager::mInstance__; }
  TransitionWindow& Effect() { return *Transitions().GetWindow(); }
  void FadeTo() {
    testing::internal::CaptureStderr();
    Transitions().FadeTo("scripts/next.lua", TransitionWindow::TransitionData());
  }
  // A pass of the event loop ms later: the transition's step, no frame.
  void Pass(uint32_t ms) {
    mTimer.Advance(ms);
    Transitions().Animate();
  }
  // A frame drawn and presented now.
  void Present() {
    mManager->InvalidateScreen();
    mManager->DrawStack();
  }
  std::string Log() { return testing::internal::GetCapturedStderr(); }
};

TEST_F(TransitionServiceTest, TheEffectRunsFromItsFirstFrameOnScreenAndStepsAFrameAfterIt) {
  FadeTo();
  // However long the first frame takes to come, the effect stands still.
  for (int pass = 0; pass < 20; ++pass) Pass(16);
  EXPECT_TRUE(Effect().IsCovering());
  EXPECT_EQ(Effect().GetCover(), 0.0f);
  const std::string firstFrameAt = std::to_string(vodad::PlatformTimer());
  Present();
  // A step sooner than a frame after it would show nothing.
  Pass(5);
  EXPECT_EQ(Effect().GetCover(), 0.0f);
  Pass(11);
  EXPECT_NEAR(Effect().GetCover(), 0.064f, 1e-5);
  // Then the plain fade's own pace: 16 frames to cover, 16 to uncover.
  int frames = 1;
  while (Effect().IsCovering() && frames < 100) {
    Present();
    Pass(16);
    ++frames;
  }
  EXPECT_EQ(frames, 16);
  while (Transitions().IsRunning() && frames < 100) {
    Present();
    Pass(16);
    ++frames;
  }
  EXPECT_EQ(frames, 32);
  std::string log = Log();
  EXPECT_NE(log.find("scripts/next.lua runs from its first frame, at " + firstFrameAt + " ms"), std::string::npos) << log;
  EXPECT_NE(log.find("scripts/next.lua shows through"), std::string::npos) << log;
}

TEST_F(TransitionServiceTest, BeforeAnyScreenTheFadeLoadsItsTargetForTheFirstFrameAndOnlyUncovers) {
  mManager->PopModal(mLayer->GetIdText());
  mLayer = nullptr;
  // As the platform's list runs it, in the draw pass too.
  mLink.AdoptTask(&Transitions());
  FadeTo();
  EXPECT_TRUE(Effect().IsCovering());
  // Loaded in the draw pass of the first frame, which draws it under the
  // cover: no frame comes before it.
  Present();
  TModalWindow* screen = mManager->GetTopModalWindow();
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(screen->GetParent(), nullptr);
  EXPECT_EQ(mPainter.mPresented, 1);
  EXPECT_FALSE(Effect().IsCovering());
  EXPECT_EQ(Effect().GetCover(), 1.0f);
  int frames = 0;
  while (Transitions().IsRunning() && frames < 100) {
    Pass(16);
    Present();
    ++frames;
    if (frames == 1) {
      EXPECT_NEAR(Effect().GetCover(), 0.936f, 1e-5);
    }
  }
  EXPECT_EQ(frames, 16);
  EXPECT_EQ(mManager->GetTopModalWindow(), screen);
  mLink.mTasks.OrphanTask(&Transitions());
  std::string log = Log();
  EXPECT_NE(log.find("uncovering scripts/next.lua"), std::string::npos) << log;
}

TEST_F(TransitionServiceTest, WithoutFramesTheEffectRunsFromTheRequest) {
  struct Case {
    const char* what;
    bool displayReady;
    uint32_t passes;  // of 16 ms, before the step that moves the effect
  } const cases[] = {
      {"no display", false, 0},
      // A frame that never comes holds the effect a second at most.
      {"no frame", true, 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mLink.mDisplayReady = c.displayReady;
    FadeTo();
    for (uint32_t pass = 0; pass < c.passes; ++pass) Pass(16);
    EXPECT_EQ(Effect().GetCover(), 0.0f);
    Pass(16);
    EXPECT_NEAR(Effect().GetCover(), std::min(1.0f, 0.064f * float(c.passes + 1)), 1e-4);
    while (Transitions().IsRunning()) Pass(16);
    Log();
  }
}

TEST_F(TransitionServiceTest, TheEventWaitWakesForAStepAFrameAfterTheLast) {
  FadeTo();
  EXPECT_EQ(Transitions().MsUntilReady(), 0);
  Pass(0);
  EXPECT_EQ(Transitions().MsUntilReady(), 16);
  mTimer.Advance(10);
  EXPECT_EQ(Transitions().MsUntilReady(), 6);
  mTimer.Advance(10);
  EXPECT_EQ(Transitions().MsUntilReady(), 0);
  // The first step is due a frame after the first frame, whatever passes
  // come between.
  Present();
  Pass(5);
  EXPECT_EQ(Transitions().MsUntilReady(), 11);
  Pass(5);
  EXPECT_EQ(Transitions().MsUntilReady(), 6);
  Pass(6);
  EXPECT_EQ(Transitions().MsUntilReady(), 16);
  EXPECT_GT(Effect().GetCover(), 0.0f);
  Log();
}

}  // namespace

