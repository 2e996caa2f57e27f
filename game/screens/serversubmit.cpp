/*
 * Sends a player's score or medals to the hi-score service from a scripted dialog. The script
 * takes its start values from GetLuaSetupVars and then calls SubmitToServer, which chooses between
 * login and display name and starts a request on the ScoreClient. The window's animation task
 * takes over from there: OnTaskAnimate asks for the status until it is no longer busy, then closes
 * the dialog or shows an error. mPolling links these steps and is true only while a started
 * request awaits its reply.
 */
#include "game/screens/serversubmit.h"

#include "core/base/config.h"
#include "core/files/prefsdb.h"
#include "core/online/hiscore.h"
#include "core/script/luabind.h"
#include "core/text/textmarkup.h"
#include "core/ui/modalwindow.h"
#include "core/ui/texteditwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowmessage.h"
#include "game/core/settings.h"
#include "game/screens/scoreclient.h"
#include "game/screens/screenwindows.h"

VODAD_IMPLEMENT_WINDOW(ServerSubmit)

namespace {

constexpr unsigned kMessageSize = 512;
// Every submission bit: the score with the player's medals.
constexpr int kSubmitAll = -1;

TPrefsDB* Database() { return Settings::mInstance__ ? Settings::mInstance__->mPrefsDB.get() : nullptr; }
int CurrentUser() { return Settings::mInstance__ ? Settings::mInstance__->GetCurrentUser() : -1; }

bool AnonymousOnly() { return TConfig::GetConfig(TConfig::kHiscoreAnonymous, "0") == "1"; }

// A null window, or one that is no text edit, yields an empty string, so OnMessage can pass on the
// result of Child unchecked.
str EditText(TWindow* edit) {
  TTextEdit* field = TWindow::GetCast<TTextEdit>(edit);
  return field ? field->GetText() : str();
}

}  // namespace

ServerSubmit::ServerSubmit() : mClient(ScoreClient::Current()) {
  BindLuaGlobal("SubmitToServer", &ServerSubmit::SubmitToServer);
  BindLuaGlobal("ServerSubmitOnBtnCancelClick", &ServerSubmit::OnBtnCancelClick);
}

// Both globals are bound to this object, so they are overwritten before it goes; otherwise the
// script could call into a dead window. The cast is there because a bare nullptr has a type of its
// own.
ServerSubmit::~ServerSubmit() {
  if (lua_State* L = screens::ScriptState())
    for (const char* global : {"SubmitToServer", "ServerSubmitOnBtnCancelClick"})
      LuaSetGlobalValue(L, global, static_cast<const char*>(nullptr));
}

void ServerSubmit::Register() {
  TWindowManager* manager = TWindowManager::GetInstance();
  // Without a window manager the Lua global stays unbound too, so the manager must exist before
  // this call.
  if (!manager) return;
  manager->AddWindowType("SubmitWindow", ServerSubmit::ClassId());
  if (lua_State* L = screens::ScriptState())
    LuaBindGlobal(L, "GetLuaServerSubmitSetupVars", &ServerSubmit::GetLuaSetupVars);
}

// The password reaches Lua only as the value of gPassEdit, for the dialog's
// password field.
str ServerSubmit::GetLuaSetupVars(bool medals) {
  lua_State* L = screens::ScriptState();
  if (!L) return str();
  ScoreClient* client = ScoreClient::Current();
  TPrefsDB* db = Database();
  LuaSetGlobalValue(L, "gNameEdit", db ? db->GetStr(kAnonUserNameKey, "", CurrentUser()) : str());
  str account, password;
  bool remembered = client->GetRememberedUserInfo(&account, &password);
  LuaSetGlobalValue(L, "gAccountEdit", remembered ? account : str());
  LuaSetGlobalValue(L, "gPassEdit", remembered ? password : str());
  LuaSetGlobalValue(L, "gRemember", remembered);
  LuaSetGlobalValue(L, "gMedalsMode", medals);
  // In medals mode gEligibleScore is not written and keeps whatever value it had. A failed lookup
  // counts as score 0.
  if (!medals) {
    int score = 0, rank = 0;
    if (!client->GetUserBestScore(TVxHiscores::kBestLocal, &score, &rank)) score = 0;
    LuaSetGlobalValue(L, "gEligibleScore", score);
  }
  return str();
}

