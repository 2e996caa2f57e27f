/*
 * Builds a scene of sprites from a level table and draws it for a minigame screen. Dress fills one
 * root sprite with the objects, the lighting picture and the animations, then marks the objects
 * already found. DressedMiniGame reads the level once its child windows exist, hands it to the
 * dressing and later draws only that scene. Looping sounds belong to the animation entries and are
 * stopped when the window is popped or destroyed.
 */
#include "game/minigames/scenedressing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/audio/sound.h"
#include "core/render/begin2d.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "core/script/luanumber.h"
#include "core/ui/imagewindow.h"
#include "core/ui/windowstyle.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/hidden/hiddenobject.h"
#include "game/hud/spritetree.h"

VODAD_IMPLEMENT_WINDOW_NOFACTORY(DressedMiniGame)

namespace {

// A missing key reads as 0, which for "delaymax" means that the animation plays at once.
uint32_t ReadDelay(TLuaTable& entry, const char* key) {
  return LuaNumberTo<uint32_t>(entry.GetNumber(key, 0), 0u, std::numeric_limits<uint32_t>::max());
}

// Without Settings the draw is 0, and DrawWait then gives the shortest delay.
double DrawUnit() {
  Settings* settings = Settings::mInstance__;
  return settings ? settings->GetRandom(true)->RandDouble() : 0.0;
}

// The one place that makes and changes the hidden-object scenes' objects.
std::shared_ptr<HiddenObject> MakeSceneObject(TLuaTable& entry, const str& folder, int layer, int sceneIndex,
                                              int assetIndex) {
  std::shared_ptr<HiddenObject> object = HiddenObject::Create(0);
  object->Init(entry, folder);
  object->SetLayer(layer);
  object->SetObjectIndex(sceneIndex);
  object->SetFolderIndex(assetIndex);
  return object;
}

void ShowFound(HiddenObject& object) { object.SetState(HiddenObject::kDone); }

}  // namespace

SceneDressing::SceneDressing() : mScene(TSprite::Create(0)) {}

SceneDressing::~SceneDressing() { StopLoops(); }

// LoadBg must run first: InitLighting takes its layer from the number of objects, and InitFound
// searches them by name.
void SceneDressing::Dress(TLuaTable& level, TClock* clock) {
  LoadBg(level);
  InitLighting(level);
  InitAnims(level, clock);
  InitFound(level);
}

void SceneDressing::LoadBg(TLuaTable& level) {
  std::unique_ptr<TLuaTable> assets = level.GetOwnedTable("assets");
  if (!assets) return;
  assets->ForEachTable([this](int a, TLuaTable& group) {
    str folder = LevelManager::ReadFolder(group, "folder");
    std::unique_ptr<TLuaTable> objects = group.GetOwnedTable("objects");
    if (!objects) return;
    objects->ForEachTable([&](int k, TLuaTable& entry) {
      // The layer is the place within the group, while the scene index runs on across groups.
      // After a group of three, the next group's first object has scene index 3.
      auto object = MakeSceneObject(entry, folder, k, int(mSceneObjects.size()), a);
      mScene->AddChild(object);
      mSceneObjects.push_back(std::move(object));
    });
  });
}

void SceneDressing::InitLighting(TLuaTable& level) {
  str lighting = level.GetString("lighting", "");
  if (lighting.length() == 0) return;
  // The object count serves as the layer, so it must be final by now.
  mLighting = TSprite::Create(GetNumSceneObjects(), TTexture::Get(lighting, 0));
  hud::SetSpritePosition(*mLighting, kLightingX, kLightingY);
  mScene->AddChild(mLighting);
}

