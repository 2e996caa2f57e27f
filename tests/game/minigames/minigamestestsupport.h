#pragma once
// The screen fixture for the mini-games: a player in chapter 1, the
// mini-game window types, a screen built as its script builds it (the
// screen named "basewindow" with its level's flow entry, the view and a
// "skip" window under it) and ticks of the screen's 16 ms task run by hand.
// Stubs stand in for the pause, journal and result-dialog scripts and
// record that they ran.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/gamestate.h"
#include "core/ui/modalwindow.h"
#include "game/core/minigameshell.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/screentestsupport.h"
#include "game/minigames/minigameframe.h"

namespace minigametest {

// Every write to the game state, in order.
class StateRecorder : public TGameStateHandler {
 public:
  bool OnSetState(const char* key, const char* value) override {
    mWrites.push_back(std::string(key) + "=" + value);
    return false;
  }
  str OnGetState(const char*, const char* value) override { return value; }
  bool QueryRestartMode() override { return false; }
  bool QueryJumpToMenu() override { return false; }
  bool QueryMuteGame() override { return false; }
  // The writes of keys that start with prefix.
  std::vector<std::string> Of(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& write : mWrites)
      if (write.compare(0, prefix.size(), prefix) == 0) found.push_back(write);
    return found;
  }
  std::vector<std::string> mWrites;
};

class MiniGameFixture : public hudtest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (IsSkipped()) return;
    AddPlayer("Ann");
    Profile().SetCurChapter(1);
    Put("scripts/minigameover.lua", "dialogOpened = (dialogOpened or 0) + 1");
    Put("scripts/recap.lua", "recapOpened = (recapOpened or 0) + 1");
    Run("function DoModal(file) lastModal = file end");
  }

  // The screen of the level code (its flow entry's table is level), its
  // view, and "skip" in the view; the screen as T.
  template <class T>
  T* BuildScreen(const std::string& screenType, const std::string& viewType, const std::string& level,
                 const std::string& code, const std::string& extra = "") {
    Levels().mCurrent = code.c_str();
    Build("gFlow = { { name = '" + code + "', table = " + level + ", next = 'map_city' } }\n" + screenType +
          "{ name = 'basewindow', x = 0, y = 0, w = 800, h = 600, flow = gFlow,\n" + extra + "  " + viewType +
          "{ name = 'view', x = 0, y = 0, w = 800, h = 600,\n"
          "    Window{ name = 'skip', x = 700, y = 10, w = 80, h = 30 } },\n"
          "}()");
    TWindow* found = mManager->GetTopModalWindow()->GetChildWindow("basewindow", -1);
    mScreen = TWindow::GetCast<MiniGameShell>(found);
    EXPECT_TRUE(mScreen) << "the screen script made no " << screenType;
    return TWindow::GetCast<T>(found);
  }
  template <class View>
  View* ViewOf() {
    return mScreen ? TWindow::GetCast<View>(mScreen->GetView()) : nullptr;
  }
  // One tick of the screen's task after ms of play (the screen reads the
  // frame clock itself).
  void Tick(uint32_t ms = 16) {
    mTimer.Advance(ms);
    TAnimatedSprite::GetTaskList()->DoAll(TTask::kEventPass);
    mScreen->OnTaskAnimate();
  }
  void Ticks(int count, uint32_t ms = 16) {
    for (int i = 0; i < count; ++i) Tick(ms);
  }
  bool SkipShown() {
    TWindow* skip = mScreen->GetChildWindow("skip", -1);
    return skip && skip->HasFlag(TWindow::kWindowVisible);
  }
  StateRecorder& Record() {
    auto* recorder = new StateRecorder();  // the game state owns its handlers
    State().AddHandler(recorder);
    return *recorder;
  }
  int Int(const char* key) { return State().GetState(key).to_int(); }

  MiniGameShell* mScreen = nullptr;
};

}  // namespace minigametest
