#include "core/text/textgraphic.h"
#include "core/base/config.h"

#include "core/base/encrypt.h"
#include "core/platform/platform.h"

std::map<str, str> TConfig::mConfigMap;

const char* const kCheatCode = "cheatcode";

const char* const TPlatform::kSoftwareTextureCulling = "softwaretextureculling";
const char* const TPlatform::kKeepOGGUncompressed = "keepogguncompressed";
const char* const TPlatform::kVXGameMedalName = "vxgamemedalname";
const char* const TPlatform::kVXGameModeName = "vxgamemodename";
const char* const TPlatform::kVXGameHandle = "vxgamehandle";
const char* const TPlatform::kVerboseDebug = "verbosedebug";
const char* const TPlatform::kOverlayWindowMouseEvents = "overlaymouse";
const char* const TPlatform::kAutoMergeMask = "automergemask";
const char* const TPlatform::kUTF8Mode = "utf8mode";
const char* const TPlatform::kTextGraphicSpriteRender = "textspriterender";
const char* const TPlatform::kVsyncWindowedMode = "vsync";
const char* const TPlatform::kAdjustAnimatedParticles = "animatedparticles";
const char* const TPlatform::kFixButtonMaskScaling = "fixbuttonmask";
const char* const TPlatform::kSpriteAlwaysTestChildren = "hittestchildren";
const char* const TPlatform::kHiscoreAnonymous = "hiscoreanon";
const char* const TPlatform::kHiscoreLocalOnly = "hiscorelocal";
const char* const TPlatform::kEncryptionKey = "encryptionkey";
const char* const TPlatform::kGameVersion = "version";
const char* const TPlatform::kPublisherName = "publisher";
const char* const TPlatform::kGameName = "gamename";
const char* const TPlatform::kInstallKey = "installkey";
const char* const TPlatform::kComputerId = "computerid";
const char* const TPlatform::kCheatMode = "cheatmode";

namespace {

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
  str key = Entry(TPlatform::kEncryptionKey);
  if (code.length() == 0 || key.length() == 0) return;
  str computerId = Entry(TPlatform::kComputerId);
  // A code that decrypts to nothing never matches, not even an empty id.
  str decrypted = DecryptCheatCode(code, key);
  bool match = decrypted.length() > 0 && decrypted == computerId;
  TConfig::mConfigMap[str(TPlatform::kCheatMode)] = match ? "1" : "0";
}

}  // namespace

void TPlatform::SetConfig(str key, str value) {
  TConfig::mConfigMap[key] = value;
  if (key == str(kEncryptionKey) || key == str(kCheatCode)) UpdateCheatMode();
  // Whatever its value, and for good: nothing switches it off again.
  if (key == str("legacylinewrap")) TTextGraphic::mLegacyLineWrap = true;
}

str TPlatform::GetConfig(str key, str defaultValue) {
  auto it = TConfig::mConfigMap.find(key);
  return it == TConfig::mConfigMap.end() ? defaultValue : it->second;
}

bool TPlatform::IsEnabled(str key) { return GetConfig(key, "").to_int() != 0; }
