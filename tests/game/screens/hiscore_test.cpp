// ctest-labels: game
// The hi-score table on a fake client: its states and requests, pages of
// the global list, categories and game modes, the outcome of a submission,
// badges and the local-only rules, name fitting, and its Lua globals (the
// game-state store's GetState comes back when the window goes).
#include "game/screens/hiscore.h"

#include <gtest/gtest.h>

#include "core/base/config.h"
#include "core/text/textgraphic.h"
#include "core/ui/textwindow.h"
#include "core/ui/windowmessage.h"
#include "fakescoreclient.h"
#include "game/screens/screenwindows.h"
#include "screentestsupport.h"

namespace {

// Forty row windows, the panels and every optional child; UpdateButtons
// counts its calls and notes the state it saw.
const char kScript[] = R"(
function UpdateButtons() gButtons = (gButtons or 0) + 1; gSeen = GetState() end
local t = { name = 'hiscore', x = 0, y = 0, w = 800, h = 600,
  Text{ name = 'gamemode', x = 0, y = 0, w = 200, h = 20 },
  Window{ name = 'leftpanel', x = 40, y = 50, w = 300, h = 400 },
  Window{ name = 'rightpanel', x = 400, y = 50, w = 300, h = 400 },
  Window{ name = 'rightpanelsmall', x = 400, y = 50, w = 300, h = 200 },
}
for i, n in ipairs({ 'eligible', 'eligibleasterisk', 'server', 'error', 'info', 'category', 'local', 'global',
    'topplayers', 'congratulations', 'dnq', 'yourrank', 'yourrankglobalinfo', 'rankvalue', 'scrollup', 'scrolldown',
    'categoryleft', 'categoryright' }) do
  table.insert(t, Text{ name = n, x = 500, y = 20 * i, w = 200, h = 20 })
end
for r = 1, 10 do
  table.insert(t, Text{ name = 'name' .. r, x = 100, y = 30 * r, w = 150, h = 24, font = { '__DEFAULT', 18 } })
  table.insert(t, Text{ name = 'score' .. r, x = 260, y = 30 * r, w = 80, h = 24 })
  table.insert(t, Text{ name = '' .. r, x = 60, y = 30 * r, w = 30, h = 24 })
  table.insert(t, Window{ name = 'p1_' .. r, x = 40, y = 30 * r, w = 16, h = 16 })
end
HiscoreWindow(t)()
)";

// Each test sets plain fields of mClient, opens the window with Open, and then drives it by Click
// and Tick. Nothing moves on by itself: a request sent by a click is picked up at the next Tick of
// kPollMs, so a test can look at every state in between.
class HiscoreTest : public screentest::ScreenFixture {
 protected:
  // Both keys are set through the static TConfig, not through the window, so a value left here
  // would still count in the next test. They are put back to empty before the base fixture takes
  // its services down.
  void TearDown() override {
    TConfig::SetConfig(TConfig::kHiscoreLocalOnly, "");
    TConfig::SetConfig(TConfig::kHiscoreAnonymous, "");
    screentest::ScreenFixture::TearDown();
  }

  // Runs the script and looks the window up again, so mWindow is the one made last. A test that
  // opens more than one must replace mLayer first, because the lookup goes by name within that
  // layer.
  Hiscore& Open() {
    Run(kScript);
    mWindow = TWindow::GetCast<Hiscore>(mLayer->GetChildWindow("hiscore", -1));
    EXPECT_NE(mWindow, nullptr);
    return *mWindow;
  }
  // Hands the press straight to OnMessage, so the script needs no button of that name; it has none
  // called "view", for instance. The result is OnMessage's own: false for "view", although that
  // press does start a request, and true for a category or game mode press that was acted on.
  bool Click(const char* button) {
    TMessage message(TMessage::kButtonPress, button);
    return mWindow->OnMessage(&message);
  }
  bool Shows(const char* name) { return Visible(mWindow, name); }
  // A child that is no text gives "(none)", which makes a comparison fail with a readable value.
  std::string TextOf(const char* name) {
    TText* text = TWindow::GetCast<TText>(mWindow->GetChildWindow(name, -1));
    return text ? text->GetText().c_str() : "(none)";
  }
  // The rows shown, as "rank name score" joined by commas.
  std::string Rows() {
    // Rows are told apart by their place in the window, not by rank: the child named "1" holds the
    // rank text, which reads "11." on the second page. A row counts as shown when its name child
    // is visible.
    std::string rows;
    for (int r = 1; r <= Hiscore::kRows; ++r) {
      std::string n = std::to_string(r);
      if (!Shows(("name" + n).c_str())) continue;
      if (!rows.empty()) rows += ",";
      rows += TextOf(n.c_str()) + " " + TextOf(("name" + n).c_str()) + " " + TextOf(("score" + n).c_str());
    }
    return rows;
  }
  // Two polls: the categories, then the scores.
  void Fetch() {
    // The status has to be done before the first poll, and the window has to be in
    // kWaitCategories. From kWaitScores a single Tick is enough to reach the list.
    mClient.mStatus = TVxHiscores::kStatusDone;
    Tick(Hiscore::kPollMs);
    Tick(Hiscore::kPollMs);
  }

