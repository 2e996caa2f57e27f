#pragma once
// One layer of the window manager's modal stack: owns its windows' animation
// tasks and the clock they run on, its hotkeys and its default focus window,
// and records the children that cover it completely.
#include <map>
#include <memory>
#include <set>

#include "core/base/clock.h"
#include "core/base/task.h"
#include "core/ui/window.h"

// What a modal layer needs of a button: hotkeys press it, Enter and Escape
// run the default and cancel buttons' commands. Button classes implement it.
class TPressable {
 public:
  virtual ~TPressable() = default;
  virtual void Press() = 0;
  // True when the press was taken care of.
  virtual bool DoCommand() = 0;
  virtual bool IsDefaultButton() const = 0;
  virtual bool IsCancelButton() const = 0;
};

class TModalWindow : public TWindow {
  VODAD_WINDOW_CLASS(TModalWindow, TWindow)

 public:
  TModalWindow();
  ~TModalWindow() override;

  using TWindow::Init;
  bool OnNewParent() override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnMessage(TMessage* message) override;
  bool OnChar(char ch) override;
  bool OnKeyDown(char key, unsigned modifiers) override;
  void OnSetFocus(TWindow* previous) override;
  virtual void AddHotkey(str key, str button);

  void AdoptTask(TTask* task);
  void DestroyTasks();
  void DoModalProcess(TTask::ETaskContext context);
  TTaskList* GetTaskList() const { return mTasks.get(); }
  TClock* GetClock() { return &mClock; }

  void SetDefaultFocus(TWindow* window);
  TWindow* GetDefaultFocus() const { return mDefaultFocus; }
  void SetOpaqueChild(TWindow* child, bool opaque);
  bool HasOpaqueChild(TWindow* child) const { return mOpaqueChildren.count(child) != 0; }

  static str NormalizeKeyString(str key);
  void PressButton(str name);
  // The button name bound to the normalised key, empty when none.
  str GetHotkey(str key) const;

 private:
  std::unique_ptr<TTaskList> mTasks;
  TWindow* mDefaultFocus = nullptr;
  std::set<TWindow*> mOpaqueChildren;
  TClock mClock;
  std::map<str, str> mHotkeys;
};

// Finds a layer's default and cancel buttons (depth first, parents before
// children, children front to back).
class FindDefault : public TWindowSpider {
 public:
  bool Process(TWindow* window) override;
  TPressable* mDefault = nullptr;
  TPressable* mCancel = nullptr;
};
