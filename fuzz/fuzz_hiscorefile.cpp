// Reads the input as a local hi-score file image, then as the deciphered
// text of a well-formed image, and saves and reloads what was read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/online/hiscore.h"
#include "core/platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool sKeyed = (TPlatform::SetConfig(TPlatform::kEncryptionKey, "c2VjcmV0kAAA"), true);
  (void)sKeyed;
  {
    TVxHiscores raw(false);
    raw.LoadPreferencesFromBytes(data, size);
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  TVxHiscores parsed(false);
  parsed.ParseRememberedUserPreferences(text.c_str());
  parsed.ParseSavedLocalScores(text.c_str());
  parsed.ParseSavedMedals(text.c_str());
  parsed.SetProperty(TVxHiscores::kCurrentPlayer, "ann");
  parsed.SetProperty(TVxHiscores::kGameMode, "story");
  parsed.KeepScore(50, true, nullptr);
  parsed.KeepMedal("gold", TVxHiscores::kMedalPerMode, "");
  parsed.ClearPlayerData("bob");
  std::vector<unsigned char> image = parsed.BuildPreferencesFile();
  TVxHiscores reloaded(false);
  if (!reloaded.LoadPreferencesFromBytes(image.data(), image.size())) __builtin_trap();
  return 0;
}
