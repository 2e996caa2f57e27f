#pragma once
// The configuration store: one process-wide map of text keys to text values,
// usable before the platform facade exists and emptied when it is destroyed.
// It is the engine's ground floor: every folder may read it. The facade
// offers the same operations and keys (TPlatform::SetConfig,
// TPlatform::kGameName): TPlatform derives from TConfig.
#include <map>

#include "core/base/str.h"

// Configuration key of the developer code given with "--cheat".
extern const char* const kCheatCode;

class TConfig {
 public:
  // Configuration keys.
  static const char* const kSoftwareTextureCulling;
  static const char* const kKeepOGGUncompressed;
  static const char* const kVXGameMedalName;
  static const char* const kVXGameModeName;
  static const char* const kVXGameHandle;
  static const char* const kVerboseDebug;
  static const char* const kOverlayWindowMouseEvents;
  static const char* const kAutoMergeMask;
  static const char* const kUTF8Mode;
  static const char* const kTextGraphicSpriteRender;
  static const char* const kVsyncWindowedMode;
  static const char* const kAdjustAnimatedParticles;
  static const char* const kFixButtonMaskScaling;
  static const char* const kSpriteAlwaysTestChildren;
  static const char* const kHiscoreAnonymous;
  static const char* const kHiscoreLocalOnly;
  static const char* const kEncryptionKey;
  static const char* const kGameVersion;
  static const char* const kPublisherName;
  static const char* const kGameName;
  static const char* const kInstallKey;
  static const char* const kComputerId;
  static const char* const kCheatMode;

  static void SetConfig(str key, str value);
  static str GetConfig(str key, str defaultValue);
  // On when the value reads as a non-zero integer.
  static bool IsEnabled(str key);

  // Called after every SetConfig of the key, with the value set: how a
  // folder above this one keeps a switch of its own in step.
  using TWatcher = void (*)(const str& value);
  static bool AddWatcher(const char* key, TWatcher watcher);

  // Ordered by the engine string's byte-wise comparison; keys are exact.
  static std::map<str, str> mConfigMap;
  // Drops every entry; done when the platform facade is destroyed.
  static void Clear() { mConfigMap.clear(); }
};
