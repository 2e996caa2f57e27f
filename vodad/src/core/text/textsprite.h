#pragma once
// A sprite that shows a block of marked-up text inside a sprite tree. The
// alignment flags place the text in its box and also pick the box's point
// that sits at the sprite's position; the text takes the sprite's position,
// scale, rotation and alpha, not its mirroring, tint or blend mode. The box
// scales with the text, about that point, so a text that fits its box still
// fits it when the sprite (or a parent) is drawn larger.
#include <memory>

#include "core/base/color.h"
#include "core/base/vec.h"
#include "core/render/sprite.h"

class TTextGraphic;

class TTextSprite : public TSprite {
 public:
  static int ClassId();
  str GetTypeName() const override { return "TTextSprite"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  TTextSprite(unsigned width, unsigned height, int layer);
  ~TTextSprite() override;

  static std::shared_ptr<TTextSprite> Create(unsigned width, unsigned height, unsigned flags, const char* font,
                                             unsigned lineHeight, const TColor& colour, int layer);

  void Draw(const TDrawSpec& parent, int depth) override;
  void AddLook(TSpriteLook& look, int depth) const override;
  TRect GetRect(const TDrawSpec& parent, int depth) override;
  bool HitTest(const TPoint& point, const TDrawSpec& parent, int alphaThreshold, int depth) override;

  void SetText(str text);
  str GetText() const;
  void SetFont(const char* name);
  void SetLineHeight(unsigned lineHeight);
  void SetColor(const TColor& colour);
  const TColor& GetColor() const { return mColor; }
  void SetFlags(unsigned flags);
  unsigned GetFlags() const { return mTextFlags; }
  void SetTextRect(unsigned width, unsigned height);
  unsigned GetTextWidth() const { return mBoxWidth; }
  unsigned GetTextHeight() const { return mBoxHeight; }
  const TVec2& GetOrigin() const { return mOrigin; }
  TTextGraphic* GetTextGraphic() const { return mGraphic; }

  // Where and how the text of a sprite with the combined spec is drawn: the
  // box's top-left corner, the scale and the angle in degrees.
  struct TPlacement {
    TVec2 mPosition;
    float mScale;
    float mAngle;
  };
  TPlacement PlaceText(const TDrawSpec& combined) const;
  // How far below the drawing position the text's lines may reach at the
  // scale: the box scales with the sprite, about its origin.
  unsigned ScaledLimit(float scale) const;

 private:
  unsigned mBoxWidth;
  unsigned mBoxHeight;
  unsigned mTextFlags = 0;
  TVec2 mOrigin;
  TTextGraphic* mGraphic;
  // The text graphic keeps no getter for its colour.
  TColor mColor = TColor(0, 0, 0, 1);
  // The last rotation handed over; the graphic lays out again on every call.
  bool mRotationSet = false;
  float mLastAngle = 0;
  unsigned mLastOriginX = 0, mLastOriginY = 0;
};
