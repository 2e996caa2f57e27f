/*
 * Turns level codes into screen scripts and moves the game from level to level. A starting screen
 * passes its flow to ExtractLevelTable and InitNextLink, which match entries against mCurrent and
 * fill mPendingTransition, mParent and mNext. The launch methods all end in LaunchGame, which
 * refuses while a transition runs, moves mCurrent to mPrevious and hands the new script to the
 * transition manager. The flow must therefore be read after the launch that set mCurrent and
 * before the next one uses the links.
 */
#include "game/core/levelmanager.h"

#include <cstring>
#include <string>

#include "core/base/debug.h"
#include "core/base/gamestate.h"
#include "core/files/file.h"
#include "core/script/luabind.h"
#include "core/script/luaobject.h"
#include "core/ui/windowmanager.h"
#include "game/core/curprofile.h"
#include "game/core/particlemanager.h"
#include "game/core/transitionmanager.h"

LevelManager* LevelManager::mInstance__ = nullptr;

namespace {

struct TPrefixScript {
  const char* prefix;
  const char* script;
};

// Keys are exactly four characters, underscore included, because ExtractLevelPrefix cuts four. A
// new kind of level needs a row here, or its codes open the main menu.
constexpr TPrefixScript kScreenScripts[] = {
    {"chp_", "scripts/chapter.lua"},         {"cut_", "scripts/cutscene.lua"},
    {"dia_", "scripts/storyscene.lua"},      {"hlg_", "scripts/headlinegame.lua"},
    {"hog_", "scripts/hiddengame.lua"},      {"mag_", "scripts/equipmentgame.lua"},
    {"map_", "scripts/map.lua"},             {"pd1_", "scripts/photopourgame.lua"},
    {"pd2_", "scripts/photoshakegame.lua"},  {"pd3_", "scripts/photoexposegame.lua"},
    {"plg_", "scripts/linegame.lua"},        {"rss_", "scripts/roomhub.lua"},
    {"sco_", "scripts/scoretally.lua"},      {"snc_", "scripts/cutscene.lua"},
    {"swg_", "scripts/writegame.lua"},       {"tpg_", "scripts/tornpicturegame.lua"},
    {"ode_", "scripts/recap.lua"},           {"wsg_", "scripts/wordsearchgame.lua"},
};

constexpr const char* kScriptFolder = "scripts/";

// The screen script a code's prefix selects; null for none.
const char* ScreenOfPrefix(const str& code) {
  str prefix = LevelManager::ExtractLevelPrefix(code);
  for (const TPrefixScript& entry : kScreenScripts)
    if (prefix == str(entry.prefix)) return entry.script;
  return nullptr;
}

bool IsScriptCode(const str& code) {
  return code.substr(0, unsigned(std::strlen(kScriptFolder))) == str(kScriptFolder);
}

// A code that names no level still launches as it always did (the main
// menu for an unknown prefix, an empty screen for a missing script), but
// not without a word.
void ReportUnplayable(const str& code) {
  // The empty code is left out because LaunchGame uses it on purpose for the main menu.
  if (code.length() == 0 || ScreenOfPrefix(code)) return;
  const std::string safe = LogSafe(code.c_str());
  if (!IsScriptCode(code))
    WriteDbg("ERROR: LevelManager: %s names no level (no screen plays its prefix); the main menu opens", safe.c_str());
  else if (!TFile::Exists(code))
    WriteDbg("ERROR: LevelManager: %s names no level (the screen script does not exist)", safe.c_str());
}

// Reads how the level wants to be left. No level or no "transitionOut" gives default data; a table
// that lacks keys gets type 0 and a circle centred at 400, 300.
TransitionWindow::TransitionData TransitionOut(TLuaTable* level) {
  TransitionWindow::TransitionData data;
  std::unique_ptr<TLuaTable> out = level ? level->GetOwnedTable("transitionOut") : nullptr;
  if (!out) return data;
  data.mType = out->GetInt("type", 0);
  data.mFadeCircleX = out->GetInt("fadeCircleX", 400);
  data.mFadeCircleY = out->GetInt("fadeCircleY", 300);
  return data;
}

}  // namespace

void LevelManager::CreateInstance() { mInstance__ = new LevelManager(); }

LevelManager::LevelManager() : Service("LevelManager") {
  // Without a script state the service still works, but the two Lua globals are not registered.
  lua_State* L = TWindowManager::GetScriptState();
  if (!L) return;
  LuaBindGlobal(L, "LevelManagerLaunchAgain", this, &LevelManager::LaunchAgainFromLua);
  LuaBindGlobal(L, "LevelManagerLaunchPrevious", this, &LevelManager::LaunchPreviousFromLua);
}

LevelManager::~LevelManager() { ForgetInstance(mInstance__, this); }

str LevelManager::ExtractLevelPrefix(str code) { return code.substr(0, 4); }

// The prefix is tried first: "hog_bank" gives "scripts/hiddengame.lua". "scripts/map.lua" has the
// prefix "scri", which no row holds, so it falls through and is returned unchanged.
str LevelManager::SolveCodeScript(str code) {
  if (const char* script = ScreenOfPrefix(code)) return script;
  if (IsScriptCode(code)) return code;
  return kMainMenuScript;
}

// Keeps one report for as long as the current level stays the same, so repeated reads of its table
// share the memory of what was already told. A changed mCurrent changes the owner text and starts
// a new report.
std::shared_ptr<TLuaTableReport> LevelManager::LevelReport() {
  str owner = str("level ") + LogSafe(mCurrent.c_str()).c_str();
  if (!mLevelReport || !(mLevelReport->GetOwner() == owner)) mLevelReport = std::make_shared<TLuaTableReport>(owner);
  return mLevelReport;
}

