/*
 * Keeps the players and their preferences, applies the sound levels and screen mode, and plays
 * music, ambient loops and effects. Preferences live in one database, per player or among the
 * globals, where the current player's index is kept too; sound levels are read through that index,
 * so changing the player changes what is heard. The constructor opens the databases and binds
 * methods as Lua globals, and Init then sets up the display. Update measures the frame once, and
 * GetTimeElapsed hands out that length until the next one.
 */
#include "game/core/settings.h"

#include <string>

#include "core/audio/sound.h"
#include "core/audio/soundmanager.h"
#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/base/gamestate.h"
#include "core/files/file.h"
#include "core/files/prefsdb.h"
#include "core/files/replacefile.h"
#include "core/files/stringtable.h"
#include "core/online/hiscore.h"
#include "core/platform/platform.h"
#include "core/script/luabind.h"
#include "core/ui/windowmanager.h"
#include "game/core/identity.h"
#include "game/core/levelmanager.h"

Settings* Settings::mInstance__ = nullptr;

namespace {

constexpr const char* kCurrentUser = "curuser";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kName = "name";
constexpr const char* kSoundOff = "soundoff";
constexpr const char* kSoundLevel = "soundlevel";
constexpr const char* kMusicLevel = "musiclevel";
constexpr const char* kVoiceLevel = "voicelevel";
constexpr unsigned kDisplayWidth = 800;
constexpr unsigned kDisplayHeight = 600;

#ifndef ODETTE_PRIVACY_POLICY_ADDRESS
// A fallback only: a build that defines the macro itself replaces it.
#define ODETTE_PRIVACY_POLICY_ADDRESS "https://odette-hollis.example.org/privacy"
#endif

// Null without a platform, so callers test the result before use.
TSoundManager* SoundManager() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->GetSoundManager() : nullptr;
}

}  // namespace

// The base constructor registers the object with Core, which owns it and deletes it at shutdown.
void Settings::CreateInstance() { mInstance__ = new Settings(); }

Settings::Settings() : Service("Settings") {
  mClock.Reset();
  mClock.Start();
  RegisterLuaGlobals();
  mPrefsDB = std::make_unique<TPrefsDB>(true);
  mHiscores = std::make_unique<TVxHiscores>(true);
  // This call needs the hi-scores, and the next one the preferences as well, so both must follow
  // the creation of the two databases.
  SetCurrentGameMode(0);
  // Setting the stored index again passes that player's name to the hi-scores and applies the
  // sound levels. With none stored the index is -1, which is written back and goes no further.
  SetCurrentUser(GetCurrentUser());
  mNextChannel = 0;
  mMusicStarted = false;
  mAmbientStarted = false;
  mElapsed = 0;
  mLastTime = 0;
  mFreezeTime = false;
}

Settings::~Settings() {
  // Comes first, so that code looking for the settings while the databases close finds none.
  ForgetInstance(mInstance__, this);
  // The database commits as it closes.
  mPrefsDB.reset();
  mHiscores.reset();
}

