/*
 * Fills the engine's configuration before it starts, then carries the game from set-up to shutdown
 * in Main. Set-up has a fixed order: the services come first, then the window types, then the
 * main-loop script, which needs both. The event loop then takes one event at a time, acts on close
 * requests, display changes and loss of focus, and passes the event on to the window manager. A
 * quit event ends the loop, after which progress is saved while the services still exist. Main
 * returns nothing, so the exit status is left in a static for GameExitStatus.
 */
#include "game/app/venturn.h"

#include <unistd.h>

#include <climits>

#include "core/base/debug.h"
#include "core/base/event.h"
#include "core/base/gamestate.h"
#include "core/base/str.h"
#include "core/files/file.h"
#include "core/files/stringtable.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "game/app/gameservices.h"
#include "game/app/registerwindows.h"
#include "game/app/statelogger.h"
#include "game/core/cursors.h"
#include "game/core/identity.h"
#include "game/core/levelmanager.h"
#include "game/core/screenscripts.h"
#include "game/core/screenservices.h"
#include "game/core/service.h"
#include "game/core/settings.h"
#include "game/core/wayout.h"

namespace {

// Taking the array by reference lets the compiler deduce N, so the count follows the table. The
// keys are numbered from 1: a table {"a", "b"} under the key "k" is stored as k1=a and k2=b.
template <size_t N>
void SetNumberedNames(const char* key, const char* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i)
    TPlatform::SetConfig(str::getFormatted("%s%d", key, static_cast<int>(i + 1)), names[i]);
}

}  // namespace

// Touches only the configuration store, since main calls it before QuorlanExec starts the engine;
// code that needs a renderer or a window manager belongs in Main.
void VenturnInit() {
  using namespace gameidentity;
  TPlatform::SetConfig(TPlatform::kGameName, kGameHandle);
  TPlatform::SetConfig(TPlatform::kFixButtonMaskScaling, "1");
  TPlatform::SetConfig(TPlatform::kUTF8Mode, "1");
  TPlatform::SetConfig(TPlatform::kAutoMergeMask, "1");
  TPlatform::SetConfig(TPlatform::kVerboseDebug, "1");
  TPlatform::SetConfig(TPlatform::kSpriteAlwaysTestChildren, "1");
  TPlatform::SetConfig(TPlatform::kEncryptionKey, EncryptionKey());
  TPlatform::SetConfig(TPlatform::kVXGameHandle, kGameHandle);
  SetNumberedNames(TPlatform::kVXGameModeName, kGameModeNames);
  SetNumberedNames(TPlatform::kVXGameMedalName, kGameMedalNames);
}

namespace {

void SetRendererOptions() {
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer) return;
  for (const char* option : {"new_subtractive", "new_render_blend", "mac_use_hw_cursors", "texture_rectangle"})
    renderer->SetOption(option, "1");
}

// A declaration stream for whatever handler watches the game-state store;
// with none attached the store keeps the last value of each key.
void DeclareSessionMetrics() {
  TGameState* state = TGameState::GetInstance();
  if (!state) return;
  // The order of these writes carries meaning. The entries between "begin-session" and
  // "end-session" reuse the same keys, so a handler can tell them apart only by seeing the writes
  // one after another.
  state->SetState("SessionTime", 1);
  state->SetState("begin-session", "SessionData");
  state->SetState("add-value", TPlatform::GetConfig(TPlatform::kGameVersion, ""));
  for (const char* timer : {"SessionTime", "StoryModePlayTime", "StoryScreenTime", "HelpScreenTime",
                            "MainMenuScreenTime", "MovieScreenTime"})
    state->SetState("add-timer", timer);
  state->SetState("add-state", "NumSearchScreensCompleted");
  state->SetState("add-state", "NumPuzzlesCompleted");
  state->SetState("end-session", "SessionData");
  // Each pass writes one bracketed group. For 15 it is begin-elapsed(15)=Progress-15, the two
  // add-state entries, then end-elapsed(15)=Progress-15.
  for (int minutes : {15, 30, 45, 59}) {
    str name = str::getFormatted("Progress-%d", minutes);
    state->SetState(str::getFormatted("begin-elapsed(%d)", minutes), name);
    state->SetState("add-state", "NumSearchScreensCompleted");
    state->SetState("add-state", "NumPuzzlesCompleted");
    state->SetState(str::getFormatted("end-elapsed(%d)", minutes), name);
  }
}

