/*
 * Holds shared text values that registered handlers can filter or intercept. GetState passes the
 * stored value through the handlers in the order they were added, each seeing the result of the
 * one before. SetState stores first and then offers the write to them; the first to return true
 * ends it, and only an unclaimed write of "mute" reaches the volume.
 */
#include "core/base/gamestate.h"

#include <cstring>

#include "core/base/platformservices.h"

char const* const TGameState::kMute = "mute";
char const* const TGameState::kPause = "pause";
TGameState* TGameState::mGameState = nullptr;
TVolumeControl* TGameState::mVolume = nullptr;

TGameState::TGameState() { mGameState = this; }

TGameState::~TGameState() {
  for (TGameStateHandler* handler : mHandlers) delete handler;
  mHandlers.clear();
  // A store constructed later may have taken over as the instance, and its pointer must survive
  // this destructor.
  if (mGameState == this) mGameState = nullptr;
}

TGameState* TGameState::GetInstance() {
  // The constructor puts the new object into mGameState, so the result of new need not be kept.
  if (!mGameState && TPlatformServices::Current()) new TGameState;
  return mGameState;
}

void TGameState::AddHandler(TGameStateHandler* handler) {
  if (handler) mHandlers.push_back(handler);
}

void TGameState::SetVolumeControl(TVolumeControl* control) { mVolume = control; }

str TGameState::GetState(str key) {
  str value = mValues[key];
  for (TGameStateHandler* handler : mHandlers) value = handler->OnGetState(key.c_str(), value.c_str());
  return value;
}

void TGameState::SetState(str key, str value) {
  if (std::strncmp(key.c_str(), "++", 2) == 0) {
    key = key.substr(2);
    // Reads through GetState, so the handlers' filters apply to the counter: when "lives" reads as
    // 2, writing "++lives" stores "3" under "lives" and the given value is dropped.
    value = str::getFormatted("%d", GetState(key).to_int() + 1);
  }
  str& stored = mValues[key];
  // Copied before the overwrite, because ApplyMute compares the old value with the new.
  str previous = stored;
  stored = value;
  for (TGameStateHandler* handler : mHandlers)
    if (handler->OnSetState(key.c_str(), value.c_str())) return;
  if (key == str(kMute)) ApplyMute(previous, value);
}

void TGameState::SetState(str key, int value) { SetState(key, str::getFormatted("%d", value)); }

void TGameState::ApplyMute(str const& previous, str const& value) {
  bool wasMuted = previous.to_int() != 0;
  bool muted = value.to_int() != 0;
  // Acts only on a change between zero and non-zero. Without this, muting twice would save the
  // silenced volume 0 over the one to restore.
  if (!mVolume || muted == wasMuted) return;
  if (muted) {
    mSavedVolume = mVolume->GetVolume(-1);
    mVolume->SetVolume(0);
  } else {
    mVolume->SetVolume(mSavedVolume);
    mSavedVolume = 0;
  }
}

bool TGameState::QueryMuteGame() {
  for (TGameStateHandler* handler : mHandlers)
    if (handler->QueryMuteGame()) return true;
  return GetState(kMute).to_int() != 0;
}

bool TGameState::QueryRestartMode() {
  for (TGameStateHandler* handler : mHandlers)
    if (handler->QueryRestartMode()) return true;
  return false;
}

bool TGameState::QueryJumpToMenu() {
  for (TGameStateHandler* handler : mHandlers)
    if (handler->QueryJumpToMenu()) return true;
  return false;
}

void SetState(str key, str value) {
  if (TGameState* store = TGameState::GetInstance()) store->SetState(key, value);
}
