// ctest-labels: game
// Screen transitions: how many frames each effect covers and uncovers, that
// long frames still end every effect, and what full cover does to the modal
// stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/windowtestsupport.h"
#include "game/core/basewindow.h"
#include "game/core/transitionwindow.h"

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

}  // namespace
