// ctest-labels: game
// The level flow: which screen script a level code runs, how a flow entry
// links to the next and parent levels, and launches while a transition runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamecoretestsupport.h"

namespace {

// The tests drive the level manager by setting its current level and links directly, or by
// launching codes and stepping the transition that each launch starts. A launch changes the
// current and previous level at once, while the transition window holds the script to run. Another
// launch is refused until that transition has ended, so tests that launch repeatedly finish each
// one first. Flow tables are built from Lua source and looked up by the current level, which must
// therefore be set before InitNextLink or ExtractLevelTable is called.
class LevelManagerTest : public gamecoretest::GameCoreFixture {
 protected:
  TransitionManager& Transitions() { return *TransitionManager::mInstance__; }
  // Runs the running transition to its end on 16 ms frames; the frames taken.
  int FinishTransition() {
    int frames = 0;
    // The bound ends the loop even if a transition never does; 10000 frames are 160 seconds of
    // fake time.
    while (Transitions().IsRunning() && frames < 10000) {
      // The timer is driven by hand, so time has to be moved on before each Animate, or the
      // transition would see none pass.
      mTimer.Advance(16);
      Transitions().Animate();
      ++frames;
    }
    return frames;
  }
  void Launch(const char* code) {
    // A failed ASSERT in a helper leaves only the helper, not the calling test, which would then
    // run on with the old level.
    ASSERT_TRUE(Levels().LaunchGame(code));
    FinishTransition();
  }
};

TEST_F(LevelManagerTest, APrefixOfFourExactCharactersChoosesTheScreenScript) {
  // The comparison is exact in case and length: "hog_" alone is enough, while "hog" and
  // "HOG_attic" fall back to the main menu. A code starting with "scripts/" stands for itself,
  // again only in lower case.
  struct Case {
    const char* code;
    const char* script;
  } const cases[] = {
      {"chp_chapter01", "scripts/chapter.lua"},      {"cut_intro01", "scripts/cutscene.lua"},
      {"dia_office", "scripts/storyscene.lua"},      {"hlg_one", "scripts/headlinegame.lua"},
      {"hog_attic", "scripts/hiddengame.lua"},       {"mag_camera", "scripts/equipmentgame.lua"},
      {"map_city", "scripts/map.lua"},               {"pd1_a", "scripts/photopourgame.lua"},
      {"pd2_a", "scripts/photoshakegame.lua"},       {"pd3_a", "scripts/photoexposegame.lua"},
      {"plg_a", "scripts/linegame.lua"},             {"rss_lobby", "scripts/roomhub.lua"},
      {"sco_1", "scripts/scoretally.lua"},           {"snc_x", "scripts/cutscene.lua"},
      {"swg_a", "scripts/writegame.lua"},            {"tpg_a", "scripts/tornpicturegame.lua"},
      {"ode_1", "scripts/recap.lua"},                {"wsg_a", "scripts/wordsearchgame.lua"},
      {"hog_", "scripts/hiddengame.lua"},            {"scripts/credits.lua", "scripts/credits.lua"},
      {"HOG_attic", "scripts/mainmenu.lua"},         {"Scripts/credits.lua", "scripts/mainmenu.lua"},
      {"hog", "scripts/mainmenu.lua"},               {"xyz_level", "scripts/mainmenu.lua"},
      {"", "scripts/mainmenu.lua"},
  };
  for (const Case& c : cases) EXPECT_EQ(Levels().SolveCodeScript(c.code), str(c.script)) << c.code;
}

TEST_F(LevelManagerTest, FlowEntriesLinkToTheirNextTheFollowingEntryOrTheMainMenu) {
  TLuaTable* flow = Table(
      "{ { name = 'a', next = 'c', parent = 'map_city' }, { name = 'b' }, { name = 'b', next = 'a' },"
      "  { name = 'scripts/sample.lua' }, { name = 'c', parent = 'rss_lobby' } }");
  // "b" shows both rules at once: its first entry has no next, so the link is the entry that
  // follows, which happens to be the second "b". The next = 'a' of that second entry is not used.
  // "c" is last in the flow, so the main menu follows.
  struct Case {
    const char* current;
    const char* next;
    const char* parent;
  } const cases[] = {
      {"a", "c", "map_city"},
      {"b", "b", ""},  // the first entry of a name counts
      {"scripts/sample.lua", "c", ""},
      {"c", "scripts/mainmenu.lua", "rss_lobby"},
      {"unknown", "before", "before"},  // no entry: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    Levels().mCurrent = c.current;
    // The marker tells a link that was left alone from one that was cleared: an entry without a
    // parent empties mParent, a missing entry keeps "before".
    Levels().mNext = "before";
    Levels().mParent = "before";
    Levels().InitNextLink(flow);
    EXPECT_EQ(Levels().mNext, str(c.next));
    EXPECT_EQ(Levels().mParent, str(c.parent));
  }
  Levels().mNext = "kept";
  Levels().InitNextLink(nullptr);
  EXPECT_EQ(Levels().mNext, str("kept"));
}

TEST_F(LevelManagerTest, TheLastMatchingEntryGivesTheLevelTableAndTheTransitionOut) {
  TLuaTable* flow = Table(
      "{ { name = 'hog_a', table = { tag = 1, transitionOut = { type = 2, fadeCircleX = 100.7 } } },"
      "  { name = 'hog_a', table = { tag = 2, transitionOut = { type = 3, fadeCircleY = 50 } } },"
      "  { name = 'hog_b', table = { tag = 3 } } }");
  Levels().mCurrent = "hog_a";
  std::unique_ptr<TLuaTable> level = Levels().ExtractLevelTable(flow);
  ASSERT_TRUE(level);
  // The later of the two "hog_a" entries wins here, whereas InitNextLink goes by the first.
  EXPECT_EQ(level->GetInt("tag", 0), 2);
  EXPECT_EQ(Levels().mPendingTransition.mType, 3);
  // 400 is the default: the 100.7 belongs to the first entry, and nothing of that entry is carried
  // over.
  EXPECT_EQ(Levels().mPendingTransition.mFadeCircleX, 400);
  EXPECT_EQ(Levels().mPendingTransition.mFadeCircleY, 50);

  Levels().mCurrent = "hog_b";
  level = Levels().ExtractLevelTable(flow);
  ASSERT_TRUE(level);
  // "hog_b" has no transitionOut, so the values left by "hog_a" are reset to type 0 and the centre
  // 400, 300 rather than kept.
  EXPECT_EQ(Levels().mPendingTransition.mType, 0);
  EXPECT_EQ(Levels().mPendingTransition.mFadeCircleX, 400);
  EXPECT_EQ(Levels().mPendingTransition.mFadeCircleY, 300);

  // The next launch takes the pending transition and then forgets it.
  Levels().mCurrent = "hog_a";
  Levels().ExtractLevelTable(flow);
  ASSERT_TRUE(Levels().LaunchGame("hog_b"));
  TransitionWindow* window = Transitions().GetWindow();
  // The type comes from the level being left, "hog_a", not from the "hog_b" being launched.
  EXPECT_EQ(window->GetType(), 3);
  EXPECT_EQ(Levels().mPendingTransition.mType, 0);
  Levels().mCurrent = "unknown";
  EXPECT_FALSE(Levels().ExtractLevelTable(flow));
  EXPECT_FALSE(Levels().ExtractLevelTable(nullptr));
}

// The level table names the level in each line about a wrong value, once
// per key while the level is current; the flow names its own; a level code
// without an entry says so, a screen script or the main menu does not.
TEST_F(LevelManagerTest, LevelTablesNameTheLevelAndTheKeyOfAWrongValueOnce) {
  TLuaTable* flow = Table(
      "{ { name = 'hog_a', table = { num = 'fourteen', objects = { { imageX = 'eighty' } } } },"
      "  { name = 'hog_b', table = { num = 'fourteen' } }, { name = 'hog_c', table = 'oops' } }");
  // GetTable hands over a new object, so each result is held in a unique_ptr. Either step may give
  // null, as for "hog_b", which has no objects; its part of the sum is then 0.
  auto read = [](TLuaTable& level) {
    std::unique_ptr<TLuaTable> objects(level.GetTable("objects"));
    std::unique_ptr<TLuaTable> first(objects ? objects->GetTable(1) : nullptr);
    return level.GetInt("num", 14) + (first ? first->GetInt("imageX", 80) : 0);
  };
  struct Case {
    const char* current;
    bool table;
    // A text in place of a number reads as 0, not as the default passed in; with the defaults the
    // sum for "hog_a" would be 14 + 80 = 94.
    int sum;          // of "num" and the first object's "imageX"
    std::string log;  // of the extraction and the reads
  } const cases[] = {
      {"hog_a", true, 0,
       "ERROR: level hog_a: num is the text \"fourteen\", not a number; it reads as 0\n"
       "ERROR: level hog_a: objects[1].imageX is the text \"eighty\", not a number; it reads as 0\n"},
      {"hog_a", true, 0, ""},  // read again by the same level's screen
      {"hog_b", true, 0, "ERROR: level hog_b: num is the text \"fourteen\", not a number; it reads as 0\n"},
      {"hog_c", false, 0, "ERROR: the flow: [3].table is the text \"oops\", not a table; it reads as absent\n"},
      {"hog_nope", false, 0, "ERROR: level hog_nope has no entry in the flow\n"},
      {"hog_nope", false, 0, ""},
      {"scripts/sample.lua", false, 0, ""},
      {"", false, 0, ""},
  };
  // The order of the rows matters, since what was already reported is remembered between them: the
  // second "hog_a" and the second "hog_nope" stay silent. "hog_b" reports num again because the
  // level has changed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    Levels().mCurrent = c.current;
    testing::internal::CaptureStderr();
    std::unique_ptr<TLuaTable> level = Levels().ExtractLevelTable(flow);
    // The reads must come before the capture ends, as a wrong value is reported when it is read,
    // not when the table is extracted.
    int sum = level ? read(*level) : 0;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log);
    EXPECT_EQ(bool(level), c.table);
    EXPECT_EQ(sum, c.sum);
  }
}

