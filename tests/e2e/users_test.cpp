// ctest-labels: game;display
// Players made from a script reach the profile, and a script's "TextEdit"
// is the game's field, whose prompt goes at the first click.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::Bright;
using testsupport::TFrame;
using testsupport::TInputScript;

// Below the menu's own buttons: a player button and a name field with a prompt.
const char* const kMenuAdditions =
    "SampleButton('newplayer', 320, 440, '#Ann', function() CreateNewUser('Ann'); SetCurrentUser(0) end)()\n"
    "TextEdit{ name = 'playername', x = 300, y = 500, w = 200, h = 30, length = 20, label = 'Your name',\n"
    "  clearinitial = true, font = kSampleFont }()\n";
const TRect kField(300, 500, 500, 530);

class UsersTest : public testsupport::TGameTest {
 protected:
  void SetUp() override {
    TGameTest::SetUp();
    std::string menu = testsupport::ReadFile(Asset("scripts/mainmenu.lua"));
    ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/mainmenu.lua"), menu + kMenuAdditions));
  }
  static TInputScript& Quit(TInputScript& input) { return input.Close().Wait(300).Click(310, 330); }
};

TEST_F(UsersTest, AScriptsNewPlayerBecomesUserZeroWithTheDefaultSound) {
  TInputScript input = Input();
  input.Until("scripts/mainmenu.lua shown").Click(400, 458).Wait(500);
  ASSERT_TRUE(Start(Quit(input)));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  std::optional<testsupport::TProfileDump> profile = ReadProfile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->users, 1);
  EXPECT_EQ(profile->Get("curuser"), "0");
  EXPECT_EQ(profile->Get("name", 0), "Ann");
  EXPECT_EQ(profile->Get("soundlevel", 0), "750");
}

TEST_F(UsersTest, AScriptsTextEditIsTheGamesFieldWithItsPrompt) {
  TInputScript input = Input();
  input.Until("scripts/mainmenu.lua shown").Wait(100).Shot("prompt");
  // The pointer leaves the field before each shot.
  input.Click(400, 515).Move(700, 580).Wait(100).Shot("cleared").Type("Bo").Wait(100).Shot("typed");
  ASSERT_TRUE(Start(Quit(input)));
  TFrame prompt = WaitForFrame("prompt"), cleared = WaitForFrame("cleared"), typed = WaitForFrame("typed");
  ASSERT_TRUE(prompt.Ok() && cleared.Ok() && typed.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  int promptInk = prompt.Count(kField, Bright(200));
  EXPECT_GT(promptInk, 30);
  // The click takes the prompt away (and the caret is all that is left).
  EXPECT_LT(cleared.Count(kField, Bright(200)), promptInk / 4);
  EXPECT_GT(typed.Count(kField, Bright(200)), 10);
}

}  // namespace
