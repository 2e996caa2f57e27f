/*
 * Keeps the process-wide settings as pairs of text and reacts to writes. SetConfig stores the
 * value, recomputes the developer switch when one of its two texts was written, then calls the
 * watchers of that key in the order they were added. GetConfig and IsEnabled only read. The switch
 * comes from decrypting the cheat code through TEncrypt, so this store depends on the cipher,
 * whose default constructor in turn reads its key from here.
 */
#include "core/base/config.h"

#include <utility>
#include <vector>

#include "core/base/encrypt.h"

std::map<str, str> TConfig::mConfigMap;

const char* const kCheatCode = "cheatcode";

const char* const TConfig::kSoftwareTextureCulling = "softwaretextureculling";
const char* const TConfig::kKeepOGGUncompressed = "keepogguncompressed";
const char* const TConfig::kVXGameMedalName = "vxgamemedalname";
const char* const TConfig::kVXGameModeName = "vxgamemodename";
const char* const TConfig::kVXGameHandle = "vxgamehandle";
const char* const TConfig::kVerboseDebug = "verbosedebug";
const char* const TConfig::kOverlayWindowMouseEvents = "overlaymouse";
const char* const TConfig::kAutoMergeMask = "automergemask";
const char* const TConfig::kUTF8Mode = "utf8mode";
const char* const TConfig::kTextGraphicSpriteRender = "textspriterender";
const char* const TConfig::kVsyncWindowedMode = "vsync";
const char* const TConfig::kAdjustAnimatedParticles = "animatedparticles";
const char* const TConfig::kFixButtonMaskScaling = "fixbuttonmask";
const char* const TConfig::kSpriteAlwaysTestChildren = "hittestchildren";
const char* const TConfig::kHiscoreAnonymous = "hiscoreanon";
const char* const TConfig::kHiscoreLocalOnly = "hiscorelocal";
const char* const TConfig::kEncryptionKey = "encryptionkey";
const char* const TConfig::kGameVersion = "version";
const char* const TConfig::kPublisherName = "publisher";
const char* const TConfig::kGameName = "gamename";
const char* const TConfig::kInstallKey = "installkey";
const char* const TConfig::kComputerId = "computerid";
const char* const TConfig::kCheatMode = "cheatmode";

namespace {

// Built on the first call, so AddWatcher also works from a static initialiser in another source
// file, whatever the order they run in.
std::vector<std::pair<str, TConfig::TWatcher>>& Watchers() {
  static std::vector<std::pair<str, TConfig::TWatcher>> sWatchers;
  return sWatchers;
}

// Reads a key, giving it an empty entry when it has none (the developer-mode
// check leaves such entries behind on purpose: they count as set).
str& Entry(const char* key) { return TConfig::mConfigMap[str(key)]; }

str DecryptCheatCode(const str& code, const str& key) {
  TEncrypt cipher(key);
  return cipher.DecryptStr(code);
}

// The developer switch: on when the cheat code decrypts, with the game's key,
// to this machine's id.
void UpdateCheatMode() {
  str code = Entry(kCheatCode);
  str key = Entry(TConfig::kEncryptionKey);
  // Code and key may be set in either order: the first write stops here, the second finds both and
  // decides.
  if (code.length() == 0 || key.length() == 0) return;
  // The id has to be stored before the later of code and key, because writing kComputerId does not
  // run this check again.
  str computerId = Entry(TConfig::kComputerId);
  // A code that decrypts to nothing never matches, not even an empty id.
  str decrypted = DecryptCheatCode(code, key);
  bool match = decrypted.length() > 0 && decrypted == computerId;
  // Goes straight into the map and not through SetConfig, so watchers of kCheatMode are not called
  // for it.
  TConfig::mConfigMap[str(TConfig::kCheatMode)] = match ? "1" : "0";
}

}  // namespace

void TConfig::SetConfig(str key, str value) {
  TConfig::mConfigMap[key] = value;
  if (key == str(kEncryptionKey) || key == str(kCheatCode)) UpdateCheatMode();
  // A watcher must not call AddWatcher: growing the vector would invalidate this loop.
  for (const auto& watcher : Watchers())
    if (watcher.first == key) watcher.second(value);
}

bool TConfig::AddWatcher(const char* key, TWatcher watcher) {
  Watchers().emplace_back(str(key), watcher);
  return true;
}

str TConfig::GetConfig(str key, str defaultValue) {
  // Uses find and not operator[], so that a read adds no entry. An entry holding empty text counts
  // as set and wins over the default.
  auto it = TConfig::mConfigMap.find(key);
  return it == TConfig::mConfigMap.end() ? defaultValue : it->second;
}

bool TConfig::IsEnabled(str key) { return GetConfig(key, "").to_int() != 0; }