TEST_F(LevelManagerTest, AFolderThatHoldsNoFileOfTheDataIsNamed) {
  // The only file known to the resource map. It vouches for its own folder and also for
  // "Assets/MiniGames/Hidden/", which differs in case, has a leading "Assets/" and lies one level
  // further up.
  TFile::mResourceMap["minigames/hidden/room/wall.png"] = (mDir + "/wall.png").c_str();
  TLuaTable* flow = Table(
      "{ { name = 'hog_a', table = { assets = { { folder = 'minigames/hidden/room/' },"
      "  { folder = 'Assets/MiniGames/Hidden/' }, { folder = 'minigames/hidden/gone/' }, {} } } } }");
  Levels().mCurrent = "hog_a";
  std::unique_ptr<TLuaTable> level = Levels().ExtractLevelTable(flow);
  ASSERT_TRUE(level);
  std::unique_ptr<TLuaTable> assets(level->GetTable("assets"));
  std::vector<std::string> folders;
  testing::internal::CaptureStderr();
  // The second round reads the same keys again and must add no line to the log.
  for (int round = 0; round < 2; ++round)
    for (int i = 1; i <= assets->GetSize(); ++i) {
      std::unique_ptr<TLuaTable> group(assets->GetTable(i));
      folders.push_back(LevelManager::ReadFolder(*group, "folder").c_str());
    }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: level hog_a: assets[3].folder is \"minigames/hidden/gone/\", a folder that holds no file of "
            "the data\n");
  // ReadFolder returns the text as written, even for the folder it complains about, and "" without
  // a complaint for the group that names none.
  EXPECT_EQ(folders, (std::vector<std::string>{"minigames/hidden/room/", "Assets/MiniGames/Hidden/",
                                                "minigames/hidden/gone/", "", "minigames/hidden/room/",
                                                "Assets/MiniGames/Hidden/", "minigames/hidden/gone/", ""}));
}

