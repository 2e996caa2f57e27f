/*
 * Covers a room with a grid of mask tiles and draws a timed bolt between two points.
 * Darkness::Create builds the tiles and leaves the room lit; afterwards SetDarkness changes
 * visibility and "light_on" together, and ToggleDarkness goes through it. Lightning keeps one bolt
 * sprite for its whole life: Show aims and starts it, and Evolve must then run each frame to count
 * the time down and hide it.
 */
#include "game/hidden/darkness.h"

#include <cmath>
#include <cstdint>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "game/core/statekeys.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"

// ---- Darkness ----

int Darkness::ClassId() { return int(reinterpret_cast<intptr_t>(&Darkness::ClassId) & 0x7fffffff); }

Darkness::Darkness(int layer) : TSprite(layer) {}

std::shared_ptr<Darkness> Darkness::Create(int layer) {
  auto darkness = std::make_shared<Darkness>(layer);
  darkness->Init();
  return darkness;
}

void Darkness::Init() {
  InitTiles();
  SetVisible(false);
  gamestate::Set("light_on", 1);
}

// Tile j sits at column j % 5 and row j / 5 of a grid centred on tile 12.
void Darkness::InitTiles() {
  const std::shared_ptr<TTexture> mask = hud::LoadTexture(kDarkMask);
  // Without its mask the room stays lit to the eye; the scene plays on.
  if (!mask) WriteDbg("Darkness: no mask texture %s; the room shows lit", kDarkMask);
  // With no mask the tiles are still created, with a null texture, so SetFlashLight and GetTile
  // find a sprite in every slot.
  for (auto& tile : mTiles) {
    tile = TSprite::Create(0, mask);
    AddChild(tile);
  }
  const int w = mask ? mask->GetWidth() : 0;
  const int h = mask ? mask->GetHeight() : 0;
  // With a mask 200 wide, tile 0 sits at x = -400, tile 12 at 0 and tile 24 at 400, so SetPosition
  // puts tile 12 on the given point.
  for (int j = 0; j < kTiles; ++j)
    hud::SetSpritePosition(*mTiles[size_t(j)], float(-2 * w + (j % kGrid) * w), float(-2 * h + (j / kGrid) * h));
}

void Darkness::SetDarkness(bool dark) {
  gamestate::Set("light_on", dark ? 0 : 1);
  SetVisible(dark);
}

bool Darkness::ToggleDarkness() {
  // Visibility doubles as the record of darkness; hiding this sprite by another route would turn
  // the next toggle around.
  const bool dark = !IsVisible();
  SetDarkness(dark);
  return dark;
}

void Darkness::SetFlashLight(bool on) {
  mTiles[kFlashLightTile]->SetTexture(hud::LoadTexture(on ? kLightMask : kDarkMask));
}

void Darkness::SetPosition(float x, float y) { hud::SetSpritePosition(*this, x, y); }

// ---- Lightning ----

int Lightning::ClassId() { return int(reinterpret_cast<intptr_t>(&Lightning::ClassId) & 0x7fffffff); }

Lightning::Lightning(int layer) : ActionSprite(layer) {
  mBolt = TAnimatedSprite::Create(0);
  mBolt->SetTexture(TAnimatedTexture::Get(kBoltAnimation, "", ""));
  hud::SetSpritePosition(*mBolt, 400.0f, 300.0f);
  mBolt->SetCurrentFrame(0);
  mBolt->Play("DoAnim");
  mBolt->Pause(true, -1);
  mBolt->SetVisible(false);
  AddChild(mBolt);
}

std::shared_ptr<Lightning> Lightning::Create(int layer) { return std::make_shared<Lightning>(layer); }

void Lightning::Draw(const TDrawSpec& parent, int depth) {
  TRenderer* renderer = TRenderer::HasInstance() ? TRenderer::GetInstance() : nullptr;
  // The blend mode belongs to the shared renderer, so it is set back after the draw; otherwise
  // later sprites would be drawn additively too.
  if (renderer) renderer->SetBlendMode(TRenderer::kBlendAdditiveAlpha);
  ActionSprite::Draw(parent, depth);
  if (renderer) renderer->SetBlendMode(TRenderer::kBlendNormal);
}

void Lightning::Show(bool show, const TPoint& from, const TPoint& to, int duration) {
  if (!show) {
    HideBolt();
    return;
  }
  mRemaining = duration;
  // From (100, 100) to (400, 500) v is (300, 400) and the length 500: the scale becomes 500 / 392,
  // about 1.28, the angle acos(-0.8), about 143 degrees, and the centre (250, 300).
  const TVec2 v(float(to.x - from.x), float(to.y - from.y));
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  // The angle from straight up to the bolt's direction, clockwise on screen.
  float angle = length > 0 ? std::acos(std::max(-1.0f, std::min(1.0f, -v.y / length))) : 0.0f;
  // acos gives only 0 to pi, so a bolt that leans left takes the negative angle.
  if (v.x < 0) angle = -angle;
  TMat3& matrix = mBolt->mSpec.mMatrix;
  matrix.Identity();
  matrix.Scale(1.0f, length / kBoltLength);
  matrix.Rotate(angle);
  hud::SetSpritePosition(*mBolt, float(from.x + to.x) * 0.5f, float(from.y + to.y) * 0.5f);
  mBolt->SetCurrentFrame(0);
  mBolt->Pause(false, -1);
  mBolt->SetVisible(true);
}

void Lightning::Evolve() {
  ActionSprite::Evolve();
  if (mRemaining <= 0) return;
  mRemaining -= hud::FrameTime();
  if (mRemaining <= 0) {
    HideBolt();
    return;
  }
  // One run of the animation, then it holds its first frame until the time is up.
  if (mBolt->GetNumFrames() > 0 && mBolt->GetCurrentFrame() == mBolt->GetNumFrames() - 1) {
    mBolt->Pause(true, -1);
    mBolt->SetCurrentFrame(0);
  }
}

void Lightning::HideBolt() {
  mRemaining = 0;
  mBolt->Pause(true, -1);
  mBolt->SetVisible(false);
}
