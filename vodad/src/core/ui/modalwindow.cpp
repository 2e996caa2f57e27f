/*
 * Runs one modal layer: its tasks, hotkeys, default focus, and Enter and Escape. Key presses are
 * normalised to the same text form as the stored hotkeys and then press a button by name, while
 * Enter and Escape search the window tree for a visible default or cancel button. Buttons are
 * reached only through TPressable, so this code does not depend on a button class.
 */
#include "core/ui/modalwindow.h"

#include <cctype>
#include <string>

#include "core/base/debug.h"
#include "core/base/event.h"
#include "core/ui/layervisibility.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowmessage.h"

VODAD_IMPLEMENT_WINDOW_NOFACTORY(TModalWindow)

TModalWindow::TModalWindow() : mTasks(new TTaskList()) {
  // The modal flag is also what ends the upward walk in IsVisibleInLayer.
  RawSetFlags(GetFlags() | kWindowModal | kWindowFocusable);
}

TModalWindow::~TModalWindow() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) {
    manager->ForgetModal(this);
    manager->PostWindowMessage(std::make_unique<TMessage>(TMessage::kModalClosed, GetIdText()));
  }
  // reset clears the pointer before it deletes the list, so a task destructor that calls back into
  // this window meets null in the checks below.
  mTasks.reset();
}

bool TModalWindow::OnNewParent() {
  mClock.Start();
  return true;
}

void TModalWindow::PostChildrenInit(TWindowStyle& style) {
  FitToChildren();
  TWindow::PostChildrenInit(style);
}

// Takes ownership in either case: without a list the task is deleted at once.
void TModalWindow::AdoptTask(TTask* task) {
  if (mTasks)
    mTasks->AdoptTask(task);
  else
    delete task;
}

void TModalWindow::DestroyTasks() {
  if (mTasks) mTasks->DestroyAll();
}

void TModalWindow::DoModalProcess(TTask::ETaskContext context) {
  if (mTasks) mTasks->DoAll(context);
}

void TModalWindow::SetDefaultFocus(TWindow* window) {
  mDefaultFocus = window;
  TWindowManager* manager = TWindowManager::GetInstance();
  // If this window holds the focus itself, the new default gets it now, as OnSetFocus will not run
  // again for it.
  if (manager && manager->GetFocus() == this) manager->SetFocus(window);
}

void TModalWindow::OnSetFocus(TWindow* previous) {
  TWindowManager* manager = TWindowManager::GetInstance();
  // The test against this window keeps SetFocus and OnSetFocus from calling each other without
  // end.
  if (mDefaultFocus && mDefaultFocus != this && manager) manager->SetFocus(mDefaultFocus);
}

void TModalWindow::SetOpaqueChild(TWindow* child, bool opaque) {
  if (opaque)
    mOpaqueChildren.insert(child);
  else
    mOpaqueChildren.erase(child);
  unsigned flags = GetFlags();
  // The window stays opaque while at least one covering child is left: of two, removing one
  // changes nothing.
  SetFlags(mOpaqueChildren.empty() ? flags & ~unsigned(kWindowOpaque) : flags | kWindowOpaque);
}

// Modifiers come out in a fixed order and the last character in upper case, so "Control-Shift-a"
// and "shift-ctrl-A" both become "shift-ctrl-A". The form "@x" becomes "@X". Only the last
// character names the key.
str TModalWindow::NormalizeKeyString(str key) {
  str lower = key;
  lower.downcase();
  if (lower.length() == 0) return str();
  str result;
  if (lower.length() > 1 && lower[0] == '@') {
    result = "@";
  } else {
    std::string mods;
    if (lower.find("shift-") >= 0) mods += "shift-";
    if (lower.find("ctrl-") >= 0 || lower.find("control-") >= 0) mods += "ctrl-";
    if (lower.find("alt-") >= 0) mods += "alt-";
    result = mods.c_str();
  }
  char last = char(std::toupper(static_cast<unsigned char>(lower[lower.length() - 1])));
  return str::getFormatted("%s%c", result.c_str(), last);
}

void TModalWindow::AddHotkey(str key, str button) {
  str normal = NormalizeKeyString(key);
  if (button.length())
    mHotkeys[normal] = button;
  else
    mHotkeys.erase(normal);
}

str TModalWindow::GetHotkey(str key) const {
  auto it = mHotkeys.find(key);
  return it == mHotkeys.end() ? str() : it->second;
}

void TModalWindow::PressButton(str name) {
  TWindow* window = GetChildWindow(name, -1);
  // A window and a TPressable are unrelated types, hence the dynamic cast. A name that finds no
  // window gives null here as well and ends in the log line.
  if (TPressable* button = dynamic_cast<TPressable*>(window)) {
    button->Press();
    return;
  }
  WriteDbg("ERROR: Hot key button not found. Button:'%s'", name.c_str());
}

bool TModalWindow::OnKeyDown(char key, unsigned modifiers) {
  std::string combo;
  // Bit 1 is shift, 2 is ctrl and 4 is alt: modifiers 3 with 'a' gives "shift-ctrl-a", normalised
  // to "shift-ctrl-A".
  if (modifiers & 1) combo += "shift-";
  if (modifiers & 2) combo += "ctrl-";
  if (modifiers & 4) combo += "alt-";
  combo += key;
  auto it = mHotkeys.find(NormalizeKeyString(str(combo.data(), combo.size())));
  // The "@" form leaves out the modifiers and is tried second, so an exact combination wins.
  if (it == mHotkeys.end()) it = mHotkeys.find(str::getFormatted("@%c", key));
  if (it == mHotkeys.end()) return false;
  str button = it->second;  // pressing may change the map
  PressButton(button);
  gIgnoreNextChar = true;
  return true;
}

bool TModalWindow::OnChar(char ch) {
  if (ch != TEvent::kEnter && ch != TEvent::kEscape) return false;
  FindDefault finder;
  ForEachChild(&finder, false);
  TPressable* button = ch == TEvent::kEnter ? finder.mDefault : finder.mCancel;
  // With no such button, or one whose DoCommand returns false, the default action message goes out
  // from the focus window, or from this one. Enter and Escape count as handled either way.
  if (button && button->DoCommand()) return true;
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindow* from = manager && manager->GetFocus() ? manager->GetFocus() : this;
  from->SendWindowMessage(std::make_unique<TMessage>(TMessage::kDefaultAction, ""));
  return true;
}

bool TModalWindow::OnMessage(TMessage* message) {
  if (message->GetKind() != TMessage::kCloseWindow) return false;
  // A close message without a name is taken but closes nothing.
  if (message->GetName().length() == 0) return true;
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->PopModal(message->GetName());
  return true;
}

bool FindDefault::Process(TWindow* window) {
  if (TPressable* button = dynamic_cast<TPressable*>(window)) {
    // Hidden buttons are passed over, so Enter cannot run a default button that is not on screen.
    if (IsVisibleInLayer(window)) {
      if (button->IsDefaultButton()) mDefault = button;
      if (button->IsCancelButton()) mCancel = button;
    }
    if (mDefault && mCancel) return false;
  }
  window->ForEachChild(this, false);
  return true;
}
