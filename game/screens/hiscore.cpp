/*
 * Shows a page of the local or global score table and fetches the global one through a small state
 * machine. A request for it enters kWaitCategories; Poll, run by the tick, goes on to kWaitScores
 * and then kGlobalList, or to kError from either wait. UpdateText rebuilds the picture from mState
 * by hiding the optional windows and showing those that apply, and UpdateButtons lets the script
 * adjust the buttons. The Lua globals are shared by all living windows and counted in sLiving.
 */
#include "game/screens/hiscore.h"

#include "core/base/config.h"
#include "core/script/luabind.h"
#include "core/text/textmarkup.h"
#include "core/text/textgraphic.h"
#include "core/ui/textwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowmessage.h"
#include "game/core/settings.h"
#include "game/screens/scoreclient.h"
#include "game/screens/screenwindows.h"

VODAD_IMPLEMENT_WINDOW(Hiscore)

namespace {

// The windows shown only in some states; all hidden before each update.
const char* const kOptionalTexts[] = {
    "eligible", "eligibleasterisk", "server",     "error",       "info",           "category",
    "local",    "global",           "topplayers", "congratulations", "dnq",        "yourrank",
    "yourrankglobalinfo", "rankvalue", "scrollup", "scrolldown"};

constexpr int kNameLineHeight = 20;
constexpr unsigned kNameSize = 64;
constexpr unsigned kMessageSize = 512;
constexpr int kGameModes = 2;
// A global page may end with its last five rows.
constexpr int kLastPageRows = 5;

// Hi-score windows alive: the first keeps the game-state store's GetState,
// the last puts it back.
int sLiving = 0;
// The script state in which GetState was stashed, or null when nothing is stashed.
lua_State* sShadowedState = nullptr;
const char kStashKey = 0;

bool LocalOnly() { return TConfig::IsEnabled(TConfig::kHiscoreLocalOnly); }
bool Anonymous() { return TConfig::IsEnabled(TConfig::kHiscoreAnonymous); }

// Row numbers in window names start at 1: "name%d" with row 3 finds "name3".
TText* RowText(TWindow* root, const char* format, int row) {
  return screens::FindWindow<TText>(root, str::getFormatted(format, row).c_str());
}

}  // namespace

Hiscore::Hiscore() : mClient(ScoreClient::Current()) { RegisterLuaGlobals(); }

Hiscore::~Hiscore() { ForgetLuaGlobals(); }

// The window is counted even when there is no script state, so that ForgetLuaGlobals can always
// take the count back.
void Hiscore::RegisterLuaGlobals() {
  mBound = true;
  ++sLiving;
  lua_State* L = screens::ScriptState();
  if (!L) return;
  // Only the first window stashes. A second one would overwrite the store's GetState with the
  // first window's own.
  if (sLiving == 1) {
    LuaStashGlobal(L, "GetState", &kStashKey);
    sShadowedState = L;
  }
  BindLuaGlobal("GetState", &Hiscore::GetState);
  BindLuaGlobal("EligibleScoreAvailable", &Hiscore::EligibleScoreAvailable);
  BindLuaGlobal("ScoreAvailable", &Hiscore::ScoreAvailable);
  BindLuaGlobal("UpdateText", &Hiscore::UpdateText);
  BindLuaGlobal("SubmissionDone", &Hiscore::SubmissionDone);
}

// A newer hi-score window still alive keeps the globals it bound.
void Hiscore::ForgetLuaGlobals() {
  // mBound makes a repeated call harmless to the count: each window is subtracted once.
  if (!mBound) return;
  mBound = false;
  if (--sLiving > 0) return;
  lua_State* L = screens::ScriptState();
  // The stash belongs to the state it was made in, so nothing is restored into a different one.
  if (L && L == sShadowedState) {
    LuaRestoreGlobal(L, "GetState", &kStashKey);
    for (const char* name : {"EligibleScoreAvailable", "ScoreAvailable", "UpdateText", "SubmissionDone"})
      LuaSetGlobalValue(L, name, static_cast<const char*>(nullptr));
  }
  sShadowedState = nullptr;
}

