// ctest-labels: game;display
// The view frame every story mini-game shares: its two completion forms
// (preset: 1000 ms of real frame time; skip-aware: 1000 ms with the full
// congratulation, 500 ms without), the congratulation line, the HUD's
// click codes, the hint's common steps and input in the over state.
#include "game/minigames/minigameframe.h"

#include <gtest/gtest.h>

#include "core/script/luaobject.h"
#include "game/core/basewindow.h"
#include "game/hud/extendedtext.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/minigames/minigamefeedback.h"
#include "game/minigames/photolabgames.h"
#include "minigamestestsupport.h"

namespace {

// A frame around no game: solved when told, counting its hints and presses.
class ProbeFrame : public MiniGameFrame {
 public:
  using MiniGameFrame::MiniGameFrame;
  // Does the steps of a real game's load and enters kNormal last, once background, HUD and
  // feedback are in place. The level's tutorialid reaches the feedback through LoadFeedback.
  void Load(TLuaTable& level) override {
    LoadBackground(level);
    LoadHud(level, 5);
    LoadFeedback(EquipmentFeedback::Create(100), level);
    mState = kNormal;
  }
  // Hands a click code straight to the frame, so tests can also send codes that belong to no
  // button.
  void Click(int code) { OnHudClick(code); }

  // Read on the next normal frame, so setting it does nothing until Evolve runs.
  bool mSolved = false;
  // The answer to ShowsFullCongratulation. False plays the part of a skipped game.
  bool mFull = true;
  // Counts only the game's own part of a hint. The frame keeps its own count in GetHintsUsed.
  int mGameHints = 0;
  int mPresses = 0;

 protected:
  // Idle time is added before the win is checked, so the winning frame still counts as play.
  void EvolveStateNormal() override {
    EvolveIdleTime();
    if (mSolved) EnterStateOver();
  }
  void ActivateGameHint() override { ++mGameHints; }
  bool ShowsFullCongratulation() override { return mFull; }
  // Counts the press and reports it as handled in one expression, since the raised count is above
  // 0.
  bool OnNormalMouseDown(const TPoint&) override { return ++mPresses > 0; }
  bool OnNormalMouseUp(const TPoint&) override { return true; }
  bool OnNormalMouseMove(const TPoint&) override { return true; }
};

// The window class names MiniGameFrame as its parent, not ProbeFrame, because ProbeFrame declares
// no window class of its own.
class PresetProbe : public ProbeFrame {
  VODAD_WINDOW_CLASS(PresetProbe, MiniGameFrame)
 public:
  PresetProbe() : ProbeFrame(kPreset, 1000) {}
};
VODAD_IMPLEMENT_WINDOW(PresetProbe)

class SkipAwareProbe : public ProbeFrame {
  VODAD_WINDOW_CLASS(SkipAwareProbe, MiniGameFrame)
 public:
  // Takes the same 1000 as the preset form, so any difference in timing between the two probes
  // comes from the form alone.
  SkipAwareProbe() : ProbeFrame(kSkipAware, 1000) {}
};
VODAD_IMPLEMENT_WINDOW(SkipAwareProbe)

class MiniGameFrameTest : public minigametest::MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    if (IsSkipped()) return;
    mManager->AddWindowType("EquipmentGame", EquipmentGame::ClassId());
    mManager->AddWindowType("PresetProbe", PresetProbe::ClassId());
    mManager->AddWindowType("SkipAwareProbe", SkipAwareProbe::ClassId());
  }
  // The cast to ProbeFrame is unchecked, so view must name one of the two probe types registered
  // above. The result is null when no screen was built.
  ProbeFrame* Open(const char* view, const std::string& level = "{ tutorialid = 3 }") {
    BuildScreen<MiniGameShell>("EquipmentGame", view, level, "mag_probe01");
    return mScreen ? static_cast<ProbeFrame*>(mScreen->GetView()) : nullptr;
  }
  // Frames of ms until the view reports complete; their sum.
  int TimeToComplete(ProbeFrame& view, uint32_t ms) {
    int spent = 0;
    // The limit of 5,000 ms turns a view that never completes into a failed comparison instead of
    // an endless loop.
    while (!view.IsComplete() && spent < 5000) {
      // Time moves before the view evolves, so each pass lets the view spend the frame just added.
      // The sum is a multiple of ms, so ms should divide the expected time.
      Step(ms);
      view.Evolve();
      spent += int(ms);
    }
    return spent;
  }
  // The first matrix entry is the horizontal scale of the congratulation line, which stands for
  // its size.
  static float Scale(ProbeFrame& view) { return view.GetCongratulation()->mSpec.mMatrix[0][0]; }
};

TEST_F(MiniGameFrameTest, PresetFormCompletesAThousandRealMillisecondsAfterTheWin) {
  ProbeFrame* view = Open("PresetProbe");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetFeedback()->GetTutorialId(), 3);
  EXPECT_FALSE(view->IsComplete());
  // Shown by hand, since far less than ten seconds have passed. Otherwise the check that the over
  // state hides it would prove nothing.
  ShowWindow(mScreen->GetChildWindow("skip", -1), true);
  view->mSolved = true;
  Step(16);
  view->Evolve();
  ASSERT_TRUE(view->IsOver());
  EXPECT_FALSE(SkipShown()) << "the over state hides skip";
  EXPECT_EQ(TakeSounds().back(), MiniGameFrame::kCongratulationSound);
  EXPECT_EQ(Scale(*view), 0) << "the line starts at no size";
  // The game clock is paused: the over state counts real frame time.
  Prefs().mFreezeTime = true;
  EXPECT_EQ(TimeToComplete(*view, 100), 1000);
  // The line grows at a rate that would take 1,500 ms to full size, but the over state lasts only
  // 1,000, so it stops at about 0.667.
  EXPECT_NEAR(Scale(*view), 1000.0f / 1500.0f, 1e-4);
  const float grown = Scale(*view);
  Step(100);
  view->Evolve();
  EXPECT_EQ(Scale(*view), grown) << "the line stops with the timer";
}

