#pragma once
// The entries of the object list and the lens of its magnifying glass.
// HiddenListItem is one find-list entry: the objects of one name it stands
// for (at most 20), their label with " x n" when there are several, red
// while a puzzle has not revealed its first object, and the pencil stroke
// that crosses it out once its last object is found. HiddenHintItem is the
// lens, which shows an object's black silhouette fading in and out. The
// list window drives both every frame. Main thread only.
#include <array>
#include <memory>

#include "core/base/clock.h"
#include "game/hidden/hiddenobject.h"
#include "game/hud/extendedtext.h"

class TAnimatedSprite;

class HiddenListItem : public ExtendedText {
 public:
  enum EItemState : int { kDone = 0, kListed = 1, kWaiting = 2, kCrossedListed = 3, kCrossedWaiting = 4 };
  static constexpr int kMaxObjects = 20;
  static constexpr const char* kCrossOutAnimation = "ui/anim/crossout/crossout";
  static constexpr const char* kFont = "fonts/newsroom_font01.mvec";
  static constexpr const char* kPencilSound = "audio/sound/pencilcrossoff.ogg";

  static int ClassId();
  str GetTypeName() const override { return "HiddenListItem"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || ExtendedText::IsKindOf(classId); }

  explicit HiddenListItem(unsigned flags);
  ~HiddenListItem() override;
  static std::shared_ptr<HiddenListItem> Create(unsigned flags);

  // Appends the object while fewer than 20 are held.
  void SetObject(std::shared_ptr<HiddenObject> object);
  // The object at the cursor; advance moves the cursor on, round to the first.
  std::shared_ptr<HiddenObject> GetObject(bool advance);
  int GetObjectCount() const { return mCount; }
  str GetName() const;
  // No object is listed any more.
  bool IsFound() const;
  // An object still waits for a puzzle to reveal it.
  bool IsHidden() const;

  void SetState(int state);
  int GetState() const { return mItemState; }
  void SetPosition(int x, int y);
  TPoint GetCellPosition() const;
  void SetAnimClock(TClock* clock);
  // Takes the other's objects and colour.
  void Copy(const HiddenListItem& other);

  void UpdateText();
  void EvolveTextColor();
  void EvolveNormal();
  void Evolve();

  const std::shared_ptr<TAnimatedSprite>& GetCrossOut() const { return mCrossOut; }
  int GetCrossOutStopFrame() const { return mStopFrame; }

 private:
  // The stroke is done at its stop frame or last frame, or as soon as it is
  // not playing (a missing or short animation cannot hold the list).
  bool IsCrossOutFinished() const;
  void RemoveFoundObject();
  void StartCrossOut();

  std::array<std::shared_ptr<HiddenObject>, kMaxObjects> mObjects;
  std::shared_ptr<TAnimatedSprite> mCrossOut;
  int mCount = 0;
  int mCursor = 0;
  int mStopFrame = 15;
  int mItemState = kListed;
  bool mCrossing = false;
};

class HiddenHintItem : public TSprite {
 public:
  static constexpr int kLensSize = 44;
  static constexpr int kFadeMs = 1000;

  static int ClassId();
  str GetTypeName() const override { return "HiddenHintItem"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit HiddenHintItem(int layer);
  ~HiddenHintItem() override;
  static std::shared_ptr<HiddenHintItem> Create(int layer);

  // The silhouette, black, scaled to fit 44 pixels, fading in at the lens.
  bool Init(std::shared_ptr<TTexture> texture);
  void Focus(bool focus);
  bool IsFocused() const { return mFocusState == 0; }
  void Evolve();
  const std::shared_ptr<TSprite>& GetLens() const { return mLens; }

 private:
  std::shared_ptr<TSprite> mLens;
  int mFocusState = 1;
  TClock mClock;
  uint32_t mChangeTime = 0;
};
