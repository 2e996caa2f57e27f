// ctest-labels: game;display
// The hidden-object game window: the level's limits, the objects it builds
// from the assets folders, play time, the end of a scene with what it saves,
// the exit report, ambient animations and the scene's random seed.
#include "game/hidden/hiddengame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/anim/animatedsprite.h"
#include "game/core/transitionmanager.h"
#include "game/hud/gamehud.h"
#include "hiddentestsupport.h"

namespace {

using hiddentest::HiddenFixture;

class HiddenGameTest : public HiddenFixture {
 protected:
  bool Launching() { return TransitionManager::mInstance__->IsRunning(); }
  // The profile keeps a level's values under its name plus a suffix: "_progress" is 1 with a saved
  // scene and -1 after it is dropped, "_randseed" holds the scene's seed.
  static str Key(const char* suffix) { return str(kLevel) + suffix; }
  std::string Target() { return TransitionManager::mInstance__->GetWindow()->GetTarget().c_str(); }
};

TEST_F(HiddenGameTest, LevelLimitsAndTheirDefaults) {
  // A value counts from 1 up and loses its fraction: 90000.7 gives 90000, while 0.5, 0 and
  // negative values fall back to the default just as a missing key does.
  struct {
    const char* keys;
    int timeLimit, scoreBase;
  } const cases[] = {
      {"{}", 300000, 5000},
      {"{ time = 0, scorebase = 0 }", 300000, 5000},
      {"{ time = -5, scorebase = -1 }", 300000, 5000},
      {"{ time = 0.5, scorebase = 0.9 }", 300000, 5000},
      {"{ time = 1, scorebase = 1 }", 1, 1},
      {"{ time = 90000.7, scorebase = 7000 }", 90000, 7000},
  };
  for (const auto& c : cases) {
    TLuaTable& level = *Table(c.keys);
    EXPECT_EQ(HiddenGame::TimeLimitOf(level), c.timeLimit) << c.keys;
    EXPECT_EQ(HiddenGame::ScoreBaseOf(level), c.scoreBase) << c.keys;
  }
}

TEST_F(HiddenGameTest, BuildsObjectsOfEveryFolderAndStartsTheScene) {
  // These three start with values the build must overwrite: EndState goes to 2, MagnifyingGlass to
  // 0 and the frozen time to false. Without them a build that wrote nothing could pass on
  // leftovers.
  State().SetState("EndState", "0");
  State().SetState("MagnifyingGlass", "4");
  Prefs().mFreezeTime = true;
  // Cup takes its type and icon from the types list. Rug is listed there as 'item' but carries its
  // own type, 'scenery', which wins. Vase has neither and ends with an empty type.
  ASSERT_TRUE(BuildScene(
      "{ num = 1, time = 60000, objects = { 'Cup' },"
      "  types = { { name = 'Cup', type = 'inventory', icon = 'scene/cupicon' }, { name = 'Rug', type = 'item' } },"
      "  assets = { { folder = 'scene/', objects = { " +
      Object("Cup", 100, 100) + Object("Rug", 200, 100, "type = 'scenery'") +
      " } }, {}, { folder = 'other/', objects = { " + Object("Vase", 300, 100) + " } } } }"));
  // EndState stands at 2 while the scene is open. The tests below see it become 0 when the scene
  // is finished and 1 when its clock runs out.
  const std::pair<const char*, const char*> keys[] = {
      {"hog_progress_level", kLevel}, {"Venue", kLevel}, {"PlayTime", "restart"}, {"EndState", "2"},
      {"HintsUsed", "0"}, {"RegularClicksUseful", "0"}, {"MagnifyingGlass", "0"}, {"StoryModePlayTime", "1"}};
  for (const auto& key : keys) EXPECT_EQ(Get(key.first), key.second) << key.first;
  EXPECT_FALSE(Prefs().mFreezeTime);
  EXPECT_EQ(std::string(Levels().mNext.c_str()), "map_next");
  EXPECT_GE(Profile().GetInt(Key("_randseed")), 0);

  const auto& objects = mGame->GetObjects();
  // Must stop the test on any other count, because the loop below reads objects 0 to 2.
  ASSERT_EQ(objects.size(), 3u);
  // The object index runs on through all folders, while the layer does not: Vase is object 2 but
  // has layer 0. The empty folder in the middle still takes a number, so Vase is in folder 2, not
  // 1.
  struct {
    const char* name;
    int index, folder, layer;
    const char* type;
  } const built[] = {{"Cup", 0, 0, 0, "inventory"}, {"Rug", 1, 0, 1, "scenery"}, {"Vase", 2, 2, 0, ""}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::string(objects[i]->GetName().c_str()), built[i].name);
    EXPECT_EQ(objects[i]->GetObjectIndex(), built[i].index);
    EXPECT_EQ(objects[i]->GetFolderIndex(), built[i].folder);
    EXPECT_EQ(objects[i]->GetLayer(), built[i].layer);
    EXPECT_EQ(std::string(objects[i]->GetType().c_str()), built[i].type) << built[i].name;
  }
  EXPECT_EQ(std::string(objects[0]->GetIconPath().c_str()), "scene/cupicon");
  EXPECT_EQ(objects[0]->GetState(), HiddenObject::kListed);
  EXPECT_EQ(mGame->GetTimeLimit(), 60000);
  EXPECT_EQ(mGame->GetTimeLeft(), 60000);
}

