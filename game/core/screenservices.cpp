/*
 * Opens script-built screens in modal layers and runs Lua lines for the game screens. Each call
 * looks up the window manager afresh and does nothing without one. The journal opens like other
 * scripts, then receives the HUD's values through a registered hook.
 */
#include "game/core/screenservices.h"

#include "core/base/debug.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "game/core/screenscripts.h"
#include "game/core/settings.h"

namespace screenservices {
namespace {

TJournalHandOver sJournalHandOver = nullptr;

}  // namespace

TModalWindow* OpenModalScript(const char* script) {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return nullptr;
  // On the stack first, so that the script builds into the top modal window.
  TModalWindow* layer = new TModalWindow();
  manager->PushModal(layer);
  manager->RunScript(layer, script);
  return layer;
}

void RunLua(TWindow* parent, const str& line) {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->DoLuaString(parent, line);
}

// The path goes in unescaped, so it must contain no single quote or backslash.
str DoModalLine(const char* script) { return str("DoModal('") + script + "')"; }

void DoModal(TWindow* parent, const char* script) { RunLua(parent, DoModalLine(script)); }

void TickFrame() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  // Call once per frame: a second call would measure the time since the first and shorten the
  // frame length.
  if (Settings* settings = Settings::mInstance__) settings->Update();
}

void OpenPause(TWindow* parent) { DoModal(parent, screenscripts::kPause); }

void SetJournalHandOver(TJournalHandOver handOver) { sJournalHandOver = handOver; }

TModalWindow* OpenJournal(const THudValues* values) {
  TModalWindow* journal = OpenModalScript(screenscripts::kJournal);
  // Without values the journal still opens, with its display left as built.
  if (!journal || !values) return journal;
  if (sJournalHandOver)
    sJournalHandOver(journal, values->mHintMeter, values->mBatteries);
  else
    WriteDbg("No journal takes the HUD's values: its display keeps its own hint meter");
  return journal;
}

}  // namespace screenservices
