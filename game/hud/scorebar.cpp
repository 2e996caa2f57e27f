/*
 * Draws a number as text over a background sprite. SetTarget just stores the value; Evolve, called
 * once a frame, takes it over and has the text rebuilt if it differs from the one shown.
 */
#include "game/hud/scorebar.h"

#include <algorithm>

#include "core/render/texture.h"
#include "game/core/settings.h"

int ScoreBar::ClassId() { return int(reinterpret_cast<intptr_t>(&ScoreBar::ClassId) & 0x7fffffff); }

ScoreBar::ScoreBar(unsigned width, unsigned height, int layer) : TTextSprite(width, height, layer) {
  SetFont("fonts/gilsans.mvec");
}

ScoreBar::~ScoreBar() = default;

std::shared_ptr<ScoreBar> ScoreBar::Create(unsigned width, unsigned height, unsigned flags, str font,
                                           unsigned lineHeight, const TColor& colour, int layer) {
  auto bar = std::make_shared<ScoreBar>(width, height, layer);
  bar->SetFlags(flags);
  if (font.length() > 0) bar->SetFont(font.c_str());
  bar->SetLineHeight(lineHeight);
  bar->SetColor(colour);
  bar->SetLayer(layer);
  return bar;
}

void ScoreBar::SetTexture(std::shared_ptr<TTexture> texture) {
  if (mBackground) RemoveChild(mBackground);
  mBackground = TSprite::Create(-1, std::move(texture));
  AddChild(mBackground);
}

void ScoreBar::SetPosition(int x, int y) { mSpec.mMatrix[2] = TVec3(float(x), float(y), 1); }

// The cap is on the upper side alone: 1200000 becomes 999999, while -50 stays and is drawn in red.
void ScoreBar::SetTarget(int target) { mTarget = std::min(target, mMaximum); }

void ScoreBar::Evolve() {
  // The shown value begins at -1, so a first target of 0 still counts as a change and gets laid
  // out.
  if (mTarget != mShown) {
    mShown = mTarget;
    mChanged = true;
  }
  UpdateText();
}

void ScoreBar::UpdateText() {
  if (!mChanged) return;
  mChanged = false;
  ++mRedraws;
  SetText(Settings::FormatNumber(mShown, kMaximum));
  // Each redraw sets the colour anew, replacing the one passed to Create.
  SetColor(mShown < 0 ? TColor(1, 0, 0, 1) : TColor(1, 1, 1, 1));
}
