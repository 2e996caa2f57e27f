#pragma once
// Ties the window trees together: the modal stack (the root screen at the
// bottom), the focus window, overlay windows, mouse listeners, the queue of
// posted messages, deferred window deletion, event dispatch and frame drawing.
// Main thread only.
#include <cstdint>
#include <list>
#include <memory>

#include "core/base/framepacer.h"
#include "core/base/str.h"
#include "core/script/luabindtarget.h"
#include "core/ui/layoutlog.h"
#include "core/ui/window.h"

struct TEvent;
class TModalWindow;
class TScreen;
class TMessage;
class TTexture;
class TTask;
class TLuaFunction;
class TWindowScript;
class TWindowPlatformLink;

// What the window manager asks of the window script host, which builds
// windows from Lua and receives the messages that no window handles.
class TWindowScriptLink {
 public:
  virtual ~TWindowScriptLink() = default;
  virtual void NewModalWindow(TModalWindow* top) = 0;
  virtual void PushWindow(TWindow* parent) = 0;
  virtual void PopWindow() = 0;
  // Takes ownership of the message.
  virtual void OnMessage(TMessage* message, TLuaFunction* function) = 0;
  // Resumes the suspended script once.
  virtual void Resume(int count) = 0;
  virtual void AddWindowType(str name, TClassId id) = 0;
  virtual bool EnableStringTable(bool enable) = 0;
  virtual int RunScript(str fileName) = 0;
  virtual int DoLuaString(str source) = 0;
  // Registers the manager's own Lua globals ("SetTopModalOnly").
  virtual void RegisterManagerGlobals(class TWindowManager* manager) = 0;
  // The task that runs the script; handed to the platform's task list,
  // which owns it from then on. Null when the script runs no task.
  virtual TTask* TakeTask() = 0;
  // Every window tells the manager when it is deleted; the script hears it
  // too, so that it can forget the window.
  virtual void OnWindowDestroyed(TWindow* window) {}
  // The engine's window-script host itself; null for stand-ins.
  virtual TWindowScript* GetWindowScript() { return nullptr; }
};

class TWindowManager : public TLuaBindTarget {
 public:
  TWindowManager();
  virtual ~TWindowManager();
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;

  // The live manager (the last one constructed), null when there is none.
  static TWindowManager* GetInstance();

  // Script binding.
  TWindowScriptLink* GetScript() const { return mScript; }
  // The attached window-script host, whose Lua state holds the screens'
  // globals (for LuaBindGlobal); null without one or with a stand-in.
  TWindowScript* GetWindowScript() const { return mScript ? mScript->GetWindowScript() : nullptr; }
  // The Lua state of the live manager's window-script host, where the
  // screens' globals live; null without a manager, a host or a state.
  static lua_State* GetScriptState();
  void AttachWindowScript(TWindowScriptLink* script);
  void AddWindowType(str name, TClassId id);
  bool EnableStringTable(bool enable);
  void RunScript(TWindow* parent, const char* file);
  void DoLuaString(TWindow* parent, str source);
  void OnScriptMessage(TMessage* message, TLuaFunction* function);
  void SetTopModalOnly(bool topOnly) { mTopModalOnly = topOnly; }
  bool GetTopModalOnly() const { return mTopModalOnly; }

  void InvalidateScreen() {
    mInvalid = true;
    mRegionOnly = false;
  }
  // Asks for a frame that changes only rect (screen pixels): when nothing
  // else asks for one before it is drawn, the rest of the last frame may be
  // kept and the rectangle alone drawn again.
  void InvalidateRegion(const TRect& rect);
  // The rectangle the next frame is asked for when only it changed; null
  // when the whole screen or nothing is.
  const TRect* GetInvalidRegion() const { return mInvalid && mRegionOnly ? &mRegion : nullptr; }
  // While a frame drawn over the last one is drawn, its region (nothing
  // outside it is seen, so windows outside it need not draw); else null.
  const TRect* GetDrawRegion() const { return mDrawingRegion ? &mDrawRegion : nullptr; }
  bool IsInvalid() const { return mInvalid; }

  // Modal stack.
  TModalWindow* GetTopModalWindow() const;
  void PushModal(TModalWindow* modal);
  void _PopModal();
  void PopModal(str nameOrId);
  void SetScreen(TScreen* screen);
  TScreen* GetScreen() const { return mScreen; }
  // Called by a layer's destructor: it leaves the stack if still on it.
  void ForgetModal(TModalWindow* modal);
  const std::list<TModalWindow*>& GetModalStack() const { return mModalStack; }

