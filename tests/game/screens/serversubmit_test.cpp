// ctest-labels: game
// The submission dialog: the globals it prepares for its script, which
// name or login a submission goes under (trimming, the three-space name,
// an account without a password), what it shows when the client refuses or
// the request fails, and how a request that succeeded closes it.
#include "game/screens/serversubmit.h"

#include <gtest/gtest.h>

#include "core/base/config.h"
#include "core/ui/texteditwindow.h"
#include "core/ui/textwindow.h"
#include "core/ui/windowmessage.h"
#include "fakescoreclient.h"
#include "game/screens/screenwindows.h"
#include "screentestsupport.h"

namespace {

// Drives the submission dialog against a score client that records requests as text and answers
// with a status the test sets. A Lua script builds the dialog inside a new modal layer. A test
// then submits, directly or through the Lua functions, and moves time on by one poll interval,
// after which the client's status decides between waiting, an error and closing. Results are read
// from Lua globals, the visibility of child windows and the client's request list. A test that
// opens a second dialog first gets the earlier layer popped and its destroyed windows cleared.
const char kDialog[] = R"(
function SwitchModes(on) gSwitched = tostring(on) end
SubmitWindow{ name = 'submit', x = 200, y = 150, w = 400, h = 300,
  TextEdit{ name = 'nameedit', x = 20, y = 20, w = 200, h = 24 },
  TextEdit{ name = 'accountedit', x = 20, y = 60, w = 200, h = 24 },
  Window{ name = 'submittoserver', x = 20, y = 100, w = 100, h = 30 },
  Text{ name = 'submiterror', x = 20, y = 140, w = 360, h = 24 },
  Window{ name = 'submitconnect', x = 20, y = 180, w = 100, h = 30 },
  Window{ name = 'submiterrorok', x = 20, y = 220, w = 100, h = 30 },
}()
)";

class ServerSubmitTest : public screentest::ScreenFixture {
 protected:
  // The anonymous name is stored per user, so a player has to exist before a test writes or reads
  // it.
  void SetUp() override {
    screentest::ScreenFixture::SetUp();
    AddPlayer("Ann");
  }
  void TearDown() override {
    // The setting is static and outlives the fixture; cleared here, a "1" from one test cannot
    // reach the next.
    TConfig::SetConfig(TConfig::kHiscoreAnonymous, "");
    screentest::ScreenFixture::TearDown();
  }

  // Find, Shows and ErrorText all go through mWindow, so a test calls Open before any of them. The
  // layer is pushed before the script runs, because the new window is then looked up as a child of
  // that layer.
  ServerSubmit& Open() {
    mDialog = new TModalWindow();
    mDialog->SetName("dialog");
    mManager->PushModal(mDialog);
    Run(kDialog);
    mWindow = TWindow::GetCast<ServerSubmit>(mDialog->GetChildWindow("submit", -1));
    EXPECT_NE(mWindow, nullptr);
    // Both start hidden, so seeing them later proves that the dialog showed them. "submitconnect"
    // stays visible for the opposite reason: its disappearance can then be checked.
    for (const char* hidden : {"submiterror", "submiterrorok"}) screens::ShowWindow(Find(hidden), false);
    return *mWindow;
  }
  TWindow* Find(const char* name) { return mWindow->GetChildWindow(name, -1); }
  bool Shows(const char* name) { return Visible(mWindow, name); }
  std::string ErrorText() { return TWindow::GetCast<TText>(Find("submiterror"))->GetText().c_str(); }
  // The fallback is the same "(none)" that the case table writes beforehand, so this result means
  // that no name was stored.
  std::string StoredName() {
    return Database().GetStr(ServerSubmit::kAnonUserNameKey, "(none)", Prefs().GetCurrentUser()).c_str();
  }
  static std::string Text(const char* id) { return screens::StringText(id).c_str(); }

