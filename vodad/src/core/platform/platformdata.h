#pragma once
// The platform layer the facade owns: the portable members it keeps for the
// facade (random generator, task list, the owned subsystems, the game's main
// function) and the operations an operating system supplies (window and
// drawing context, events, cursor, folders, browser). The Linux layer is
// TSdlPlatformData (vodad/src/sdl); the engine entry makes it.
#include <memory>

#include "core/base/platformservices.h"
#include "core/base/random.h"
#include "core/base/str.h"
#include "core/base/task.h"
#include "core/platform/platform.h"

struct TEvent;
class TAssetManager;
class TSoundManager;
class TStringTable;
class TTexture;
class TWindowManager;

class TPlatformData : public TPlatformServices {
 public:
  TPlatformData();
  ~TPlatformData() override;
  TPlatformData(const TPlatformData&) = delete;
  TPlatformData& operator=(const TPlatformData&) = delete;

  // Events.
  virtual void GetEvent(TEvent* event) = 0;
  virtual void AppendEvent(const TEvent& event) = 0;

  // Display and window.
  virtual void SetDisplay(unsigned width, unsigned height, bool fullscreen) = 0;
  virtual bool SetFullscreen(bool fullscreen) = 0;
  virtual void SetWindowTitle(const char* utf8) = 0;
  virtual void DestroyGlyphRasteriser() = 0;

  // Cursor.
  virtual void SetCursorPos(int x, int y) = 0;
  virtual void ShowCursor(bool show) = 0;
  virtual void SetCursor(std::shared_ptr<TTexture> texture, int hotX, int hotY, bool hardware) = 0;

  // Identity and folders.
  virtual str GetProductName() const = 0;
  virtual str GetVersion() const = 0;
  virtual const str& GetUserFolder() const = 0;
  virtual const str& GetCommonFolder() const = 0;
  virtual const str& GetDesktopFolder() const = 0;

  // TPlatformServices: what the portable members answer.
  TStringTable* GetStringTable() const override { return mStringTable.get(); }
  TTaskList* GetTaskList() override { return &mTaskList; }
  // Registers the built-in arrow cursor "__systemcursor__.png" as a memory
  // file unless a file of that name exists.
  void RegisterFiles() override;

  TRandom mRandom;
  TTaskList mTaskList;
  // Made by the platform layer, deleted by the facade in its teardown order.
  std::unique_ptr<TWindowManager> mWindowManager;
  std::unique_ptr<TAssetManager> mAssetManager;
  std::unique_ptr<TStringTable> mStringTable;
  std::unique_ptr<TSoundManager> mSoundManager;
  TMainFunction mMainFunction = nullptr;
  str mCommandLine;
};
