/*
 * Draws HUD text with a twin sprite as its child, and can bake that text into a texture. The
 * setters write to the base sprite and to the twin, so the two lay out alike. Emboss measures the
 * sprite, draws shadow and text into a new texture and then blanks the sprite's own text, relying
 * on the remembered copy to rebuild later.
 */
#include "game/hud/extendedtext.h"

#include "core/base/debug.h"
#include "core/render/texture.h"
#include "core/text/textgraphic.h"
#include "game/hud/spritetree.h"

int ExtendedText::ClassId() { return int(reinterpret_cast<intptr_t>(&ExtendedText::ClassId) & 0x7fffffff); }

ExtendedText::ExtendedText(unsigned width, unsigned height, unsigned flags, const char* font, unsigned lineHeight,
                           const TColor& colour, int layer)
    : TTextSprite(width, height, layer), mLineHeight(lineHeight), mFont(font ? font : "") {
  // The twin must exist before SetFont and SetLineHeight run below, since both pass their value on
  // to it.
  mTwin = TTextSprite::Create(width, height, flags, font, lineHeight, colour, layer);
  hud::SetSpritePosition(*mTwin, 1, -1);
  mTwin->SetVisible(false);
  TTextSprite::SetFlags(flags);
  TTextSprite::SetColor(colour);
  SetFont(font);
  SetLineHeight(lineHeight);
  AddChild(mTwin);
}

ExtendedText::~ExtendedText() = default;

std::shared_ptr<ExtendedText> ExtendedText::Create(unsigned width, unsigned height, unsigned flags, const char* font,
                                                   unsigned lineHeight, const TColor& colour, int layer) {
  return std::make_shared<ExtendedText>(width, height, flags, font, lineHeight, colour, layer);
}

void ExtendedText::SetColor(const TColor& colour) {
  TTextSprite::SetColor(colour);
  mTwin->SetColor(colour);
}

void ExtendedText::SetFlags(unsigned flags) {
  TTextSprite::SetFlags(flags);
  mTwin->SetFlags(flags);
}

void ExtendedText::SetFont(const char* name) {
  mFont = name ? name : "";
  TTextSprite::SetFont(mFont.c_str());
  mTwin->SetFont(mFont.c_str());
}

void ExtendedText::SetLineHeight(unsigned lineHeight) {
  mLineHeight = lineHeight;
  TTextSprite::SetLineHeight(lineHeight);
  mTwin->SetLineHeight(lineHeight);
}

void ExtendedText::SetText(str text) {
  mText = text;
  TTextSprite::SetText(text);
  mTwin->SetText(text);
}

void ExtendedText::SetTextRect(unsigned width, unsigned height) {
  TTextSprite::SetTextRect(width, height);
  mTwin->SetTextRect(width, height);
}

void ExtendedText::ShowPopText(bool show) {
  mTwin->SetVisible(show);
  // The base call leaves the twin's colour as it was. An Emboss after this bakes black text unless
  // SetColor comes between.
  TTextSprite::SetColor(TColor(0, 0, 0, 1));
}

bool ExtendedText::IsShowingPopText() const { return mTwin->IsVisible(); }

void ExtendedText::Emboss(bool firstTime) {
  // An earlier emboss left the sprite's own text empty, so it is restored before the box is
  // measured.
  if (!firstTime) {
    SetTexture(nullptr);
    SetText(mText);
  }
  const unsigned width = GetTextWidth(), height = GetTextHeight();
  std::shared_ptr<TTexture> texture = TTexture::Create(width, height, true);
  if (!texture) {
    WriteDbg("ExtendedText: no %ux%u surface to emboss \"%s\" into", width, height, mText.c_str());
    return;
  }
  TTextGraphic* layout = TTextGraphic::Create(mText, width, height, GetFlags(), mFont.c_str(), mLineHeight,
                                              TColor(0, 0, 0, kShadowAlpha));
  const TRect box(0, 0, int(width), int(height));
  // Unblended, the shadow replaces what the new texture holds, alpha included; the text is then
  // blended over it.
  layout->SetNoBlend();
  layout->Draw(box, 1.0f, 0, 1.0f, texture);
  layout->SetAlphaBlend();
  layout->SetColor(GetColor());
  layout->Draw(TRect(1, 1, int(width), int(height)), 1.0f, 0, 1.0f, texture);
  TTextGraphic::Destroy(layout);
  SetTexture(texture);
  // The texture covers the text box wherever the flags put the box.
  mSpec.mOffset = GetOrigin();
  mSpec.mFlags |= kDrawAtOffset;
  // The qualified call blanks only this sprite; SetText would also wipe mText, which the next
  // rebuild needs.
  TTextSprite::SetText("");
}