TEST_F(HiddenGameTest, PlayTimeCountsOnlyWhileTheSceneRuns) {
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "num = 1, time = 1000, objects = { 'Cup' }"));
  Tick(16);
  // Times are compared with this reading, so whatever the first frame adds does not matter: ten
  // frames of 20 ms must add exactly 200.
  const int start = mGame->GetTimeElapsed();
  Ticks(10, 20);
  EXPECT_EQ(mGame->GetTimeElapsed() - start, 200);
  mGame->PauseGameTime(true);
  Ticks(5, 20);
  EXPECT_EQ(mGame->GetTimeElapsed() - start, 200);
  mGame->PauseGameTime(false);
  mView->SetState(HiddenView::kTutorial);  // the frame time is frozen too
  Ticks(5, 20);
  EXPECT_EQ(mGame->GetTimeElapsed() - start, 200);
  mView->SetState(HiddenView::kNormal);
  // 1200 ms more on top of the 200 already counted pass the limit of 1000, so a plain subtraction
  // would give -400 or less.
  Ticks(60, 20);
  EXPECT_EQ(mGame->GetTimeLeft(), 0);  // never below 0
  // Starts 5 ms below the cap, so a frame of 20 would end 15 above it; the count must stop at the
  // cap instead.
  mGame->SetTimeElapsed(HiddenGame::kLongestTimeMs - 5);
  Tick(20);
  EXPECT_EQ(mGame->GetTimeElapsed(), HiddenGame::kLongestTimeMs);
}

