/*
 * Waits out a level's delay and then moves on, showing nothing of its own. Setup reads the delay
 * from the level table and prepares the next link from the same flow table; each tick then adds
 * the elapsed frame time and tries the launch once enough has gathered.
 */
#include "game/screens/chapterstandin.h"

#include <memory>

#include "core/base/debug.h"
#include "core/script/luaobject.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"

VODAD_IMPLEMENT_WINDOW(ChapterStandIn)

void ChapterStandIn::Init(TWindowStyle& style) {
  TWindow::Init(style);
  StartWindowAnimation(16, true, true, false);
}

void ChapterStandIn::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  static bool sSaid = false;
  // The static flag keeps this to one log line per program run, however many such windows open.
  if (!sSaid) WriteDbg("Window type Chapter is not built yet: a stand-in moves on to the next level");
  sSaid = true;
  LevelManager* levels = LevelManager::mInstance__;
  if (!levels) return;
  std::unique_ptr<TLuaTable> flow = style.GetOwnedTable("flow");
  std::unique_ptr<TLuaTable> level = levels->ExtractLevelTable(flow.get());
  if (level) mDelay = level->GetInt("delay", 0);
  levels->InitNextLink(flow.get());
}

bool ChapterStandIn::OnTaskAnimate() {
  if (mDone) return true;
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  Settings* settings = Settings::mInstance__;
  if (settings) {
    settings->Update();
    mWaited += settings->GetTimeElapsed(false);
  }
  // A launch asked for while a transition runs does not start; the next
  // link stays, so the card asks again on the next tick.
  if (mWaited >= mDelay && LevelManager::mInstance__) mDone = LevelManager::mInstance__->LaunchNext();
  return true;
}
