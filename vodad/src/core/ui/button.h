#pragma once
// The engine's push, toggle and radio button: a layered window with one
// layer per visual state. While the pointer is over it or it is pressed it is
// a mouse listener of the window manager, so it sees the pointer leave. A
// click mask limits hits to its non-dark pixels. A press plays its sound,
// runs its command and posts a button-press message; close buttons also
// close their modal window.
#include <memory>
#include <vector>

#include "core/base/color.h"
#include "core/ui/layeredwindow.h"
#include "core/ui/modalwindow.h"

class TSound;
class TTexture;
class TLuaFunction;
struct lua_State;

class TButton : public TLayeredWindow, public TPressable {
  VODAD_WINDOW_CLASS(TButton, TLayeredWindow)
 public:
  enum EMouseState { kMouseUp = 0, kMouseDown = 1, kMouseOver = 2, kMouseClicked = 3 };
  enum EType { kPush = 0, kToggle = 1, kRadio = 2 };
  // Window flag that begins a radio group among the button's siblings.
  static constexpr unsigned kBeginGroup = 0x08;

  class Action {
   public:
    virtual ~Action() = default;
    virtual void DoAction(TButton*) {}
  };
  // Hands its Lua function and a command message to the script host.
  class LuaAction : public Action {
   public:
    explicit LuaAction(TLuaFunction* function) : mFunction(function) {}
    ~LuaAction() override;
    void DoAction(TButton* button) override;

   private:
    TLuaFunction* mFunction;
  };

  TButton();
  ~TButton() override;

  bool OnNewParent() override;
  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseLeave() override;
  // Presses the button; false when the press ended its pressed state (the
  // command took over, or its layer is not on top any more).
  virtual bool DoPress();
  virtual void StateUpdate(EMouseState newState, EMouseState oldState);
  virtual void SetState(EMouseState state);

  // The modal layer's view (hotkeys, Enter and Escape).
  void Press() override { DoPress(); }
  bool DoCommand() override;
  bool IsDefaultButton() const override { return mDefault; }
  bool IsCancelButton() const override { return mCancel; }

  void SetCommand(Action* action);
  void SetSound(EMouseState state, str name);
  void SetClickMask(std::shared_ptr<TTexture> texture);
  str GetLabel();
  void SetLabel(str label);
  void SetOn(bool on);
  bool IsOn() const { return mOn; }
  // True when the point counts as outside the button (then it has already
  // called OnMouseLeave).
  bool ReleaseCapture(const TPoint& point);

  int GetType() const { return mType; }
  void SetType(int type) { mType = type; }
  EMouseState GetState() const { return mState; }
  bool IsClose() const { return mClose; }
  void SetClose(bool close) { mClose = close; }
  bool GetSendToParent() const { return mSendToParent; }
  void SetSendToParent(bool send) { mSendToParent = send; }
  // Still on screen: visible up to its nearest modal ancestor.
  bool IsStillShown() const;

 private:
  void Listen(bool on);
  void PlaySound(int state);

  int mType = kPush;
  EMouseState mState = kMouseUp;
  bool mSendToParent = false;
  bool mOn = false;
  bool mClose = false;
  bool mDefault = false;
  bool mCancel = false;
  Action* mCommand = nullptr;
  std::shared_ptr<TSound> mSounds[3];
  std::vector<TColor32> mMask;
  int mMaskWidth = 0;
  int mMaskHeight = 0;
  // The Lua state of the script that built the button; its gReturnValue is
  // what a close button hands back to DoModal.
  lua_State* mScriptState = nullptr;
};

TWindow* TButtonDynamicCreate();

// Switches off the other buttons of a radio group (two passes over the
// parent's children, oldest first).
class TRadioButtonSpider : public TWindowSpider {
 public:
  explicit TRadioButtonSpider(TButton* button) : mButton(button) {}
  bool Process(TWindow* window) override;

  int mPass = 0;
  bool mInside = false;
  TWindow* mGroupStart = nullptr;
  TButton* mButton;
};
