#pragma once
// The platform facade: the one object the rest of the engine asks for the
// window, events, timer, folders and the process-wide configuration store.
#include <cstdint>
#include <memory>

#include "core/base/str.h"

struct TEvent;
struct TPoint;
class TPlatformData;
class TTask;
class TTaskList;
class TTexture;
class TWindowManager;
class TStringTable;
class TSoundManager;
class TAssetManager;

class TPlatform;

// Configuration key of the developer code given with "--cheat".
extern const char* const kCheatCode;

// The game's main function: runs the whole game and returns when it ends.
typedef void (*TMainFunction)(TPlatform* platform, const char* commandLine);

// Builds the engine, calls mainFunction once and tears everything down again.
// flag has no effect.
void QuorlanExec(int argc, char** argv, TMainFunction mainFunction, bool flag);

class TPlatform {
 public:
  // Codes carried in the key field of extended mouse events.
  enum ExtendedMouseEvents {
    kSecondaryUp = 0,
    kSecondaryDown = 1,
    kTertiaryUp = 2,
    kTertiaryDown = 3,
    kWheelUp = 4,
    kWheelDown = 5,
    kWheelRight = 6,
    kWheelLeft = 7,
  };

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

  // Configuration store: one process-wide map of text values; usable before
  // the facade exists and emptied when it is destroyed.
  static void SetConfig(str key, str value);
  static str GetConfig(str key, str defaultValue);
  static bool IsEnabled(str key);

  // Takes ownership of the platform layer; commandLine is the assembled
  // argument text.
  TPlatform(TPlatformData* data, const char* commandLine);
  ~TPlatform();
  TPlatform(const TPlatform&) = delete;
  TPlatform& operator=(const TPlatform&) = delete;

  // The facade, or null before construction and after teardown began.
  static TPlatform* GetInstance();

  TPlatformData* GetPlatformData() const { return mData; }

  // Events and the quit protocol.
  void GetEvent(TEvent* event);
  // Makes the next event fetch return the quit event; the code is ignored.
  void Exit(int code);
  void CreateApplicationWindow();
  bool InitSound();
  void RegisterFiles();

  // Display and window.
  void SetDisplay(unsigned width, unsigned height, bool fullscreen);
  bool SetFullscreen(bool fullscreen);
  void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const;
  bool IsFullscreen() const;
  bool IsForeground() const;
  bool GetDisplayReady() const { return true; }
  void SetWindowTitle(str title);

  // Cursor.
  void SetCursorPos(const TPoint& point);
  void ShowCursor(bool show);
  void SetCursor(std::shared_ptr<TTexture> texture, int hotX, int hotY, bool hardware);
  int GetCursorMode() const;

  // Milliseconds since the platform layer was built.
  static uint32_t Timer();
  uint32_t Rand();
  void GenerateGUID(long guid[4]);

  // There is no clipboard: nothing is stored and nothing is read.
  bool StringToClipboard(str text) { return false; }
  str StringFromClipboard() { return str(); }
  // Only http: and https: addresses are opened.
  void OpenBrowser(const char* url);

  // Owned subsystems (null while not built).
  TWindowManager* GetWindowManager() const;
  TStringTable* GetStringTable() const;
  TSoundManager* GetSoundManager() const;
  TAssetManager* GetAssetManager() const;
  TTaskList* GetTaskList() const;
  void AdoptTask(TTask* task);
  bool OrphanTask(TTask* task);

 private:
  void SeedRandom();
  void LoadStringTables();

  static TPlatform* mPlatform;
  TPlatformData* mData = nullptr;
};
