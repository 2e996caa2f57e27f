// ctest-labels: game;display
// The score tally on a seeded profile: the spin that lands the page, the
// rows that count up in turn while the total does, their effects and
// sounds, the profile writes and the hi-score log, a revisit that shows
// everything at once, the headlines, and Continue during a transition.
#include "game/screens/scoretally.h"

#include <gtest/gtest.h>

#include "core/online/hiscore.h"
#include "core/text/textsprite.h"
#include "game/core/transitionmanager.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudtestsupport.h"
#include "game/hud/popup.h"
#include "game/screens/scoretallyview.h"
#include "game/screens/screenwindows.h"
#include "screentestsupport.h"

namespace {

using View = ScoreTallyView;

// Puts the screen fixture on top of the HUD's, seeds a finished chapter and builds the tally over
// it. Time moves only through Frame, so the tests can count frames of 16 ms and know how far the
// spin and the counters are.
class ScoreTallyTest : public screentest::ScreenFixtureOn<hudtest::HudFixture> {
 protected:
  // The seeded chapter scores 196900: 61 whole seconds take 6100 from 200000, the combo of 3 adds
  // 3000, the battery adds 1000 and the skip takes 1000 away. The reserve of 2500 has no part in
  // the score and is there to be cleared.
  void SetUp() override {
    ScreenFixtureOn::SetUp();
    if (IsSkipped()) return;
    AddPlayer("Ann");
    Profile().SetCurChapter(1);
    Profile().SetChapterTimeSpent(1, 61500);
    Profile().SetChapterHighCombo(1, 3);
    Profile().SetNumBattery(1);
    Profile().SetChapterSkipped(1, 1);
    Profile().SetNumReserve(2500);
  }

  // The page texture and a four-frame spin unless told otherwise.
  void Assets(bool page = true, bool spin = true) {
    // The page is a plain opaque image of 64 by 48 pixels. Colour type 6 is RGBA in PNG, hence the
    // four samples for each pixel.
    if (page) {
      testsupport::TPngImage image;
      image.width = 64;
      image.height = 48;
      image.colorType = 6;
      image.samples.assign(size_t(64 * 48 * 4), 255);
      Put("papers/front01.png", testsupport::EncodePng(image));
    }
    if (spin) Animation(View::kSpinAnimation, 4, 16);
  }

  // The current level is set before the build, so that it matches the name of the one entry in the
  // flow. The table text becomes that entry's table, which lets a test change the chapter, the
  // page or the lines.
  View& Open(const std::string& table = "chapter = 1, papers = 'papers/front01'") {
    Levels().mCurrent = "sco_chapter01";
    Run("ScoreTally{ name = 'basewindow', x = 0, y = 0, w = 800, h = 600,\n"
        "  flow = { { name = 'sco_chapter01', next = 'chp_chapter02', table = { " + table + " } } },\n"
        "  ScoreTallyView{ name = 'view', x = 0, y = 0, w = 800, h = 600 },\n"
        "  Window{ name = 'continue', x = 600, y = 520, w = 150, h = 40 },\n"
        "}()");
    mTally = TWindow::GetCast<ScoreTally>(mLayer->GetChildWindow("basewindow", -1));
    EXPECT_NE(mTally, nullptr);
    return *mTally->GetView();
  }
  // One 16 ms frame: the animations, then the screen's own tick.
  void Frame() {
    // The clock moves first, so both passes see the new time. Sprite animations run from a task
    // list of their own, which the layer's modal pass does not replace.
    mTimer.Advance(16);
    TAnimatedSprite::GetTaskList()->DoAll(TTask::kEventPass);
    mLayer->DoModalProcess(TTask::kEventPass);
  }
  // Runs at least one frame and gives the number of the frame on which the spin ended, so 1 means
  // the page landed at once. It gives up with -1 after 200 frames.
  int FramesUntilLanded(View& view) {
    for (int frame = 1; frame <= 200; ++frame) {
      Frame();
      if (!view.IsSpinning()) return frame;
    }
    return -1;
  }
  // The tally's own sounds, without those of the HUD's parts.
  std::vector<std::string> TallySounds() {
    // Taking the sounds also empties the record, so each call gives those made since the last one.
    // The bell counter's are left out because they come from the HUD.
    std::vector<std::string> sounds;
    for (const std::string& sound : TakeSounds())
      if (sound.find("bellcounter") == std::string::npos) sounds.push_back(sound);
    return sounds;
  }
  bool ContinueShows() { return Visible(mTally, "continue"); }
  // The counter's value has a fraction while it runs, and the cast cuts it to the whole number.
  // Rows 0 to 3 are time, combo, batteries and skips.
  static int Shown(View& view, int row) { return int(view.GetChapterInfo().mCounters[size_t(row)].mShown); }
  // A text that was never made reads as a dash, so a comparison fails with a readable message and
  // does not follow a null pointer.
  static std::string Text(const View::TextRef& text) { return text ? text->GetText().c_str() : "-"; }
  static std::string Word(const char* id) { return screens::StringText(id).c_str(); }

