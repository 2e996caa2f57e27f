// ctest-labels: game;display
// Losing the focus pauses a game level (not the menus, not while paused or
// while the journal is open), and a display-mode change is remembered.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::TInputScript;

// The main menu's Play, the pause dialog's Resume, the quit question's yes.
const int kPlayX = e2etest::kMenuPlay.x, kPlayY = e2etest::kMenuPlay.y;
constexpr int kResumeX = 400, kResumeY = 328;
constexpr int kYesX = 310, kYesY = 330;

class FocusTest : public testsupport::TGameTest {
 protected:
  // A level that counts as play: the first sample hidden-object scene.
  void SeedGameLevel() { ASSERT_TRUE(SeedProfile({{"curgame", "hog_sample01"}})); }
  static TInputScript& Quit(TInputScript& input) { return input.Close().Wait(300).Click(kYesX, kYesY); }
  int CountIn(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(FocusTest, FocusLossOnTheMainMenuOpensNothing) {
  TInputScript input = Input();
  input.Until("scripts/mainmenu.lua shown").FocusOut().Wait(300).FocusIn().Wait(100);
  ASSERT_TRUE(Start(Quit(input)));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_EQ(Run().Err().find("STATE pause="), std::string::npos) << Run().Err();
}

TEST_F(FocusTest, FocusLossDuringPlayPausesOnceUntilResumed) {
  SeedGameLevel();
  TInputScript input = Input();
  input.Until("scripts/mainmenu.lua shown").Click(kPlayX, kPlayY).Until("scripts/hiddengame.lua shown");
  input.FocusOut().Until("STATE pause=1").FocusIn().Wait(200);
  // Paused already: losing the focus again opens no second dialog.
  input.FocusOut().Wait(300).FocusIn().Wait(200);
  input.Click(kResumeX, kResumeY).Until("STATE pause=0").Wait(200);
  input.FocusOut().Until("STATE pause=1").FocusIn().Wait(200);
  ASSERT_TRUE(Start(Quit(input)));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  std::string err = Run().Err();
  EXPECT_EQ(CountIn(err, "STATE pause=1"), 2) << err;
  EXPECT_EQ(CountIn(err, "STATE pause=0"), 1) << err;
}

TEST_F(FocusTest, FocusLossWhileTheJournalIsOpenOpensNothing) {
  SeedGameLevel();
  // The level's screen stands in for a journal that is open.
  ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/hiddengame.lua"), "SetState('recap', 1)\n"));
  TInputScript input = Input();
  input.Until("scripts/mainmenu.lua shown").Click(kPlayX, kPlayY).Until("STATE recap=1");
  input.FocusOut().Wait(300).FocusIn().Wait(100);
  ASSERT_TRUE(Start(Quit(input)));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_EQ(Run().Err().find("STATE pause="), std::string::npos) << Run().Err();
}

TEST_F(FocusTest, ADisplayModeChangeStoresTheNewMode) {
  TInputScript input = Input();
  // The game opens full screen by default; Alt+Return leaves it.
  input.Until("scripts/mainmenu.lua shown").Key("Alt+Return").Wait(500);
  ASSERT_TRUE(Start(Quit(input)));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  std::optional<testsupport::TProfileDump> profile = ReadProfile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->Get("fullscreen"), "0");
}

}  // namespace
