#pragma once
// The submission dialog, window type "SubmitWindow" of a dialog script run
// as a modal window: it sends the current player's local score of the
// current game mode (with the player's medals), or the medals alone, to the
// hi-score service, under a display name (anonymous) or an account and
// password of the service, optionally remembered.
//
// Register() adds the window type and the Lua global
// "GetLuaServerSubmitSetupVars"(medals), which fills the dialog's globals
// gNameEdit, gAccountEdit, gPassEdit, gRemember, gMedalsMode and
// gEligibleScore as Lua values. Each dialog window binds
// "SubmitToServer"(name, account, password, remember, medals) and
// "ServerSubmitOnBtnCancelClick"() (the waiting view's Cancel: the request is
// abandoned, its reply never read, nothing marked sent) while it lives. It
// calls the script's SwitchModes(true) when it leaves the input view, polls
// the request every 20 ms, shows errors in its children
// "submiterror", "submitconnect" and "submiterrorok", and after a request
// that succeeded sets gReturnValue to 'qualified' (the reply lists the
// score) or 'success' and pops its modal window and those above it. It
// answers its text edits' type 7 messages by showing "submittoserver" only
// while "nameedit" or "accountedit" holds text.
#include "core/base/str.h"
#include "core/ui/window.h"

class ScoreClient;

class ServerSubmit : public TWindow {
  VODAD_WINDOW_CLASS(ServerSubmit, TWindow)

 public:
  static constexpr int kPollMs = 20;
  // Per-player profile key of the last anonymous display name.
  static constexpr const char* kAnonUserNameKey = "_anonusername";

  ServerSubmit();
  ~ServerSubmit() override;

  static void Register();
  static str GetLuaSetupVars(bool medals);

  bool OnMessage(TMessage* message) override;
  bool OnTaskAnimate() override;

  void SubmitToServer(str name, str account, str password, bool remember, bool medals);
  void OnBtnCancelClick();
  void SwitchModes(bool on);
  void DisplayInvalidPlayerError();

  // The name without leading and trailing blanks (code 32 only).
  static str TrimSpaces(const str& name);
  bool IsPolling() const { return mPolling; }

 private:
  TWindow* Child(const char* name) const;
  void ShowError(const str& text);
  void StoreAnonymousName(const str& name);
  void Close();

  ScoreClient* mClient;
  bool mPolling = false;
};
