/*
 * Builds the engine's services around one platform layer object, takes them down again, and passes
 * the engine's calls on to that layer. The constructor publishes the instance, then prepares
 * configuration, folders, resources and string tables, and registers the asset loaders last. The
 * destructor releases the subsystems in a fixed order before it deletes the layer. Between the
 * two, the short methods forward to mData, so they need a live instance.
 */
#include "core/platform/platform.h"

#include <cstdlib>

#include "core/anim/animatedtexture.h"
#include "core/audio/oggdatasource.h"
#include "core/audio/soundmanager.h"
#include "core/audio/soundvolumecontrol.h"
#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/base/gamestate.h"
#include "core/base/machineid.h"
#include "core/base/rect.h"
#include "core/base/timer.h"
#include "core/files/asset.h"
#include "core/files/file.h"
#include "core/files/settingsfile.h"
#include "core/files/stringtable.h"
#include "core/platform/platformdata.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/script/script.h"
#include "core/text/fontdata.h"
#include "core/ui/screenwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"

// Set at the start of the constructor, so code called during set-up can already reach the
// instance.
TPlatform* TPlatform::mPlatform = nullptr;

namespace {
constexpr const char* kMemoryLimit = "100000000";
// "mute" in the game-state store saves and restores the master volume through this.
TSoundVolumeControl sVolumeControl;
}

TPlatform::TPlatform(TPlatformData* data, const char* commandLine) {
  // The JPEG 2000 decoder needs no process-wide set-up.
  mPlatform = this;
  SetConfig("memorymax", kMemoryLimit);
  SetConfig("texturememorymax", kMemoryLimit);
  // The option is searched for anywhere in the argument text, so a longer word containing it
  // matches too.
  if (str(commandLine).find("--stringtest") >= 0) SetConfig("stringtest", "1");
  // Keeps the UTF-8 mode as it stood before ApplySettingsXml runs.
  SetConfig("utf8modeinit", GetConfig(kUTF8Mode, ""));
  mData = data;
  // Has to follow the assignment of mData, as does SeedRandom, which writes into the layer's
  // generator.
  TPlatformServices::SetCurrent(mData);
  SeedRandom();
  // The one Lua state of the screens; the platform's task list owns it once
  // the window manager has adopted it.
  mData->mWindowManager->AttachWindowScript(new TWindowScript());
  SetConfig(kComputerId, vxGetComputerId());
  ApplySettingsXml();
  TFile::mUserDir = mData->GetUserFolder();
  TFile::mCommonDir = mData->GetCommonFolder();
  TFile::mDesktopDir = mData->GetDesktopFolder();
  // Now the user and common folders are mapped too.
  TFile::ScanForResources();
  LoadStringTables();
  str product = mData->GetProductName();
  str version = mData->GetVersion();
  WriteDbg("%s, version %s.", product.c_str(), version.c_str());
  SetConfig(kGameName, product);
  SetConfig(kGameVersion, version);
  TOggDataSource::Register();
  TTexture::RegisterAssetLoader();
  TAnimatedTexture::RegisterAssetLoader();
  TScriptCode::RegisterAssetLoader();
  TGameState::GetInstance();
  TGameState::SetVolumeControl(&sVolumeControl);
}

void TPlatform::LoadStringTables() {
  // The window manager is told to use the table only when loading reports success.
  if (LoadStartupStringTables(*mData->mStringTable)) mData->mWindowManager->EnableStringTable(true);
}

TPlatform::~TPlatform() {
  // The window manager goes before the tasks, and both go before sound, fonts and renderer. mData
  // itself has to last until the subsystems it holds are released.
  mData->mWindowManager.reset();
  mData->mTaskList.DestroyAll();
  mData->mSoundManager.reset();
  mData->DestroyGlyphRasteriser();
  TFontData::DestroyInstance();
  TRenderer::ShutDown();
  // From here GetInstance returns null, and the current services are cleared before the layer
  // behind them is deleted.
  mPlatform = nullptr;
  TPlatformServices::SetCurrent(nullptr);
  // The volume control is detached before the game state that refers to it is deleted.
  TGameState::SetVolumeControl(nullptr);
  delete TGameState::GetInstance();
  mData->mStringTable.reset();
  mData->mAssetManager.reset();
  delete mData;
  mData = nullptr;
  TConfig::Clear();
  TFile::ShutDownFileSystem();
}