  screentest::FakeScoreClient mClient;
  TModalWindow* mDialog = nullptr;
  ServerSubmit* mWindow = nullptr;
};

TEST_F(ServerSubmitTest, SetupGlobalsCarryTheStoredNameTheRememberedLoginAndTheScore) {
  // Quotes and ]] would each end one form of Lua string literal; the name must reach the global
  // unchanged all the same.
  Database().SetStr(ServerSubmit::kAnonUserNameKey, "Ann's \"pen\" ]] name", Prefs().GetCurrentUser(), true);
  mClient.mBest = 196900;
  EXPECT_EQ(Eval("GetLuaServerSubmitSetupVars(false)"), "");
  EXPECT_EQ(Global("gNameEdit"), "Ann's \"pen\" ]] name");
  // Joining the four globals checks them in one comparison: "||false|false" is an empty login, an
  // empty password and two false flags. Lua cannot concatenate booleans, hence tostring.
  EXPECT_EQ(Eval("gAccountEdit .. '|' .. gPassEdit .. '|' .. tostring(gRemember) .. '|' .. tostring(gMedalsMode)"),
            "||false|false");
  EXPECT_EQ(Global("gEligibleScore"), "196900");

  // The first call left a score here; without clearing it, the nil expected below could not show
  // that the medals call sets none.
  Run("gEligibleScore = nil");
  mClient.mAccount = "ann.h";
  mClient.mPassword = "s3cret";
  Run("GetLuaServerSubmitSetupVars(true)");
  EXPECT_EQ(Eval("gAccountEdit .. '|' .. gPassEdit .. '|' .. tostring(gRemember) .. '|' .. tostring(gMedalsMode)"),
            "ann.h|s3cret|true|true");
  EXPECT_EQ(Global("gEligibleScore"), "nil");  // not for medals
}

