// ctest-labels: game;display
// The five photo-lab screens' rules in the shell: the keys and skip global
// each one sets up, how its completion saves (the won flag, the activity,
// whole reserve cells), the skip completion of the self-solving games, and
// the exit report, left out when the same level is launched again.
#include "game/minigames/photolabgames.h"

#include <gtest/gtest.h>

#include "game/core/minigameview.h"
#include "game/hud/gamehud.h"
#include "minigamestestsupport.h"

namespace {

// A view that completes when told.
class ProbeView : public MiniGameView {
  VODAD_WINDOW_CLASS(ProbeView, MiniGameView)

 public:
  // Ignores the level table and builds just a HUD, whose power reserve the completion test sets
  // and expects to find saved in the profile.
  void Load(TLuaTable&) override { mHud = GameHud::Create(1, nullptr); }
  void Evolve() override {}
  bool IsComplete() override { return mComplete; }
  // Hands out a plain pointer; the view keeps ownership through mHud, so it is valid as long as
  // the view holds that HUD.
  GameHud* GetHud() override { return mHud.get(); }

  std::shared_ptr<GameHud> mHud;
  bool mComplete = false;
};
VODAD_IMPLEMENT_WINDOW(ProbeView)

struct ScreenCase {
  // Serves both as the registered window type and as the prefix of the screen's Lua skip function.
  const char* type;
  const char* code;
  // Empty when the screen leaves minigame_lose_bodytext as it found it.
  const char* loseKey;
  const char* report;
  // State keys set to 0 at launch. Their order matters, because the exit report lists them in the
  // same order.
  std::vector<std::string> counters;
  // Whether completion itself writes minigame_won as 1. The shake game is false here: its view
  // sets the flag when enough agitations are done.
  bool marksWon;
  bool countsActivity;
  // Whether completion in skip mode goes straight to the map, with nothing saved and no dialog.
  bool completesSkip;
};

// Googletest finds this by argument lookup and prints the type for a failing case instead of the
// struct's raw bytes.
void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.type; }

const ScreenCase kScreens[] = {
    {"EquipmentGame", "mag_lens01", "", "AssemblyPuzzleExit",
     {"HintsUsed", "RegularClicksNotUseful", "RegularClicksUseful"}, true, true, false},
    {"PhotoExposeGame", "pd3_print01", "", "ExposurePhotoPuzzle", {"FocuserClicks", "SizingClicks"}, true, true, true},
    {"PhotoPourGame", "pd1_bath01", "", "pHBalancePhotoPuzzle", {"NumPours"}, true, false, false},
    {"PhotoShakeGame", "pd2_tank01", "minigame_lose_photoshake00", "ShakingPhotoPuzzle", {"NumShaken"}, false, true,
     false},
    {"TornPictureGame", "tpg_photo01", "minigame_lose_TornPicture00", "TornPhotoPuzzleExit",
     {"RegularClicksNotUseful", "RegularClicksUseful"}, false, true, true},
};

class PhotoLabGamesTest : public minigametest::MiniGameFixture, public testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    if (IsSkipped()) return;
    mManager->AddWindowType("ProbeView", ProbeView::ClassId());
    mManager->AddWindowType("EquipmentGame", EquipmentGame::ClassId());
    mManager->AddWindowType("PhotoExposeGame", PhotoExposeGame::ClassId());
    mManager->AddWindowType("PhotoPourGame", PhotoPourGame::ClassId());
    mManager->AddWindowType("PhotoShakeGame", PhotoShakeGame::ClassId());
    mManager->AddWindowType("TornPictureGame", TornPictureGame::ClassId());
  }
  ProbeView* Open() {
    const ScreenCase& screen = GetParam();
    // The static type is the shared shell, since the concrete screen is chosen at run time by its
    // registered name.
    BuildScreen<MiniGameShell>(screen.type, "ProbeView", "{}", screen.code);
    return ViewOf<ProbeView>();
  }
  // The view completes and the 50 ms countdown runs out.
  void Complete(ProbeView& view) {
    view.mComplete = true;
    // Five default frames of 16 ms: the first sees the view complete, the next four count 64 ms,
    // past the 50 needed.
    Ticks(5);
  }
};

