#include "game/core/screenservices.h"

#include "core/base/debug.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"

namespace screenservices {
namespace {

constexpr const char* kJournalScript = "scripts/recap.lua";

TJournalHandOver sJournalHandOver = nullptr;

}  // namespace

TModalWindow* OpenModalScript(const char* script) {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return nullptr;
  TModalWindow* layer = new TModalWindow();
  manager->PushModal(layer);
  manager->RunScript(layer, script);
  return layer;
}

void SetJournalHandOver(TJournalHandOver handOver) { sJournalHandOver = handOver; }

TModalWindow* OpenJournal(const THudValues* values) {
  TModalWindow* journal = OpenModalScript(kJournalScript);
  if (!journal || !values) return journal;
  if (sJournalHandOver)
    sJournalHandOver(journal, values->mHintMeter, values->mBatteries);
  else
    WriteDbg("No journal takes the HUD's values: its display keeps its own hint meter");
  return journal;
}

}  // namespace screenservices
