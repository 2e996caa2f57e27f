#pragma once
// The options screen, the window "Options" of "scripts/options.lua": sets
// the three volumes of the current player (effects, music, voices) with the
// sliders "sfxlevelslider", "musiclevelslider" and "voicelevelslider", and
// shows the state of the toggles "fullscreen" and "mutebox" (their clicks
// belong to the script). A slider's change applies its volume to the sound
// manager at once; its release plays a test sound. The Lua global
// "SaveVolumes" stores the three levels (volume x 1000, cut toward zero) in
// the player's profile. Every child is optional. It reports nothing.
// Main thread only.
#include <memory>

#include "core/ui/window.h"

class TSlider;
class TSound;

class Options : public TWindow {
  VODAD_WINDOW_CLASS(Options, TWindow)

 public:
  static constexpr const char* kEffectsSlider = "sfxlevelslider";
  static constexpr const char* kMusicSlider = "musiclevelslider";
  static constexpr const char* kVoiceSlider = "voicelevelslider";
  static constexpr const char* kEffectTestSound = "audio/sound/click_generic.ogg";
  static constexpr const char* kVoiceTestSound = "audio/voice/odette_hollis/dia_g_v_ialreadytoldcops_v_03.ogg";
  static constexpr const char* kMusicTestSound = "audio/music/musicslidercue.ogg";

  Options();
  ~Options() override;

  void PostChildrenInit(TWindowStyle& style) override;
  bool OnMessage(TMessage* message) override;

  void SaveVolumes();
  static void TestSound();
  void TestMusic();
  void TestVoice();

  const std::shared_ptr<TSound>& GetTestSound() const { return mTestSound; }

 private:
  TSlider* FindSlider(const char* name);
  // Replaces the music or voice test sound by the named one and plays it.
  void PlayTestSound(const char* name, int group);

  std::shared_ptr<TSound> mTestSound;
};
