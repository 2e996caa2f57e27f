#pragma once
// The prompt layer of a game screen, drawn above the screen's own sprites:
// the heroine's thoughts in a thought bubble (with a history of 20 that the
// portrait brings back), short tooltips, tutorial popups with seven arrow
// pointers and a sparkle, and short-lived image and animation effects. It
// also keeps the play time spent on the screen (stopped while a tutorial
// popup shows and after a day) and the progress of the screen's tutorial
// steps, which a hidden-object scene saves with its record.
//
// Use: Create, SetClock (the clock of the view's animation task), Init, add
// it to the view's sprite root, then Evolve every frame and offer it every
// mouse press, move and release before the view's own objects; a handler
// answering true took the event. Points are in the coordinates of the
// sprite tree's root. Subclasses (one per game) override Evolve, call
// Feedback::Evolve first and run their tutorial steps with the protected
// fields. Every new layer resets the nine "tut_" game-state flags. Main
// thread only.
#include <array>
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "core/render/sprite.h"

class Popup;
class SpeechBubble;
class TAnimatedSprite;
class TClock;
class TSound;

class Feedback : public TSprite {
 public:
  static constexpr int kMaxThoughts = 20;
  static constexpr int kSteps = 20;
  static constexpr int kArrows = 7;
  static constexpr int kSpriteFxSlots = 10;
  static constexpr int kAnimFxSlots = 7;
  static constexpr int kTooltipMs = 2500;
  static constexpr int kLevelTimeLimit = 86399999;
  static constexpr const char* kThoughtFont = "fonts/dialogfont.mvec";
  static constexpr const char* kPopupSound = "audio/sound/popup.ogg";
  static constexpr const char* kArrowAnimation = "ui/hiddenobject/pointeranim/pointeranim";
  static constexpr const char* kSparkleAnimation = "minigames/equipment/common/camerasparkle";
  static constexpr const char* kCaptionId = "tut_click_anywhere";
  static constexpr const char* kCaptionFont = "fonts/gilsans.mvec";

  struct Thought {
    str mKey;
  };
  struct Tooltip {
    int mState = 0;  // 0 shown or idle, 1 fading in, 2 fading out
    int mTimer = 0;
    std::shared_ptr<SpeechBubble> mBubble;
  };
  struct SpriteFx {
    std::shared_ptr<TSprite> mSprite;
    int mRemaining = 0;
  };
  struct AnimFx {
    std::shared_ptr<TAnimatedSprite> mSprite;
    int mRemaining = 0;
  };