  screentest::FakeScoreClient mClient;
  Hiscore* mWindow = nullptr;
};

TEST_F(HiscoreTest, RequestsLeadFromTheLocalListToTheGlobalOneOrToTheError) {
  mClient.mLocal = {{"Ann", 196900, true}, {"Ann", 120000, true}};
  // The same figure as the best local row. With it the eligible text and its asterisk are expected
  // below.
  mClient.mUnsubmitted = 196900;
  mClient.mCategories = {"All time"};
  Hiscore& hiscore = Open();
  EXPECT_EQ(hiscore.GetState(), Hiscore::kLocalList);
  EXPECT_EQ(Rows(), "1. Ann 196900,2. Ann 120000");
  EXPECT_TRUE(Shows("local") && Shows("info") && Shows("eligible") && Shows("eligibleasterisk"));
  EXPECT_TRUE(Shows("rightpanel"));
  EXPECT_FALSE(Shows("rightpanelsmall") || Shows("categoryleft") || Shows("categoryright"));
  // Opening the window calls the script's UpdateButtons exactly once.
  EXPECT_EQ(Global("gButtons"), "1");

  EXPECT_FALSE(Click("view"));
  EXPECT_EQ(hiscore.GetState(), Hiscore::kWaitCategories);
  // UpdateButtons stored what GetState gave it during the call, so the new state must be set
  // before the script is told. Calling the script first would leave the old number here.
  EXPECT_EQ(Global("gSeen"), "1");
  EXPECT_TRUE(Shows("server") && Shows("rightpanelsmall"));
  EXPECT_EQ(Rows(), "");
  Tick(Hiscore::kPollMs);  // busy
  EXPECT_EQ(hiscore.GetState(), Hiscore::kWaitCategories);

  mClient.FillGlobal(3);
  mClient.mStatus = TVxHiscores::kStatusDone;
  Tick(Hiscore::kPollMs);
  // The poll that finds the categories done also moves on to the scores; the list itself needs a
  // second poll.
  EXPECT_EQ(hiscore.GetState(), Hiscore::kWaitScores);
  Tick(Hiscore::kPollMs);
  EXPECT_EQ(hiscore.GetState(), Hiscore::kGlobalList);
  // The order matters: the categories are asked for first, then the scores of category 0.
  EXPECT_EQ(mClient.mRequests, (std::vector<std::string>{"tables", "get 0"}));
  EXPECT_EQ(Global("gSeen"), "4");
  EXPECT_EQ(Rows(), "1. player1 1000,2. player2 999,3. player3 998");
  EXPECT_EQ(TextOf("category"), "All time");
  EXPECT_TRUE(Shows("global") && Shows("category") && Shows("yourrankglobalinfo"));
  // Three rows fit on a page of ten, so neither scroll arrow shows, and no score was submitted, so
  // neither notice does.
  EXPECT_FALSE(Shows("scrollup") || Shows("scrolldown") || Shows("congratulations") || Shows("dnq"));

  mClient.mStatus = TVxHiscores::kStatusError;
  mClient.mMessage = "Unable to connect to server. Please try again later.";
  // Pressing "view" on the global list starts a new round. The first poll then meets the error,
  // and the window takes the client's message as its text.
  Click("view");
  Tick(Hiscore::kPollMs);
  EXPECT_EQ(hiscore.GetState(), Hiscore::kError);
  EXPECT_TRUE(Shows("error"));
  EXPECT_EQ(TextOf("error"), mClient.mMessage);
  mClient.mMessage = "Closed <b>today</b>";  // the service's text, never mark-up
  Click("view");
  Tick(Hiscore::kPollMs);
  // A backslash goes before each "<" and the ">" stays as it is; the doubled backslashes are C++
  // escapes for single ones.
  EXPECT_EQ(TextOf("error"), "Closed \\<b>today\\</b>");
  // From the error the local list is one click away, and it stops polling.
  Click("viewlocal");
  // The count is taken after the click and compared after a full poll interval, so one further
  // poll from the local list would show.
  int polls = mClient.mPolls;
  Tick(Hiscore::kPollMs);
  EXPECT_EQ(hiscore.GetState(), Hiscore::kLocalList);
  EXPECT_EQ(mClient.mPolls, polls);
}

