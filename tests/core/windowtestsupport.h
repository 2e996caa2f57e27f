/*
 * Lets window code run in a test with no display behind it. The fixture installs a fake platform
 * link and a fake painter as the current ones, builds a window manager on top of them and passes
 * it events by hand. The probe windows add the calls they receive to one shared log and answer
 * from public flags, so a test sets the flags, sends an event and compares the log for order as
 * well as content. That log and gIgnoreNextChar outlive a single test, so SetUp must reset both
 * before anything else happens.
 */
#pragma once
// Stand-ins for the platform and the renderer, a window that records what
// reaches it, and a fixture with a window manager and an 800 by 600 screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/event.h"
#include "core/ui/modalwindow.h"
#include "core/ui/screenwindow.h"
#include "core/base/timer.h"
#include "core/ui/windowhost.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowmessage.h"
#include "lua.h"

namespace windowtest {

// Answers come from the public fields at the moment of the call, so a test can change the
// foreground state or cursor mode halfway through.
class TFakePlatformLink : public TWindowPlatformLink {
 public:
  bool HasPlatform() override { return true; }
  bool IsForeground() override { return mForeground; }
  bool GetDisplayReady() override { return mDisplayReady; }
  int GetCursorMode() override { return mCursorMode; }
  // Reads the shared platform timer and not a field here, so the window code and other users of
  // that timer see one clock.
  uint32_t Timer() override { return vodad::PlatformTimer(); }
  uint32_t DisplayFramePeriodUs() override { return mDisplayPeriodUs; }
  // Returns after noting the code, so whatever follows the call in the window code still runs,
  // unlike with a real exit.
  void Exit(int code) override { mExitCodes.push_back(code); }
  void RunPlatformTasks(TTask::ETaskContext context) override { mTasks.DoAll(context); }
  // Adopted tasks wait in mTasks until something calls RunPlatformTasks; the fake never runs them
  // by itself.
  void AdoptTask(TTask* task) override { mTasks.AdoptTask(task); }

  bool mForeground = true;
  bool mDisplayReady = true;
  uint32_t mDisplayPeriodUs = 0;
  int mCursorMode = 0;
  std::vector<int> mExitCodes;
  TTaskList mTasks;
};

class TFakePainter : public TWindowPainter {
 public:
  // Counts the attempt even when it refuses, while mPresented counts EndDraw. A frame that was
  // tried and refused therefore differs from one that was never begun.
  bool BeginDraw() override {
    ++mFrames;
    return mCanDraw;
  }
  void EndDraw() override { ++mPresented; }
  // Refuses every render target, so a caller that wants to draw into a texture meets its failure
  // path here.
  bool BeginRenderTarget(const std::shared_ptr<TTexture>&) override { return false; }
  void EndRenderTarget() override {}
  void GetViewport(TRect* out) override { *out = mViewport; }
  // Only the depth changes; GetViewport keeps returning mViewport whatever is pushed. A depth
  // other than 0 after a draw means unbalanced calls, and below 0 more pops than pushes.
  void PushViewport(const TRect&) override { ++mViewportDepth; }
  void PopViewport() override { --mViewportDepth; }
  TURect GetClippingRectangle() override { return mClip; }
  void PushClippingRectangle(const TURect&) override { ++mClipDepth; }
  void PopClippingRectangle() override { --mClipDepth; }
  // Keeps the rectangle and drops the colour, so tests can check where a fill went but not how it
  // looked.
  void FillRect(const TURect& rect, const TColor&) override { mFills.push_back(rect); }
  void CopyTexture(const std::shared_ptr<TTexture>&) override {}

