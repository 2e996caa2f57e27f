#pragma once
// The sprites of the spot-the-difference prototype: SpotHud, its small
// display of the time left and the differences still to find, and
// SpotObject, one side of a difference, which shows a marker once found.
// Main thread only.
#include <memory>

#include "core/base/str.h"
#include "core/render/sprite.h"

class TTextSprite;
class TTexture;

class SpotHud : public TSprite {
 public:
  static constexpr const char* kBackground = "prototype/objects/persuasionresultbg";

  static int ClassId();
  str GetTypeName() const override { return "SpotHud"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit SpotHud(int layer);
  ~SpotHud() override;
  static std::shared_ptr<SpotHud> Create(int layer);

  // "SS:HH": whole seconds and hundredths, two digits each; "00:00" once
  // the time is up, whatever the last value shown was.
  void SetTimeRemaining(unsigned ms);
  // The tens digit only above 9.
  void SetNumRemaining(unsigned count);

  // 0 to 8 as themselves; anything above 8 reads "9".
  static str DigitToString(unsigned digit);
  // The tens digit of value modulo 100, and the units digit.
  static str GetDecaDigit(unsigned value);
  static str GetUnitDigit(unsigned value);

  const std::shared_ptr<TTextSprite>& GetTimeText() const { return mTimeText; }
  const std::shared_ptr<TTextSprite>& GetCountText() const { return mCountText; }

 private:
  std::shared_ptr<TTextSprite> mTimeText;
  std::shared_ptr<TTextSprite> mCountText;
};

class SpotObject : public TSprite {
 public:
  static constexpr const char* kMarker = "prototype/objects/spotmarker";

  static int ClassId();
  str GetTypeName() const override { return "SpotObject"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit SpotObject(int layer);
  ~SpotObject() override;
  static std::shared_ptr<SpotObject> Create(int layer, std::shared_ptr<TTexture> texture);

  void SetPosition(int x, int y);
  // The marker at the object's origin.
  void Mark();
  bool IsMarked() const { return mMarked; }
  const std::shared_ptr<TSprite>& GetMarker() const { return mMarker; }

 private:
  std::shared_ptr<TSprite> mMarker;
  bool mMarked = false;
};
