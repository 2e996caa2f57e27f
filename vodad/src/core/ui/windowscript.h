#pragma once
// The Lua state every screen script runs in. It publishes the window
// functions scripts build and drive windows with, keeps the registry of
// window type names and the stack of windows whose top is the parent of new
// windows, and hands window messages and commands to the suspended screen
// script, which waits for them in HandleGetMessage.
#include <map>
#include <memory>
#include <vector>

#include "core/script/script.h"
#include "core/ui/window.h"
#include "core/ui/windowmanager.h"

class TFlashHost;
class TLuaTable;
class TMessage;
class TModalWindow;

class TWindowScript : public TScript, public TWindowScriptLink {
 public:
  // With a null state the script base opens one of its own.
  explicit TWindowScript(lua_State* state = nullptr);
  ~TWindowScript() override;

  // Window manager link.
  void NewModalWindow(TModalWindow* top) override;
  void PushWindow(TWindow* window) override;
  void PopWindow() override;
  void OnMessage(TMessage* message, TLuaFunction* command) override;
  void Resume(int count) override;
  void AddWindowType(str name, TClassId id) override;
  bool EnableStringTable(bool enable) override;
  int RunScript(str fileName) override;
  int DoLuaString(str source) override;
  void RegisterManagerGlobals(TWindowManager* manager) override;
  TTask* TakeTask() override { return this; }
  TWindowScript* GetWindowScript() override { return this; }

  bool InjectFunction() override;
  bool InjectedFunctionFailed() const override { return mInjectedFailed; }
  // Delivers a message (taken over, may be null) and a command (may be
  // null); false when the script never waited and the message was dropped.
  bool DeliverMessage(TMessage* message, TLuaFunction* command);
  // The system asked the application to close: a playing movie stops.
  void CloseRequested();
  // Adopts the window under the current window, initialises it from the
  // table and makes it the current window.
  bool InitWindow(TWindow* window, TLuaTable& table);

  TWindow* GetCurrentWindow() const { return mWindows.empty() ? nullptr : mWindows.back(); }
  size_t GetWindowStackSize() const { return mWindows.size(); }
  TClassId FindWindowType(str name) const;
  // Every registered type name with its class id, in name order.
  const std::map<str, TClassId>& GetWindowTypes() const { return mTypes; }
  bool IsWaitingForMessage() const { return mWaitState == kWaiting; }

  // Label and hotkey texts, also used outside Lua.
  static str TagHotKey(str key, str label, str unused);
  // The label without its first "&" and the key it marks ("@" and the byte).
  static void StripKeyFromLabel(str label, str* stripped, str* key);

 private:
  enum EWaitState { kFailed = 0, kConstructed = 1, kWaiting = 3 };

  void RegisterGlobals();
  template <class Method>
  void Bind(const char* name, Method method);
  void RunLibrary();

  // Lua globals.
  void PostChildCreate(TLuaTable* table, str typeName);
  str GetLabel(str name);
  void RegisterHotkey(str key, str button);
  void SetLabel(str name, str text);
  str TagHotKeyGlobal(str key, str label, str unused) { return TagHotKey(key, label, unused); }
  void SetBitmap(str name, str image, float scale);
  void SetPosition(str name, int x, int y);
  int SetCommand(lua_State* L);
  int StripKeyFromLabelGlobal(lua_State* L);
  void SetWindowName(str name);
  void FillRect(TLuaTable* rect, TLuaTable* colour);
  void SelectLayer(int layer);
  bool EnableWindow(str name, bool show);
  bool GetButtonToggleState(str name);
  void SetButtonToggleState(str name, bool on);
  void PopWindowGlobal() { PopWindow(); }
  void SetFocus(str name);
  bool StringToClipboard(str text);
  void UpdateWindow();
  str PushModal(str name);
  void ClearModalChildren();
  int GetWindowDepth();
  void PopModal(str nameOrId);
  int HandleGetMessage(lua_State* L);
  int CreateCustomWindow(lua_State* L);
  int CreateCloseMessage(lua_State* L);
  int PostWindowMessage(lua_State* L);
  int PostWindowMessageToParent(lua_State* L);
  str LookupString(str id, str p1, str p2, str p3, str p4, str p5);
  bool StartMovie(str name, bool translate, bool allowInput);
  bool IsMoviePlaying();
  void StopMovie();
  bool ImageLoaded(str name);
  void DestroyWindow(str name);
  void FitToChildren();

  TWindowManager* Manager() const { return TWindowManager::GetInstance(); }
  TModalWindow* TopModal() const;
  // The window itself or its first descendant of that name.
  static TWindow* FindNamed(TWindow* under, str name);
  TWindow* FindUnderTopModal(str name) const;
  // The first window on the chain from the top modal up to the root under
  // which a window of that name is found.
  TWindow* FindOnModalChain(str name) const;
  void PushMessageValue(TMessage* message);
  void Post(lua_State* L, bool toParent);
  // Calls the command at once, outside the suspended script.
  void CallNow(TLuaFunction* command);

  std::vector<TWindow*> mWindows;
  std::map<str, TClassId> mTypes;
  int mWaitState = kConstructed;
  bool mInjectedFailed = false;
  bool mStringTableEnabled = false;
  std::unique_ptr<TFlashHost> mMovie;
};