void Settings::RegisterLuaGlobals() {
  lua_State* L = TWindowManager::GetScriptState();
  // Nothing is bound without a script state, so that state must exist before this object is built
  // if scripts are to see these names.
  if (!L) return;
  // Scripts call the quoted names, which must stay the same even if a method is renamed.
  LuaBindGlobal(L, "ToggleFullScreen", this, &Settings::ToggleFullScreen);
  LuaBindGlobal(L, "ToggleSoundMute", this, &Settings::ToggleSoundMute);
  LuaBindGlobal(L, "SetCurrentGameMode", this, &Settings::SetCurrentGameMode);
  LuaBindGlobal(L, "GetNumUsers", this, &Settings::GetNumUsers);
  LuaBindGlobal(L, "CreateNewUser", this, &Settings::CreateNewUser);
  LuaBindGlobal(L, "SetCurrentUser", this, &Settings::SetCurrentUser);
  LuaBindGlobal(L, "ChangeCurrentUserName", this, &Settings::ChangeCurrentUserName);
  LuaBindGlobal(L, "DeleteUser", this, &Settings::DeleteUser);
  LuaBindGlobal(L, "IsNameInUse", this, &Settings::IsNameInUse);
  LuaBindGlobal(L, "QuitToMainMenu", this, &Settings::QuitToMainMenu);
  LuaBindGlobal(L, "NumMedalsToSubmit", this, &Settings::NumMedalsToSubmit);
  LuaBindGlobal(L, "NumEarnedMedals", this, &Settings::NumEarnedMedals);
  LuaBindGlobal(L, "GetMedalName", this, &Settings::GetMedalName);
  LuaBindGlobal(L, "GetMedalType", this, &Settings::GetMedalType);
  LuaBindGlobal(L, "GetMedalGameMode", this, &Settings::GetMedalGameMode);
  LuaBindGlobal(L, "GetMedalGameData", this, &Settings::GetMedalGameData);
  LuaBindGlobal(L, "GetVXGameModeName", this, &Settings::GetVXGameModeName);
  LuaBindGlobal(L, "GetVXMedalName", this, &Settings::GetVXMedalName);
  LuaBindGlobal(L, "GetLuaParamImage", this, &Settings::GetLuaParamImage);
  LuaBindGlobal(L, "IsVoiceEnabled", this, &Settings::IsVoiceEnabled);
  LuaBindGlobal(L, "PauseAllMusic", this, &Settings::PauseAllMusic);
  LuaBindGlobal(L, "PauseAllSound", this, &Settings::PauseAllSound);
  LuaBindGlobal(L, "LaunchPrivacyPolicy", this, &Settings::LaunchPrivacyPolicy);
  // The platform outlives the screens' Lua state.
  if (TPlatform* platform = TPlatform::GetInstance()) LuaBindGlobal(L, "ShowCursor", platform, &TPlatform::ShowCursor);
}

void Settings::Init() {
  // With nothing stored the game starts in full screen; a stored value other than 1 means a
  // window.
  bool fullscreen = mPrefsDB->GetInt(kFullscreen, 1, TPrefsDB::kGlobals) == 1;
  if (TPlatform* platform = TPlatform::GetInstance()) platform->SetDisplay(kDisplayWidth, kDisplayHeight, fullscreen);
  TConfig::SetConfig(TConfig::kVsyncWindowedMode, "1");
  // SetCurrentUser stops before the sound step when there is no player; here the levels are
  // applied in that case too.
  SetSoundForCurrentUser();
}

// ---- players ----------------------------------------------------------------

int Settings::GetCurrentUser() { return mPrefsDB->GetInt(kCurrentUser, -1, TPrefsDB::kGlobals); }

void Settings::SetCurrentUser(int index) {
  // An index past the last player changes nothing. A negative one is stored as no current player,
  // and the hi-scores keep the name they had.
  if (index >= GetNumUsers()) return;
  mPrefsDB->SetInt(kCurrentUser, index, TPrefsDB::kGlobals, true);
  if (index < 0) return;
  mHiscores->SetProperty(TVxHiscores::kCurrentPlayer, GetCurrentUserName());
  SetSoundForCurrentUser();
}

int Settings::GetNumUsers() { return mPrefsDB->GetNumUsers(); }

str Settings::GetUserName(int index) { return mPrefsDB->GetStr(kName, "", index); }

// The name operations take player 0 when none is current.
str Settings::GetCurrentUserName() {
  return mPrefsDB->GetStr(kName, "", mPrefsDB->GetInt(kCurrentUser, 0, TPrefsDB::kGlobals));
}

void Settings::ChangeCurrentUserName(str name) {
  mPrefsDB->SetStr(kName, name, mPrefsDB->GetInt(kCurrentUser, 0, TPrefsDB::kGlobals), true);
}

bool Settings::IsNameInUse(str name) {
  for (int user = 0, n = GetNumUsers(); user < n; ++user)
    if (GetUserName(user) == name) return true;
  return false;
}

