// ctest-labels: game;display
// The bell bar: keys shared by a scene's variants, the slide and hold,
// the fifth bell's celebration and the bells restored from the profile.
#include "game/hud/bellbar.h"

#include <gtest/gtest.h>

#include "core/anim/animatedsprite.h"
#include "core/text/textsprite.h"
#include "hudtestsupport.h"

namespace {

using Sounds = std::vector<std::string>;

class BellBarTest : public hudtest::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    if (IsSkipped()) return;
    AddPlayer("Ann");
    // 200 wide at x 869: its left 31 pixels show on the screen.
    Animation("ui/hiddenobject/bellbar/bellcounter", 1, 200, 40);
    Animation("ui/hiddenobject/bellbar/goldbell", 1, 20, 20);
  }
  std::shared_ptr<BellBar> MakeBar() {
    auto bar = BellBar::Create(11);
    // Drops the slide-in sound that creating a bar plays, so the tests hear only what they cause.
    TakeSounds();
    return bar;
  }
  // count frames of 50 ms.
  void Frames(BellBar& bar, int count) {
    for (int i = 0; i < count; ++i) {
      Step(50);
      bar.Evolve();
    }
  }
};

TEST_F(BellBarTest, KeysDropTheVariantSuffix) {
  struct Case {
    int index;
    const char* level;
    const char* key;
  } const cases[] = {
      {0, "hog_subwaycar01", "hog_subwaycar_bell_0"},
      {0, "hog_subwaycar01b", "hog_subwaycar_bell_0"},
      {3, "hog_subwaycar02", "hog_subwaycar_bell_3"},
      {1, "ab", "_bell_1"},
  };
  // The first two levels share a key, so a bell found in one variant is found in the other too.
  // "ab" is too short to leave any name before "_bell_1".
  for (const Case& c : cases)
    EXPECT_EQ(std::string(BellBar::MakeBellSaveId(c.index, c.level).c_str()), c.key) << c.level;
}