TEST_F(MiniGameFrameTest, SkipAwareFormIsShortAndSilentForASkip) {
  struct Case {
    bool full;
    int completesAfter;
    bool sounds;
  } const kCases[] = {{true, 1000, true}, {false, 500, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.full);
    ProbeFrame* view = Open("SkipAwareProbe");
    ASSERT_TRUE(view);
    view->mFull = c.full;
    view->mSolved = true;
    // Drops the sounds of opening the screen, so an empty list below means that the over state
    // itself was silent.
    TakeSounds();
    Step(16);
    view->Evolve();
    ASSERT_TRUE(view->IsOver());
    EXPECT_EQ(TakeSounds().empty(), !c.sounds);
    // Frames of 50 ms divide both times evenly: 20 frames for the full form and 10 for the short
    // one.
    EXPECT_EQ(TimeToComplete(*view, 50), c.completesAfter);
  }
}

TEST_F(MiniGameFrameTest, PresetFormStartsTheOverStateWithTheFullTimeWhateverCameBefore) {
  ProbeFrame* view = Open("PresetProbe");
  ASSERT_TRUE(view);
  // A frame of normal play must not use up any of the over timer.
  Step(16);
  view->Evolve();
  EXPECT_FALSE(view->IsComplete());
  EXPECT_EQ(view->GetOverTimer(), 1000);
}

TEST_F(MiniGameFrameTest, HudClicksDoWhatTheirButtonsSay) {
  ProbeFrame* view = Open("PresetProbe");
  ASSERT_TRUE(view);
  Levels().mParent = "map_city";
  // Kept to show that the journal adds exactly one layer on top of the game.
  const int depth = Depth();

  view->Click(GameHud::kMenu);
  EXPECT_EQ(Global("lastModal"), "scripts/pause.lua");
  view->Click(GameHud::kJournal);
  EXPECT_EQ(Global("recapOpened"), "1");
  EXPECT_EQ(Depth(), depth + 1) << "the journal opens over the game";
  // The hint and the battery are checked by exact sound lists, so whatever the menu and journal
  // played is cleared first.
  TakeSounds();
  view->Click(GameHud::kClickHint);
  // One click has to show in three places: the frame's count, the game's own hint and the saved
  // state key.
  EXPECT_EQ(view->GetHintsUsed(), 1);
  EXPECT_EQ(view->mGameHints, 1);
  EXPECT_EQ(Get("HintsUsed"), "1");
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{MiniGameFrame::kHintSound});
  view->Click(GameHud::kClickBattery);
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{GameHud::kErrorSound}) << "no battery left";
  // Unused codes, with one below and one far above the range, must be ignored and not launch a
  // level.
  for (int code : {2, 3, 5, 6, -1, 42}) view->Click(code);
  EXPECT_EQ(std::string(Levels().mCurrent.c_str()), "mag_probe01") << "the other codes do nothing";
  // Comes last because it changes the current level, which the check before it needs unchanged.
  view->Click(GameHud::kMap);
  EXPECT_EQ(std::string(Levels().mCurrent.c_str()), "map_city");
}

// This test sets no parent level before opening the screen, unlike a level reached from a map.
TEST_F(MiniGameFrameTest, MapButtonOnlyWithAParentLevel) {
  ProbeFrame* view = Open("PresetProbe");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetHud()->GetButton(GameHud::kMap)->GetState(), 3) << "no parent: disabled";
  EXPECT_EQ(view->GetHud()->GetButton(GameHud::kListTab)->GetState(), 4) << "hidden";
  EXPECT_EQ(view->GetHud()->GetButton(GameHud::kMenu)->GetState(), 0);
}

TEST_F(MiniGameFrameTest, IdleTimeGrowsWithPlayAndTheOverStateTakesNoInput) {
  ProbeFrame* view = Open("PresetProbe");
  ASSERT_TRUE(view);
  for (int i = 0; i < 3; ++i) {
    Step(20);
    view->Evolve();
  }
  // Three frames of 20 ms each.
  EXPECT_EQ(Get("minigame_idletime"), "60");
  // A count that has run for weeks stops at the top of the range.
  State().SetState("minigame_idletime", "2147483640");
  Step(20);
  view->Evolve();
  EXPECT_EQ(Get("minigame_idletime"), "2147483647");
  view->mSolved = true;
  Step(16);
  view->Evolve();
  EXPECT_FALSE(view->OnMouseDown(TPoint(400, 300))) << "the over state takes no input";
  EXPECT_FALSE(view->OnMouseMove(TPoint(400, 300)));
  // Still 0, so the press was stopped in the frame and never reached the game's handler.
  EXPECT_EQ(view->mPresses, 0);
}

}  // namespace