void Settings::CreateNewUser(str name) {
  // Players count from 0, so the number of players is the new one's index: after players 0 and 1
  // comes 2.
  int user = GetNumUsers();
  mPrefsDB->SetStr(kName, name, user, true);
  // Taken before SetCurrentUser below switches players, so that the newcomer inherits the sound
  // settings in force until now.
  int from = SoundScope();
  for (const char* key : {kSoundLevel, kMusicLevel, kVoiceLevel})
    mPrefsDB->SetInt(key, GetUserInt(key, kDefaultLevel, from), user, true);
  mPrefsDB->SetInt(kSoundOff, GetUserInt(kSoundOff, 0, from), user, true);
  SetCurrentUser(user);
}

void Settings::DeleteUser(int index) {
  int users = GetNumUsers();
  if (index < 0 || index >= users) return;
  // The name is looked up by index, so this must happen before the player's record is deleted.
  mHiscores->ClearPlayerData(GetUserName(index));
  mPrefsDB->DeleteUser(unsigned(index));
  // The player before the deleted one becomes current, or the last one left if index 0 went: of
  // three players, deleting 0 gives -1, then 2 - 1 = 1. Deleting the only player leaves 0 - 1 =
  // -1, no current player.
  int next = index - 1;
  if (next < 0) next = GetNumUsers() - 1;
  SetCurrentUser(next);
}

// The sound functions take their player from here, so whose levels count is decided in one place.
int Settings::SoundScope() { return GetCurrentUser(); }

int Settings::GetUserInt(const char* key, int defaultValue, int user) {
  return mPrefsDB->GetInt(key, defaultValue, user);
}

// ---- sound settings -----------------------------------------------------------

void Settings::SetSoundForCurrentUser() {
  int user = SoundScope();
  if (TSoundManager* sound = SoundManager()) {
    // Levels are stored in thousandths: 750 becomes a volume of 0.75.
    float effects = float(GetUserInt(kSoundLevel, kDefaultLevel, user)) / 1000.0f;
    sound->SetTypeVolume(kGroupEffects, effects);
    sound->SetTypeVolume(0, effects);
    sound->SetTypeVolume(kGroupMusic, float(GetUserInt(kMusicLevel, kDefaultLevel, user)) / 1000.0f);
    sound->SetTypeVolume(kGroupVoice, float(GetUserInt(kVoiceLevel, kDefaultLevel, user)) / 1000.0f);
    // Muting acts on the overall volume and leaves the volumes by type as they are.
    sound->SetVolume(GetUserInt(kSoundOff, 0, user) != 0 ? 0.0f : 1.0f);
  }
  UpdateFlashVolume();
}

void Settings::ToggleSoundMute() {
  int user = SoundScope();
  // Flips the stored flag: 0 gives 1, and 1 gives 2 % 2 = 0.
  int muted = (GetUserInt(kSoundOff, 0, user) + 1) % 2;
  TGameState* state = TGameState::GetInstance();
  // Set before QueryMuteGame is asked, below and in UpdateFlashVolume, so that both answers can
  // take the new flag into account.
  if (state) state->SetState(TGameState::kMute, muted);
  mPrefsDB->SetInt(kSoundOff, muted, user, true);
  // The saved flag is the player's own choice, but the game state, when there is one, decides
  // whether the game is silent.
  bool silent = state ? state->QueryMuteGame() : muted != 0;
  if (TSoundManager* sound = SoundManager()) sound->SetVolume(silent ? 0.0f : 1.0f);
  UpdateFlashVolume();
}

void Settings::UpdateFlashVolume() {
  TGameState* state = TGameState::GetInstance();
  bool muted = state && state->QueryMuteGame();
  // Movies follow the music level, turned from thousandths into whole percent: 755 / 10 gives 75.
  int volume = muted ? 0 : GetUserInt(kMusicLevel, kDefaultLevel, SoundScope()) / 10;
  str text = str::getFormatted(
      "<Row>\n<Cell ss:StyleID=\"s21\"><Data ss:Type=\"String\">FLASH_volume</Data></Cell>\n"
      "<Cell ss:StyleID=\"s21\"><Data ss:Type=\"String\">%d</Data></Cell>\n</Row>",
      volume);
  const char* file = "common:flashvolume.xml";
  // Written beside and renamed: a full disk must not leave it empty.
  const std::string path = TFile::TranslateResource(file, false).c_str();
  // Preset for an empty path, where the write is not tried and so cannot give a reason.
  std::string why = "no common folder";
  if (path.empty() || !ReplaceFileAtomically(path, text.c_str(), text.length(), 0644, &why)) {
    WriteDbg("ERROR: Settings: cannot write %s (%s); movies keep the volume it held", file, why.c_str());
    return;
  }
  TPlatform* platform = TPlatform::GetInstance();
  // Reached only after a successful write, because the merge takes its text from the file.
  if (TStringTable* strings = platform ? platform->GetStringTable() : nullptr) strings->MergeStringTable(file);
}