// A request reads "submit", the name or login, the password, remember or forget, and a number that
// is -1 normally and 2 in medals mode. Every case passes true for remembering, yet the anonymous
// ones come out as "forget". Medals mode keeps the blanks: "  Ann " is sent and stored as typed,
// while the normal mode turns "  Ann  " into "Ann".
TEST_F(ServerSubmitTest, TheNameOrTheLoginASubmissionGoesUnder) {
  struct Case {
    const char* name;
    const char* account;
    const char* password;
    bool medals;
    // With "1" a name is required even beside a complete login: an empty name is refused, while "
    // Bo " lets the request through, still under the login.
    const char* anonymousOnly;
    const char* request;  // or "" when the dialog shows the name error
    // Anonymous submissions store the name they sent; a login or a refusal leaves the "(none)"
    // written before the case.
    const char* stored;
  } const cases[] = {
      {"  Ann  ", "", "", false, "", "submit Ann||forget|-1", "Ann"},
      {"   ", "", "", false, "", "", "(none)"},
      {"", "", "", false, "", "", "(none)"},
      {"\tAnn ", "", "", false, "", "submit \tAnn||forget|-1", "\tAnn"},  // only blanks are trimmed
      {"", "ann.h", "pw", false, "", "submit ann.h|pw|remember|-1", "(none)"},
      {"", "ann.h", "pw", false, "1", "", "(none)"},
      {" Bo ", "ann.h", "pw", false, "1", "submit ann.h|pw|remember|-1", "(none)"},
      {"Ann", "ann.h", "", false, "", "submit Ann||forget|-1", "Ann"},  // no password: anonymous
      {"  Ann ", "", "", true, "", "submit   Ann ||forget|2", "  Ann "},
      {"", "ann.h", "pw", true, "", "submit ann.h|pw|remember|2", "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.name + "' " + c.account + "/" + c.password + (c.medals ? " medals" : ""));
    TConfig::SetConfig(TConfig::kHiscoreAnonymous, c.anonymousOnly);
    // The database and the client last for the whole loop, so the stored name and the request list
    // are reset before each case.
    Database().SetStr(ServerSubmit::kAnonUserNameKey, "(none)", Prefs().GetCurrentUser(), true);
    mClient.mRequests.clear();
    ServerSubmit& dialog = Open();
    dialog.SubmitToServer(c.name, c.account, c.password, true, c.medals);
    EXPECT_EQ(Global("gSwitched"), "true");
    if (*c.request) {
      EXPECT_EQ(mClient.mRequests, std::vector<std::string>{c.request});
      EXPECT_TRUE(dialog.IsPolling());
    } else {
      EXPECT_TRUE(mClient.mRequests.empty());
      EXPECT_TRUE(Shows("submiterror") && Shows("submiterrorok"));
      EXPECT_FALSE(Shows("submitconnect"));
      EXPECT_EQ(ErrorText(), Text("errorinvalidusername"));
      EXPECT_FALSE(dialog.IsPolling());
    }
    EXPECT_EQ(StoredName(), c.stored);
    // The next case pushes a layer with the same name, so this one has to be gone, windows
    // included.
    mManager->PopModal("dialog");
    mManager->ClearDestroyedWindows();
  }
}

// The client refuses both names, and the name decides the message: the one with a letter outside
// ASCII (two UTF-8 bytes) is called invalid, while plain "Ann" means there was nothing to submit.
TEST_F(ServerSubmitTest, ARefusedSubmissionShowsAnErrorAndPollsNothing) {
  struct Case {
    const char* name;
    const char* text;
  } const cases[] = {{"Jos\xC3\xA9", "errorinvalidusername"}, {"Ann", "errornothingtosubmit"}};
  mClient.mSubmitAccepted = false;
  mClient.mStatus = TVxHiscores::kStatusDone;  // an earlier request's result
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Run("gReturnValue = nil");
    ServerSubmit& dialog = Open();
    // Submitting through the Lua global also covers the function the dialog registers for its
    // script.
    Run(std::string("SubmitToServer('") + c.name + "', '', '', false, false)");
    EXPECT_TRUE(Shows("submiterror"));
    EXPECT_EQ(ErrorText(), Text(c.text));
    // The client already reports done, so a single poll here would close the dialog with a result
    // that belongs to an earlier request.
    Tick(ServerSubmit::kPollMs);
    EXPECT_EQ(mClient.mPolls, 0);
    EXPECT_FALSE(dialog.IsPolling());
    EXPECT_EQ(Global("gReturnValue"), "nil");
    EXPECT_EQ(mManager->GetTopModalWindow(), mDialog);
    mManager->PopModal("dialog");
    mManager->ClearDestroyedWindows();
  }
}

