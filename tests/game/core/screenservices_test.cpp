// ctest-labels: game;display
// The screen services: a modal screen script, a DoModal line, the pause
// screen, and the journal handing the HUD's values to the hook the journal
// registers; without a window manager each does nothing.
#include "game/core/screenservices.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ui/modalwindow.h"
#include "game/core/screenscripts.h"
#include "game/minigames/minigamestestsupport.h"

namespace {

// Holds the arguments of the latest hand-over and how many there have been; a count of 0 means the
// other fields are only defaults.
struct THandOverCall {
  int count = 0;
  TWindow* journal = nullptr;
  float meter = 0;
  int batteries = 0;
};
// Namespace-wide because the hook is a plain function pointer and cannot carry the fixture with
// it.
THandOverCall gCall;

bool RecordHandOver(TWindow* journal, float meter, int batteries) {
  // The right side is built before the assignment, so the count is read from the old record. The
  // values follow the field order of THandOverCall.
  gCall = {gCall.count + 1, journal, meter, batteries};
  return true;
}

class ScreenServicesTest : public minigametest::MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    gCall = THandOverCall();
  }
  void TearDown() override {
    // The hook is registered outside the fixture and would outlast this test, so the test that
    // expects no hook depends on this reset.
    screenservices::SetJournalHandOver(nullptr);
    MiniGameFixture::TearDown();
  }
};

TEST_F(ScreenServicesTest, TheJournalTakesTheHudsValuesThroughItsHook) {
  screenservices::SetJournalHandOver(&RecordHandOver);
  screenservices::THudValues values;
  values.mHintMeter = 0.5f;
  values.mBatteries = 3;
  TModalWindow* journal = screenservices::OpenJournal(&values);
  ASSERT_TRUE(journal);
  EXPECT_EQ(journal, mManager->GetTopModalWindow());
  EXPECT_EQ(Global("recapOpened"), "1");
  EXPECT_EQ(gCall.count, 1);
  EXPECT_EQ(gCall.journal, journal);
  EXPECT_EQ(gCall.meter, 0.5f);
  EXPECT_EQ(gCall.batteries, 3);

  // Called without values, the journal opens a second time, so recapOpened reaches 2, but the hook
  // is left alone.
  EXPECT_TRUE(screenservices::OpenJournal());
  EXPECT_EQ(Global("recapOpened"), "2");
  EXPECT_EQ(gCall.count, 1) << "no values, no hand-over";
}

TEST_F(ScreenServicesTest, WithoutAHookTheJournalStillOpens) {
  screenservices::THudValues values;
  EXPECT_TRUE(screenservices::OpenJournal(&values));
  EXPECT_EQ(Global("recapOpened"), "1");
  EXPECT_EQ(gCall.count, 0);
}

TEST_F(ScreenServicesTest, DoModalAndThePauseScreenRunInTheScript) {
  EXPECT_EQ(std::string(screenservices::DoModalLine("scripts/x.lua").c_str()), "DoModal('scripts/x.lua')");
  TModalWindow* screen = Build("Window{ name = 'screen', x = 0, y = 0, w = 800, h = 600 }");
  screenservices::DoModal(screen, screenscripts::kResultDialog);
  EXPECT_EQ(Global("lastModal"), "scripts/minigameover.lua");
  screenservices::OpenPause(screen);
  EXPECT_EQ(Global("lastModal"), "scripts/pause.lua");
  screenservices::RunLua(screen, "ranLine = 1");
  EXPECT_EQ(Global("ranLine"), "1");
  // Measured just before the call, so the check holds whatever the earlier calls left on the modal
  // stack.
  const int depth = Depth();
  EXPECT_TRUE(screenservices::OpenModalScript(screenscripts::kJournal));
  EXPECT_EQ(Depth(), depth + 1);
}

TEST(ScreenServicesWithoutWindowsTest, NothingOpensAndNothingBreaks) {
  ASSERT_EQ(TWindowManager::GetInstance(), nullptr);
  // With a hook registered, a count still at 0 shows that OpenJournal gave up before the
  // hand-over.
  screenservices::SetJournalHandOver(&RecordHandOver);
  screenservices::THudValues values;
  EXPECT_EQ(screenservices::OpenJournal(&values), nullptr);
  EXPECT_EQ(screenservices::OpenModalScript(screenscripts::kPause), nullptr);
  screenservices::OpenPause(nullptr);
  screenservices::RunLua(nullptr, "x = 1");
  screenservices::TickFrame();
  EXPECT_EQ(gCall.count, 0);
  screenservices::SetJournalHandOver(nullptr);
}

}  // namespace
