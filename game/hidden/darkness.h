#pragma once
// The two screen effects of the hidden-object view: Darkness, the mask of a
// room whose lights are off (a 5 x 5 grid of mask tiles around the pointer,
// its centre tile a flashlight hole while the flashlight is on), and
// Lightning, the bolt a finished combo chain sends to the heads-up display,
// stretched and turned to run between two screen points for a while.
// Darkness writes the game state "light_on" (1 lit, 0 dark). Main thread
// only.
#include <array>
#include <memory>

#include "core/base/rect.h"
#include "core/render/sprite.h"
#include "game/hud/actionsprite.h"

class TAnimatedSprite;

class Darkness : public TSprite {
 public:
  static constexpr int kGrid = 5;
  static constexpr int kTiles = kGrid * kGrid;
  static constexpr int kFlashLightTile = kTiles / 2;
  static constexpr const char* kDarkMask = "minigames/hidden/common/mask_dark";
  static constexpr const char* kLightMask = "minigames/hidden/common/mask_light";

  static int ClassId();
  str GetTypeName() const override { return "Darkness"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit Darkness(int layer);
  // Hidden, with the game state "light_on" 1.
  static std::shared_ptr<Darkness> Create(int layer);
  void Init();

  // Shown (dark) or hidden, with "light_on" to match, so that what reads
  // the light never sees it on in a dark room.
  void SetDarkness(bool dark);
  // Whether the room is now dark.
  bool ToggleDarkness();
  void SetFlashLight(bool on);
  // The grid's centre, in the coordinates of the view's root.
  void SetPosition(float x, float y);
  const std::shared_ptr<TSprite>& GetTile(int index) const { return mTiles[size_t(index)]; }

 private:
  void InitTiles();

  std::array<std::shared_ptr<TSprite>, kTiles> mTiles;
};

class Lightning : public ActionSprite {
 public:
  // The bolt picture's length, which a scale of 1 stretches over.
  static constexpr float kBoltLength = 392.0f;
  static constexpr const char* kBoltAnimation = "minigames/hidden/anim/lightning";

  static int ClassId();
  str GetTypeName() const override { return "Lightning"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || ActionSprite::IsKindOf(classId); }

  explicit Lightning(int layer);
  static std::shared_ptr<Lightning> Create(int layer);

  // Drawn adding its light to what is below.
  void Draw(const TDrawSpec& parent, int depth) override;
  // Shows the bolt from one point to the other for the duration in ms of
  // play time, or hides it at once.
  void Show(bool show, const TPoint& from, const TPoint& to, int duration);
  void Evolve();

  const std::shared_ptr<TAnimatedSprite>& GetBolt() const { return mBolt; }
  int GetRemaining() const { return mRemaining; }

 private:
  void HideBolt();

  std::shared_ptr<TAnimatedSprite> mBolt;
  int mRemaining = 0;
};
