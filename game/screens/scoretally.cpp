/*
 * Closes a chapter by having the view work out its score and then logging the game total with the
 * medals. The order in PostChildrenInit matters: the view's Load stores the chapter's score in the
 * profile, and LogScore reads the total back from there. After that, frames only redraw and
 * advance the view until the continue button launches the next link prepared here.
 */
#include "game/screens/scoretally.h"

#include <array>
#include <memory>

#include "core/script/luaobject.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/screens/scoretallyrules.h"
#include "game/screens/scoretallyview.h"
#include "game/screens/screenwindows.h"

VODAD_IMPLEMENT_WINDOW(ScoreTally)

ScoreTally::ScoreTally() {
  BindLuaGlobal("ScoreTallyOnBtnContinueClick", &ScoreTally::OnBtnContinueClick);
}

ScoreTally::~ScoreTally() = default;

void ScoreTally::Init(TWindowStyle& style) {
  TWindow::Init(style);
  if (CurProfile::mInstance__) CurProfile::mInstance__->Save();
  StartWindowAnimation(16, true, true, false);
}

void ScoreTally::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  std::unique_ptr<TLuaTable> flow = style.GetOwnedTable("flow");
  std::unique_ptr<TLuaTable> level;
  if (LevelManager* levels = LevelManager::mInstance__) {
    level = levels->ExtractLevelTable(flow.get());
    levels->InitNextLink(flow.get());
  }
  mView = screens::FindWindow<ScoreTallyView>(this, "view");
  if (mView) mView->Load(level.get());
  // Without a level table the chapter is 0, which earns no chapter medals.
  mChapter = level ? level->GetInt("chapter", 0) : 0;
  LogScore();
}

bool ScoreTally::OnTaskAnimate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  // The frame clock moves before the view, so Evolve works with this frame's time.
  if (Settings::mInstance__) Settings::mInstance__->Update();
  if (mView) mView->Evolve();
  return true;
}

// During a transition the launch does not start and the next link stays,
// so a second click can go on.
void ScoreTally::OnBtnContinueClick() {
  if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchNext();
}

void ScoreTally::LogScore() {
  CurProfile* profile = CurProfile::mInstance__;
  Settings* settings = Settings::mInstance__;
  if (!profile || !settings) return;
  std::array<bool, scoretally::kMedalCount> medals =
      scoretally::EarnedMedals(mChapter, profile->GetBell(), profile->IsPuzzleSkipped());
  settings->LogHighScore(profile->GetGameTotal(mChapter), medals.data(), scoretally::kMedalCount);
}