  // Focus.
  TWindow* GetFocus() const { return mFocus; }
  // Makes the window the focus window; it receives OnSetFocus(previous).
  void SetFocus(TWindow* window);

  // Overlays and mouse listeners.
  void AdoptOverlayWindow(TWindow* window);
  bool OrphanOverlayWindow(TWindow* window);
  void AddMouseListener(TWindow* window);
  void RemoveMouseListener(TWindow* window);
  // Add or Remove, as the window starts or stops following the mouse.
  void SetMouseListener(TWindow* window, bool listening);
  bool IsMouseListener(TWindow* window) const;
  using TListenerList = std::list<TWindow*>;
  // The next listener of a walk when it is still listening, else null.
  TWindow* NextListenerWindow(TWindow* next);

  // Messages.
  // Takes the message; it is dispatched on a later event.
  void PostWindowMessage(TMessage* message);
  void PostWindowMessage(std::unique_ptr<TMessage> message);
  void DispatchMessages();
  void DispatchWindowMessage(TMessage* message);
  size_t GetQueuedMessageCount() const { return mMessages.size(); }

  // Deferred destruction.
  void SafeDestroyWindow(TWindow* window);
  void OnDestroyWindow(TWindow* window);
  void ClearDestroyedWindows();
  bool IsPendingDestroy(TWindow* window) const;

  // Events and drawing.
  void HandleEvent(TEvent* event);
  // Milliseconds until an idle event has work here: the top layer's next
  // task (one ready on every pass counting as ready in passPaceMs), or the
  // next frame while a redraw is requested; 0 while messages or deletions
  // wait; TTask::kNeverReady when nothing is due.
  int32_t MsUntilIdleWork(int32_t passPaceMs) const;
  void DrawStack();
  // Whether a requested frame gets drawn: the display is up and no movie
  // holds the screen.
  bool CanPresentFrames() const;
  // Frames presented so far, and the platform time when frame n (counted
  // from 1) was: known for the last kFrameTimesKept frames, 0 for others.
  static constexpr unsigned kFrameTimesKept = 8;
  unsigned GetFramesPresented() const { return mFramesPresented; }
  uint32_t GetFrameTime(unsigned frame) const;
  void DrawLayer(TWindow::EDrawMode mode);
  bool OnMouseHover(TWindow* window, const TPoint& point) { return false; }

  // Movie host and background render target.
  void SetMoviePlaying(bool playing) { mMoviePlaying = playing; }
  bool IsMoviePlaying() const { return mMoviePlaying; }
  void SetBackground(std::shared_ptr<TTexture> texture) { mBackground = std::move(texture); }
  const std::shared_ptr<TTexture>& GetBackground() const { return mBackground; }

  // The layout log of test runs (core/ui/layoutlog.h), written after frames.
  TLayoutLog& GetLayoutLog() { return mLayoutLog; }

 private:
  void NoteFramePresented(TWindowPlatformLink* link);
  void RouteMouse(const TEvent& event);
  // A layer that has come on top hears where the pointer rests, as if it
  // had moved there: otherwise a button under a still pointer, which takes
  // a press only once hovered, ignores the first click.
  void ShowPointerToNewTop();
  void WalkListeners(const TEvent& event);
  bool DeliverMouse(TWindow* window, const TEvent& event, const TPoint& client);
  TWindow* HitWindow(TWindow* root, const TPoint& screenPoint, TPoint* client);

  static TWindowManager* sInstance;

  std::shared_ptr<TTexture> mBackground;
  TScreen* mScreen = nullptr;
  bool mStackChanged = false;
  // When the next frame may begin.
  TFramePacer mPacer;
  unsigned mFramesPresented = 0;
  uint32_t mFrameTimes[kFrameTimesKept] = {};
  std::list<TModalWindow*> mModalStack;
  std::list<TWindow*> mDestroyed;
  std::list<TWindow*> mOverlays;
  bool mMoviePlaying = false;
  bool mTopModalOnly = false;
  bool mInvalid = true;
  // Only mRegion has changed since the last frame.
  bool mRegionOnly = false;
  TRect mRegion;
  bool mDrawingRegion = false;
  TRect mDrawRegion;
  bool mListenersChanged = false;
  TListenerList mMouseListeners;
  // The pointer's last place, while it is over the window.
  TPoint mPointer;
  bool mPointerKnown = false;
  // The top layer changed since the pointer's place was last routed.
  bool mPointerUnseen = false;
  TWindow* mFocus = nullptr;
  TWindowScriptLink* mScript = nullptr;
  std::list<TMessage*> mMessages;
  TWindowManager* mPrevious = nullptr;
  TLayoutLog mLayoutLog;
};
