// ctest-labels: game
// The main menu's Play: the saved level of the current player, else a new
// game at the introduction; the menu times itself while it exists.
#include "game/screens/mainmenu.h"

#include <gtest/gtest.h>

#include "game/core/gamecoretestsupport.h"

namespace {

class MainMenuTest : public gamecoretest::GameCoreFixture {
 protected:
  void Play() {
    MainMenu menu;
    EXPECT_EQ(State().GetState("MainMenuScreenTime"), str("1"));
    menu.OnBtnPlaygameClick();
  }
};

TEST_F(MainMenuTest, PlayResumesTheSavedLevelOrStartsANewGame) {
  AddPlayer("Ann");
  Profile().SetCurChapter(4);
  Play();
  EXPECT_EQ(Levels().mCurrent, str(MainMenu::kNewGameLevel));
  EXPECT_EQ(Profile().GetCurChapter(), 0);
  EXPECT_EQ(State().GetState("MainMenuScreenTime"), str("0"));

  RestartServices();  // ends the transition
  Database().SetStr("curgame", "scripts/sample.lua", 0, true);
  Profile().SetCurChapter(4);
  Play();
  EXPECT_EQ(Levels().mCurrent, str("scripts/sample.lua"));
  EXPECT_EQ(TransitionManager::mInstance__->GetWindow()->GetTarget(), str("scripts/sample.lua"));
  EXPECT_EQ(Profile().GetCurChapter(), 4);
}

}  // namespace