str ServerSubmit::TrimSpaces(const str& name) {
  // The kept range is [begin, end). For "  Ann " begin stops at 2 and end at 5, giving 3
  // characters from index 2; a name of blanks alone leaves begin equal to end and gives an empty
  // string.
  unsigned begin = 0, end = name.length();
  while (begin < end && name[begin] == ' ') ++begin;
  while (end > begin && name[end - 1] == ' ') --end;
  return name.substr(begin, end - begin);
}

void ServerSubmit::SubmitToServer(str name, str account, str password, bool remember, bool medals) {
  bool login = account.length() > 0 && password.length() > 0;
  int mode = TVxHiscores::kSubmitMedals;
  if (!medals) {
    if (!AnonymousOnly() && !login && name.length() == 0) return DisplayInvalidPlayerError();
    if (AnonymousOnly() || !login) {
      // The trimmed name replaces the typed one for both storing and sending.
      name = TrimSpaces(name);
      if (name.length() == 0) return DisplayInvalidPlayerError();
    }
    mode = kSubmitAll;
  }
  str user = login ? account : name;
  // Stored before the request starts, so the name is filled in next time even if the submission
  // fails.
  if (!login) StoreAnonymousName(name);
  bool started = login ? mClient->SubmitData(account, password, remember, mode)
                       : mClient->SubmitData(name, "", false, mode);
  // No request is pending then: polling would read an earlier one.
  if (!started) {
    SwitchModes(true);
    ShowError(screens::StringText(SafeString(user) ? "errornothingtosubmit" : "errorinvalidusername"));
    return;
  }
  SwitchModes(true);
  // OnTaskAnimate returns false without asking the client while this flag is unset.
  mPolling = true;
  StartWindowAnimation(kPollMs, true, true, false);
}

// The dialog closes without waiting: a reply that still comes is never read,
// so nothing is marked sent.
void ServerSubmit::OnBtnCancelClick() {
  if (mPolling) mClient->AbandonRequest();
  mPolling = false;
}

void ServerSubmit::StoreAnonymousName(const str& name) {
  if (TPrefsDB* db = Database()) db->SetStr(kAnonUserNameKey, name, CurrentUser(), true);
}

void ServerSubmit::SwitchModes(bool on) { screens::RunLua(this, on ? "SwitchModes(true)" : "SwitchModes(false)"); }

void ServerSubmit::DisplayInvalidPlayerError() {
  SwitchModes(true);
  ShowError(screens::StringText("errorinvalidusername"));
}

// Looks below this window first, then below the enclosing modal window, so controls placed beside
// this window are found too. Null when neither search succeeds.
TWindow* ServerSubmit::Child(const char* name) const {
  TWindow* self = const_cast<ServerSubmit*>(this);
  TWindow* modal = self->FindParentModal();
  TWindow* found = screens::FindWindow(self, name);
  return found || !modal ? found : screens::FindWindow(modal, name);
}

void ServerSubmit::ShowError(const str& text) {
  TWindow* error = Child("submiterror");
  screens::ShowWindow(error, true);
  screens::SetWindowText(error, text);
  screens::ShowWindow(Child("submitconnect"), false);
  screens::ShowWindow(Child("submiterrorok"), true);
}

bool ServerSubmit::OnTaskAnimate() {
  if (!mPolling) return false;
  // Starts empty, so a failure that brings no message shows an empty text rather than stray
  // memory.
  char message[kMessageSize] = "";
  bool listed = false;
  switch (mClient->GetServerRequestStatus(message, sizeof message, &listed)) {
    case TVxHiscores::kStatusBusy:
      return true;
    case TVxHiscores::kStatusDone:
      mPolling = false;
      // Set before Close, so the value is in place when the modal window is popped.
      screens::RunLua(this, listed ? "gReturnValue='qualified'" : "gReturnValue='success'");
      Close();
      return false;
    // Any status other than busy or done counts as a failure and ends the polling.
    default:
      mPolling = false;
      // The service's text shows as it is, never as mark-up.
      ShowError(EscapeTextMarkup(message));
      return false;
  }
}

// Pops the dialog's own modal window and every one above it.
void ServerSubmit::Close() {
  TModalWindow* modal = FindParentModal();
  TWindowManager* manager = TWindowManager::GetInstance();
  if (modal && manager) manager->PopModal(modal->GetIdText());
}

bool ServerSubmit::OnMessage(TMessage* message) {
  if (!message || message->GetKind() != TMessage::kTextEditChanged) return false;
  bool entered = EditText(Child("nameedit")).length() > 0 || EditText(Child("accountedit")).length() > 0;
  TWindow* submit = Child("submittoserver");
  screens::ShowWindow(submit, entered);
  if (submit && !entered) submit->OnMouseLeave();
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  return true;
}
