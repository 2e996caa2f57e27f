#pragma once
// The two screen effects of the hidden-object view: Darkness, the mask of a
// room whose lights are off (with a flashlight hole at the pointer), and
// Lightning, the bolt a finished combo chain sends to the heads-up display.
// These are stand-ins until the effects are built: the darkness draws
// nothing and reports the light on, the bolt never shows. Their calls are
// the ones the view makes of the real effects.
#include <memory>

#include "core/base/rect.h"
#include "core/render/sprite.h"

class Darkness : public TSprite {
 public:
  static int ClassId();
  str GetTypeName() const override { return "Darkness"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit Darkness(int layer);
  // Hidden, with the game state "light_on" 1.
  static std::shared_ptr<Darkness> Create(int layer);

  void SetDarkness(bool dark) { SetVisible(dark); }
  // Whether the room is now dark.
  bool ToggleDarkness();
  void SetFlashLight(bool) {}
  void SetPosition(float, float) {}
};

class Lightning : public TSprite {
 public:
  static int ClassId();
  str GetTypeName() const override { return "Lightning"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit Lightning(int layer) : TSprite(layer) {}
  static std::shared_ptr<Lightning> Create(int layer) { return std::make_shared<Lightning>(layer); }

  void Show(bool, const TPoint&, const TPoint&, int) {}
  void Evolve() {}
};
