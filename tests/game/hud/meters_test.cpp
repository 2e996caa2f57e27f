// ctest-labels: game;display
// The progress bar's frames and glide, and the score counter's cap,
// colour and redraws.
#include "game/hud/progressbar.h"

#include <gtest/gtest.h>

#include <set>

#include "core/anim/animatedsprite.h"
#include "game/hud/scorebar.h"
#include "hudtestsupport.h"

namespace {

// Drives a progress bar and a score counter through their setters and Evolve, then reads back what
// they show. MakeBar first writes a ten-frame animation to the scratch folder and then creates the
// bar under the same name, so the frame number tells how full the bar is. Time moves by Step
// alone, which makes the length of a glide exact.
class MetersTest : public hudtest::HudFixture {
 protected:
  std::shared_ptr<ProgressBar> MakeBar() {
    Animation("anim/meter", 10, 8);
    return ProgressBar::Create(9, "anim/meter");
  }
  int Frame(const ProgressBar& bar) { return bar.GetMeterImage()->GetCurrentFrame(); }
};

TEST_F(MetersTest, ImmediateMeterShowsItsFrame) {
  auto bar = MakeBar();
  EXPECT_EQ(bar->GetShown(), 1.0f);
  struct Case {
    float value;
    int frame;
  } const cases[] = {{1.5f, 9}, {-1, 0}, {0.45f, 4}, {1, 9}, {0, 0}, {0.999f, 9}};
  // Values outside 0 to 1 are held to the nearer end: 1.5 shows frame 9 and -1 shows frame 0.
  for (const Case& c : cases) {
    bar->SetMeter(c.value, true);
    EXPECT_EQ(Frame(*bar), c.frame) << c.value;
  }
}

TEST_F(MetersTest, GlidesThroughEveryFrameInOneSecond) {
  auto bar = MakeBar();
  bar->SetMeter(1, true);
  bar->SetMeter(0, false);
  EXPECT_EQ(bar->GetShown(), 1.0f) << "not at once";
  std::set<int> frames;
  int elapsed = 0;
  // The 2000 ms bound ends the loop if the meter does not arrive. In 16 ms steps, 62 frames make
  // 992 and 63 make 1008, the one total that passes both checks below.
  while (bar->GetShown() > 0 && elapsed < 2000) {
    Step(16);
    bar->Evolve();
    elapsed += 16;
    frames.insert(Frame(*bar));
  }
  EXPECT_GE(elapsed, 1000);
  EXPECT_LT(elapsed, 1016);
  EXPECT_EQ(frames.size(), 10u);
  Prefs().mFreezeTime = true;
  bar->SetMeter(1, false);
  Step(500);
  bar->Evolve();
  EXPECT_EQ(bar->GetShown(), 0.0f) << "frozen time glides nothing";
}

TEST_F(MetersTest, ScoreBarCapsColoursAndRedrawsOnChange) {
  auto score = ScoreBar::Create(100, 20, 5, "fonts/gilsans.mvec", 16, TColor(1, 1, 1, 1), 0);
  score->SetTarget(1500000);
  score->Evolve();
  EXPECT_EQ(score->GetShown(), 999999);
  EXPECT_EQ(std::string(score->GetText().c_str()), std::string(Settings::FormatNumber(999999, 999999).c_str()));
  EXPECT_EQ(score->GetColor().r, 1.0f);
  EXPECT_EQ(score->GetColor().g, 1.0f);

  score->SetTarget(-250);
  score->Evolve();
  EXPECT_EQ(score->GetColor().g, 0.0f) << "negative in red";
  EXPECT_EQ(score->GetColor().r, 1.0f);

  // Counted after the red text was drawn: the change to 300 adds one redraw, the repeated 300
  // none.
  int redraws = score->GetRedraws();
  score->SetTarget(300);
  score->Evolve();
  score->SetTarget(300);
  score->Evolve();
  EXPECT_EQ(score->GetRedraws(), redraws + 1);

  score->SetTexture(Texture(100, 20, 100));
  ASSERT_TRUE(score->GetBackground());
  EXPECT_EQ(score->GetBackground()->GetLayer(), -1) << "behind the text";
}

}  // namespace
