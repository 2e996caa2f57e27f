/*
 * Runs what the game screens share: a clock of time spent, the delayed skip button, Escape to
 * pause, and the level's sounds. OnTaskAnimate drives the clock and hands it to
 * EvolveSkipButtonEnable, which works on the "skip" child found in PostChildrenInit. InitAudio
 * reads the level table and remembers the ambient paths, so PlayAmbient can switch between them
 * later.
 */
#include "game/core/basewindow.h"

#include "core/base/debug.h"
#include "core/base/event.h"
#include "core/base/gamestate.h"
#include "core/script/luaobject.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "game/core/levelmanager.h"
#include "game/core/screenservices.h"
#include "game/core/settings.h"

VODAD_IMPLEMENT_WINDOW(BaseWindow)

namespace {

int GameStateInt(const char* key) {
  TGameState* state = TGameState::GetInstance();
  return state ? state->GetState(key).to_int() : 0;
}

// With no store the answer is false, even when the value asked for is empty.
bool GameStateIs(const char* key, const char* value) {
  TGameState* state = TGameState::GetInstance();
  return state && state->GetState(key) == str(value);
}

}  // namespace

void ShowWindow(TWindow* window, bool visible) {
  if (!window) return;
  unsigned flags = window->GetFlags();
  window->SetFlags(visible ? flags | TWindow::kWindowVisible : flags & ~unsigned(TWindow::kWindowVisible));
}

BaseWindow::BaseWindow() = default;

BaseWindow::~BaseWindow() = default;

void BaseWindow::Init(TWindowStyle& style) {
  TWindow::Init(style);
  if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
}

void BaseWindow::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  mSkipWindow = GetChildWindow("skip", -1);
  ShowWindow(mSkipWindow, false);
}

bool BaseWindow::OnTaskAnimate() {
  screenservices::TickFrame();
  Settings* settings = Settings::mInstance__;
  // The sum is made in 64 bits because the limit plus a long frame may not fit an int. At
  // 1727999990 ms a 16 ms frame gives 1728000006, which is held at 1728000000; from then on
  // nothing is added.
  if (mTimeSpent <= kLongestTimeMs - 1) {
    long long sum = static_cast<long long>(mTimeSpent) + (settings ? settings->GetTimeElapsed(false) : 0);
    mTimeSpent = sum > kLongestTimeMs ? kLongestTimeMs : static_cast<int>(sum);
  }
  EvolveSkipButtonEnable(mTimeSpent);
  // Comes after the timed step so that this state wins; the other way round, the button could show
  // for a frame.
  if (GameStateIs("minigame_skip", "1")) ShowWindow(GetChildWindow("skip", -1), false);
  return true;
}

// Shows the button only on the frame that crosses the limit: going from 9990 to 10006 shows it,
// going from 10006 to 10022 does not, so a button hidden later stays hidden. A won mini-game
// returns before mSkipTimer moves on.
void BaseWindow::EvolveSkipButtonEnable(int timeSpent) {
  if (GameStateInt("minigame_won") == 1) return;
  if (!mSkipWindow) return;
  if (timeSpent > kSkipAfterMs && mSkipTimer <= kSkipAfterMs) ShowWindow(mSkipWindow, true);
  mSkipTimer = timeSpent;
}

bool BaseWindow::OnChar(char c) {
  if (c != char(TEvent::kEscape)) return false;
  screenservices::OpenPause(this);
  return true;
}

void BaseWindow::InitAudio(TLuaTable& level) {
  Settings* settings = Settings::mInstance__;
  if (!settings) return;
  str music = level.GetString("bgm", "");
  if (music == str("stop")) {
    settings->StopMusic();
  } else if (music.length() > 0 && music == settings->mMusicPath) {
    WriteDbg("BaseWindow: music %s plays on", LogSafe(music.c_str()).c_str());
  } else if (music.length() > 0) {
    WriteDbg("BaseWindow: music %s starts", LogSafe(music.c_str()).c_str());
    settings->PlayMusic(music);
  }
  // Has to follow the music choice above, or music started there would play on in a "hog_sub"
  // scene.
  HandleBgm();
  str ambient = level.GetString("ambient", "");
  if (ambient == str("stop")) {
    settings->StopAmbient();
  } else if (ambient.length() > 0) {
    mMainAmbient = ambient;
    settings->PlayAmbient(ambient);
  }
  // Only remembered, not played. A level without this entry leaves the earlier path in place.
  str sub = level.GetString("ambient_sub", "");
  if (sub.length() > 0) mSubAmbient = sub;
  str effect = level.GetString("sfx", "");
  if (effect.length() > 0) settings->PlaySfx(effect);
}

void BaseWindow::HandleBgm() {
  LevelManager* levels = LevelManager::mInstance__;
  Settings* settings = Settings::mInstance__;
  if (levels && settings && levels->mCurrent.find(str("hog_sub")) == 0) settings->PauseAllMusic(true);
}

void BaseWindow::PlayAmbient(int room) {
  // Any room other than 0 and 1 gives an empty path, which returns before the current loop is
  // stopped.
  str path = room == 0 ? mMainAmbient : room == 1 ? mSubAmbient : str();
  Settings* settings = Settings::mInstance__;
  if (path.length() == 0 || !settings) return;
  settings->StopAmbient();
  settings->PlayAmbient(path);
}
