#pragma once
// A solid black bar: draws its own rectangle as one opaque untextured quad;
// its texture only gives it its size, and children and alpha are ignored.
// The circle transition surrounds its circle with four of them.
#include <memory>

#include "core/render/sprite.h"

class TBlackFillSprite : public TSprite {
 public:
  static int ClassId();
  str GetTypeName() const override { return "TBlackFillSprite"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit TBlackFillSprite(int layer) : TSprite(layer) {}
  ~TBlackFillSprite() override = default;
  static std::shared_ptr<TBlackFillSprite> Create(int layer, std::shared_ptr<TTexture> texture);

  void Draw(const TDrawSpec& parent, int depth) override;
};
