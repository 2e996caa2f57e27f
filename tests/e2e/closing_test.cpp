// ctest-labels: game;display
// Closing the game: every close request asks (also one made while the
// question is up), "no" keeps the game, "yes" ends it with status 0 after
// every service has shut down and before any is deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::TInputScript;

class ClosingTest : public testsupport::TGameTest {
 protected:
  void SetUp() override {
    TGameTest::SetUp();
    // The confirmation says in the log when it asks (through the error hook,
    // the one way a script writes to the log).
    std::string verify = testsupport::ReadFile(Asset("scripts/quitverify.lua"));
    ASSERT_TRUE(testsupport::WriteFile(Asset("scripts/quitverify.lua"), "_ALERT('quit verify asked')\n" + verify));
  }
  int CountIn(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

const char* const kServices[] = {"CurProfile", "LevelManager", "ParticleManager", "Settings", "TransitionManager"};

TEST_F(ClosingTest, EveryCloseAsksAndYesEndsAfterAllServicesShutDown) {
  TInputScript input = Input();
  input.Until("scripts/mainmenu.lua shown").Close().Until("quit verify asked").Wait(200).Key("n").Wait(200);
  // Asked again, and once more while the question is up; "yes" on top ends it.
  input.Close().Until("quit verify asked").Close().Until("quit verify asked").Wait(300).Click(310, 330);
  ASSERT_TRUE(Start(input));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  std::string err = Run().Err(), out = Run().Out();
  EXPECT_EQ(CountIn(err, "quit verify asked"), 3) << err;
  EXPECT_EQ(CountIn(out, "quit verify answered no"), 1) << out;
  EXPECT_NE(out.find("quit verify answered yes"), std::string::npos) << out;

  // Each service's UnInit, in order, before the first is deleted; then the
  // deletions in the same order.
  for (const char* service : kServices)
    EXPECT_TRUE(WaitForLine(std::string("Service ") + service + ": UnInit", 0)) << service << "\n" << err;
  for (const char* service : kServices)
    EXPECT_TRUE(WaitForLine(std::string("Service ") + service + ": destroyed", 0)) << service << "\n" << err;
  EXPECT_LT(err.rfind(": UnInit"), err.find(": destroyed"));
}

}  // namespace