// Launches of codes that name no level go where they always went, and say so.
TEST_F(LevelManagerTest, ACodeThatNamesNoLevelLaunchesAsBeforeAndIsLogged) {
  // The name is mapped to a real file so that this script exists; "scripts/gone.lua" gets neither,
  // which is what its error line reports.
  TFile::mResourceMap["scripts/credits.lua"] = (mDir + "/credits.lua").c_str();
  testsupport::WriteFile(mDir + "/credits.lua", "");
  struct Case {
    const char* code;
    const char* target;
    const char* line;  // "" for none
  } const cases[] = {
      {"xyz_level", "scripts/mainmenu.lua",
       "ERROR: LevelManager: xyz_level names no level (no screen plays its prefix)"},
      {"HOG_attic", "scripts/mainmenu.lua",
       "ERROR: LevelManager: HOG_attic names no level (no screen plays its prefix)"},
      {"scripts/gone.lua", "scripts/gone.lua",
       "ERROR: LevelManager: scripts/gone.lua names no level (the screen script does not exist)"},
      {"scripts/credits.lua", "scripts/credits.lua", ""},
      {"hog_attic", "scripts/hiddengame.lua", ""},
      {"", "scripts/mainmenu.lua", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Levels().LaunchGame(c.code));
    std::string log = testing::internal::GetCapturedStderr();
    // The launch goes ahead even for a bad code; the log line is the only difference.
    EXPECT_EQ(Transitions().GetWindow()->GetTarget(), str(c.target));
    if (*c.line) {
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
    // The expected line must also be the first error in the log, and a row without a line must log
    // no error at all.
    EXPECT_EQ(log.find("ERROR"), *c.line ? log.find(c.line) : std::string::npos) << log;
    // Without this the next row's launch would be refused, as a transition would still be running.
    FinishTransition();
  }
}

TEST_F(LevelManagerTest, ALaunchDuringATransitionIsDroppedAndTheNextLinkWaits) {
  // Run to its end, so that "map_city" is the current level and becomes the previous one at the
  // launch below.
  Launch("map_city");
  Levels().mNext = "hog_attic";
  ASSERT_TRUE(Levels().LaunchGame("chp_chapter01"));
  // A screen that finishes while the transition still runs keeps its link.
  EXPECT_FALSE(Levels().LaunchNext());
  EXPECT_FALSE(Levels().LaunchNextGame());
  EXPECT_FALSE(Levels().LaunchGame("dia_office"));
  // The refused calls changed nothing: current and previous are still those of the launch that
  // started the transition.
  EXPECT_EQ(Levels().mCurrent, str("chp_chapter01"));
  EXPECT_EQ(Levels().mPrevious, str("map_city"));
  EXPECT_EQ(Levels().mNext, str("hog_attic"));
  FinishTransition();
  EXPECT_TRUE(Levels().LaunchNext());
  EXPECT_EQ(Levels().mCurrent, str("hog_attic"));
  // A launch that succeeds uses the link up, which is why the LaunchNext further down finds none.
  EXPECT_EQ(Levels().mNext, str());
  EXPECT_EQ(Transitions().GetWindow()->GetTarget(), str("scripts/hiddengame.lua"));
  FinishTransition();

  // With no link left, the next launch is the main menu on the plain fade.
  Levels().mPendingTransition.mType = 2;
  EXPECT_TRUE(Levels().LaunchNext());
  EXPECT_EQ(Transitions().GetWindow()->GetTarget(), str("scripts/mainmenu.lua"));
  // The pending type 2 set above is not used when there is no link to follow.
  EXPECT_EQ(Transitions().GetWindow()->GetType(), 0);
}

TEST_F(LevelManagerTest, PreviousAlternatesAndParentNeedsOne) {
  Launch("map_city");
  Launch("rss_lobby");
  // Going back swaps current and previous, so a second call returns to "rss_lobby" instead of
  // going further back.
  EXPECT_TRUE(Levels().LaunchPrevious());
  FinishTransition();
  EXPECT_EQ(Levels().mCurrent, str("map_city"));
  EXPECT_TRUE(Levels().LaunchPrevious());
  FinishTransition();
  EXPECT_EQ(Levels().mCurrent, str("rss_lobby"));
  Levels().mParent = "";
  // An empty parent makes the launch fail; there is no fallback to the main menu as with an empty
  // next link.
  EXPECT_FALSE(Levels().LaunchParent());
  Levels().mParent = "map_city";
  EXPECT_TRUE(Levels().LaunchParent());
  // No FinishTransition is needed before this check, since the current level changes at the launch
  // itself.
  EXPECT_EQ(Levels().mCurrent, str("map_city"));
}

TEST_F(LevelManagerTest, LaunchAgainDropsOnlyTheSavedSceneOfTheCurrentLevel) {
  AddPlayer("Ann");
  for (const char* saved : {"hog_attic", "hog_cellar"}) {
    SCOPED_TRACE(saved);
    Launch("hog_attic");
    HogProgress record("hog_attic");
    Profile().SaveHogProgress(&record);
    // This state names the level that the saved scene belongs to. LaunchAgain clears the record
    // only when it equals the current level, so the "hog_cellar" round leaves the mark at 1.
    State().SetState("hog_progress_level", saved);
    EXPECT_TRUE(Levels().LaunchAgain());
    FinishTransition();
    EXPECT_EQ(Profile().GetInt("hog_attic_progress"), str(saved) == str("hog_attic") ? -1 : 1);
    EXPECT_EQ(Levels().mCurrent, str("hog_attic"));
    // Launching again counts as an ordinary launch, so the level becomes its own previous one.
    EXPECT_EQ(Levels().mPrevious, str("hog_attic"));
  }
}

TEST_F(LevelManagerTest, GameScreensAreTheOnesFocusLossPauses) {
  struct Case {
    const char* code;
    bool inside, skipCompletion;
  } const cases[] = {
      {"pd2_a", true, false},  {"map_city", true, false},  {"dia_office", true, false},
      {"hog_attic", true, false}, {"hlg_one", true, true}, {"pd3_a", true, true},
      {"tpg_a", true, true},   {"swg_a", true, true},      {"chp_chapter01", false, false},
      {"rss_lobby", false, false}, {"sco_1", false, false}, {"scripts/mainmenu.lua", false, false},
      {"", false, false},      {"hg", false, false},
  };
  for (const Case& c : cases) {
    // Setting the code is enough, as both answers follow from it without a launch. "hg" is shorter
    // than a prefix and must simply match nothing.
    Levels().mCurrent = c.code;
    EXPECT_EQ(Levels().IsInsideGame(), c.inside) << c.code;
    EXPECT_EQ(Levels().NeedSkipCompletion(), c.skipCompletion) << c.code;
  }
}

}  // namespace
