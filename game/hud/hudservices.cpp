/*
 * Looks each game service up anew at every call and falls back when it is absent, so no service
 * pointer is kept between calls. Hit tests first combine the draw records of a sprite's ancestors,
 * which lets callers pass points in root coordinates.
 */
#include "game/hud/hudservices.h"

#include "core/anim/animatedtexture.h"
#include "core/files/stringtable.h"
#include "core/platform/platform.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "game/core/settings.h"

namespace hud {

namespace {

// The draw record the sprite's parent draws it with, from the root of its tree.
TDrawSpec ParentSpec(const TSprite& sprite) {
  // For a button in a panel in a root this combines panel and root, ending in a default record.
  // The button's own record is left out, since HitTest combines that itself, as HudPopup's does.
  const TSprite* parent = sprite.GetParent();
  return parent ? parent->mSpec.Combine(ParentSpec(*parent)) : TDrawSpec();
}

}  // namespace

int FrameTime(bool interface) {
  Settings* settings = Settings::mInstance__;
  return settings ? settings->GetTimeElapsed(interface) : 0;
}

void PlaySound(const str& path) {
  if (path.length() == 0 || path == "mute") return;
  if (Settings* settings = Settings::mInstance__) settings->PlaySfx(path);
}

namespace {

// Not owned: the table must outlive its use here.
TStringTable* gTestStrings = nullptr;

TStringTable* Strings() {
  TPlatform* platform = TPlatform::GetInstance();
  // The test table counts only while there is no platform.
  return platform ? platform->GetStringTable() : gTestStrings;
}

}  // namespace

void SetStringTableForTesting(TStringTable* strings) { gTestStrings = strings; }

str Text(const str& id) {
  TStringTable* strings = Strings();
  return strings ? strings->GetString(id) : str("#####");
}

bool HasText(const str& id) {
  TStringTable* strings = Strings();
  return strings && strings->HasString(id);
}

str Text(const str& id, const str& first, const str& second) {
  TStringTable* strings = Strings();
  return strings ? strings->GetStringOfValues(id, first, second) : str("#####");
}

bool HitsInTree(TSprite& sprite, const TPoint& point, int alpha) {
  return sprite.HitTest(point, ParentSpec(sprite), alpha, -1);
}

std::shared_ptr<TTexture> LoadTexture(const str& name) { return TTexture::Get(name, 0); }

std::shared_ptr<TAnimatedTexture> LoadAnimation(const str& name) { return TAnimatedTexture::Get(name, "", ""); }

}  // namespace hud
