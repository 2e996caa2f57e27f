// ctest-labels: game
// The achievements hub: its three buttons launch their screens, and a call
// after the hub is gone launches nothing.
#include "game/screens/achievementmenu.h"

#include <gtest/gtest.h>

#include "screentestsupport.h"

namespace {

class AchievementMenuTest : public screentest::ScreenFixture {};

TEST_F(AchievementMenuTest, EachButtonLaunchesItsScreen) {
  struct Case {
    const char* global;
    const char* level;
  } const cases[] = {{"AchievementMenuOnBtnHiscoreClick", "scripts/hiscore.lua"},
                     {"AchievementMenuOnBtnMedalClick", "scripts/medals.lua"},
                     {"AchievementMenuOnBtnQuitClick", "scripts/mainmenu.lua"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.global);
    RestartServices();  // no transition running
    Run("AchievementMenu{ name = 'achievements', x = 0, y = 0, w = 800, h = 600 }()");
    Run(std::string(c.global) + "()");
    EXPECT_EQ(std::string(Levels().mCurrent.c_str()), c.level);
    PopAll();
    mLayer = new TModalWindow();
    mManager->PushModal(mLayer);
  }
  RestartServices();
  testing::internal::CaptureStderr();
  Run("AchievementMenuOnBtnHiscoreClick()");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no longer exists"), std::string::npos);
  EXPECT_EQ(std::string(Levels().mCurrent.c_str()), "");
}

}  // namespace