TEST_F(HiddenGameTest, CompletionSavesTheScoresAndLaunchesTheNextLevel) {
  // The time spent and the high combo are stored by chapter, so the chapter is set before the
  // scene and the same number is read back below.
  Profile().SetCurChapter(1);
  Profile().SetNumReserve(1500);
  Profile().SetInt(Key("_progress"), 1, true);
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100) + Object("Key", 200, 100), "num = 2, objects = { 'Cup', 'Key' }"));
  Tick();
  Click(100, 100);
  Ticks(10);
  // One of the two listed objects is found, which must not end the scene.
  EXPECT_FALSE(mGame->IsDone());
  Click(200, 100);
  // The scene ends some frames after the last find, not on the click, so this waits for it, at
  // most 400 frames or 8 s of play.
  for (int i = 0; i < 400 && !mGame->IsDone(); ++i) Tick(20);
  ASSERT_TRUE(mGame->IsDone());
  EXPECT_TRUE(Launching());
  // The current level has moved on while the transition is still running, so code that runs from
  // here on must not take mCurrent for the scene just played.
  EXPECT_EQ(std::string(Levels().mCurrent.c_str()), "map_next");
  EXPECT_EQ(Get("EndState"), "0");
  EXPECT_EQ(Get("NumSearchScreensCompleted"), "1");
  EXPECT_TRUE(Profile().IsLevelCompleted(kLevel));
  EXPECT_EQ(Profile().GetActivityCompleted(), 1);
  // Completion drops the mid-scene save set above, so the level would start afresh.
  EXPECT_EQ(Profile().GetInt(Key("_progress")), -1);
  // The chapter's time is kept in whole seconds, still written in ms: 12345 would be stored as
  // 12000.
  EXPECT_EQ(Profile().GetChapterTimeSpent(1), mGame->GetTimeElapsed() / 1000 * 1000);
  // The hud holds the reserve as a fraction of what the profile stores: 1.5 there is 1500 here.
  EXPECT_EQ(Profile().GetNumReserve(), int(mView->GetHud()->mPowerReserve * 1000));
  EXPECT_EQ(Profile().GetChapterHighCombo(1), 0);
  const int elapsed = mGame->GetTimeElapsed();
  Ticks(5);  // done: the window no longer evolves
  EXPECT_EQ(mGame->GetTimeElapsed(), elapsed);
}

TEST_F(HiddenGameTest, ATimedSceneWhoseClockRunsOutSaysSoAndIsNotCompleted) {
  // The result dialog says what its lost mode shows; here a stand-in tells
  // that it was opened.
  Put("scripts/minigameover.lua", "gDialogOpened = 1");
  Profile().SetInt(Key("_progress"), 1, true);
  // timemode makes the clock end the scene; without it a scene plays on at time left 0, as the
  // play time test shows. The 3000 ms take 150 frames of 20, and the loop allows 1000.
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "num = 1, objects = { 'Cup' }, timemode = 1, time = 3000"));
  for (int i = 0; i < 1000 && !mGame->IsDone(); ++i) Tick(20);
  ASSERT_TRUE(mGame->IsDone());
  EXPECT_EQ(Get("EndState"), "1");
  EXPECT_EQ(Global("gDialogOpened"), "1");
  // Neither won nor skipped, which leaves the dialog with a loss; the text below gives the reason.
  // These are plain state values that the dialog's script can read.
  EXPECT_EQ(Get("minigame_won"), "0");
  EXPECT_EQ(Get("minigame_skip"), "0");
  EXPECT_EQ(Get("minigame_lose_bodytext"), HiddenGame::kTimeUpText);
  EXPECT_FALSE(Launching()) << "not sent on to the next level";
  EXPECT_FALSE(Profile().IsLevelCompleted(kLevel));
  EXPECT_EQ(Get("NumSearchScreensCompleted"), "");
  EXPECT_EQ(Profile().GetInt(Key("_progress")), -1) << "played again from its start";
}

// Such a scene ends and launches the next level like any other, but leaves no trace in the level
// progress, the count of finished screens or the profile. An empty string from Get means that the
// key was not written.
TEST_F(HiddenGameTest, ANonGameSceneSavesNothing) {
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "nongame = true, num = 1, objects = { 'Cup' }"));
  Tick();
  Click(100, 100);
  for (int i = 0; i < 400 && !mGame->IsDone(); ++i) Tick(20);
  ASSERT_TRUE(mGame->IsDone());
  EXPECT_TRUE(Launching());
  EXPECT_EQ(Get("hog_progress_level"), "");
  EXPECT_EQ(Get("EndState"), "0");
  EXPECT_EQ(Get("NumSearchScreensCompleted"), "");
  EXPECT_FALSE(Profile().IsLevelCompleted(kLevel));
}

