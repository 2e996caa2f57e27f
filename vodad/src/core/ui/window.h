#pragma once
// The node of the window tree and the base of every screen, dialog and widget.
// A window owns its children; the front of the child list is the topmost
// child (drawn last, hit first). Removing a window takes two steps: the
// parent's OrphanChild, then TWindowManager::SafeDestroyWindow.
#include <cstdint>
#include <list>
#include <memory>
#include <type_traits>

#include "core/base/event.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/task.h"
#include "core/script/luabind.h"
#include "core/script/luabindtarget.h"

class TWindow;
class TWindowStyle;
class TModalWindow;
class TMessage;

// A class id is the address of the class's description record; the record
// holds the factory (null for classes that cannot be made by id).
using TClassId = intptr_t;

struct TWindowClassInfo {
  const char* mName;
  TWindow* (*mCreate)();
};

// Declares ClassId, GetTypeName and IsKindOf for a window class.
#define VODAD_WINDOW_CLASS(Class, Base)                                      \
 public:                                                                     \
  static TClassId ClassId();                                                 \
  str GetTypeName() const override;                                          \
  bool IsKindOf(TClassId id) const override { return id == Class::ClassId() || Base::IsKindOf(id); }

// Defines them, with the factory ClassDynamicCreate.
#define VODAD_IMPLEMENT_WINDOW(Class)                                        \
  TWindow* Class##DynamicCreate() { return new Class(); }                    \
  static const TWindowClassInfo s##Class##Info = {#Class, &Class##DynamicCreate}; \
  TClassId Class::ClassId() { return reinterpret_cast<TClassId>(&s##Class##Info); } \
  str Class::GetTypeName() const { return #Class; }

// Defines them for a class that cannot be created by id.
#define VODAD_IMPLEMENT_WINDOW_NOFACTORY(Class)                              \
  static const TWindowClassInfo s##Class##Info = {#Class, nullptr};          \
  TClassId Class::ClassId() { return reinterpret_cast<TClassId>(&s##Class##Info); } \
  str Class::GetTypeName() const { return #Class; }

// Visitor over a window's children; Process answers whether to go on.
class TWindowSpider {
 public:
  virtual ~TWindowSpider() = default;
  virtual bool Process(TWindow* window) = 0;
};

// The per-window animation task, owned by the task list of the window's
// modal layer and running on that layer's clock.
class TWindowAnim : public TAnimTask {
 public:
  TWindowAnim(TWindow* window, TClock* clock) : TAnimTask(clock), mWindow(window) {}
  ~TWindowAnim() override;
  bool Animate() override;
  void ForgetWindow() { mWindow = nullptr; }
  TWindow* GetWindow() const { return mWindow; }

 private:
  TWindow* mWindow;
};

TWindow* TWindowDynamicCreate();

// Closures bound to a window (LuaBindGlobal) do nothing once it is gone.
class TWindow : public TLuaBindTarget {
 public:
  enum EFlags : unsigned {
    kWindowModal = 0x0001,
    kWindowFocusable = 0x0002,
    kWindowCacheable = 0x0004,
    kWindowVisible = 0x0100,
    kWindowCached = 0x0400,
    kWindowOpaque = 0x0800,
  };
  enum EDrawMode { kDrawNormal = 0, kDrawBackground = 1, kDrawForeground = 2 };
  using TChildList = std::list<TWindow*>;

  TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  static TClassId ClassId();
  // Calls the class's factory; null for a class without one.
  static TWindow* CreateFromId(TClassId id);

  // Virtual interface, in its fixed order.
  virtual str GetTypeName() const;
  virtual bool IsKindOf(TClassId id) const { return id == TWindow::ClassId(); }
  virtual ~TWindow();
  virtual bool OnNewParent() { return true; }
  virtual void Init(TWindowStyle& style);
  virtual void PostChildrenInit(TWindowStyle& style);
  virtual void Draw() {}
  virtual void PostDraw() {}
  virtual bool AdoptChild(TWindow* child, bool notify);
  virtual void OrphanChild(TWindow* child);
  virtual void OnParentModalPopped() {}
  virtual void SetScroll(float, float) {}
  virtual bool OnMessage(TMessage*) { return false; }
  virtual bool OnTaskAnimate() { return false; }
  virtual bool OnMouseDown(const TPoint&) { return false; }
  virtual bool OnExtendedMouseEvent(const TPoint&, TExtendedMouseCodes::ExtendedMouseEvents) { return false; }
  virtual bool OnMouseUp(const TPoint&) { return false; }
  virtual bool OnMouseMove(const TPoint&) { return false; }
  virtual bool OnMouseLeave() { return false; }
  virtual bool CanAcceptFocus() { return false; }
  virtual bool OnChar(char) { return false; }
  virtual bool OnUTF8Char(str) { return false; }
  virtual bool OnKeyDown(char, unsigned) { return false; }
  virtual bool OnKeyUp(char) { return false; }
  virtual bool OnMouseHover(const TPoint& point);
  virtual void OnSetFocus(TWindow*) {}
  virtual void OnKillFocus(TWindow*) {}
  virtual bool Init() { return false; }

  // Runtime type test: the window as T when it is one, else null.
  template <class T>
  T* GetCast() {
    return IsKindOf(T::ClassId()) ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  static T* GetCast(TWindow* window) {
    return window ? window->GetCast<T>() : nullptr;
  }

  // Tree.
  void DestroyAllChildren();
  TWindow* GetChildWindow(str name, int depth);
  TWindow* ChildWindowFromPoint(const TPoint& point, int depth);
  TWindow* NextChildWindowFromPoint(const TPoint& point, TChildList::iterator from);
  void ForEachChild(TWindowSpider* spider, bool reverse);
  TModalWindow* FindParentModal();
  TWindow* GetParent() const { return mParent; }
  const TChildList& GetChildren() const { return mChildren; }
  // Visible here and up to (and including) the nearest modal or root window.
  bool IsEffectivelyVisible() const;

  // Geometry.
  void GetWindowRect(TRect* out) const;
  void GetClientRect(TRect* out) const { *out = TRect(0, 0, mRect.Width(), mRect.Height()); }
  const TRect& GetRect() const { return mRect; }
  unsigned GetWindowWidth() const { return unsigned(mRect.Width()); }
  unsigned GetWindowHeight() const { return unsigned(mRect.Height()); }
  void ClientToParent(TPoint* point) const;
  void ScreenToClient(TPoint* point) const;
  void SetWindowPos(int x, int y);
  void SetWindowSize(unsigned w, unsigned h);
  void FitToChildren();
  void SetFlags(unsigned flags);
  unsigned GetFlags() const { return mFlags; }
  bool HasFlag(unsigned flag) const { return (mFlags & flag) != 0; }

  // Layout from a style.
  void SizeAndPositionFromStyle(TWindowStyle& style);
  using TExtentFunction = unsigned (TWindow::*)() const;
  void FixSize(int* pos, int* size, TExtentFunction extent, bool centre, bool far, bool aligned);

  // Names and ids.
  const str& GetName() const { return mName; }
  void SetName(str name) { mName = name; }
  int32_t GetId() const { return mId; }
  // The id as scripts see it: "%8x".
  str GetIdText() const { return str::getFormatted("%8x", unsigned(mId)); }

  // Events, messages, drawing.
  bool HandleEvent(const struct TEvent* event, bool focusDone);
  void SendWindowMessage(TMessage* message);
  void SendWindowMessage(std::unique_ptr<TMessage> message);
  bool DoDraw(EDrawMode mode);

  // Animation.
  TAnimTask* GetWindowAnim();
  unsigned StartWindowAnimation(int delayMs, bool repeat, bool fromNow, bool catchUp);
  void StopWindowAnimation();

 protected:
  // Binds `method`, a member of this window, to the global `name` of the
  // screens' Lua state (TWindowManager::GetScriptState) by LuaBindGlobal:
  //   BindLuaGlobal("MainMenuOnBtnOptionsClick", &MainMenu::OnBtnOptionsClick);
  // Without that state nothing is bound; a member of a class this window is
  // not is refused with a log line.
  template <class Method>
  void BindLuaGlobal(const char* name, Method method);
  // Sets flag bits directly, without SetFlags' rules (constructors, drawing).
  void RawSetFlags(unsigned flags) { mFlags = flags; }
  // The nearest modal ancestor when it is a TModalWindow.
  TModalWindow* NearestModalAncestor() const;
  void UpdateOpaqueRegistration(unsigned width, unsigned height);

 private:
  friend class TWindowAnim;
  friend class TWindowManager;
  // TWindowManager::GetScriptState, which this header cannot include.
  static lua_State* BindingState();
  static void RefuseBinding(const char* name, const str& type);
  bool CallHandler(const struct TEvent& event);
  bool FocusFromMouseDown();
  bool PassEventOn(const struct TEvent& event, bool focusDone);
  void UnregisterOpaqueTree(TModalWindow* modal);

  static int32_t sWindowId;

  TWindow* mParent = nullptr;
  TChildList mChildren;
  TRect mRect;
  str mName;
  unsigned mFlags = kWindowVisible;
  int32_t mId;
  TWindowAnim* mAnim = nullptr;
};

template <class Method>
void TWindow::BindLuaGlobal(const char* name, Method method) {
  static_assert(std::is_member_function_pointer_v<Method>, "BindLuaGlobal binds a member of the window");
  using Object = typename luabind::TMethodTraits<Method>::Object;
  static_assert(std::is_base_of_v<TWindow, Object>, "BindLuaGlobal binds a member of a window class");
  lua_State* L = BindingState();
  if (!L) return;
  // Exact even for classes between TWindow and the window's own.
  Object* object = dynamic_cast<Object*>(this);
  if (!object) return RefuseBinding(name, GetTypeName());
  LuaBindGlobal(L, name, object, method);
}

// Visitors of the window core.
class TWindowClearFlags : public TWindowSpider {
 public:
  TWindowClearFlags(unsigned mask, bool recursive) : mMask(mask), mRecursive(recursive) {}
  bool Process(TWindow* window) override;

 private:
  unsigned mMask;
  bool mRecursive;
};

class TModalPoppedSpider : public TWindowSpider {
 public:
  bool Process(TWindow* window) override;
};

class ChildrenDelete : public TWindowSpider {
 public:
  explicit ChildrenDelete(TWindow* parent) : mParent(parent) {}
  bool Process(TWindow* window) override;

 private:
  TWindow* mParent;
};

class GetLargest : public TWindowSpider {
 public:
  GetLargest(int right, int bottom) : mRight(right), mBottom(bottom) {}
  bool Process(TWindow* window) override;
  int mRight;
  int mBottom;
};

// Set when a hotkey fired on a key-down so that the character event of the
// same key press is not delivered.
extern bool gIgnoreNextChar;
