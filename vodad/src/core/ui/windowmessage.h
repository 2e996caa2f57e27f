#pragma once
// A window message: a kind, a name and an optional target window. Posted
// messages belong to the window manager's queue until dispatched; a window's
// OnMessage only borrows one.
#include <cstdint>

#include "core/base/str.h"

class TWindow;

class TMessage {
 public:
  enum EMessageKind : int32_t {
    kGeneric = 0,
    kCloseWindow = 1,
    kDefaultAction = 2,
    kButtonPress = 3,
    kPressAnyKey = 4,
    kQuitNow = 5,
    kModalClosed = 6,
    kTextEditChanged = 7,
    kCommandOnly = 8,
    kSliderValChanged = 9,
    kSliderMouseUp = 10,
    kSliderPageUp = 11,
    kSliderPageDown = 12,
    kUserMessageBase = 1000,
  };

  TMessage() = default;
  TMessage(int32_t kind, str name, TWindow* target = nullptr) : mKind(kind), mName(name), mTarget(target) {}
  TMessage(const TMessage&) = delete;
  TMessage& operator=(const TMessage&) = delete;

  static intptr_t ClassId();
  virtual str GetTypeName() const { return "TMessage"; }
  virtual bool IsKindOf(intptr_t id) const { return id == ClassId(); }
  virtual ~TMessage() = default;
  // The message a script holds behind an engine-side copy; the message itself
  // for plain messages.
  virtual TMessage* GetScriptMessage() { return this; }

  int32_t GetKind() const { return mKind; }
  void SetKind(int32_t kind) { mKind = kind; }
  const str& GetName() const { return mName; }
  void SetName(str name) { mName = name; }
  TWindow* GetTarget() const { return mTarget; }
  void SetTarget(TWindow* target) { mTarget = target; }

 private:
  int32_t mKind = kGeneric;
  str mName;
  TWindow* mTarget = nullptr;
};

// A new message of that kind and name without target.
TMessage* CreateNamedMessage(int kind, str name);
// Deletes through the virtual destructor; null is ignored.
void DeleteMessage(TMessage* message);
