#pragma once
// The settings service: the player list and each player's sound settings,
// the display mode, the preferences database (which the profile reads and
// writes through it) and the hi-score client, music, ambient loops and
// sound effects, the frame clock every screen reads, the game's shared
// random generator, number and time formatting, nested metric timers, and
// 24 Lua globals (bound to this instance; they do nothing once it is gone).
// Main thread only.
#include <array>
#include <memory>

#include "core/base/clock.h"
#include "core/base/random.h"
#include "core/base/str.h"
#include "core/script/luabindtarget.h"
#include "game/core/service.h"

class TPrefsDB;
class TSound;
class TVxHiscores;

class Settings : public Service, public TLuaBindTarget {
 public:
  static constexpr int kEffectChannels = 8;
  // Sound groups: effects (0 and 1), music, voices.
  static constexpr int kGroupEffects = 1;
  static constexpr int kGroupMusic = 2;
  static constexpr int kGroupVoice = 3;
  static constexpr int kDefaultLevel = 750;
  // A frame never counts more than this many milliseconds.
  static constexpr int kLongestFrameMs = 1000;

  static void CreateInstance();
  static Settings* mInstance__;

  ~Settings() override;
  // Sets the 800 x 600 display, windowed or full screen as stored, and the
  // current player's sound.
  void Init() override;

  // Players. Indexes count from 0; "curuser" -1 means none.
  int GetCurrentUser();
  void SetCurrentUser(int index);
  int GetNumUsers();
  str GetUserName(int index);
  str GetCurrentUserName();
  void ChangeCurrentUserName(str name);
  bool IsNameInUse(str name);
  // A new player inherits the current player's sound settings and becomes current.
  void CreateNewUser(str name);
  // An index that names no player is ignored.
  void DeleteUser(int index);

  // Sound settings of the current player.
  void SetSoundForCurrentUser();
  void ToggleSoundMute();
  // Rewrites "common:flashvolume.xml" and merges it into the string table.
  void UpdateFlashVolume();

  // Display.
  bool IsFullScreen();
  bool ToggleFullScreen();
  // Records the display's current state in the global "fullscreen".
  void UpdateFullScreen();

  // Music, ambient loops, effects.
  void PlayMusic(str name);
  void StopMusic();
  void PlayAmbient(str name);
  void StopAmbient();
  void PlaySfx(str name);
  void PauseAllMusic(bool pause);
  void PauseAllSound(bool pause);
  // The sound in an effect channel (tests see which channel an effect took).
  const std::shared_ptr<TSound>& GetEffectChannel(int channel) const;
  int GetNextEffectChannel() const { return mNextChannel; }

  bool IsVoiceEnabled();
  bool IsCheatEnabled();

  // The frame clock: Update once per frame; GetTimeElapsed(false) is 0 while
  // mFreezeTime is set, GetTimeElapsed(true) the frame's real length.
  void Update();
  int GetTimeElapsed(bool force) const;
  // The shared generator; reseeded from the platform's when asked.
  TRandom* GetRandom(bool reseed);

  // Formatting and metric timers.
  static str IntToStr(int n);
  static str HourMinuteSecond(int ms);
  // |value| padded or cut to the width of widthTemplate's decimal text, in
  // groups of three joined by the string "mil_delimiter", without leading
  // zeros; 0 gives "".
  static str FormatNumber(int value, int widthTemplate);
  static str FormatNumber(int value, int widthTemplate, str delimiter);
  static void SetMetricTimer(str name, bool start);

  // Game modes, medals and hi-scores.
  void SetCurrentGameMode(int mode);
  int GetCurrentGameMode() const { return mGameMode; }
  str GetVXGameModeName(int mode);
  str GetVXMedalName(int index);
  // medals[i] for i below count (at most the medal table's size) earns medal i.
  void LogHighScore(int score, const bool* medals, int count);
  int NumEarnedMedals();
  int NumMedalsToSubmit();
  str GetMedalName(int index);
  int GetMedalType(int index);
  str GetMedalGameMode(int index);
  str GetMedalGameData(int index);

  str GetLuaParamImage();
  void QuitToMainMenu();
  void LaunchPrivacyPolicy();

  std::unique_ptr<TPrefsDB> mPrefsDB;
  std::unique_ptr<TVxHiscores> mHiscores;
  str mMusicPath;
  bool mFreezeTime = false;

 private:
  Settings();
  void RegisterLuaGlobals();
  // The per-user scope of the current player, or the global one without.
  int SoundScope();
  int GetUserInt(const char* key, int defaultValue, int user);

  TClock mClock;
  TRandom mRandom;
  std::array<std::shared_ptr<TSound>, kEffectChannels> mEffects;
  int mNextChannel = 0;
  std::shared_ptr<TSound> mMusic;
  bool mMusicStarted = false;
  std::shared_ptr<TSound> mAmbient;
  bool mAmbientStarted = false;
  int mGameMode = 0;
  int mElapsed = 0;
  uint32_t mLastTime = 0;
};