  static int ClassId();
  str GetTypeName() const override { return "Feedback"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit Feedback(int layer);
  ~Feedback() override;
  static std::shared_ptr<Feedback> Create(int layer);

  // The current popup, the popup bubble or the thought bubble is hit (at
  // alpha 1 whatever the alpha asked), drawn under the layer's parent spec.
  bool HitTest(const TPoint& point, const TDrawSpec& parent, int alpha, int depth) override;

  // Effects: an animation (scaled) or a still image at the point, fading in
  // for the given play time and then out; the oldest-to-end is replaced when
  // the pool is full.
  virtual void AddAnimFx(str animation, int durationMs, const TPoint& at, const TVec2& scale);
  // Makes the popup the current tutorial popup, fading in with its caption.
  virtual void AddCurrentPopup(std::shared_ptr<Popup> popup);
  // The string-table text of key in a new thought bubble; remember adds key
  // to the history, instant shows it opaque at once instead of fading it in.
  virtual void AddCurrentThought(str key, bool remember, bool instant);
  // line1 (and line2 under it when not empty, both as given) in a tooltip
  // at the point, kept inside the 800-pixel screen, for 2500 ms.
  virtual void AddCurrentTooltip(const TPoint& at, str line1, str line2);
  virtual void AddSpriteFx(str image, int durationMs, const TPoint& at);
  virtual void Evolve();
  virtual void EvolveThoughtBubble();
  virtual void EvolveTooltip();
  // The views pass their level's tutorial id; showInitialThought shows the
  // level's opening thought when the string table has one.
  virtual void Init(int tutorialId, bool showInitialThought);
  // A tutorial popup is current and was last told to fade in.
  virtual bool IsPopup();
  virtual bool IsPopupClicked(const TPoint& point);
  // Restores the steps, the level time and the flags saved under the prefix
  // (a level code), only when a scene save of that level exists.
  virtual void LoadProgress(str prefix);
  // Any press dismisses a tutorial popup and starts a shown thought's
  // fade-out; taken only when it hits the popup or a bubble.
  virtual bool OnMouseDown(const TPoint& point);
  // OnMouseDown for a screen with things of its own under the prompt: also
  // taken when a tutorial popup showed before it, so that the press that
  // closes the popup reaches nothing beneath.
  bool TakesPress(const TPoint& point);
  virtual bool OnMouseMove(const TPoint& point);
  virtual bool OnMouseUp(const TPoint& point);
  virtual void RefreshCurrentTooltip();
  virtual void RemoveCurrentPopup();
  virtual void RemoveCurrentThought();
  virtual void RemoveCurrentTooltip();
  const Tooltip& GetTooltip() const { return mTooltip; }
  // Writes the steps, the level time and the nine flags to the profile.
  virtual void SaveProgress(str prefix);
  virtual void SetClock(TClock* clock);
  // Shows a remembered thought again, stepping back through the history.
  virtual void ShowLastThought();
  // Arrow 0 to 6 at the point, turned by the degrees; other indexes do
  // nothing. Without hold an arrow hides after its last frame.
  virtual void StartArrowPointer(const TPoint& at, float angleDegrees, bool hold, int index);
  virtual void StartSparkle(const TPoint& at, bool hold);
  virtual void StopArrowPointer();
  virtual void StopSparkle();
  virtual void ComputePopupTileDim(str text, int& columns, int& rows);
  // The centre of a bubble of 32-pixel tiles whose right edge is at x 744
  // and bottom edge at y 528.
  virtual void ComputeThoughtPos(TPoint& out, int columns, int rows);
  virtual void EvolveAnimFx();
  virtual void EvolveArrowPointer();
  virtual void EvolveCurrentPopup();
  virtual void EvolveGeneral();
  virtual void EvolveSpriteFx();
  // Shows the thought once (step index 0 to 19) when the level time has
  // reached minTime and, with a state key, its value has reached minValue.
  virtual void EvolveThoughtConditions(str key, int index, int minTime, str stateKey, int minValue, bool remember);
  virtual void EvolveSparkle();
  virtual void InitArrowPointer();
  virtual void InitGeneral();
  virtual void InitSparkle();

  // "thought_<level code>_00", lower-cased, when its text exists.
  void DisplayInitialThought();

  int GetLevelTime() const { return mLevelTime; }
  int GetTutorialId() const { return mTutorialId; }
  // The key of the thought last put into the bubble; empty before any.
  const str& GetCurrentThoughtKey() const { return mCurrentThought; }

 protected:
  TClock* mClock = nullptr;
  std::shared_ptr<SpeechBubble> mPopupBubble;
  std::shared_ptr<SpeechBubble> mThoughtBubble;
  int mLevelTime = 0;
  int mTutorialId = -1;
  int mPopupState = 0;  // 1 popup bubble fading in, 2 fading out, 3 a Popup current
  int mThoughtState = 0;
  std::array<Thought, kMaxThoughts> mThoughts;
  int mThoughtCount = 0;
  int mThoughtCursor = 0;
  std::array<int, kSteps> mSentinels{};
  std::array<int, kSteps> mStepTimers{};
  std::array<std::shared_ptr<TAnimatedSprite>, kArrows> mArrows;
  bool mArrowHold = false;
  std::shared_ptr<TAnimatedSprite> mSparkle;
  bool mSparkleHold = false;
  std::shared_ptr<TSound> mPopupSound;
  Tooltip mTooltip;
  std::array<SpriteFx, kSpriteFxSlots> mSpriteFx;
  std::array<AnimFx, kAnimFxSlots> mAnimFx;
  std::shared_ptr<Popup> mPopup;
  str mCurrentThought;

 private:
  // One frame of a bubble's fade (states 1 in, 2 out); false when the state
  // is neither.
  static bool EvolveFade(SpeechBubble& bubble, int& state);
  // A pointer sprite (arrow or sparkle) on layer 100, hidden.
  std::shared_ptr<TAnimatedSprite> MakePointer(const char* animation);
  // Hides a playing pointer at its last frame unless held.
  static void EndPointerAtLastFrame(TAnimatedSprite* pointer, bool hold);
  static void StopPointer(TAnimatedSprite* pointer);
  // The slot to fill: the first empty one, else the one nearest its end.
  template <class Slot, size_t N>
  Slot& FreeSlot(std::array<Slot, N>& pool);
  template <class Slot, size_t N>
  void EvolveFx(std::array<Slot, N>& pool);
};
