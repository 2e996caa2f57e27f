#pragma once
// The story popups that end two photo puzzles (the exposure and the torn
// photo): each entry of the level's "triggers" list is a picture in the
// popup frame, a subtitle, a close button, up to three further buttons and
// an optional thought of the heroine shown with it. The view that owns them
// opens popup 0 when its puzzle is done, feeds them its frames and its
// input while one is shown, and ends its game once it has closed.
//
// Closing: the first press on a shown popup arms its dismissal, which
// comes 2000 ms after the popup opened when that press comes earlier, and
// 500 ms after the press otherwise (play time: nothing runs while the game
// clock is paused). Later presses change nothing. The popup's buttons react
// only in their look. On closing, a press at (-1, -1) goes to the tutorial
// prompt, which takes away the popup's thought. The log shows "TriggerPopups:
// popup N shown" and "TriggerPopups: popup closed after T ms" (T the play
// time it was shown). Main thread only.
//
// Trigger keys: "type", "object" (kept), "bg" (the picture), "speech" (a
// string id; "" for none), "evidence" (kept), "subtitle" (a string id),
// "x", "y" (the centre), "xbutton" (the close button's up, down, over and
// disabled images), "xbuttonX", "xbuttonY", "buttons" (entries of "up",
// "down", "over", "disabled", "x", "y").
#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"

class Feedback;
class HudPopup;
class TLuaTable;
class TSprite;

class TriggerPopups {
 public:
  struct Button {
    str mUp;
    str mDown;
    str mOver;
    str mDisabled;
    TVec2 mPosition;
  };
  struct Trigger {
    str mType;
    str mObject;
    str mBg;
    str mSpeech;
    // Kept from the data; the journal finds the evidence by the picture.
    str mEvidence;
    str mSubtitle;
    TVec2 mPosition;
    Button mCloseButton;
    std::vector<Button> mButtons;
  };

  static constexpr int kOpenAtLeastMs = 2000;
  static constexpr int kCloseAfterPressMs = 500;
  static constexpr const char* kFrame = "ui/hiddenobject/popup/border";

  // The popups' sprite layer in the view's root.
  TriggerPopups(TSprite& root, int layer);
  ~TriggerPopups();

  void InitPopup(TLuaTable& level);
  // Opens trigger index's popup; false (nothing shown) without one.
  bool TriggerEvent(int index, Feedback* feedback);
  // A frame while a popup is shown: its time and its closing countdown.
  // True on the frame in which it closes (the view does nothing else then).
  bool Evolve(Feedback* feedback);
  // A press while shown: true when it armed the dismissal; a press while
  // closing goes to the popup's buttons and answers what they answer.
  bool OnMouseDown(const TPoint& point);
  void OnMouseUp(const TPoint& point);
  void OnMouseMove(const TPoint& point);

  bool IsShown() const { return mPopupShown; }
  bool IsClosing() const { return mPopupClosing; }
  int GetShownTime() const { return mPopupTime; }
  int GetCloseTimer() const { return mPopupCloseTimer; }
  int GetNumTriggers() const { return int(mTriggers.size()); }
  const Trigger& GetTrigger(int index) const { return mTriggers[size_t(index)]; }
  const std::shared_ptr<HudPopup>& GetPopup() const { return mPopup; }

 private:
  void Close(Feedback* feedback);

  TSprite& mRoot;
  int mLayer;
  std::vector<Trigger> mTriggers;
  std::shared_ptr<HudPopup> mPopup;
  bool mPopupShown = false;
  int mPopupTime = 0;
  bool mPopupClosing = false;
  int mPopupCloseTimer = 0;
};