std::unique_ptr<TLuaTable> LevelManager::ExtractLevelTable(TLuaTable* flow) {
  std::unique_ptr<TLuaTable> found;
  if (!flow) return found;
  if (!mFlowReport) mFlowReport = std::make_shared<TLuaTableReport>("the flow");
  if (!flow->GetReport()) flow->SetReport(mFlowReport);
  bool named = false;
  // This callback returns nothing, so the walk goes on past a match and a later entry of the same
  // name replaces the table and transition of an earlier one.
  flow->ForEachTable([&](int, TLuaTable& entry) {
    if (!(entry.GetString("name", "") == mCurrent)) return;
    named = true;
    found = entry.GetOwnedTable("table");
    if (found) found->SetReport(LevelReport());
    // Runs even when the entry has no table; the pending transition then falls back to the default
    // data.
    mPendingTransition = TransitionOut(found.get());
  });
  // A screen script ("scripts/...") may go without an entry; a level code
  // has its level table there.
  if (!named && ScreenOfPrefix(mCurrent)) LevelReport()->Tell("", "has no entry in the flow");
  return found;
}

str LevelManager::ReadFolder(TLuaTable& table, const char* key) {
  str folder = table.GetString(key, "");
  if (folder.length() > 0 && !TFile::HasFolder(folder))
    table.ReportValue(key, str::getFormatted("is \"%s\", a folder that holds no file of the data",
                                             LogSafe(folder.c_str()).c_str()));
  return folder;
}

void LevelManager::InitNextLink(TLuaTable* flow) {
  if (!flow) return;
  const int n = flow->GetSize();
  // The first entry of the level ends the walk; without a "next" of its own
  // the entry after it (at position index + 2) is the next level.
  flow->ForEachTable([&](int index, TLuaTable& entry) {
    // When no entry matches, mParent and mNext keep the values they had.
    if (!(entry.GetString("name", "") == mCurrent)) return true;
    mParent = entry.GetString("parent", "");
    mNext = entry.GetString("next", "");
    if (mNext.length() > 0) return false;
    // The index counts from 0 and Lua positions from 1. In a flow of 5, a match at index 1 takes
    // position 3 as the next level; a match at index 4 is the last entry, and the main menu
    // follows.
    std::unique_ptr<TLuaTable> following = index + 1 < n ? flow->GetOwnedTable(double(index + 2)) : nullptr;
    mNext = following ? following->GetString("name", "") : str(kMainMenuScript);
    return false;
  });
}

bool LevelManager::LaunchGame(str code) {
  TransitionManager* transitions = TransitionManager::mInstance__;
  // Checked before any member changes, so a dropped launch leaves the codes and the pending
  // transition intact for another try.
  if (transitions && transitions->IsRunning()) {
    WriteDbg("LevelManager: launch of %s dropped: a transition is running", LogSafe(code.c_str()).c_str());
    return false;
  }
  // The code parameter is a copy, which LaunchPrevious relies on: it passes mPrevious, overwritten
  // here. Two such launches in a row thus swap between the same two levels.
  mPrevious = mCurrent;
  mCurrent = code;
  str script = code.length() == 0 ? str(kMainMenuScript) : SolveCodeScript(code);
  WriteDbg("LevelManager: launching %s (%s)", LogSafe(code.c_str()).c_str(), script.c_str());
  ReportUnplayable(code);
  if (transitions) {
    if (code.length() == 0) {
      TransitionWindow::TransitionData plain;
      plain.mFadeCircleX = 0;
      plain.mFadeCircleY = 0;
      transitions->FadeTo(script.c_str(), plain);
    } else {
      transitions->FadeTo(script.c_str(), mPendingTransition);
    }
  }
  // Used up by this launch; otherwise a screen that reads no flow would leave with the transition
  // of the level before it.
  mPendingTransition = TransitionWindow::TransitionData();
  // Emitters never outlive the level that made them.
  if (ParticleManager::mInstance__) ParticleManager::mInstance__->UnInit();
  return true;
}

bool LevelManager::LaunchNext() {
  if (!LaunchGame(mNext)) return false;
  // With the link cleared, another LaunchNext before InitNextLink fills it again would launch the
  // empty code, the main menu.
  mNext = "";
  return true;
}

bool LevelManager::LaunchNextGame() { return LaunchNext(); }

bool LevelManager::LaunchParent() { return mParent.length() > 0 && LaunchGame(mParent); }

bool LevelManager::LaunchPrevious() { return LaunchGame(mPrevious); }

bool LevelManager::LaunchAgain() {
  TGameState* state = TGameState::GetInstance();
  // Writes the same key and value as ClearHogProgress, and before the launch, so that the
  // restarted scene finds no record to resume.
  if (state && state->GetState("hog_progress_level") == mCurrent && CurProfile::mInstance__)
    CurProfile::mInstance__->SetInt(mCurrent + "_progress", -1, true);
  return LaunchGame(mCurrent);
}

// Judges by the third character instead of the script table: "hog_bank" and "plg_" codes have 'g'
// and "pd2_" has '2', while "chp_" and "cut_" match nothing. A new prefix with one of these
// characters in third place counts as a game too.
bool LevelManager::IsInsideGame() const {
  str three = mCurrent.substr(0, 3);
  if (three == str("dia") || three == str("map")) return true;
  if (mCurrent.length() < 3) return false;
  char third = mCurrent[2];
  return third == 'g' || third == '1' || third == '2' || third == '3';
}

bool LevelManager::NeedSkipCompletion() const {
  str prefix = ExtractLevelPrefix(mCurrent);
  for (const char* skipped : {"hlg_", "pd3_", "tpg_", "swg_"})
    if (prefix == str(skipped)) return true;
  return false;
}