TEST_F(HiscoreTest, GlobalPagesStartAtZeroTenAndEighteenOfTwentyThreeRows) {
  // Pages hold ten rows and a press moves by ten, but the last page starts at 18 instead of 20, so
  // it shows the five rows 19 to 23. A further press there changes nothing, which is why the last
  // entry of the table is listed twice.
  mClient.FillGlobal(23);
  Hiscore& hiscore = Open();
  Click("view");
  Fetch();
  struct Page {
    int offset;
    const char* first;
    const char* last;
    bool up, down;
  } const pages[] = {{0, "1.", "10.", false, true}, {10, "11.", "20.", true, true}, {18, "19.", "23.", true, false},
                     {18, "19.", "23.", true, false}};
  // The page is checked first and the button pressed afterwards, so each entry describes the
  // window after as many presses as there are entries before it.
  for (const Page& page : pages) {
    SCOPED_TRACE(page.offset);
    EXPECT_EQ(hiscore.GetScrollOffset(), page.offset);
    EXPECT_EQ(TextOf("1"), page.first);
    // On a full page the last rank is in row 10. On the short page that row is hidden and row 5 is
    // the last: offset 18 plus 5 gives "23.".
    EXPECT_EQ(Shows("10") ? TextOf("10") : TextOf("5"), page.last);
    EXPECT_EQ(Shows("scrollup"), page.up);
    EXPECT_EQ(Shows("scrolldown"), page.down);
    Click("scrolldown");
  }
  // Going up subtracts a plain ten, 18 to 8, and does not return to the earlier page start at 10.
  Click("scrollup");
  EXPECT_EQ(hiscore.GetScrollOffset(), 8);
  // The local list starts again at its first row, and so does the next global one.
  Click("viewlocal");
  EXPECT_EQ(hiscore.GetScrollOffset(), 0);
}

TEST_F(HiscoreTest, CategoriesWrapAroundAndAreIgnoredWithoutAny) {
  Hiscore& hiscore = Open();
  // With no category names the press is refused: no request goes out and the local list stays.
  EXPECT_FALSE(Click("categoryleft"));
  EXPECT_FALSE(Click("categoryright"));
  EXPECT_TRUE(mClient.mRequests.empty());
  EXPECT_EQ(hiscore.GetState(), Hiscore::kLocalList);

  mClient.mCategories = {"a", "b", "c", "d", "e"};
  // Left from index 0 of five wraps to 4, and right from 4 wraps back to 0. The state goes
  // straight to kWaitScores without a "tables" request, and the second press is taken although the
  // first fetch is still waiting.
  EXPECT_TRUE(Click("categoryleft"));
  EXPECT_EQ(hiscore.GetCategoryIndex(), 4);
  EXPECT_EQ(hiscore.GetState(), Hiscore::kWaitScores);
  EXPECT_TRUE(Click("categoryright"));
  EXPECT_EQ(hiscore.GetCategoryIndex(), 0);
  EXPECT_EQ(mClient.mRequests, (std::vector<std::string>{"get 4", "get 0"}));
  // The category buttons from the local list reach the global one with no
  // submission result: neither notice shows.
  mClient.mStatus = TVxHiscores::kStatusDone;
  Tick(Hiscore::kPollMs);
  EXPECT_EQ(hiscore.GetState(), Hiscore::kGlobalList);
  EXPECT_EQ(hiscore.GetSubmissionResult(), Hiscore::kNoSubmission);
  EXPECT_FALSE(Shows("congratulations") || Shows("dnq"));
}

