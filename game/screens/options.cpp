/*
 * Ties the three volume sliders to the player's stored levels and to the sound manager's groups.
 * Opening the window fills the sliders from the preferences database; slider messages then change
 * only the live volumes and play samples, and this class writes no level until SaveVolumes is
 * called. One table drives both loading and saving, so the two agree on keys and on the scale of
 * 1000.
 */
#include "game/screens/options.h"

#include "core/audio/sound.h"
#include "core/audio/soundmanager.h"
#include "core/files/prefsdb.h"
#include "core/platform/platform.h"
#include "core/ui/button.h"
#include "core/ui/slider.h"
#include "core/ui/windowmessage.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"

VODAD_IMPLEMENT_WINDOW(Options)

namespace {

struct TVolumeSlider {
  const char* slider;
  const char* key;
  // The movie volume file follows the music and voice levels.
  bool rewritesMovieVolume;
};
// A new row is enough for loading and saving, but OnMessage compares slider names itself and needs
// its own branches.
const TVolumeSlider kVolumeSliders[] = {
    {Options::kEffectsSlider, "soundlevel", false},
    {Options::kMusicSlider, "musiclevel", true},
    {Options::kVoiceSlider, "voicelevel", true},
};

// Null without the settings service: PostChildrenInit then shows default levels, and SaveVolumes
// stores nothing.
TPrefsDB* Database() {
  Settings* settings = Settings::mInstance__;
  return settings ? settings->mPrefsDB.get() : nullptr;
}

int CurrentUser() {
  Settings* settings = Settings::mInstance__;
  return settings ? settings->GetCurrentUser() : -1;
}

void SetGroupVolume(int group, float volume) {
  TPlatform* platform = TPlatform::GetInstance();
  if (TSoundManager* sound = platform ? platform->GetSoundManager() : nullptr) sound->SetTypeVolume(group, volume);
}

void SetToggle(TWindow* window, bool on) {
  if (TButton* button = TWindow::GetCast<TButton>(window)) button->SetOn(on);
}

}  // namespace

Options::Options() {
  BindLuaGlobal("SaveVolumes", &Options::SaveVolumes);
}

Options::~Options() {
  // The pointer is shared through GetTestSound, so dropping this reference need not end the sound;
  // Kill does.
  if (mTestSound) mTestSound->Kill();
  mTestSound.reset();
}

TSlider* Options::FindSlider(const char* name) { return TWindow::GetCast<TSlider>(GetChildWindow(name, -1)); }

void Options::PostChildrenInit(TWindowStyle&) {
  Settings* settings = Settings::mInstance__;
  TPrefsDB* db = Database();
  int user = CurrentUser();
  SetToggle(GetChildWindow("fullscreen", -1), settings && settings->IsFullScreen());
  SetToggle(GetChildWindow("mutebox", -1), db && db->GetInt("soundoff", 0, user) == 1);
  for (const TVolumeSlider& volume : kVolumeSliders) {
    TSlider* slider = FindSlider(volume.slider);
    if (!slider) continue;
    int level = db ? db->GetInt(volume.key, Settings::kDefaultLevel, user) : Settings::kDefaultLevel;
    // A stored 750 puts the slider at 0.75.
    slider->SetValue(float(level) / 1000.0f, false);
  }
}

bool Options::OnMessage(TMessage* message) {
  if (!message) return false;
  const str& name = message->GetName();
  if (message->GetKind() == TMessage::kSliderValChanged) {
    TSlider* slider = FindSlider(name.c_str());
    if (!slider) return false;
    float value = slider->GetValue();
    if (name == kEffectsSlider) {
      SetGroupVolume(Settings::kGroupEffects, value);
      // The effects slider sets two groups, its own and group 0; the others set one each.
      SetGroupVolume(0, value);
    } else if (name == kMusicSlider) {
      SetGroupVolume(Settings::kGroupMusic, value);
    } else if (name == kVoiceSlider) {
      SetGroupVolume(Settings::kGroupVoice, value);
    } else {
      return false;
    }
    return true;
  }
  if (message->GetKind() == TMessage::kSliderMouseUp) {
    if (name == kEffectsSlider) TestSound();
    else if (name == kVoiceSlider) TestVoice();
    else if (name == kMusicSlider) TestMusic();
    else return false;
    return true;
  }
  return false;
}

void Options::TestSound() {
  // This sample is not kept in mTestSound, so it neither cuts off a music or voice sample nor is
  // stopped by the destructor.
  if (Settings* settings = Settings::mInstance__) settings->PlaySfx(kEffectTestSound);
}

void Options::TestVoice() { PlayTestSound(kVoiceTestSound, Settings::kGroupVoice); }

void Options::TestMusic() {
  LevelManager* levels = LevelManager::mInstance__;
  str current = levels ? levels->mCurrent : str();
  // With no current level, or on the main menu, no sample plays; the volume itself was already
  // applied by the change message.
  if (current.length() == 0 || current == LevelManager::kMainMenuScript) return;
  PlayTestSound(kMusicTestSound, Settings::kGroupMusic);
}

void Options::PlayTestSound(const char* name, int group) {
  // Music and voice share one slot, so a new sample ends the previous one.
  if (mTestSound) mTestSound->Kill();
  mTestSound = TSound::Get(name, true, group);
  if (mTestSound) mTestSound->Play(false);
}

void Options::SaveVolumes() {
  TPrefsDB* db = Database();
  if (!db) return;
  int user = CurrentUser();
  for (const TVolumeSlider& volume : kVolumeSliders) {
    TSlider* slider = FindSlider(volume.slider);
    if (!slider) continue;
    // Cut toward zero in single precision: 0.4999 stores 499.
    int level = static_cast<int>(slider->GetValue() * 1000.0f);
    db->SetInt(volume.key, level, user, true);
    // Must follow SetInt, since the movie volume is derived from the stored levels. With both
    // sliders present it runs twice, the second time after both are stored.
    if (volume.rewritesMovieVolume && Settings::mInstance__) Settings::mInstance__->UpdateFlashVolume();
  }
}