TWindow* Hiscore::Child(const char* name) const {
  return screens::FindWindow(const_cast<Hiscore*>(this), name);
}

void Hiscore::Show(const char* name, bool show) const { screens::ShowWindow(Child(name), show); }

void Hiscore::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  StartWindowAnimation(kPollMs, true, true, false);
  for (int i = 0; i < kRows; ++i) {
    int row = i + 1;
    mNames[i] = RowText(this, "name%d", row);
    mScores[i] = RowText(this, "score%d", row);
    mRanks[i] = RowText(this, "%d", row);
    mBadges[i] = Child(str::getFormatted("p1_%d", row).c_str());
    TTextGraphic* graphic = mNames[i] ? mNames[i]->GetTextGraphic() : nullptr;
    // The height from the layout is remembered because FitName changes it for long names; 0 means
    // there is none to return to.
    mNameLineHeights[i] = graphic ? graphic->GetLineHeight() : 0;
  }
  // In local-only mode UpdatePanels hides both right panels, and the left one is moved by
  // kLeftPanelShift.
  if (LocalOnly()) {
    if (TWindow* left = Child("leftpanel")) {
      const TRect& place = left->GetRect();
      left->SetWindowPos(place.left + kLeftPanelShift, place.top);
    }
  }
  // Looked up before the first UpdateText, which fills it.
  mGameMode = screens::FindWindow<TText>(this, "gamemode");
  UpdateText();
  UpdateButtons();
}

bool Hiscore::OnDirtyRect(TRect* rect) {
  if (!rect) return false;
  *rect = TRect(0, 0, 800, 600);
  return true;
}

// Only the client's answer counts; score and rank are there to satisfy the call.
bool Hiscore::EligibleScoreAvailable() {
  int score = 0, rank = 0;
  return mClient->GetUserBestScore(TVxHiscores::kBestUnsubmitted, &score, &rank);
}

bool Hiscore::ScoreAvailable() {
  int score = 0, rank = 0;
  return mClient->GetUserBestScore(TVxHiscores::kBestLocal, &score, &rank);
}

void Hiscore::UpdateButtons() {
  screens::RunLua(this, "UpdateButtons();");
  // Comes after the script so that it has the last word: the category arrows stay hidden on the
  // local list whatever the script showed.
  if (mState == kLocalList) {
    Show("categoryleft", false);
    Show("categoryright", false);
  }
}

void Hiscore::HideAllText() {
  for (int i = 0; i < kRows; ++i) {
    screens::ShowWindow(mNames[i], false);
    screens::ShowWindow(mScores[i], false);
    screens::ShowWindow(mRanks[i], false);
    screens::ShowWindow(mBadges[i], false);
  }
  for (const char* name : kOptionalTexts) Show(name, false);
}

// Starts from everything hidden, so each branch only has to show what its state needs. The two
// waiting states share the last branch, the "server" text.
void Hiscore::UpdateText() {
  HideAllText();
  UpdateGameModeText();
  UpdatePanels();
  if (mState == kLocalList || mState == kGlobalList) UpdateScoresTable();
  if (mState == kLocalList) {
    bool eligible = EligibleScoreAvailable();
    Show("eligible", eligible);
    Show("eligibleasterisk", eligible);
    Show("info", true);
  } else if (mState == kGlobalList) {
    UpdateGlobalNotices();
  } else if (mState == kError) {
    TWindow* error = Child("error");
    screens::ShowWindow(error, true);
    screens::SetWindowText(error, mErrorText);
  } else {
    Show("server", true);
  }
  // Must stay last, because it takes back windows that the local list branch has just shown.
  if (LocalOnly()) {
    Show("info", false);
    Show("eligible", false);
    Show("eligibleasterisk", false);
  }
}

void Hiscore::UpdateGameModeText() {
  if (!mGameMode) return;
  int mode = Settings::mInstance__ ? Settings::mInstance__->GetCurrentGameMode() : 0;
  // Mode 0 shows "gamemode1" and mode 1 "gamemode2"; another mode clears the text. Without
  // settings mode 0 is assumed.
  mGameMode->SetText(mode == 0 ? screens::StringText("gamemode1")
                               : mode == 1 ? screens::StringText("gamemode2") : str());
}