void TPlatform::SeedRandom() {
  // Three draws of the C library's generator make one word; wrapping 32-bit
  // arithmetic, done unsigned to stay defined.
  unsigned long key[4];
  for (unsigned long& word : key) {
    uint32_t r1 = static_cast<uint32_t>(std::rand());
    uint32_t r2 = static_cast<uint32_t>(std::rand());
    uint32_t r3 = static_cast<uint32_t>(std::rand());
    // The product keeps only its low 32 bits. With draws of 3, 5 and 17 the word is 3 * 40 + 2 =
    // 122.
    word = static_cast<uint32_t>(r1 * (r2 * 8u) + (r3 >> 3));
  }
  mData->mRandom.SeedArray(key, 4);
}

TPlatform* TPlatform::GetInstance() { return mPlatform; }

void TPlatform::GetEvent(TEvent* event) { mData->GetEvent(event); }

void TPlatform::Exit(int code) { mData->Exit(); }

void TPlatform::CreateApplicationWindow() {
  // Nothing answers the application's "new" command: the window comes with
  // the first SetDisplay. What is left is the idle event it causes.
  mData->AppendEvent(TEvent());
}

bool TPlatform::InitSound() {
  // Made on the first call, so GetSoundManager returns null until then. Later calls keep the same
  // manager and run its Init again.
  if (!mData->mSoundManager) mData->mSoundManager = std::make_unique<TSoundManager>();
  return mData->mSoundManager->Init();
}

void TPlatform::RegisterFiles() { mData->RegisterFiles(); }

void TPlatform::SetDisplay(unsigned width, unsigned height, bool fullscreen) {
  TWindowManager* manager = mData->mWindowManager.get();
  // Only a call that finds no screen makes one and gives it the size. Later calls leave the screen
  // alone and just pass the new display to the layer.
  if (manager != nullptr && manager->GetScreen() == nullptr) {
    TScreen* screen = new TScreen();
    manager->SetScreen(screen);
    screen->SetWindowSize(width, height);
  }
  // The platform layer also sets the renderer's clipping rectangle to the display.
  mData->SetDisplay(width, height, fullscreen);
}

bool TPlatform::SetFullscreen(bool fullscreen) { return mData->SetFullscreen(fullscreen); }

void TPlatform::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const {
  mData->GetDisplay(width, height, fullscreen);
}

bool TPlatform::IsFullscreen() const { return mData->IsFullscreen(); }
bool TPlatform::IsForeground() const { return mData->IsForeground(); }
void TPlatform::SetWindowTitle(str title) { mData->SetWindowTitle(title.c_str()); }

void TPlatform::SetCursorPos(const TPoint& point) { mData->SetCursorPos(point.x, point.y); }
void TPlatform::ShowCursor(bool show) { mData->ShowCursor(show); }
void TPlatform::SetCursor(std::shared_ptr<TTexture> texture, int hotX, int hotY, bool hardware) {
  // The pointer is moved on, so the facade keeps no share in the texture.
  mData->SetCursor(std::move(texture), hotX, hotY, hardware);
}
int TPlatform::GetCursorMode() const { return mData->GetCursorMode(); }

// Static, so it can be called without an instance.
uint32_t TPlatform::Timer() { return vodad::PlatformTimer(); }
// Draws from the generator that SeedRandom filled in the constructor.
uint32_t TPlatform::Rand() { return mData->mRandom.Rand32(); }
void TPlatform::GenerateGUID(long guid[4]) { vxGenerateGUID(guid); }

void TPlatform::OpenBrowser(const char* url) { mData->OpenBrowser(url); }
bool TPlatform::StringToClipboard(str text) { return mData->StringToClipboard(text); }
str TPlatform::StringFromClipboard() { return mData->StringFromClipboard(); }

// This and the next three getters lend a pointer that the layer still owns; callers must not
// delete it or keep it past teardown.
TWindowManager* TPlatform::GetWindowManager() const { return mData->mWindowManager.get(); }
TStringTable* TPlatform::GetStringTable() const { return mData->mStringTable.get(); }
TSoundManager* TPlatform::GetSoundManager() const { return mData->mSoundManager.get(); }
TAssetManager* TPlatform::GetAssetManager() const { return mData->mAssetManager.get(); }
// The list is a member of the layer, so unlike the subsystems above it exists as long as the layer
// does.
TTaskList* TPlatform::GetTaskList() const { return &mData->mTaskList; }
void TPlatform::AdoptTask(TTask* task) { mData->mTaskList.AdoptTask(task); }
bool TPlatform::OrphanTask(TTask* task) { return mData->mTaskList.OrphanTask(task); }