TEST_F(HiddenGameTest, ExitReportOnlyWhenAnotherLevelFollows) {
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "num = 1, objects = { 'Cup' }"));
  State().SetState("hintused", "2");
  // The current level is still this one, as when it is played again: the counters are brought up
  // to date, but no report is sent.
  auto same = StateWrites([&] { mGame->OnPop(); });
  // Copied from the scene's own counter, "hintused", when the window is popped.
  EXPECT_EQ(Get("HintsUsed"), "2");
  EXPECT_EQ(Get("StoryModePlayTime"), "0");
  EXPECT_TRUE(std::none_of(same.begin(), same.end(), [](const std::string& w) { return w.rfind("begin-status", 0) == 0; }));

  // Only the current level changes between the two calls, so this alone decides whether the report
  // is sent.
  Levels().mCurrent = "map_next";
  auto other = StateWrites([&] { mGame->OnPop(); });
  // Skips what is written before the report. If there is no report, find returns the end, the
  // vector is empty and the size check below stops the test before resize could pad it.
  std::vector<std::string> report(std::find(other.begin(), other.end(), "begin-status=SearchVenueExit"), other.end());
  const std::vector<std::string> expected = {
      "begin-status=SearchVenueExit", "add-state=Venue", "add-timer=PlayTime", "add-state=EndState",
      "add-state=HintsUsed", "add-state=RegularClicksNotUseful", "add-state=RegularClicksUseful",
      "add-state=InventoryClicksUseful", "add-state=InventoryClicksNotUseful", "add-state=MagnifyingGlass",
      "end-status=SearchVenueExit"};
  ASSERT_GE(report.size(), expected.size());
  // Cuts off later writes, so only the report's own lines and their order are compared.
  report.resize(expected.size());
  EXPECT_EQ(report, expected);
}

TEST_F(HiddenGameTest, AmbientAnimationsPlayAtOnceOrAfterTheirDelay) {
  Animation("scene/anim/flag", 4, 8);
  // A delaymax of 0 plays at once. Equal bounds of 100 leave the random delay a single possible
  // value, which makes the start of the second animation predictable.
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100),
                           "num = 1, objects = { 'Cup' }, anims = {"
                           "  { path = 'scene/anim/flag', layer = 5, x = 40, y = 50, delaymax = 0 },"
                           "  { path = 'scene/anim/flag', layer = 6, x = 60, y = 70, delaymin = 100, delaymax = 100 } }"));
  const auto& anims = mGame->GetAnims();
  ASSERT_EQ(anims.size(), 2u);
  EXPECT_EQ(anims[0]->GetLayer(), 5);
  EXPECT_EQ(anims[1]->mSpec.mMatrix[2].x, 60);
  EXPECT_TRUE(anims[0]->IsPlaying(-1));
  EXPECT_FALSE(anims[1]->IsPlaying(-1));
  // The parameters share their index with the animations: entry 1 counts down for anims[1].
  EXPECT_EQ(mGame->GetAnimParams()[1].mCountdown, 100);
  // Five frames of 20 ms use up the 100, yet the animation is not playing at that point; it starts
  // within the next two frames.
  Ticks(5, 20);
  EXPECT_FALSE(anims[1]->IsPlaying(-1));
  Ticks(2, 20);
  EXPECT_TRUE(anims[1]->IsPlaying(-1));
  EXPECT_TRUE(anims[0]->IsPlaying(-1));
}

TEST_F(HiddenGameTest, AResumedSceneReusesItsSeed) {
  const str seedKey = Key("_randseed");
  // A seed without a saved scene: the build must not take it over.
  Profile().SetInt(seedKey, 4242, true);
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "num = 1, objects = { 'Cup' }"));
  const int fresh = Profile().GetInt(seedKey);
  EXPECT_NE(fresh, 4242);  // no saved scene: a new seed is drawn and kept
  // With a saved scene the same seed has to be kept, because the scene's random choices must come
  // out as they did before.
  Profile().SetInt(Key("_progress"), 1, true);
  Profile().SetInt(seedKey, 4242, true);
  // A second generator with the same seed gives the number to expect. The comparison also breaks
  // if the build draws from the scene's generator after seeding it.
  TRandom expected;
  expected.Seed(4242);
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "num = 1, objects = { 'Cup' }"));
  EXPECT_EQ(Profile().GetInt(seedKey), 4242);
  EXPECT_EQ(Prefs().GetRandom(false)->Rand32(), expected.Rand32());
}

