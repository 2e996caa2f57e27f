#pragma once
// The process-wide store of string keys and values shared by game code and
// scripts. A key written as "++name" increments the counter "name"; writing
// "mute" silences and restores the master volume.
#include <list>
#include <map>

#include "core/base/str.h"

// What the store needs of the sound manager: the master volume.
class TVolumeControl {
 public:
  virtual ~TVolumeControl() = default;
  // The master volume times the group's; group -1 is the master volume alone.
  virtual float GetVolume(int group) = 0;
  virtual void SetVolume(float volume) = 0;
};

// Observes or filters every read and write of the store.
class TGameStateHandler {
 public:
  virtual ~TGameStateHandler() = default;
  // True: the write is handled and goes no further.
  virtual bool OnSetState(char const* key, char const* value) = 0;
  // The value to use in place of the current one.
  virtual str OnGetState(char const* key, char const* value) = 0;
  virtual bool QueryRestartMode() = 0;
  virtual bool QueryJumpToMenu() = 0;
  virtual bool QueryMuteGame() = 0;
};

class TGameState {
 public:
  static char const* const kMute;
  static char const* const kPause;

  // Becomes the instance; the platform facade creates it at start-up.
  TGameState();
  virtual ~TGameState();
  TGameState(TGameState const&) = delete;
  TGameState& operator=(TGameState const&) = delete;

  // The store, created on first use once the platform facade exists; null
  // before that.
  static TGameState* GetInstance();

  str GetState(str key);
  void SetState(str key, str value);
  void SetState(str key, int value);
  bool QueryMuteGame();
  bool QueryRestartMode();
  bool QueryJumpToMenu();

  // Handlers are owned by the store.
  void AddHandler(TGameStateHandler* handler);
  // The volume that "mute" saves and restores; null leaves the sound alone.
  static void SetVolumeControl(TVolumeControl* control);

 private:
  void ApplyMute(str const& previous, str const& value);

  std::map<str, str> mValues;
  float mSavedVolume = 0;
  std::list<TGameStateHandler*> mHandlers;

  static TGameState* mGameState;
  static TVolumeControl* mVolume;
};

// Creates the store when needed, then writes the key.
void SetState(str key, str value);
