// ctest-labels: game
// The player choice: the names reach the script as values (at most ten),
// and the selected player is the lowest button that is on.
#include "game/screens/chooseplayer.h"

#include <gtest/gtest.h>

#include "core/ui/button.h"
#include "storytestsupport.h"

namespace {

class ChoosePlayerTest : public storytest::StoryScreenFixture {
 protected:
  // Replaces the script function with a recorder that keeps its three arguments in globals. It has
  // to be in place before Make, because the window calls it while the screen is being built.
  void SetUp() override {
    StoryScreenFixture::SetUp();
    Lua("function UpdatePlayerChoices(current, count, names)"
        "  gCurrent, gCount, gNames = current, count, names end");
  }
  ChoosePlayer* Make(int buttons = 0) {
    std::string children;
    for (int i = 0; i < buttons; ++i)
      children += "Button{ name = 'button" + std::to_string(i) + "', x = 0, y = " + std::to_string(20 * i) +
                  ", w = 20, h = 20, type = kToggle },";
    Screen("{}", "scripts/chooseplayer.lua", "ChoosePlayer{ name = 'choose', x = 0, y = 0, w = 800, h = 600, " +
                                                 children + " }");
    return Find<ChoosePlayer>("choose");
  }
};

TEST_F(ChoosePlayerTest, WithNoPlayerTheScriptHearsMinusOneZeroAndAnEmptyTable) {
  ASSERT_TRUE(Make());
  EXPECT_EQ(Global("gCurrent"), "-1");
  EXPECT_EQ(Global("gCount"), "0");
  EXPECT_EQ(Global("table.getn(gNames)"), "0");
}

// The count is the full number of players, while the table stops at ten. The current user 4 is a
// zero-based index, but gNames is a Lua table counted from 1, so gNames[10] is P9.
TEST_F(ChoosePlayerTest, TwelvePlayersGiveCountTwelveAndTheFirstTenNames) {
  for (int i = 0; i < 12; ++i) AddPlayer(("P" + std::to_string(i)).c_str());
  Prefs().SetCurrentUser(4);
  ASSERT_TRUE(Make());
  EXPECT_EQ(Global("gCurrent"), "4");
  EXPECT_EQ(Global("gCount"), "12");
  EXPECT_EQ(Global("table.getn(gNames)"), "10");
  EXPECT_EQ(Global("gNames[1]"), "P0");
  EXPECT_EQ(Global("gNames[10]"), "P9");
}

TEST_F(ChoosePlayerTest, ANameWithQuotesBackslashesAndLineBreaksArrivesUnchanged) {
  // Quotes, a backslash, a line break and the closing ]] would each break some form of Lua string
  // literal if the name were pasted into script text.
  const std::string name = "a'b\"c\\d\ne]]";
  AddPlayer(name.c_str());
  ASSERT_TRUE(Make());
  EXPECT_EQ(Global("gNames[1]"), name);
  EXPECT_EQ(Global("gSideEffect"), "nil");
}

TEST_F(ChoosePlayerTest, TheLowestButtonThatIsOnIsTheSelectedPlayer) {
  for (const char* name : {"Ann", "Bob", "Cy", "Di", "Ed", "Flo"}) AddPlayer(name);
  // Ten buttons for six players, all off at first, which selects index 0, Ann. With 5 and 3 both
  // on, 3 wins and names the fourth player, Di.
  ChoosePlayer* choose = Make(10);
  ASSERT_TRUE(choose);
  EXPECT_EQ(choose->GetCurrentSelectedUser(), 0);
  EXPECT_EQ(Global("GetSelectedPlayerName()"), "Ann");
  Find<TButton>("button5")->SetOn(true);
  Find<TButton>("button3")->SetOn(true);
  EXPECT_EQ(Global("GetCurrentSelectedUser()"), "3");
  EXPECT_EQ(Global("GetSelectedPlayerName()"), "Di");
}

TEST_F(ChoosePlayerTest, AnErrorInTheScriptFunctionIsLoggedAndTheWindowGoesOn) {
  // Overrides the recorder from SetUp. Capturing starts before Make because the error is raised
  // during the build.
  Lua("function UpdatePlayerChoices() error('broken list') end");
  testing::internal::CaptureStderr();
  ChoosePlayer* choose = Make();
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(choose);
  EXPECT_NE(log.find("broken list"), std::string::npos) << log;
}

}  // namespace
