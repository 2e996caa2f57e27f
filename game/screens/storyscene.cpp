/*
 * Runs a story scene as a timed sequence of steps. Init and PostChildrenInit build the room and
 * hand the level table to the view; after that OnTaskAnimate drives the scene, advancing the view
 * and running mCountdown down. Timer and click meet in OnBtnContinueClick, which asks the view to
 * progress and restarts the countdown, or calls Quit once no step is left. Objects, lighting and
 * animations hang under mRoot, which Draw renders.
 */
#include "game/screens/storyscene.h"

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/audio/sound.h"
#include "core/base/debug.h"
#include "core/base/gamestate.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luanumber.h"
#include "core/script/luaobject.h"
#include "core/ui/imagewindow.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/screens/screensprites.h"
#include "game/screens/screensupport.h"
#include "game/screens/storysceneview.h"

VODAD_IMPLEMENT_WINDOW(StoryScene)

namespace {

constexpr const char* kScreenTimer = "StoryScreenTime";

void SetState(const char* key, str value) {
  if (TGameState* state = TGameState::GetInstance()) state->SetState(key, value);
}


}  // namespace

StoryScene::StoryScene() : mRoom(TSprite::Create(0)) {
  BindLuaGlobal("StorySceneOnBtnContinueClick", &StoryScene::OnBtnContinueClick);
  BindLuaGlobal("StorySceneOnBtnSkipClick", &StoryScene::OnBtnSkipClick);
  // The game state outlives the scene, so values left by an earlier skip are cleared here;
  // LaunchPopup writes two of them again.
  SetState("minigame_won", "0");
  SetState("minigame_skip", "0");
  SetState("minigame_skip_bodytext", "minigame_skip_general");
  SetState("minigame_idletime", "0");
  Settings::SetMetricTimer(kScreenTimer, true);
}

StoryScene::~StoryScene() { KillAnimSounds(); }

void StoryScene::Init(TWindowStyle& style) {
  BaseWindow::Init(style);
  if (CurProfile* profile = CurProfile::mInstance__) profile->Save();
  if (Settings* settings = Settings::mInstance__) settings->mFreezeTime = false;
  StartWindowAnimation(16, true, true, false);
  std::unique_ptr<TLuaTable> level = screens::LevelTable(style, true);
  str meet = level ? level->GetString("meet", "") : str();
  if (meet.length() > 0) {
    if (CurProfile* profile = CurProfile::mInstance__) profile->SetInt(meet, 1, true);
  }
}

void StoryScene::PostChildrenInit(TWindowStyle& style) {
  BaseWindow::PostChildrenInit(style);
  std::unique_ptr<TLuaTable> level = screens::LevelTable(style, false);
  mView = TWindow::GetCast<StorySceneView>(GetChildWindow("view", -1));
  if (!mView) WriteDbg("ERROR: story scene %s has no child \"view\"", screens::CurrentLevel().c_str());
  if (level) {
    if (mView) mView->Load(*level);
    // LoadBg must come before InitLighting, which uses the object count as its layer, and before
    // InitFound, which marks the objects created here.
    LoadBg(*level);
    InitLighting(*level);
    InitAnims(*level);
    InitFound(*level);
    InitAudio(*level);
  }
  TImage* background = TWindow::GetCast<TImage>(GetChildWindow("backgroundimage", -1));
  if (background) background->SetAlpha(0);
  else WriteDbg("ERROR: story scene %s has no child \"backgroundimage\"", screens::CurrentLevel().c_str());
  TWindow* skip = GetChildWindow("skip", -1);
  if (skip) ShowWindow(skip, true);
  else WriteDbg("ERROR: story scene %s has no child \"skip\"", screens::CurrentLevel().c_str());
}

void StoryScene::LoadBg(TLuaTable& level) { mObjects.Load(level, *mRoom); }

void StoryScene::InitLighting(TLuaTable& level) {
  str lighting = level.GetString("lighting", "");
  if (lighting.length() == 0) return;
  auto overlay = TSprite::Create(mObjects.GetCount(), TTexture::Get(lighting, 0));
  hud::SetSpritePosition(*overlay, 400, 300);
  mRoom->AddChild(overlay);
}