TEST_F(HiscoreTest, GameModeButtonsActOnlyOnTheListsAndFetchTheGlobalOneAgain) {
  Hiscore& hiscore = Open();
  // On the local list the press is accepted but has nothing to fetch, so the request list stays
  // empty.
  EXPECT_TRUE(Click("gamemoderight"));
  EXPECT_TRUE(Click("gamemodeleft"));
  EXPECT_TRUE(mClient.mRequests.empty());
  // The one game mode of the game: the text stays that of mode 0.
  EXPECT_EQ(TextOf("gamemode"), std::string(screens::StringText("gamemode1").c_str()));
  Click("view");
  // While a fetch is waiting, for categories or for scores, the game mode buttons are refused,
  // unlike the category buttons.
  EXPECT_FALSE(Click("gamemoderight"));
  mClient.mStatus = TVxHiscores::kStatusDone;
  Tick(Hiscore::kPollMs);
  EXPECT_FALSE(Click("gamemodeleft"));  // state 2
  Tick(Hiscore::kPollMs);
  ASSERT_EQ(hiscore.GetState(), Hiscore::kGlobalList);
  // Emptied so that the comparison below sees just what the game mode press asked for: the scores
  // again, without the categories.
  mClient.mRequests.clear();
  EXPECT_TRUE(Click("gamemoderight"));
  EXPECT_EQ(hiscore.GetState(), Hiscore::kWaitScores);
  EXPECT_EQ(mClient.mRequests, (std::vector<std::string>{"get 0"}));
}

TEST_F(HiscoreTest, ASubmissionsOutcomeShowsOnTheGlobalList) {
  mClient.FillGlobal(2);
  Hiscore& hiscore = Open();
  struct Case {
    const char* call;
    int result;
    const char* notice;
  } const cases[] = {{"SubmissionDone(false)", Hiscore::kNotQualified, "dnq"},
                     {"SubmissionDone(true)", Hiscore::kQualified, "congratulations"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // The case before left its requests recorded and the status done, so both are reset before the
    // script reports the next outcome.
    mClient.mRequests.clear();
    mClient.mStatus = TVxHiscores::kStatusBusy;
    Run(c.call);
    EXPECT_EQ(hiscore.GetState(), Hiscore::kWaitCategories);
    EXPECT_EQ(hiscore.GetSubmissionResult(), c.result);
    Fetch();
    // A reported submission takes the same road as the "view" button, categories first and then
    // scores.
    EXPECT_EQ(mClient.mRequests, (std::vector<std::string>{"tables", "get 0"}));
    EXPECT_TRUE(Shows(c.notice));
    EXPECT_FALSE(Shows("yourrankglobalinfo"));
  }
  // With a rank of the player's own, the rank shows in place of the notice.
  mClient.mGlobalRank = 7;
  Click("view");
  Fetch();
  EXPECT_TRUE(Shows("yourrank"));
  EXPECT_FALSE(Shows("yourrankglobalinfo") || Shows("congratulations"));
  // The expected text is built from the same string key with "7" filled in, so the test doesn't
  // depend on the wording.
  EXPECT_EQ(TextOf("yourrank"), std::string(screens::StringText("yourrank", "7").c_str()));
}

TEST_F(HiscoreTest, BadgesShowForNamedRowsOnlyAndNotWhenAnonymousOrLocal) {
  // The two rows differ in their last field: the row with false can have a badge, the row with
  // true never gets one in these cases.
  mClient.mGlobal = {{"named", 10, false}, {"anonymous", 5, true}};
  struct Case {
    const char* local;
    const char* anonymous;
    bool first, second;
  } const cases[] = {{"", "", true, false}, {"", "1", false, false}, {"1", "", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.local) + "/" + c.anonymous);
    // Both settings are in place before the window is made, and every case opens a new one.
    TConfig::SetConfig(TConfig::kHiscoreLocalOnly, c.local);
    TConfig::SetConfig(TConfig::kHiscoreAnonymous, c.anonymous);
    Hiscore& hiscore = Open();
    Click("view");
    Fetch();
    // Local-only still lets "view" reach the global list here, so the missing badges of the last
    // case come from the setting and not from a fetch that never finished.
    ASSERT_EQ(hiscore.GetState(), Hiscore::kGlobalList);
    EXPECT_EQ(Shows("p1_1"), c.first);
    EXPECT_EQ(Shows("p1_2"), c.second);
    PopAll();
    // PopAll took the old layer away together with its window. Open looks in mLayer, so a new one
    // has to be pushed before the next case.
    mLayer = new TModalWindow();
    mManager->PushModal(mLayer);
  }
}