void Hiscore::UpdatePanels() {
  bool local = mState == kLocalList;
  // At most one of the two right panels is visible: the full one for the local list, the small one
  // for every other state.
  Show("rightpanel", !LocalOnly() && local);
  Show("rightpanelsmall", !LocalOnly() && !local);
}

void Hiscore::UpdateGlobalNotices() {
  TWindow* category = Child("category");
  screens::ShowWindow(category, true);
  char name[kNameSize];
  if (mClient->GetCategoryName(mCategory, name, sizeof name)) screens::SetWindowText(category, name);
  // The general hint is shown first and hidden again below when there is something more specific,
  // a submission result or the player's own global rank.
  Show("yourrankglobalinfo", true);
  if (mSubmission != kNoSubmission) {
    Show(mSubmission == kQualified ? "congratulations" : "dnq", true);
    Show("yourrankglobalinfo", false);
  }
  int score = 0, rank = 0;
  if (mClient->GetUserBestScore(TVxHiscores::kGlobalScore, &score, &rank)) {
    TWindow* yourRank = Child("yourrank");
    screens::ShowWindow(yourRank, true);
    screens::SetWindowText(yourRank, screens::StringText("yourrank", Settings::IntToStr(rank)));
    Show("yourrankglobalinfo", false);
  }
}

void Hiscore::UpdateScoresTable() {
  bool local = mState != kGlobalList;
  int count = mClient->GetScoreCount(local);
  if (local) {
    Show("local", !LocalOnly());
    Show("topplayers", LocalOnly());
    Show("scrollup", false);
    Show("scrolldown", false);
    mScrollOffset = 0;
  } else {
    Show("global", !LocalOnly());
    // The upper limit is applied before the lower one because it can be negative. With 23 scores
    // an offset of 20 becomes 18, leaving rows 18 to 22; with 3 scores it becomes -2 and then 0.
    if (mScrollOffset > count - kLastPageRows) mScrollOffset = count - kLastPageRows;
    if (mScrollOffset < 0) mScrollOffset = 0;
    Show("scrollup", mScrollOffset > 0);
    Show("scrolldown", mScrollOffset + kRows < count);
  }
  // Rows past the end of the table are not touched and stay hidden, as HideAllText left them.
  for (int r = 0; r < kRows && mScrollOffset + r < count; ++r) ShowRow(r, mScrollOffset + r, local);
}

void Hiscore::ShowRow(int row, int tableRow, bool local) {
  int rank = 0, score = 0;
  bool anonymous = false;
  char name[kNameSize] = "";
  // When the client has no such score the whole row stays hidden.
  if (!mClient->GetScore(local, tableRow, &rank, name, sizeof name, &anonymous, &score)) return;
  if (TText* text = mNames[row]) {
    screens::ShowWindow(text, true);
    text->SetText(name);
    // Measured after the new text is set, since the fit depends on it.
    FitName(row);
  }
  if (TText* text = mScores[row]) {
    text->SetText(str::getFormatted("%d", score));
    screens::ShowWindow(text, true);
  }
  if (TText* text = mRanks[row]) {
    screens::ShowWindow(text, true);
    text->SetText(str::getFormatted("%d.", rank));
  }
  // The badge needs a named score and is left out altogether in local-only and anonymous modes.
  screens::ShowWindow(mBadges[row], !anonymous && !LocalOnly() && !Anonymous());
}

// Smaller and smaller, down to a line height of 1, until the name fits.
void Hiscore::FitName(int row) {
  TText* text = mNames[row];
  TTextGraphic* graphic = text->GetTextGraphic();
  if (!graphic) return;
  // Undoes the shrinking for the name shown here before; otherwise a short name would keep the
  // small size of a long one.
  if (mNameLineHeights[row]) graphic->SetLineHeight(mNameLineHeights[row]);
  auto fits = [text]() {
    TRect bounds;
    text->GetTextBounds(&bounds);
    return bounds.right < int(text->GetWindowWidth()) && bounds.top >= 0 &&
           bounds.bottom <= int(text->GetWindowHeight());
  };
  // A name that fits at once keeps its layout height. Otherwise the first height tried is 19, as
  // the count drops before use, and the last is 1, whether or not the name fits then.
  for (int height = kNameLineHeight; !fits() && height > 1;) graphic->SetLineHeight(unsigned(--height));
}