TEST_F(HiddenGameTest, AMissingListLeavesForTheMainMenu) {
  testing::internal::CaptureStderr();
  // The flow has an entry for the level, so the missing HiddenList is the fault that is met here.
  Build("gFlow = { { name = '" + std::string(kLevel) + "', table = {} } }\n"
        "HiddenGame{ name = 'basewindow', x = 0, y = 0, w = 800, h = 600, flow = gFlow,\n"
        "  HiddenView{ name = 'view', x = 0, y = 0, w = 800, h = 600 } }()");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("has no HiddenList \"list\""), std::string::npos) << log;
  auto* game = TWindow::GetCast<HiddenGame>(mManager->GetTopModalWindow()->GetChildWindow("basewindow", -1));
  ASSERT_TRUE(game);
  // The window counts as done from the start, so the play logic does not run on a scene that was
  // never loaded.
  EXPECT_TRUE(game->IsDone());
  EXPECT_EQ(Target(), LevelManager::kMainMenuScript);
  mTimer.Advance(16);
  game->OnTaskAnimate();  // inert
  // The view was never loaded: it takes no event.
  auto* view = TWindow::GetCast<HiddenView>(mManager->GetTopModalWindow()->GetChildWindow("view", -1));
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->IsLoaded());
  EXPECT_FALSE(view->OnMouseMove(TPoint(100, 100)));
  EXPECT_FALSE(view->OnMouseDown(TPoint(100, 100)));
  EXPECT_FALSE(view->OnMouseUp(TPoint(100, 100)));
  // Nothing is checked afterwards: it is enough that a view without a loaded scene gets through a
  // frame.
  view->Evolve();
}

TEST_F(HiddenGameTest, ASceneBuiltDuringItsTransitionLeavesOnceTheTransitionEnds) {
  // While this transition runs, another launch would be dropped and logged, so the failing scene
  // has to hold back its way to the main menu.
  ASSERT_TRUE(Levels().LaunchGame(kLevel));  // the scene's own transition
  testing::internal::CaptureStderr();
  // The window tree is whole this time and the flow is empty, so the build fails for another
  // reason than in the test above.
  Build("gFlow = {}\n"
        "HiddenGame{ name = 'basewindow', x = 0, y = 0, w = 800, h = 600, flow = gFlow,\n"
        "  HiddenView{ name = 'view', x = 0, y = 0, w = 800, h = 600 },\n"
        "  HiddenList{ name = 'list', x = 0, y = 502, w = 800, h = 98 } }()");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("has no level entry in its flow"), std::string::npos) << log;
  auto* game = TWindow::GetCast<HiddenGame>(mManager->GetTopModalWindow()->GetChildWindow("basewindow", -1));
  ASSERT_TRUE(game);
  EXPECT_NE(Target(), LevelManager::kMainMenuScript);
  // While the transition runs it does not ask: each ask would be dropped.
  testing::internal::CaptureStderr();
  for (int i = 0; i < 16; ++i) {
    mTimer.Advance(16);
    game->OnTaskAnimate();
  }
  const std::string during = testing::internal::GetCapturedStderr();
  // Both logs are searched, since a launch could be tried too early during the build as well as in
  // one of the frames.
  EXPECT_EQ(log.find("dropped"), std::string::npos) << log;
  EXPECT_EQ(during.find("dropped"), std::string::npos) << during;
  RestartServices();  // the transition is over
  mTimer.Advance(16);
  // The first frame without a transition makes the launch that was held back.
  game->OnTaskAnimate();
  EXPECT_TRUE(Launching());
  EXPECT_EQ(Target(), LevelManager::kMainMenuScript);
  // Asked once: the launch's own transition hears nothing more.
  testing::internal::CaptureStderr();
  // One more frame during the new transition: a second launch would be dropped, and LevelManager
  // would log it.
  mTimer.Advance(16);
  game->OnTaskAnimate();
  const std::string after = testing::internal::GetCapturedStderr();
  EXPECT_EQ(after.find("LevelManager"), std::string::npos) << after;
}

}  // namespace