// ---- display --------------------------------------------------------------------

bool Settings::IsFullScreen() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform && platform->IsFullscreen();
}

bool Settings::ToggleFullScreen() {
  TPlatform* platform = TPlatform::GetInstance();
  if (!platform || !platform->SetFullscreen(!platform->IsFullscreen())) return false;
  // Asks the platform again after the switch, so that the mode really reached is saved.
  mPrefsDB->SetInt(kFullscreen, platform->IsFullscreen() ? 1 : 0, TPrefsDB::kGlobals, true);
  return true;
}

void Settings::UpdateFullScreen() {
  mPrefsDB->SetInt(kFullscreen, IsFullScreen() ? 1 : 0, TPrefsDB::kGlobals, true);
}

// ---- music, ambient loops, effects ---------------------------------------------

void Settings::PlayMusic(str name) {
  if (mMusicStarted && mMusic) mMusic->Kill();
  mMusic = TSound::Get(name, false, kGroupMusic);
  if (mMusic) mMusic->Play(true);
  // Recorded even when the sound was not found, so the path tells what was asked for, not what is
  // playing.
  mMusicPath = name;
  mMusicStarted = true;
}

void Settings::StopMusic() {
  if (!mMusicStarted) return;
  if (mMusic) mMusic->Kill();
  // The sound object and the started flag stay, so a second call merely kills the same sound
  // again.
  mMusicPath = "";
}

void Settings::PlayAmbient(str name) {
  if (mAmbientStarted && mAmbient) mAmbient->Kill();
  mAmbient = TSound::Get(name, false, kGroupEffects);
  if (mAmbient) mAmbient->Play(true);
  mAmbientStarted = true;
}

void Settings::StopAmbient() {
  if (mAmbientStarted && mAmbient) mAmbient->Kill();
}

void Settings::PlaySfx(str name) {
  // Channels are used in turn, so a new effect takes the slot filled longest ago and drops that
  // slot's hold on its old sound.
  std::shared_ptr<TSound>& channel = mEffects[size_t(mNextChannel)];
  channel = TSound::Get(name, true, kGroupEffects);
  if (channel) channel->Play(false);
  mNextChannel = (mNextChannel + 1) % kEffectChannels;
}

const std::shared_ptr<TSound>& Settings::GetEffectChannel(int channel) const {
  // The function returns a reference, so the empty answer needs an object that outlives the call.
  static const std::shared_ptr<TSound> sNone;
  return channel >= 0 && channel < kEffectChannels ? mEffects[size_t(channel)] : sNone;
}

void Settings::PauseAllMusic(bool pause) {
  if (TSoundManager* sound = SoundManager()) sound->PauseAllSounds(pause, kGroupMusic);
}

// Ambient loops play in the effects group and pause with it; music and voice are separate groups.
void Settings::PauseAllSound(bool pause) {
  if (TSoundManager* sound = SoundManager()) sound->PauseAllSounds(pause, kGroupEffects);
}

// A missing entry counts as enabled; a value other than "1" turns voices off.
bool Settings::IsVoiceEnabled() { return TConfig::GetConfig("voiceoveractive", "1") == str("1"); }

bool Settings::IsCheatEnabled() { return TConfig::IsEnabled(TConfig::kCheatMode); }

// ---- frame clock and random numbers --------------------------------------------