  ScoreTally* mTally = nullptr;
};

// Everything stored is checked before the first frame, because a first visit writes the profile
// and the hi-score as the screen opens. The counting that follows is display alone.
TEST_F(ScoreTallyTest, AFirstVisitStoresTheScoreLogsItAndCountsUpAfterTheSpin) {
  Assets();
  View& view = Open();
  EXPECT_EQ(Profile().GetChapterTotal(1), 196900);
  // The battery moves from the player's count to the chapter's, so the first holds 0 and the
  // second 1.
  EXPECT_EQ(Profile().GetChapterBatteries(1), 1);
  EXPECT_EQ(Profile().GetNumBattery(), 0);
  EXPECT_EQ(Profile().GetNumReserve(), 0);
  EXPECT_EQ(Profile().GetInt("chapter_done_1"), 1);
  EXPECT_EQ(std::string(Database().GetStr("curgame", "", Prefs().GetCurrentUser()).c_str()), "sco_chapter01");
  int score = 0;
  ASSERT_TRUE(Prefs().mHiscores->GetScore(true, 0, nullptr, nullptr, 0, nullptr, &score, nullptr, 0));
  EXPECT_EQ(score, 196900);
  ASSERT_EQ(Prefs().NumEarnedMedals(), 1);
  EXPECT_EQ(std::string(Prefs().GetMedalName(0).c_str()), "odette-hollis_chapter01");
  EXPECT_EQ(TallySounds(), std::vector<std::string>{"audio/sound/spinheadline"});
  EXPECT_TRUE(view.HoldsLoopSound());
  EXPECT_EQ(view.GetGameTotal(), 196900);
  // Chapter 1 tallied: one chapter of twelve done.
  EXPECT_EQ(Text(view.GetGameInfo().mChaptersValue), "1 " + Word("scoretally_of") + " 12");

  EXPECT_TRUE(view.IsSpinning());
  EXPECT_FALSE(ContinueShows());
  EXPECT_FALSE(view.GetPapers().mPage->IsVisible());
  Frame();
  EXPECT_EQ(Shown(view, 0), 0);  // nothing counts while the page spins
  EXPECT_GT(FramesUntilLanded(view), 3);
  EXPECT_TRUE(ContinueShows());
  EXPECT_TRUE(view.GetPapers().mPage->IsVisible());

  // Each row counts over a second, one after another; the total over four.
  for (int i = 0; i < 63; ++i) Frame();
  // 63 frames are 1008 ms, just over the second a row takes: the time row has reached its 61
  // seconds and the combo row has not begun.
  EXPECT_EQ(Shown(view, 0), 61);
  EXPECT_EQ(Shown(view, 1), 0);
  // 61500 ms shows as one minute and one second, with the half second dropped.
  EXPECT_EQ(Text(view.GetChapterInfo().mRows[0]), Word("scoretally_time_taken") + ": 00:01:01");
  // The effect shows from the row's first frame and fades with play time.
  EXPECT_NEAR(view.GetChapterInfo().mEffects[0]->mSpec.mAlpha, 1 - 62 * 16 * 0.00075f, 1e-5);
  // After about one of its four seconds the total is near a quarter of 196900, or 49225. The
  // margin of 1000 allows for the few milliseconds by which the frames overshoot.
  EXPECT_NEAR(view.GetTotal().mShown, 196900 / 4.0f, 1000);
  EXPECT_TRUE(view.HoldsLoopSound());
  // Together with the 63 frames above this makes 252 frames or 4032 ms, enough for the four rows
  // and for the total, whose end also stops the loop sound.
  for (int i = 0; i < 3 * 63; ++i) Frame();
  EXPECT_EQ(Text(view.GetChapterInfo().mTotalValue), "196,900");
  EXPECT_FALSE(view.HoldsLoopSound());
  EXPECT_EQ(TallySounds(), (std::vector<std::string>{
                              "audio/sound/clickobject_correct1.ogg", "audio/sound/clickobject_correct2.ogg",
                              "audio/sound/clickobject_correct3.ogg", "audio/sound/cancel.ogg",
                              ScoreTallyView::kResultSound}));
  // Effects show the points of a row, not its count: one skip is -1000, and the time row gives the
  // base of 193900 with a plus sign.
  EXPECT_EQ(Text(view.GetChapterInfo().mEffects[3]), "-1000");
  EXPECT_EQ(Text(view.GetChapterInfo().mEffects[0]), "+193900");
}

TEST_F(ScoreTallyTest, ARevisitShowsEverythingAtOnceAndKeepsTheChaptersBatteries) {
  Assets();
  // This flag is what makes the visit a repeat. The three batteries set below must then be cleared
  // without being added to the chapter's one.
  Profile().SetInt("chapter_done_1", 1, true);
  Profile().SetChapterBatteries(1, 1);
  Profile().SetNumBattery(3);
  Profile().SetChapterTotal(1, 196900);
  View& view = Open();
  EXPECT_FALSE(view.HoldsLoopSound());
  EXPECT_EQ(Profile().GetChapterBatteries(1), 1);
  EXPECT_EQ(Profile().GetNumBattery(), 0);
  // The stored chapter total must not be added to the one worked out now, which would give 393800.
  EXPECT_EQ(view.GetGameTotal(), 196900);  // this chapter once
  EXPECT_EQ(Text(view.GetChapterInfo().mTotalValue), "196,900");
  // Read before any frame has run, so the combo row stands at its final 3 without counting.
  EXPECT_EQ(Shown(view, 1), 3);
  FramesUntilLanded(view);
  // 300 frames are 4.8 seconds, longer than a first visit's whole count, so a late sound or effect
  // would show up here.
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_EQ(TallySounds(), std::vector<std::string>{"audio/sound/spinheadline"});
  for (const View::TextRef& effect : view.GetChapterInfo().mEffects) EXPECT_EQ(effect->mSpec.mAlpha, 0);
}

// A row with nothing to count must not stall the chain: its sound is missing from the list, while
// the battery and skip rows still play theirs.
TEST_F(ScoreTallyTest, AComboOfZeroFiresNoEffectAndTheRowsAfterItStillCount) {
  Assets();
  Profile().SetChapterHighCombo(1, 0);
  View& view = Open();
  FramesUntilLanded(view);
  // Throws away the spin's sound, so that the list below holds only what the counting makes.
  TallySounds();
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_EQ(TallySounds(), (std::vector<std::string>{"audio/sound/clickobject_correct1.ogg",
                                                    "audio/sound/clickobject_correct3.ogg", "audio/sound/cancel.ogg",
                                                    ScoreTallyView::kResultSound}));
  EXPECT_EQ(Shown(view, 3), 1);
}

// Exactly one of the two tabs is down after each step, and the rows shown follow it. The list
// tab's code is not one of the tally's, so the third step must leave the game tab as it was.
TEST_F(ScoreTallyTest, TheTabsShowTheChapterOrTheGameScore) {
  Assets();
  View& view = Open();
  GameHud& hud = *view.GetHud();
  auto state = [&hud](int button) { return hud.GetButton(button)->GetState(); };
  EXPECT_EQ(state(GameHud::kListTab), HudButton::kHidden);
  EXPECT_EQ(state(GameHud::kInventoryTab), HudButton::kHidden);
  EXPECT_EQ(state(GameHud::kMap), HudButton::kDisabled);
  EXPECT_FALSE(hud.GetTopBar()->IsVisible());
  struct Step {
    int code;
    bool chapter;
  } const steps[] = {{View::kChapterTab, true}, {View::kGameTab, false}, {GameHud::kListTab, false},
                     {View::kChapterTab, true}};
  for (const Step& step : steps) {
    view.HandleTabChange(step.code);
    EXPECT_EQ(state(GameHud::kChapterTab), step.chapter ? HudButton::kDown : HudButton::kUp) << step.code;
    EXPECT_EQ(state(GameHud::kGameTab), step.chapter ? HudButton::kUp : HudButton::kDown) << step.code;
    EXPECT_EQ(view.GetChapterInfo().mRows[0]->IsVisible(), step.chapter);
    EXPECT_EQ(view.GetGameInfo().mTotalValue->IsVisible(), !step.chapter);
  }
  // A press on nothing of the HUD is taken; effects belong to neither tab.
  EXPECT_TRUE(view.OnMouseDown(TPoint(400, 100)));
  EXPECT_FALSE(view.OnMouseUp(TPoint(400, 100)));
  FramesUntilLanded(view);
  // The top bar was hidden when the screen opened and appears only once the page has landed.
  EXPECT_TRUE(hud.GetTopBar()->IsVisible());
}

TEST_F(ScoreTallyTest, ThePressThatClosesATutorialPopupLeavesTheTabs) {
  Assets();
  // The tabs get pictures here because this test presses by position, where the others hand over a
  // tab's code, and a button needs a size to be hit.
  for (const char* tab : {"ui/common/buttons/tabup", "ui/common/buttons/tabdown", "ui/common/buttons/tabrollover"})
    Picture(tab, 60, 40);
  View& view = Open();
  FramesUntilLanded(view);
  const TPoint gameTab = view.GetHud()->GetButton(GameHud::kGameTab)->GetPosition();
  auto gameTabDown = [&view] { return view.GetHud()->GetButton(GameHud::kGameTab)->GetState() == HudButton::kDown; };
  view.GetFeedback()->AddCurrentPopup(Popup::Create(200, 100, 0));
  ASSERT_TRUE(view.GetFeedback()->IsPopup());
  view.OnMouseMove(gameTab);
  EXPECT_TRUE(view.OnMouseDown(gameTab));
  EXPECT_FALSE(view.GetFeedback()->IsPopup());
  EXPECT_FALSE(gameTabDown()) << "the press only closed the popup";
  view.OnMouseUp(gameTab);
  // 30 frames are 480 ms, time for the closed popup to fade before the same point is pressed
  // again.
  for (int i = 0; i < 30; ++i) Frame();  // the popup fades out
  view.OnMouseMove(gameTab);
  view.OnMouseDown(gameTab);
  EXPECT_TRUE(gameTabDown()) << "the next press takes the tab";
}

// The same line is given three times. Two headlines and two writers make the page's four children,
// so the third line is dropped.
TEST_F(ScoreTallyTest, TwoLinesAtMostAreLaidOutOnThePage) {
  Assets();
  const std::string line =
      "{ linebox = { label = 'h', lineheight = 20, min_x = 300, min_y = 100, max_x = 500, max_y = 140 },"
      "  writerbox = { label = 'w', lineheight = 12, min_x = 310, min_y = 150, max_x = 410, max_y = 170 } }";
  View& view = Open("chapter = 1, papers = 'papers/front01', lines = { " + line + ", " + line + ", " + line + " }");
  const View::Papers& papers = view.GetPapers();
  EXPECT_EQ(papers.mPage->GetChildren().size(), 4u);
  ASSERT_TRUE(papers.mHeadlines[1] && papers.mWriters[1]);
  const TVec3& headline = papers.mHeadlines[0]->mSpec.mMatrix[2];
  const TVec3& writer = papers.mWriters[0]->mSpec.mMatrix[2];
  // Both results match a shift by (400, 250). The headline is placed by the middle of its box,
  // (400, 120), giving (0, -130). The writer is placed by its left edge and middle height, (310,
  // 160), giving (-90, -90).
  EXPECT_EQ(TVec2(headline.x, headline.y), TVec2(0, -130));
  EXPECT_EQ(TVec2(writer.x, writer.y), TVec2(-90, -90));
  // The text width is that of the box, 500 less 300.
  EXPECT_EQ(papers.mHeadlines[0]->GetTextWidth(), 200u);
  EXPECT_EQ(papers.mWriters[0]->GetFlags(), 4u);
}

// Either asset missing means there is no spin to wait for, so Continue must appear on the first
// frame. Headlines hang on the page and exist only with it.
TEST_F(ScoreTallyTest, WithoutAPageOrFramesTheTallyLandsAtOnce) {
  struct Case {
    bool page, spin;
  } const cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << ", spin " << c.spin);
    Assets(c.page, c.spin);
    std::string lines = ", lines = { { linebox = { label = 'h', max_x = 10, max_y = 10 } } }";
    View& view = Open(std::string("chapter = 1") + (c.page ? ", papers = 'papers/front01'" : "") + lines);
    EXPECT_EQ(view.GetPapers().mHeadlines[0] != nullptr, c.page);
    EXPECT_EQ(FramesUntilLanded(view), 1);
    EXPECT_TRUE(ContinueShows());
    // Resets what the first case left. PopAll clears the layer pointer, so a new layer is pushed
    // for the next build. The file map is emptied so the spin put in for one case is gone in the
    // next, and the done flag is cleared so the next visit is again a first one.
    PopAll();
    mLayer = new TModalWindow();
    mManager->PushModal(mLayer);
    TFile::mResourceMap.clear();
    Profile().SetInt("chapter_done_1", 0, true);
  }
}

TEST_F(ScoreTallyTest, ContinueDuringATransitionKeepsTheNextLevel) {
  Assets();
  // The launch is left unfinished on purpose: no frame runs after it, so the transition is still
  // under way when Continue is pressed.
  ASSERT_TRUE(Levels().LaunchGame("sco_chapter01"));  // the fade into the tally still runs
  Open();
  EXPECT_EQ(std::string(Levels().mNext.c_str()), "chp_chapter02");
  // The press must change neither level. If it used up the next level now, the launch could not
  // happen and a later press would have nowhere to go.
  Run("ScoreTallyOnBtnContinueClick()");
  EXPECT_EQ(std::string(Levels().mNext.c_str()), "chp_chapter02");
  EXPECT_EQ(std::string(Levels().mCurrent.c_str()), "sco_chapter01");
}

}  // namespace