TEST_F(ServerSubmitTest, ARequestThatSucceededClosesTheDialogWithItsOutcome) {
  struct Case {
    bool listed;
    const char* outcome;
  } const cases[] = {{true, "qualified"}, {false, "success"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    // Set again for each case, since the previous one ended on done and the first tick would close
    // the new dialog at once.
    mClient.mStatus = TVxHiscores::kStatusBusy;
    mClient.mListed = c.listed;
    Open().SubmitToServer("Ann", "", "", false, false);
    Tick(ServerSubmit::kPollMs);
    EXPECT_EQ(mManager->GetTopModalWindow(), mDialog);
    mClient.mStatus = TVxHiscores::kStatusDone;
    Tick(ServerSubmit::kPollMs);
    EXPECT_EQ(Global("gReturnValue"), c.outcome);
    EXPECT_EQ(mManager->GetTopModalWindow(), mLayer);
    mManager->ClearDestroyedWindows();
    // The dialog's Lua functions go away with the window, so this is checked after the destroyed
    // windows have been cleared.
    EXPECT_EQ(Global("SubmitToServer"), "nil");
  }
}

TEST_F(ServerSubmitTest, AFailedRequestShowsTheClientsMessageAndStopsPolling) {
  mClient.mStatus = TVxHiscores::kStatusError;
  mClient.mMessage = "Closed <b>today</b>";
  ServerSubmit& dialog = Open();
  dialog.SubmitToServer("Ann", "", "", false, false);
  Tick(ServerSubmit::kPollMs);
  EXPECT_EQ(ErrorText(), "Closed \\<b>today\\</b>");  // the service's text, never mark-up
  EXPECT_TRUE(Shows("submiterror") && Shows("submiterrorok"));
  EXPECT_FALSE(Shows("submitconnect"));
  Tick(ServerSubmit::kPollMs);
  // The status is still an error at the second tick; a count of one shows that the first error
  // ended the polling.
  EXPECT_EQ(mClient.mPolls, 1);
  EXPECT_EQ(mManager->GetTopModalWindow(), mDialog);
}

TEST_F(ServerSubmitTest, CancelWhileWaitingAbandonsTheRequestAndPollsNoMore) {
  ServerSubmit& dialog = Open();
  Run("ServerSubmitOnBtnCancelClick()");  // in the input view: nothing is pending
  dialog.SubmitToServer("Ann", "", "", false, false);
  Tick(ServerSubmit::kPollMs);
  Run("ServerSubmitOnBtnCancelClick()");
  // A result arriving after the cancel must be ignored: one more poll would read done and set
  // gReturnValue.
  mClient.mStatus = TVxHiscores::kStatusDone;
  Tick(ServerSubmit::kPollMs);
  Tick(ServerSubmit::kPollMs);
  EXPECT_EQ(mClient.mPolls, 1);
  // Two cancel clicks give one "abandon", because the first came before anything was submitted.
  EXPECT_EQ(mClient.mRequests, (std::vector<std::string>{"submit Ann||forget|-1", "abandon"}));
  EXPECT_EQ(Global("gReturnValue"), "nil");
  mManager->PopModal(mDialog->GetIdText());
  mManager->ClearDestroyedWindows();
  EXPECT_EQ(Global("ServerSubmitOnBtnCancelClick"), "nil");
}

TEST_F(ServerSubmitTest, TheSubmitButtonShowsWhileANameOrAnAccountIsEntered) {
  ServerSubmit& dialog = Open();
  // Sets the text and then sends the change message by hand, as the dialog updates its button from
  // that message. True means that it was handled.
  auto edit = [&](const char* name, const char* text) {
    TWindow::GetCast<TTextEdit>(Find(name))->SetText(text);
    TMessage changed(TMessage::kTextEditChanged, name);
    EXPECT_TRUE(dialog.OnMessage(&changed));
  };
  edit("accountedit", "ann.h");
  EXPECT_TRUE(Shows("submittoserver"));
  edit("accountedit", "");
  EXPECT_FALSE(Shows("submittoserver"));
  edit("nameedit", "Ann");
  EXPECT_TRUE(Shows("submittoserver"));
  edit("nameedit", "");
  EXPECT_FALSE(Shows("submittoserver"));
  // Another kind of message from the same field is left unhandled.
  TMessage other(TMessage::kButtonPress, "nameedit");
  EXPECT_FALSE(dialog.OnMessage(&other));
}

// The settings service's own client remembers a complete login at once.
TEST_F(ServerSubmitTest, ARememberedLoginComesBackInTheNextSetup) {
  // Taking the fake client away lets the settings service's own client answer, so the login has to
  // survive in real storage.
  ScoreClient::SetCurrent(nullptr);
  Prefs().LogHighScore(196900, nullptr, 0);
  Open().SubmitToServer("", "ann.h", "pw", true, false);
  Run("GetLuaServerSubmitSetupVars(false)");
  EXPECT_EQ(Eval("gAccountEdit .. '|' .. tostring(gRemember)"), "ann.h|true");
  EXPECT_EQ(Global("gEligibleScore"), "196900");
}

}  // namespace