TEST_F(HiscoreTest, LocalOnlyHidesTheRightPanelsAndTheInfoAndMovesTheLeftPanel) {
  TConfig::SetConfig(TConfig::kHiscoreLocalOnly, "1");
  mClient.mLocal = {{"Ann", 196900, true}};
  // An unsubmitted score makes the eligible texts show in the ordinary set-up, so their absence
  // below is due to the local-only setting.
  mClient.mUnsubmitted = 196900;
  Open();
  // The script puts the panel at x 40 with a width of 300. It moves right by 130, to 170 up to
  // 470, and keeps its height and its y.
  EXPECT_EQ(mWindow->GetChildWindow("leftpanel", -1)->GetRect(), TRect(170, 50, 470, 450));
  EXPECT_TRUE(Shows("topplayers"));
  for (const char* hidden : {"local", "info", "eligible", "eligibleasterisk", "rightpanel", "rightpanelsmall"})
    EXPECT_FALSE(Shows(hidden)) << hidden;
  EXPECT_EQ(Rows(), "1. Ann 196900");
}

TEST_F(HiscoreTest, ALongNameIsDrawnSmallerUntilItFitsAndAShortOneFullSizeAgain) {
  mClient.mGlobal = {{"Bartholomew Fitzgerald-Worthington", 10, false}, {"Ann", 5, false}};
  Open();
  TText* name = TWindow::GetCast<TText>(mWindow->GetChildWindow("name1", -1));
  Click("view");
  Fetch();
  // The script gives the name rows a font of size 18, and the line height follows that size, so it
  // tells how far the text was shrunk.
  unsigned small = name->GetTextGraphic()->GetLineHeight();
  EXPECT_LT(small, 18u);
  EXPECT_GE(small, 1u);
  TRect bounds;
  name->GetTextBounds(&bounds);
  // The right edge must stay strictly inside the window's width, which the script sets to 150.
  EXPECT_LT(bounds.right, int(name->GetWindowWidth()));
  // A short name now lands in the same row. It must start from the script's size again; keeping
  // the size of the last name would leave it small.
  mClient.mGlobal = {{"Ann", 5, false}};
  Click("view");
  Fetch();
  EXPECT_EQ(name->GetTextGraphic()->GetLineHeight(), 18u);
}

TEST_F(HiscoreTest, ItsGlobalsGoWithItAndGetStateReadsTheStoreAgain) {
  State().SetState("pause", "1");
  EXPECT_EQ(Eval("GetState('pause')"), "1");
  Hiscore& hiscore = Open();
  Click("view");
  EXPECT_EQ(Eval("GetState('pause')"), "1");  // the state number, whatever is asked
  EXPECT_EQ(Eval("tostring(ScoreAvailable()) .. tostring(EligibleScoreAvailable())"), "falsefalse");
  // Set after the window was opened: ScoreAvailable asks the client at each call and keeps no copy
  // from the start.
  mClient.mBest = 5;
  EXPECT_EQ(Eval("tostring(ScoreAvailable())"), "true");
  TRect dirty;
  // The whole window is reported as dirty, and a null rectangle is answered with false.
  EXPECT_TRUE(hiscore.OnDirtyRect(&dirty));
  EXPECT_EQ(dirty, TRect(0, 0, 800, 600));
  EXPECT_FALSE(hiscore.OnDirtyRect(nullptr));

  // The next screen's script runs when the layer is popped, before the
  // window is deleted: the store's GetState is back by then.
  mManager->_PopModal();
  // A value unlike the window's state number, which is 1 after "view", so a "0" can come from the
  // store alone.
  State().SetState("pause", "0");
  EXPECT_EQ(Eval("GetState('pause')"), "0");
  // Deleting the window must not disturb the GetState that was already restored, so the same
  // question is asked once more.
  mManager->ClearDestroyedWindows();
  EXPECT_EQ(Eval("GetState('pause')"), "0");
  for (const char* name : {"EligibleScoreAvailable", "ScoreAvailable", "UpdateText", "SubmissionDone"})
    EXPECT_EQ(Global(name), "nil") << name;
}

}  // namespace