void Settings::Update() {
  uint32_t now = mClock.GetTime();
  // Below the last reading the difference is one short: across a wrap of
  // the counter that is the frame less a millisecond, and a clock that went
  // back gives a huge one, which like any long frame counts as the longest
  // frame, so play never jumps.
  uint32_t elapsed = now >= mLastTime ? now - mLastTime : now - mLastTime - 1;
  mLastTime = now;
  // Compared as unsigned before the cast: a clock going back from 1000 to 990 gives 4294967285,
  // which is capped here but would be -11 as an int. Across a wrap, from 4294967280 to 16, the
  // result is 31.
  mElapsed = elapsed > uint32_t(kLongestFrameMs) ? kLongestFrameMs : int(elapsed);
}

// Freezing hides the frame length but does not stop its measurement, so a forced call still gets
// the real value.
int Settings::GetTimeElapsed(bool force) const { return mFreezeTime && !force ? 0 : mElapsed; }

TRandom* Settings::GetRandom(bool reseed) {
  // Without a platform there is no new seed, and the sequence simply continues.
  if (reseed) {
    if (TPlatform* platform = TPlatform::GetInstance()) mRandom.Seed(platform->Rand());
  }
  // The generator belongs to this object and is shared, so each number one caller draws shifts
  // what the others get.
  return &mRandom;
}

// ---- game modes, medals, hi-scores ----------------------------------------------

void Settings::SetCurrentGameMode(int mode) {
  if (mode != 0 && mode != 1) return;
  mGameMode = 0;
  mHiscores->SetProperty(TVxHiscores::kGameMode, gameidentity::kGameModeNames[0]);
}

str Settings::GetVXGameModeName(int mode) { return mode == 0 ? str(gameidentity::kGameModeNames[0]) : str(); }

str Settings::GetVXMedalName(int index) {
  // Scripts choose the index, so one outside the table gives an empty name.
  if (index < 0 || index >= gameidentity::kGameMedalCount) return str();
  return gameidentity::kGameMedalNames[index];
}

void Settings::LogHighScore(int score, const bool* medals, int count) {
  mHiscores->KeepScore(score, mGameMode != 1, nullptr);
  // A null medal list still records the score.
  if (!medals) return;
  // Flags and names share an index, so the count is held to the length of the name table.
  if (count > gameidentity::kGameMedalCount) count = gameidentity::kGameMedalCount;
  for (int i = 0; i < count; ++i)
    if (medals[i]) mHiscores->KeepMedal(gameidentity::kGameMedalNames[i], TVxHiscores::kMedalPerGame, "");
}

int Settings::NumEarnedMedals() { return mHiscores->GetNumMedalsEarned(); }

int Settings::NumMedalsToSubmit() { return mHiscores->GetNumMedalsToSubmit(); }

str Settings::GetMedalName(int index) {
  str name;
  // Asks for one field and passes null for the rest, as the three getters below do.
  mHiscores->GetEarnedMedalInfo(index, &name, nullptr, nullptr, nullptr);
  return name;
}

int Settings::GetMedalType(int index) {
  // The starting value is what the script gets if the call leaves the type unset.
  TVxHiscores::EMedalType type = TVxHiscores::kMedalPerGame;
  mHiscores->GetEarnedMedalInfo(index, nullptr, &type, nullptr, nullptr);
  return int(type);
}

str Settings::GetMedalGameMode(int index) {
  str mode;
  mHiscores->GetEarnedMedalInfo(index, nullptr, nullptr, &mode, nullptr);
  return mode;
}

str Settings::GetMedalGameData(int index) {
  str data;
  mHiscores->GetEarnedMedalInfo(index, nullptr, nullptr, nullptr, &data);
  return data;
}

str Settings::GetLuaParamImage() {
  TGameState* state = TGameState::GetInstance();
  return state ? state->GetState("lua_param_image") : str();
}

void Settings::QuitToMainMenu() {
  // Does nothing when the level manager does not exist.
  if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchGame("scripts/mainmenu.lua");
}

void Settings::LaunchPrivacyPolicy() {
  if (TPlatform* platform = TPlatform::GetInstance()) platform->OpenBrowser(ODETTE_PRIVACY_POLICY_ADDRESS);
}
