#pragma once
// The level-flow service: keeps the current, next, previous and parent level
// codes, maps a level code's four-character prefix to the screen script
// that plays it, reads a screen's entry from its style's "flow" table (the
// FlowTable: entries of "name", "table" with an optional "transitionOut",
// "parent" and "next"), and launches levels through the transition manager.
// A launch while a transition runs is dropped and reported as not started.
// Main thread only.
#include <memory>

#include "core/base/str.h"
#include "core/script/luabindtarget.h"
#include "game/core/screenscripts.h"
#include "game/core/service.h"
#include "game/core/transitionwindow.h"

class TLuaTable;
class TLuaTableReport;

class LevelManager : public Service, public TLuaBindTarget {
 public:
  static constexpr const char* kMainMenuScript = screenscripts::kMainMenu;

  // Registers the Lua globals "LevelManagerLaunchAgain" and
  // "LevelManagerLaunchPrevious".
  static void CreateInstance();
  static LevelManager* mInstance__;
  ~LevelManager() override;

  static str ExtractLevelPrefix(str code);
  // The screen script of a code: by its prefix (exact, case and all); a code
  // beginning "scripts/" is its own script; anything else the main menu.
  str SolveCodeScript(str code);

  // The "table" of the last flow entry named after the current level, and
  // its "transitionOut" kept for the next launch; null without one. The
  // table reports its wrong values (once per key while the level is
  // current) naming the level, and a level code without an entry says so;
  // the flow reports its own.
  std::unique_ptr<TLuaTable> ExtractLevelTable(TLuaTable* flow);
  // The folder a level table names under the key ("" for none); a folder
  // that holds no file of the data is told to the table's report.
  static str ReadFolder(TLuaTable& table, const char* key);
  // Parent and next of the current level from its first flow entry.
  void InitNextLink(TLuaTable* flow);

  // Each answers whether a transition started; none starts while one runs,
  // and then the level codes stay as they were. A code that names no level
  // (its prefix plays no screen, or its screen script is missing) launches
  // as before and is logged.
  bool LaunchGame(str code);
  // Clear the next link only when the launch started, so that a screen
  // asking during a transition can ask again.
  bool LaunchNext();
  bool LaunchNextGame();
  bool LaunchParent();
  bool LaunchPrevious();
  // Drops the current level's saved hidden-object scene when it is the one
  // "hog_progress_level" names, then launches the level again.
  bool LaunchAgain();

  // Hidden-object scenes, mini-games, story scenes and the map.
  bool IsInsideGame() const;
  bool NeedSkipCompletion() const;

  // Read directly by the screens and the profile.
  str mCurrent;
  str mNext;
  str mPrevious;
  str mParent;
  TransitionWindow::TransitionData mPendingTransition;

 private:
  LevelManager();
  std::shared_ptr<TLuaTableReport> LevelReport();
  // The Lua globals take no result.
  void LaunchAgainFromLua() { LaunchAgain(); }
  void LaunchPreviousFromLua() { LaunchPrevious(); }

  std::shared_ptr<TLuaTableReport> mLevelReport;
  std::shared_ptr<TLuaTableReport> mFlowReport;
};
