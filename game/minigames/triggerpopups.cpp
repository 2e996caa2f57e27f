/*
 * Turns the "triggers" table of a level into a list of popup descriptions and shows a chosen one
 * as a HudPopup under the root sprite. InitPopup must fill the list before TriggerEvent can open a
 * popup by its index. The first press does not close the popup but starts a countdown, which
 * Evolve runs down frame by frame until it calls Close. mPopupShown and mPopupClosing tell these
 * stages apart.
 */
#include "game/minigames/triggerpopups.h"

#include "core/base/debug.h"
#include "core/script/luaobject.h"
#include "game/core/intrange.h"
#include "game/hud/feedback.h"
#include "game/hud/hudpopup.h"
#include "game/hud/hudservices.h"

namespace {

TriggerPopups::Button ReadButton(TLuaTable& entry) {
  TriggerPopups::Button button;
  button.mUp = entry.GetString("up", "");
  button.mDown = entry.GetString("down", "");
  button.mOver = entry.GetString("over", "");
  button.mDisabled = entry.GetString("disabled", "");
  button.mPosition = TVec2(float(entry.GetNumber("x", 0)), float(entry.GetNumber("y", 0)));
  return button;
}

TriggerPopups::Trigger ReadTrigger(TLuaTable& entry) {
  TriggerPopups::Trigger trigger;
  trigger.mType = entry.GetString("type", "");
  trigger.mObject = entry.GetString("object", "");
  trigger.mBg = entry.GetString("bg", "");
  trigger.mSpeech = entry.GetString("speech", "");
  trigger.mEvidence = entry.GetString("evidence", "");
  trigger.mSubtitle = entry.GetString("subtitle", "");
  trigger.mPosition = TVec2(float(entry.GetNumber("x", 0)), float(entry.GetNumber("y", 0)));
  TriggerPopups::Button& close = trigger.mCloseButton;
  close.mPosition = TVec2(float(entry.GetNumber("xbuttonX", 0)), float(entry.GetNumber("xbuttonY", 0)));
  // A Lua array counts from 1, and its order here is up, down, over, disabled. Without the table
  // the close button keeps only its position.
  if (std::unique_ptr<TLuaTable> images = entry.GetOwnedTable("xbutton")) {
    close.mUp = images->GetString(1.0, "");
    close.mDown = images->GetString(2.0, "");
    close.mOver = images->GetString(3.0, "");
    close.mDisabled = images->GetString(4.0, "");
  }
  if (std::unique_ptr<TLuaTable> buttons = entry.GetOwnedTable("buttons")) {
    buttons->ForEachEntry([&trigger](int, TLuaTable* button) {
      // A null entry still adds a default button, so the buttons after it keep their place in the
      // list.
      trigger.mButtons.push_back(button ? ReadButton(*button) : TriggerPopups::Button());
    });
  }
  return trigger;
}

void AddButton(HudPopup& popup, const TriggerPopups::Button& button) {
  popup.AddButton(button.mPosition.x, button.mPosition.y, button.mUp.c_str(), button.mDown.c_str(),
                  button.mOver.c_str(), button.mDisabled.c_str());
}

}  // namespace

TriggerPopups::TriggerPopups(TSprite& root, int layer) : mRoot(root), mLayer(layer) {}

TriggerPopups::~TriggerPopups() = default;

void TriggerPopups::InitPopup(TLuaTable& level) {
  std::unique_ptr<TLuaTable> triggers = level.GetOwnedTable("triggers");
  if (!triggers) return;
  // A null entry still takes a slot, because TriggerEvent finds triggers by their position in this
  // list. A second call would append to the list, not replace it.
  triggers->ForEachEntry(
      [this](int, TLuaTable* entry) { mTriggers.push_back(entry ? ReadTrigger(*entry) : Trigger()); });
}

bool TriggerPopups::TriggerEvent(int index, Feedback* feedback) {
  if (index < 0 || index >= GetNumTriggers()) return false;
  const Trigger& trigger = mTriggers[size_t(index)];
  mPopup = HudPopup::Create(mLayer, trigger.mBg, kFrame, hud::Text(trigger.mSubtitle));
  mPopup->SetBgPos(trigger.mPosition.x, trigger.mPosition.y);
  AddButton(*mPopup, trigger.mCloseButton);
  for (const Button& button : trigger.mButtons) AddButton(*mPopup, button);
  mRoot.AddChild(mPopup);
  if (feedback && trigger.mSpeech.length() > 0) feedback->AddCurrentThought(trigger.mSpeech, true, true);
  mPopupShown = true;
  WriteDbg("TriggerPopups: popup %d shown", index);
  return true;
}

// Returns true only in the frame that closes the popup.
bool TriggerPopups::Evolve(Feedback* feedback) {
  if (!mPopupShown) return false;
  const int elapsed = hud::FrameTime();
  // The open time runs from the moment the popup is shown, not from the press, because OnMouseDown
  // works out the countdown from it.
  mPopupTime = AddClamped(mPopupTime, elapsed);
  if (!mPopupClosing) return false;
  mPopupCloseTimer -= elapsed;
  if (mPopupCloseTimer > 0) return false;
  Close(feedback);
  return true;
}

void TriggerPopups::Close(Feedback* feedback) {
  WriteDbg("TriggerPopups: popup closed after %d ms", mPopupTime);
  mPopupClosing = false;
  mPopupTime = 0;
  mPopup->ResetChildren();
  mRoot.RemoveChild(mPopup);
  mPopupShown = false;
  if (feedback) feedback->OnMouseDown(TPoint(-1, -1));
}

bool TriggerPopups::OnMouseDown(const TPoint& point) {
  if (!mPopupClosing) {
    // An early press waits out the rest of the minimum time: pressed after 200 ms, the popup stays
    // for another kOpenAtLeastMs - 200 ms. Once the minimum has passed, the wait is
    // kCloseAfterPressMs.
    mPopupCloseTimer = mPopupTime < kOpenAtLeastMs ? kOpenAtLeastMs - mPopupTime : kCloseAfterPressMs;
    mPopupClosing = true;
    return true;
  }
  // Presses during the countdown go to the popup and do not restart the countdown.
  return mPopup->OnMouseDown(point);
}

void TriggerPopups::OnMouseUp(const TPoint& point) {
  if (mPopup) mPopup->OnMouseUp(point);
}

void TriggerPopups::OnMouseMove(const TPoint& point) {
  if (mPopup) mPopup->OnMouseMove(point);
}
