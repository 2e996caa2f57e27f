#pragma once
// The HUD's bell counter: a panel at the top right that rests mostly beyond
// the screen's right edge, slides into view when a bell is found or the bar
// is clicked, shows the player's bell total out of 100 and lists the
// scene's bells found so far; the fifth one plays a congratulation and
// fades the golden bell out. A found bell is kept in the profile under
// MakeBellSaveId (shared by every variant of a scene) and counted in
// "num_bell". Main thread only.
#include <array>
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "core/render/sprite.h"

class TAnimatedSprite;
class TTextSprite;

class BellBar : public TSprite {
 public:
  static constexpr int kBellsPerScene = 5;
  static constexpr int kHoldMs = 3000;
  static constexpr int kSlideMs = 750;
  enum EState : int { kIn = 0, kOut = 1 };
  static constexpr const char* kSlideInSound = "audio/sound/bellcounter_slidein.ogg";
  static constexpr const char* kSlideOutSound = "audio/sound/bellcounter_slideout.ogg";
  static constexpr const char* kCompleteSound = "audio/sound/congratulation2.ogg";

  // The keys of a scene's bells.
  struct Record {
    std::array<str, kBellsPerScene> mKeys;
    int mCount = 0;
    bool Holds(const str& key) const;
  };

  static int ClassId();
  str GetTypeName() const override { return "BellBar"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit BellBar(int layer);
  ~BellBar() override;
  static std::shared_ptr<BellBar> Create(int layer);

  // Resting at (x, y), where the bar is hidden.
  void SetPosition(int x, int y);
  // kIn slides back, kOut slides into view and holds there.
  void SetState(int state);
  int GetState() const { return mState; }
  // Once per frame: the fifth bell's celebration, then the slide.
  void Evolve();

  // A bell of the scene found now: counted, listed, saved, and shown.
  void AddBell(int index, str level);
  // A bell found before; complete true hides the golden bell at once when
  // it is the fifth (no celebration).
  void AddBellSaved(int index, str level, bool complete);
  // The scene has no bells: the golden bell fades out without a sound.
  void SetAllFound() { mAllFound = true; }
  bool IsAllFound() const { return mAllFound; }
  void UpdateText();
  int GetBellCount() const;
  // The level code without its variant suffix, "_bell_" and the index.
  static str MakeBellSaveId(int index, str level);

  // A press on the bar slides it out; a press off it while out slides it
  // back. Both answer whether the bar was hit.
  bool OnMouseDown(const TPoint& point);
  bool OnMouseMove(const TPoint& point);
  bool OnMouseUp(const TPoint& point) { return false; }

  // The second record is never filled, so these keep nothing yet.
  void SaveRecordProgress();
  void RestartRecordProgress();
  void CommitRecord() {}

  const Record& GetFound() const { return mFound; }
  const std::shared_ptr<TAnimatedSprite>& GetGoldBell() const { return mBell; }
  const std::shared_ptr<TTextSprite>& GetText() const { return mText; }
  const TVec2& GetHome() const { return mHome; }
  float GetX() const { return mSpec.mMatrix[2].x; }

 private:
  void Init();
  bool BarHit(const TPoint& point);
  void EvolveCompletion(int elapsed);
  void EvolveSlide(int elapsed);
  void WriteProgress(int value);

  std::shared_ptr<TAnimatedSprite> mCounter;
  std::shared_ptr<TAnimatedSprite> mBell;
  std::shared_ptr<TTextSprite> mText;
  TVec2 mHome;
  int mSlideDistance = 135;
  int mState = kIn;
  Record mFound;
  Record mProgress;
  int mHoldTimer = 0;
  bool mAllFound = false;
};
