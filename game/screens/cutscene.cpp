/*
 * Runs a cut-scene in steps driven by the animation tick. The constructor silences the sound and
 * binds the getters, Init fills in what those getters return, and the first tick runs the script
 * that reads them. Later ticks leave the scene, either to the credits or through Quit, and try
 * again while a transition is running.
 */
#include "game/screens/cutscene.h"

#include <memory>

#include "core/base/debug.h"
#include "core/script/luaobject.h"
#include "core/ui/windowmanager.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/screens/screensupport.h"

VODAD_IMPLEMENT_WINDOW(Cutscene)

namespace {
constexpr const char* kScreenTimer = "MovieScreenTime";
}  // namespace

Cutscene::Cutscene() {
  BindLuaGlobal("CutsceneGetFlash", &Cutscene::GetFlash);
  BindLuaGlobal("CutsceneGetGraphic", &Cutscene::GetGraphic);
  BindLuaGlobal("CutsceneGetTime", &Cutscene::GetTime);
  if (Settings* settings = Settings::mInstance__) {
    settings->StopMusic();
    settings->StopAmbient();
  }
  // Started here and stopped in the destructor, so the timer covers the window's whole life.
  Settings::SetMetricTimer(kScreenTimer, true);
}

Cutscene::~Cutscene() { Settings::SetMetricTimer(kScreenTimer, false); }

void Cutscene::Init(TWindowStyle& style) {
  TWindow::Init(style);
  std::unique_ptr<TLuaTable> level = screens::LevelTable(style, true);
  if (level) {
    mFlash = level->GetString("flash", "");
    mGraphic = level->GetString("graphic", "");
    mCredits = level->GetInt("credits", 0);
  }
  mTime = kStillMs;
  str checkpoint = level ? level->GetString("checkpoint", "") : str();
  // Without a level table or a checkpoint name the profile stays untouched.
  if (checkpoint.length() > 0) {
    if (CurProfile* profile = CurProfile::mInstance__) profile->SetInt(checkpoint, 1, true);
  }
  StartWindowAnimation(16, true, true, false);
}

void Cutscene::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  screens::CompleteCurrentLevel();
}

bool Cutscene::OnTaskAnimate() {
  if (!mStarted) {
    WriteDbg("Cutscene: showing \"%s\" / \"%s\"", mFlash.c_str(), mGraphic.c_str());
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->DoLuaString(this, kSplashSource);
    mStarted = true;
    return true;
  }
  if (mCredits > 0) {
    // Once the transition that brought the scene is over: asked during it,
    // the launch would be dropped (and logged).
    if (screens::IsTransitionRunning()) return true;
    LevelManager* levels = LevelManager::mInstance__;
    // A refused launch leaves mCredits above 0, so the next tick tries again and the resume point
    // is not cleared too early.
    if (levels && !levels->LaunchGame(kCreditsScript)) return true;
    mCredits = 0;
    // The story has ended: its last saved level (the score tally) is no
    // place to resume.
    if (CurProfile* profile = CurProfile::mInstance__) profile->ClearResumePoint();
    return true;
  }
  Quit();
  return true;
}

void Cutscene::Quit() {
  // The flag is set only after this test, so a call during a transition does not use up the single
  // launch.
  if (mQuitting || screens::IsTransitionRunning()) return;
  mQuitting = true;
  if (LevelManager* levels = LevelManager::mInstance__) levels->LaunchNext();
}