TEST_F(BellBarTest, CreatingPlaysTheSlideInOnceAndRestsAtHome) {
  // Created directly, because MakeBar would take the very sound that is checked here.
  auto bar = BellBar::Create(11);
  EXPECT_EQ(TakeSounds(), Sounds{BellBar::kSlideInSound});
  EXPECT_EQ(bar->GetX(), 869);
  Frames(*bar, 5);
  EXPECT_EQ(bar->GetX(), 869);
  EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(BellBarTest, FoundBellSlidesOutHoldsAndSlidesBack) {
  auto bar = MakeBar();
  bar->AddBell(0, "hog_subwaycar01");
  EXPECT_EQ(TakeSounds(), Sounds{BellBar::kSlideOutSound});
  EXPECT_EQ(Profile().GetBell(), 1);
  EXPECT_EQ(Profile().GetInt("hog_subwaycar_bell_0"), 1);
  Frames(*bar, 5);
  bar->AddBell(1, "hog_subwaycar01");
  EXPECT_TRUE(TakeSounds().empty()) << "a bell while out does not restart the slide";
  // 5 frames before the second bell and 10 after it make 15 x 50 = 750 ms, the whole slide of 869
  // - 734 = 135 pixels; a restarted slide would still be short of 734.
  Frames(*bar, 10);
  EXPECT_EQ(bar->GetX(), 734) << "in view after 750 ms";
  // 59 frames are 2950 ms of the hold, and the single frame after them completes the 3000.
  Frames(*bar, 59);
  EXPECT_EQ(bar->GetState(), BellBar::kOut) << "held";
  Frames(*bar, 1);
  EXPECT_EQ(bar->GetState(), BellBar::kIn) << "for 3000 ms";
  EXPECT_EQ(TakeSounds(), Sounds{BellBar::kSlideInSound});
  // 14 frames are 700 ms, so the bar is still on its way; the fifteenth ends the slide.
  Frames(*bar, 14);
  EXPECT_LT(bar->GetX(), 869);
  Frames(*bar, 1);
  EXPECT_EQ(bar->GetX(), 869) << "back after 750 ms";
}

TEST_F(BellBarTest, PressOnTheBarSlidesItOutAndOffItBack) {
  auto bar = MakeBar();
  // At rest the bar's left edge is at 869 - 100 = 769, so x 700 misses it and x 790 hits.
  EXPECT_FALSE(bar->OnMouseDown(TPoint(700, 25)));
  EXPECT_EQ(bar->GetState(), BellBar::kIn);
  EXPECT_TRUE(bar->OnMouseMove(TPoint(790, 25)));
  EXPECT_TRUE(bar->OnMouseDown(TPoint(790, 25)));
  EXPECT_EQ(bar->GetState(), BellBar::kOut);
  EXPECT_FALSE(bar->OnMouseUp(TPoint(790, 25)));
  // Only 150 ms of the 750 ms slide have passed, so the press below turns the bar round before it
  // is fully out.
  Frames(*bar, 3);
  TakeSounds();
  EXPECT_FALSE(bar->OnMouseDown(TPoint(300, 300)));
  EXPECT_EQ(bar->GetState(), BellBar::kIn) << "a press off the bar slides it back at once";
  EXPECT_EQ(TakeSounds(), Sounds{BellBar::kSlideInSound});
}

TEST_F(BellBarTest, FifthBellCelebratesAndFadesTheGoldBell) {
  auto bar = MakeBar();
  for (int i = 0; i < 4; ++i) bar->AddBellSaved(i, "hog_subwaycar01", false);
  bar->AddBell(4, "hog_subwaycar01");
  TakeSounds();
  // The fifth AddBell does not yet report all bells as found; the celebration starts in the next
  // Evolve. The slide-out sound is already taken, so the complete sound stands alone there.
  EXPECT_FALSE(bar->IsAllFound());
  Step(16);
  bar->Evolve();
  EXPECT_EQ(TakeSounds(), Sounds{BellBar::kCompleteSound});
  EXPECT_EQ(bar->GetGoldBell()->GetAlpha(), 1.0f);
  // 10 frames are 500 ms, half of the linear fade that stood at 1.0 after the frame before.
  Frames(*bar, 10);
  EXPECT_NEAR(bar->GetGoldBell()->GetAlpha(), 0.5f, 1e-4);
  Frames(*bar, 10);
  EXPECT_EQ(bar->GetGoldBell()->GetAlpha(), 0.0f) << "faded in one second";
  EXPECT_TRUE(TakeSounds().empty()) << "the celebration plays once";
}

TEST_F(BellBarTest, RestoredBellsAreSilentAndListedOnce) {
  auto bar = MakeBar();
  for (int i = 0; i < 5; ++i) bar->AddBellSaved(i, "hog_subwaycar02", true);
  EXPECT_TRUE(bar->IsAllFound());
  EXPECT_EQ(bar->GetGoldBell()->GetAlpha(), 0.0f) << "hidden at once";
  Frames(*bar, 3);
  EXPECT_TRUE(TakeSounds().empty());

  auto other = MakeBar();
  other->AddBellSaved(0, "hog_subwaycar01", true);
  other->AddBellSaved(0, "hog_subwaycar01b", true);
  EXPECT_EQ(other->GetFound().mCount, 1) << "a repeated key is listed once";
  // Bells 1 to 4 fill the list up to five keys, and bell 5 is one too many. The profile's total of
  // 5 comes from these five AddBell calls: restoring with AddBellSaved adds nothing to it.
  for (int i = 1; i < 6; ++i) other->AddBell(i, "hog_subwaycar01");
  EXPECT_EQ(other->GetFound().mCount, 5) << "a sixth key is not listed";
  EXPECT_EQ(Profile().GetBell(), 5) << "but counted";
  EXPECT_EQ(Profile().GetInt("hog_subwaycar_bell_5"), 1) << "and saved";
}

TEST_F(BellBarTest, TextReadsThePlayersTotal) {
  Profile().AddBell(42);
  auto bar = MakeBar();
  bar->AddBellSaved(0, "hog_subwaycar01", true);
  std::string text = bar->GetText()->GetText().c_str();
  // The total is still 42 although a bell was restored. Only the two numbers are checked, not the
  // words around them.
  EXPECT_EQ(text.substr(0, 3), "42 ") << text;
  EXPECT_NE(text.find(" 100 "), std::string::npos) << text;
}

TEST_F(BellBarTest, NoBellsFadesWithoutSound) {
  auto bar = MakeBar();
  bar->SetAllFound();
  // 20 frames are the full second of the fade, run here with no bell in the bar.
  Frames(*bar, 20);
  EXPECT_EQ(bar->GetGoldBell()->GetAlpha(), 0.0f);
  EXPECT_TRUE(TakeSounds().empty());
}

}  // namespace