TEST_P(PhotoLabGamesTest, ResetsItsKeysAndBindsItsSkip) {
  const ScreenCase& screen = GetParam();
  // Stale values go in before the launch, so the checks below can tell a key that was reset from
  // one that was never touched.
  State().SetState("minigame_lose_bodytext", "before");
  for (const std::string& counter : screen.counters) State().SetState(counter.c_str(), "7");
  ASSERT_TRUE(Open());
  EXPECT_EQ(Get("minigame_lose_bodytext"), *screen.loseKey ? screen.loseKey : "before");
  EXPECT_EQ(Get("Venue"), screen.code);
  for (const std::string& counter : screen.counters) EXPECT_EQ(Get(counter.c_str()), "0") << counter;
  // Calls the screen's own Lua function, for example PhotoPourGameOnBtnSkipClick(), as its skip
  // button would.
  Run(std::string(screen.type) + "OnBtnSkipClick()");
  EXPECT_EQ(Get("minigame_skip"), "1");
  EXPECT_EQ(Global("dialogOpened"), "1");
  EXPECT_EQ(Get("EndState"), "2") << "the dialog saves the skip, not the screen";
}

TEST_P(PhotoLabGamesTest, CompletionSavesAsTheGameSays) {
  const ScreenCase& screen = GetParam();
  ProbeView* view = Open();
  ASSERT_TRUE(view);
  // A cell is worth 1000 in the profile and a started one is dropped: 4.99 becomes 4 cells and
  // 4000, not 4990.
  view->mHud->mPowerReserve = 4.99f;
  Complete(*view);
  EXPECT_EQ(Get("minigame_won"), screen.marksWon ? "1" : "0");
  EXPECT_EQ(Profile().GetActivityCompleted(), screen.countsActivity ? 1 : 0);
  EXPECT_EQ(Profile().GetNumReserve(), 4000) << "whole cells";
  EXPECT_TRUE(Profile().IsLevelCompleted(screen.code));
  EXPECT_EQ(Get("NumPuzzlesCompleted"), "1");
  EXPECT_EQ(Get("EndState"), "0");
  EXPECT_EQ(std::string(Levels().mCurrent.c_str()), "map_city");
}

// The same steps split the games in two. Self-solving ones leave for the map, clear the skip flag
// and save nothing; the others run their usual save and open the dialog.
TEST_P(PhotoLabGamesTest, SelfSolvingGamesGoStraightOnAfterASkip) {
  const ScreenCase& screen = GetParam();
  ProbeView* view = Open();
  ASSERT_TRUE(view);
  State().SetState("minigame_skip", "1");
  Complete(*view);
  if (screen.completesSkip) {
    EXPECT_EQ(std::string(Levels().mCurrent.c_str()), "map_city");
    EXPECT_EQ(Get("minigame_skip"), "0");
    EXPECT_EQ(Get("NumPuzzlesCompleted"), "") << "nothing saved";
    EXPECT_FALSE(Profile().IsLevelCompleted(screen.code));
    // nil means the Lua global was never assigned, so no dialog was opened at all.
    EXPECT_EQ(Global("dialogOpened"), "nil");
  } else {
    EXPECT_EQ(Get("NumPuzzlesCompleted"), "1") << "a plain completion";
    EXPECT_EQ(Global("dialogOpened"), "1") << "in skip mode";
  }
}

