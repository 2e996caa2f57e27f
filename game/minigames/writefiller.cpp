/*
 * Assembles a word row from a hidden backdrop, its text and a hidden underline, and lets it be
 * moved and its box set again.
 */
#include "game/minigames/writefiller.h"

#include <cstdint>

#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "game/hud/spritetree.h"

// The function's own address, cut to 31 bits so that the int is never negative, serves as the
// class id.
int WriteFiller::ClassId() { return int(reinterpret_cast<intptr_t>(&WriteFiller::ClassId) & 0x7fffffff); }

WriteFiller::WriteFiller(int flags)
    : ExtendedText(50, 20, unsigned(flags), "", 10, TColor(0, 0, 0, 1), 0),
      mUnderline(TSprite::Create(1, TTexture::Get(kUnderlineImage, 0))) {
  SetFont(kFont);
}

WriteFiller::~WriteFiller() = default;

std::shared_ptr<WriteFiller> WriteFiller::Create(int flags, std::shared_ptr<TTexture> background,
                                                 unsigned lineHeight, unsigned boxHeight, str text, int index) {
  auto filler = std::make_shared<WriteFiller>(flags);
  filler->mBackdrop = TSprite::Create(-1, std::move(background));
  filler->mBackdrop->SetVisible(false);
  filler->AddChild(filler->mBackdrop);
  filler->SetLineHeight(lineHeight);
  filler->SetTextRect(kBoxWidth, boxHeight);
  filler->SetFlags(kRowFlags);
  filler->SetText(text);
  filler->mUnderline->SetVisible(false);
  filler->AddChild(filler->mUnderline);
  // Has to follow SetFlags: setting the box again is what moves the origin to where the new flags
  // want it.
  filler->UpdateSprite();
  filler->SetFont(kFont);
  filler->mIndex = index;
  return filler;
}

void WriteFiller::SetPosition(int x, int y) { hud::SetSpritePosition(*this, float(x), float(y)); }

void WriteFiller::UpdateSprite() { SetTextRect(GetTextWidth(), GetTextHeight()); }