void StoryScene::InitAnims(TLuaTable& level) {
  std::unique_ptr<TLuaTable> anims = level.GetOwnedTable("anims");
  if (!anims) return;
  TClock* clock = screens::AnimationClock(*this);
  anims->ForEachTable([&](int, TLuaTable& entry) {
    auto anim = TAnimatedSprite::Create(entry.GetInt("layer", 0));
    anim->SetTexture(TAnimatedTexture::Get(entry.GetString("path", ""), "", ""));
    hud::SetSpritePosition(*anim, float(entry.GetNumber("x", 0)), float(entry.GetNumber("y", 0)));
    mRoom->AddChild(anim);
    if (clock) anim->SetClock(clock);
    AnimParam param;
    param.minDelay = LuaNumberTo<uint32_t>(entry.GetNumber("delaymin", 0));
    param.maxDelay = LuaNumberTo<uint32_t>(entry.GetNumber("delaymax", 0));
    // A delaymax of 0, which is also the value of a missing entry, starts the animation right
    // away.
    if (param.maxDelay == 0) anim->Play("DoAnim");
    str sound = entry.GetString("sound", "");
    if (sound.length() > 0) {
      param.sound = TSound::Get(sound, false, Settings::kGroupEffects);
      // Played in a loop, so it sounds until KillAnimSounds ends it.
      if (param.sound) param.sound->Play(true);
    }
    mAnims.push_back(anim);
    mAnimParams.push_back(param);
  });
}

void StoryScene::InitFound(TLuaTable& level) { mObjects.MarkFound(level); }

void StoryScene::Draw() { screens::DrawRoot(*mRoom); }

bool StoryScene::OnTaskAnimate() {
  screens::UpdateFrame();
  if (mView) mView->Evolve();
  mCountdown -= hud::FrameTime(false);
  // While a transition runs this call does nothing, and a started scene's countdown stays at or
  // below zero, so the scene goes on in the first tick after the transition.
  if (mCountdown <= 0) OnBtnContinueClick();
  // Shows the first step without waiting for the countdown. If the first tick already took 500 ms
  // or more, the call above has begun that step and set mStarted, so the scene does not advance
  // twice.
  if (!mStarted) {
    if (mView) mView->Progress();
    mStarted = true;
    ResetCountdown();
  }
  return true;
}

// The -1 for a missing view is the same value the view gives for a step without a voice clip.
void StoryScene::ResetCountdown() { mCountdown = storystep::Countdown(mView ? mView->GetLongestVoice() : -1); }

void StoryScene::OnBtnContinueClick() {
  if (screens::IsTransitionRunning()) return;
  // Progress also returns true when it merely completed the current step's text; the countdown
  // then starts over with the same voice length.
  if (!mView || !mView->Progress()) {
    WriteDbg("PROGRESS: Y");
    Quit();
    return;
  }
  WriteDbg("PROGRESS: N");
  mStarted = true;
  ResetCountdown();
}

void StoryScene::Quit() {
  // Ticks can go on after the last step with the countdown still expired, so this may be reached
  // repeatedly; the flag keeps the next level from being launched again.
  if (mQuitting) return;
  mQuitting = true;
  screens::CompleteCurrentLevel();
  if (LevelManager* levels = LevelManager::mInstance__) levels->LaunchNext();
}

void StoryScene::OnBtnSkipClick() {
  // Without a profile the skip counts as unconfirmed and the dialog opens.
  CurProfile* profile = CurProfile::mInstance__;
  if (profile && profile->GetInt("dialog_skipped") == 1) {
    screens::CompleteCurrentLevel();
    if (LevelManager* levels = LevelManager::mInstance__) levels->LaunchNextGame();
    return;
  }
  LaunchPopup();
}

void StoryScene::LaunchPopup() {
  SetState("minigame_skip", "1");
  SetState("minigame_skip_bodytext", "skip_story_confirmation");
  screens::OpenModalScript(screens::kResultDialogScript);
}

void StoryScene::OnPop() {
  Settings::SetMetricTimer(kScreenTimer, false);
  KillAnimSounds();
}

// Called from OnPop and again from the destructor, which covers a scene destroyed without being
// popped.
void StoryScene::KillAnimSounds() {
  for (AnimParam& param : mAnimParams) {
    if (param.sound) param.sound->Kill();
  }
}
