#pragma once
// The platform facade: the one object the rest of the engine asks for the
// window, events, timer, folders and the process-wide configuration store.
#include <cstdint>
#include <memory>

#include "core/base/config.h"
#include "core/base/event.h"
#include "core/base/str.h"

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

// The game's main function: runs the whole game and returns when it ends.
typedef void (*TMainFunction)(TPlatform* platform, const char* commandLine);

// Builds the engine, calls mainFunction once and tears everything down again.
// flag has no effect.
void QuorlanExec(int argc, char** argv, TMainFunction mainFunction, bool flag);

// The facade also answers for the configuration store (TPlatform::GetConfig,
// TPlatform::kGameName) and the extended mouse codes (TPlatform::kWheelUp).
class TPlatform : public TConfig, public TExtendedMouseCodes {
 public:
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

  // The platform layer's clipboard; Linux has none: nothing is stored and
  // nothing is read.
  bool StringToClipboard(str text);
  str StringFromClipboard();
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