TEST_P(PhotoLabGamesTest, ExitReportOnlyWhenAnotherLevelFollows) {
  const ScreenCase& screen = GetParam();
  ASSERT_TRUE(Open());
  // Recording starts after the launch, which keeps the launch's own writes out of the report.
  minigametest::StateRecorder& recorder = Record();
  // The current level is still the one launched, which the screen takes as a restart, so no report
  // may begin.
  mScreen->OnPop();
  EXPECT_TRUE(recorder.Of("begin-status").empty()) << "the same level again";
  Levels().mCurrent = "map_city";
  recorder.mWrites.clear();
  mScreen->OnPop();
  // The order is part of what is checked: venue, play time and end state come first, then the
  // game's counters, all between the begin and end entries of the same name.
  std::vector<std::string> expected = {std::string("begin-status=") + screen.report, "add-state=Venue",
                                       "add-timer=PlayTime", "add-state=EndState"};
  for (const std::string& counter : screen.counters) expected.push_back("add-state=" + counter);
  expected.push_back(std::string("end-status=") + screen.report);
  // Keeps the report's entries, the begin and end status and everything starting with add-, and
  // drops other state writes made by OnPop.
  std::vector<std::string> report;
  for (const std::string& write : recorder.mWrites)
    if (write.find("-status=") != std::string::npos || write.compare(0, 4, "add-") == 0) report.push_back(write);
  EXPECT_EQ(report, expected);
}

// The countdown from the first tick on which the view reports complete: the
// tick on which the completion runs, for frames of one length.
class ShellCountdownTest : public minigametest::MiniGameFixture {};

// The tick that first sees the view complete only starts the countdown; later ones add their
// length. Frames of 16 ms reach 64 on tick 5, 49 ms reach 98 on tick 3, and 50 ms reach the limit
// exactly on tick 2. Even a 1000 ms frame cannot finish on tick 1, and frames of 0 ms never add
// up.
TEST_F(ShellCountdownTest, CompletionRunsOnceFiftyMillisecondsHaveBeenCounted) {
  struct Case {
    uint32_t frameMs;
    int completesOnTick;  // 0: never
  } const kCases[] = {{16, 5}, {49, 3}, {50, 2}, {1000, 2}, {0, 0}};
  mManager->AddWindowType("ProbeView", ProbeView::ClassId());
  mManager->AddWindowType("EquipmentGame", EquipmentGame::ClassId());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.frameMs);
    BuildScreen<EquipmentGame>("EquipmentGame", "ProbeView", "{}", "mag_lens01");
    auto* view = ViewOf<ProbeView>();
    ASSERT_TRUE(view);
    // Lets one frame pass with the view incomplete, so tick 1 below is the first to see the
    // change.
    Tick();
    view->mComplete = true;
    minigametest::StateRecorder& recorder = Record();
    int completed = 0;
    // Eight ticks leave room beyond the slowest completing case, 5, and still end the case of 0 ms
    // frames.
    for (int tick = 1; tick <= 8 && !completed; ++tick) {
      Tick(c.frameMs);
      if (mScreen->IsCompleted()) completed = tick;
    }
    EXPECT_EQ(completed, c.completesOnTick);
    if (!completed) continue;
    // The won flag, then the save's counters in their order.
    std::vector<std::string> order;
    for (const std::string& write : recorder.mWrites)
      if (write == "minigame_won=1" || write.compare(0, 20, "NumPuzzlesCompleted=") == 0 || write == "EndState=0")
        order.push_back(write.substr(0, write.find('=')));
    // The won flag has to be written before the save, and the save counts the puzzle before it
    // sets the end state.
    EXPECT_EQ(order, (std::vector<std::string>{"minigame_won", "NumPuzzlesCompleted", "EndState"}));
    // Loads the transition's target by hand, so the next case builds its screen after this one's
    // change of level has been carried out.
    TransitionManager::mInstance__->GetWindow()->LoadTarget();
  }
}

// Names each instance after its screen type, which is unique in the table and made of letters
// alone, as googletest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Screens, PhotoLabGamesTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.type); });

}  // namespace