void SceneDressing::InitAnims(TLuaTable& level, TClock* clock) {
  std::unique_ptr<TLuaTable> anims = level.GetOwnedTable("anims");
  if (!anims) return;
  // An entry that is no table still adds a bare sprite and default parameters, which keeps mAnims
  // and mAnimParams matched index by index.
  anims->ForEachEntry([this, clock](int, TLuaTable* entry) {
    auto sprite = TAnimatedSprite::Create(entry ? entry->GetInt("layer", 0) : 0);
    AnimParam param;
    if (entry) {
      sprite->SetTexture(TAnimatedTexture::Get(entry->GetString("path", ""), "", ""));
      hud::SetSpritePosition(*sprite, float(entry->GetNumber("x", 0)), float(entry->GetNumber("y", 0)));
      param.mDelayMin = ReadDelay(*entry, "delaymin");
      param.mDelayMax = ReadDelay(*entry, "delaymax");
      param.mWait = DrawWait(param.mDelayMin, param.mDelayMax, DrawUnit());
    }
    mScene->AddChild(sprite);
    sprite->SetClock(clock);
    if (entry && param.mDelayMax == 0) sprite->Play("DoAnim");
    str sound = entry ? entry->GetString("sound", "") : str();
    if (sound.length() > 0) {
      param.mSound = TSound::Get(sound, true, kSoundGroup);
      // The playing loop is kept with its entry because StopLoops needs it to end the sound.
      if (param.mSound) param.mLoop = param.mSound->Play(true);
    }
    mAnims.push_back(std::move(sprite));
    mAnimParams.push_back(std::move(param));
  });
}

void SceneDressing::InitFound(TLuaTable& level) {
  std::unique_ptr<TLuaTable> found = level.GetOwnedTable("found");
  if (!found) return;
  const int count = found->GetSize();
  for (int i = 0; i < count; ++i) {
    // Lua lists count from 1, hence i + 1. Each object that bears the name is marked, not just the
    // first.
    str name = found->GetString(double(i + 1), "");
    for (const auto& object : mSceneObjects)
      if (object->GetName() == name) ShowFound(*object);
  }
}

// The + 1 lets the longest delay be drawn too. For 1000 to 3000 the span is 2001: r = 0 gives
// 1000, r = 0.5 gives 1000 + 1000 = 2000, and r = 0.9999 gives 3000. The sums are in 64 bits
// because a span of the full uint32_t range does not fit in 32, and the clamp makes the result fit
// int32_t.
int32_t SceneDressing::DrawWait(uint32_t delayMin, uint32_t delayMax, double r) {
  const int64_t span = int64_t(delayMax) - int64_t(delayMin) + 1;
  const int64_t wait = int64_t(delayMin) + int64_t(std::trunc(double(span) * r));
  return int32_t(std::clamp<int64_t>(wait, 0, std::numeric_limits<int32_t>::max()));
}

void SceneDressing::Draw() {
  // The block must live until the scene is drawn, so it is a named local and not a temporary.
  TBegin2d block;
  mScene->Draw(TDrawSpec(TVec2(0, 0), 1, 1, 0), -1);
}

// May be called again at no cost: a loop is released once killed, so a second call from a
// destructor finds nothing to stop.
void SceneDressing::StopLoops() {
  for (AnimParam& param : mAnimParams) {
    if (param.mLoop) param.mLoop->Kill();
    param.mLoop.reset();
  }
}

// ---- the dressed screen -------------------------------------------------------------------

DressedMiniGame::DressedMiniGame(Rules rules) : MiniGameShell(std::move(rules)) {}

DressedMiniGame::~DressedMiniGame() { mDressing.StopLoops(); }

void DressedMiniGame::PostChildrenInit(TWindowStyle& style) {
  // The base class goes first, before DressScene looks up and changes a child window.
  MiniGameShell::PostChildrenInit(style);
  LevelManager* levels = LevelManager::mInstance__;
  std::unique_ptr<TLuaTable> flow = style.GetOwnedTable("flow");
  // With no level manager or no level table the screen is left undressed.
  std::unique_ptr<TLuaTable> level = levels ? levels->ExtractLevelTable(flow.get()) : nullptr;
  if (level) DressScene(*level);
}

void DressedMiniGame::DressScene(TLuaTable& level) {
  // The image is optional; without such a child only the scene is built.
  if (auto* image = TWindow::GetCast<TImage>(GetChildWindow("backgroundimage", -1)))
    image->SetAlpha(kBackgroundImageAlpha);
  TAnimTask* anim = GetWindowAnim();
  // The clock may be null when the window has no animation task, and it is passed on to each
  // sprite as it is.
  mDressing.Dress(level, anim ? anim->GetClock() : nullptr);
}

// The base class's Draw is not called, so whatever must appear from this method has to be in the
// dressing's scene.
void DressedMiniGame::Draw() { mDressing.Draw(); }

void DressedMiniGame::OnPop() {
  MiniGameShell::OnPop();
  // The loops end here and not only in the destructor, since a window still held after its pop
  // would go on sounding.
  mDressing.StopLoops();
}