bool Hiscore::OnTaskAnimate() {
  // The client is asked only while a request is outstanding; the lists and the error stay until
  // the player or the script acts.
  if (mState == kWaitCategories || mState == kWaitScores) Poll();
  return true;
}

void Hiscore::Poll() {
  char message[kMessageSize] = "";
  bool listed = false;
  switch (mClient->GetServerRequestStatus(message, sizeof message, &listed)) {
    case TVxHiscores::kStatusError:
      // The service's text shows as it is, never as mark-up.
      mErrorText = EscapeTextMarkup(message);
      mState = kError;
      Refresh();
      break;
    case TVxHiscores::kStatusDone:
      // Finished categories only lead to the second request. No refresh is needed, as both waits
      // show the same "server" text.
      if (mState == kWaitCategories) {
        mState = kWaitScores;
        mClient->RequestScores(mCategory);
      } else {
        mState = kGlobalList;
        Refresh();
      }
      break;
    // Any other status leaves the state alone, so the next tick asks again.
    default:
      break;
  }
}

void Hiscore::Refresh() {
  UpdateText();
  UpdateButtons();
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}

void Hiscore::SubmissionDone(bool success) {
  mState = kWaitCategories;
  mClient->RequestCategoryInformation();
  // Kept through both waits and shown by UpdateGlobalNotices once the global list has arrived.
  mSubmission = success ? kQualified : kNotQualified;
  UpdateText();
  UpdateButtons();
}

bool Hiscore::SwitchGameMode(int step) {
  // Refused while a request is running and after an error.
  if (mState != kLocalList && mState != kGlobalList) return false;
  Settings* settings = Settings::mInstance__;
  int mode = (settings ? settings->GetCurrentGameMode() : 0) + step;
  // Wraps at both ends: from 0 a step of -1 gives 1, and from 1 a step of +1 gives 0.
  if (mode < 0) mode = kGameModes - 1;
  if (mode >= kGameModes) mode = 0;
  if (settings) settings->SetCurrentGameMode(mode);
  // The global list has to be requested again for the new mode, while the local one is simply read
  // anew by UpdateText.
  if (mState == kGlobalList) {
    mState = kWaitScores;
    mClient->RequestScores(mCategory);
  }
  mSubmission = kNoSubmission;
  UpdateText();
  UpdateButtons();
  return true;
}

bool Hiscore::SwitchCategory(int step) {
  int count = mClient->GetCategoryCount();
  // Without categories there is nothing to step through, and the wrap below would yield -1.
  if (count <= 0) return false;
  mCategory += step;
  if (mCategory < 0) mCategory = count - 1;
  if (mCategory >= count) mCategory = 0;
  mState = kWaitScores;
  mClient->RequestScores(mCategory);
  UpdateText();
  UpdateButtons();
  return true;
}

bool Hiscore::OnMessage(TMessage* message) {
  if (!message || message->GetKind() != TMessage::kButtonPress) return false;
  const str& name = message->GetName();
  if (name == "gamemodeleft") return SwitchGameMode(-1);
  if (name == "gamemoderight") return SwitchGameMode(+1);
  if (name == "categoryleft") return SwitchCategory(-1);
  if (name == "categoryright") return SwitchCategory(+1);
  if (name == "view") {
    // The outcome of an earlier submission is dropped, so the list opens without "congratulations"
    // or "dnq".
    mSubmission = kNoSubmission;
    mState = kWaitCategories;
    mClient->RequestCategoryInformation();
    UpdateText();
    UpdateButtons();
  } else if (name == "viewlocal") {
    mState = kLocalList;
    UpdateText();
    UpdateButtons();
  } else if (name == "scrollup" || name == "scrolldown") {
    // Moves by a full page without checking the range; UpdateScoresTable, reached through
    // UpdateText, brings the offset back within the table.
    mScrollOffset += name == "scrollup" ? -kRows : kRows;
    UpdateText();
  }
  return false;
}