void SetWindowTitle(TPlatform* platform) {
  if (TStringTable* strings = platform->GetStringTable())
    platform->SetWindowTitle(strings->GetString("windowtitle", "", "", "", "", ""));
}

int sExitStatus = 0;

constexpr const char* kMainLoopScript = screenscripts::kMainLoop;

// Without its first script the game would show a black window forever.
bool HasMainLoopScript() {
  if (TFile::Exists(kMainLoopScript)) return true;
  char folder[PATH_MAX] = "";
  // When getcwd fails the buffer's contents are not defined, so it is emptied before the message
  // prints it.
  if (getcwd(folder, sizeof folder) == nullptr) folder[0] = '\0';
  WriteDbg("No %s in the data folder %s (looked in its assets, any letter case): nothing to run", kMainLoopScript,
           folder);
  return false;
}

// The confirmation waits inside the screen script's coroutine; without a
// screen script running, or when the confirmation cannot run, nothing could
// ever answer it, so the program ends at once.
void ConfirmClose(TPlatform* platform, TWindowScript* script) {
  if (!script) {
    platform->Exit(0);
  } else if (!script->CoroutineActive()) {
    WriteDbg("Close request: no screen script is running to ask; leaving");
    platform->Exit(0);
  } else if (!script->RunScript(screenscripts::kQuitVerify)) {
    WriteDbg("Close request: %s did not run; leaving", screenscripts::kQuitVerify);
    platform->Exit(0);
  }
}

// Decides whether losing the focus may open the pause screen: not when the game is already paused,
// which would stack a second one, not during a recap, and only when the level manager says that a
// game is being played.
bool PauseOnFocusLoss() {
  TGameState* state = TGameState::GetInstance();
  if (!state) return false;
  if (state->GetState("pause") == str("1")) return false;
  if (state->GetState("recap").to_int() == 1) return false;
  return LevelManager::mInstance__ && LevelManager::mInstance__->IsInsideGame();
}

}  // namespace

int GameExitStatus() { return sExitStatus; }

void Main(TPlatform* platform, const char* commandLine) {
  if (!HasMainLoopScript()) {
    // Leaves before the services are created, so there is nothing to save or shut down on this
    // path.
    sExitStatus = 1;
    return;
  }
  SetRendererOptions();
  // Attached first, so that the log holds the session declarations too.
  TGameStateLogger::AttachWhenEnabled(TGameState::GetInstance());
  DeclareSessionMetrics();
  SetWindowTitle(platform);
  CreateGameServices();
  SetGameCursors(platform);
  RegisterWindows();
  TWindowManager* manager = platform->GetWindowManager();
  TWindowScript* script = manager ? manager->GetWindowScript() : nullptr;
  // A missing or failing script is only logged. The loop below still runs, so a quit event or
  // close request is handled as usual.
  if (!script) WriteDbg("No window script: the screens cannot run");
  else if (!script->RunScript(kMainLoopScript)) WriteDbg("Cannot run %s", kMainLoopScript);

  TEvent event;
  for (;;) {
    platform->GetEvent(&event);
    if (event.type == TEvent::kQuit) break;
    switch (event.type) {
      case TEvent::kCloseRequest:
        ConfirmClose(platform, script);
        break;
      case TEvent::kDisplayModeChanged:
        if (Settings::mInstance__) Settings::mInstance__->UpdateFullScreen();
        break;
      case TEvent::kActivation:
        // An activation event with key 0 is taken as loss of focus. The call names TScript
        // explicitly, which bypasses an override of DoLuaString in TWindowScript.
        if (event.key == 0 && PauseOnFocusLoss() && script)
          script->TScript::DoLuaString(screenservices::DoModalLine(screenscripts::kPause), -1, 0);
        break;
      default:
        break;
    }
    // The manager also gets the events handled above; only the quit event, which breaks out first,
    // does not reach it.
    if (manager) manager->HandleEvent(&event);
  }
  // However the loop ended, what the pause screen's Main menu would save.
  wayout::SaveAll();
  Core::UnInitServices();
}