  bool mCanDraw = true;
  int mFrames = 0;
  int mPresented = 0;
  int mViewportDepth = 0;
  int mClipDepth = 0;
  TRect mViewport{0, 0, 800, 600};
  TURect mClip{0, 0, 800, 600};
  std::vector<TURect> mFills;
};

// Everything a probe saw, in order, as "name:what".
inline std::vector<std::string>& Log() {
  // A static inside an inline function is one object for the whole program, so all source files
  // that include this header share the log.
  static std::vector<std::string> sLog;
  return sLog;
}

// Copies by length, so a zero byte inside the text does not cut it short.
inline std::string Text(const str& s) { return std::string(s.c_str(), s.length()); }

// A Lua global as text: "nil" when unset, "?" when neither text nor a number.
inline std::string LuaGlobalText(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_gettable(L, LUA_GLOBALSINDEX);
  // lua_isstring also accepts numbers, so a global holding 5 gives "5", while true or a table
  // gives "?". The conversion changes only the copy on the stack, not the global.
  std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : (lua_isnil(L, -1) ? "nil" : "?");
  // The text is already copied into value, as Lua may free its own string once it leaves the
  // stack.
  lua_pop(L, 1);
  return value;
}

// A window that records calls and answers as configured.
template <class Base>
class TProbeOf : public Base {
 public:
  template <class... Args>
  explicit TProbeOf(const char* name, Args... args) : Base(args...) {
    this->SetName(name);
  }
  void Record(const std::string& what) { Log().push_back(Text(this->GetName()) + ":" + what); }
  static std::string At(const TPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

  void Draw() override { Record("draw"); }
  bool OnMouseDown(const TPoint& p) override {
    Record("down " + At(p));
    return mHandleMouse;
  }
  bool OnMouseUp(const TPoint& p) override {
    Record("up " + At(p));
    return mHandleMouse;
  }
  bool OnMouseMove(const TPoint& p) override {
    Record("move " + At(p));
    return mHandleMouse;
  }
  bool OnMouseLeave() override {
    Record("leave");
    // Removes the listener from inside its own callback, so a test can make the manager's
    // listeners change during delivery.
    if (mLeaveStopsListening) TWindowManager::GetInstance()->RemoveMouseListener(this);
    return true;
  }
  bool OnKeyDown(char key, unsigned modifiers) override {
    Record(std::string("keydown ") + key);
    // With mHandleKeys set, the base class is never asked, so its own key handling does not happen
    // either.
    return mHandleKeys || Base::OnKeyDown(key, modifiers);
  }
  bool OnChar(char ch) override {
    Record(std::string("char ") + ch);
    return mHandleKeys || Base::OnChar(ch);
  }
  bool OnUTF8Char(str text) override {
    Record("utf8 " + Text(text));
    return false;
  }
  void OnSetFocus(TWindow* previous) override {
    Record("focus");
    Base::OnSetFocus(previous);
  }
  bool OnMessage(TMessage* message) override {
    Record("message " + std::to_string(message->GetKind()) + " " + Text(message->GetName()));
    // The message is logged before this check, so it shows in the log whether or not the base
    // class gets it.
    if (mHandleMessages) return true;
    return Base::OnMessage(message);
  }
  void OnParentModalPopped() override { Record("popped"); }
  bool OnTaskAnimate() override {
    Record("animate");
    return mKeepAnimating;
  }

  bool mHandleMouse = false;
  bool mHandleKeys = false;
  bool mHandleMessages = false;
  bool mLeaveStopsListening = false;
  bool mKeepAnimating = true;
};

using TProbe = TProbeOf<TWindow>;
using TProbeModal = TProbeOf<TModalWindow>;

// A button as the modal layer sees one.
class TTestButton : public TProbe, public TPressable {
 public:
  explicit TTestButton(const char* name, bool isDefault = false, bool isCancel = false)
      : TProbe(name), mDefault(isDefault), mCancel(isCancel) {}
  void Press() override { Record("press"); }
  bool DoCommand() override {
    Record("command");
    return mCommandResult;
  }
  bool IsDefaultButton() const override { return mDefault; }
  bool IsCancelButton() const override { return mCancel; }
  bool mDefault;
  bool mCancel;
  bool mCommandResult = true;
};

// A mouse event needs only type and position, as in MakeEvent(type, 10, 20). Only these five
// fields are set; others keep what TEvent gives them.
inline TEvent MakeEvent(int type, int x = 0, int y = 0, int key = 0, int modifiers = 0) {
  TEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.key = key;
  e.modifiers = modifiers;
  return e;
}

inline void Place(TWindow* window, int left, int top, int width, int height) {
  window->SetWindowPos(left, top);
  // A negative width or height would wrap to a huge unsigned size, so pass zero or more.
  window->SetWindowSize(unsigned(width), unsigned(height));
}

// A window manager with the stand-ins installed and the root screen pushed.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    gIgnoreNextChar = false;
    TWindowPlatformLink::SetCurrent(&mLink);
    TWindowPainter::SetCurrent(&mPainter);
    // The link and painter must be current by now, so that the manager and the screen find them
    // while being set up.
    mManager = std::make_unique<TWindowManager>();
    mScreen = new TScreen();
    mManager->SetScreen(mScreen);
  }
  void TearDown() override {
    // The manager goes first, while the link and painter are still installed for anything its
    // destruction calls. Only then are the pointers to these members cleared.
    mManager.reset();
    TWindowPainter::SetCurrent(nullptr);
    TWindowPlatformLink::SetCurrent(nullptr);
    gIgnoreNextChar = false;
  }
  void Send(TEvent e) { mManager->HandleEvent(&e); }
  // A child placed in parent's client coordinates.
  template <class T = TProbe>
  T* Add(TWindow* parent, const char* name, int left, int top, int width, int height) {
    T* w = new T(name);
    // Adopted before it is placed, so the position is applied with the parent already known.
    parent->AdoptChild(w, true);
    Place(w, left, top, width, height);
    return w;
  }
  TProbeModal* PushLayer(const char* name) {
    auto* layer = new TProbeModal(name);
    mManager->PushModal(layer);
    return layer;
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> log;
    // The swap leaves the shared log empty, so each call returns only what happened since the last
    // one.
    log.swap(Log());
    return log;
  }

  // Declared first, so it is built before the link, painter and manager and destroyed after them.
  vodad::TFakePlatformTimer mTimer{1000};
  TFakePlatformLink mLink;
  TFakePainter mPainter;
  std::unique_ptr<TWindowManager> mManager;
  TScreen* mScreen = nullptr;
};

}  // namespace windowtest
