#pragma once
// The test build's fake mini-game: a screen (FakeMiniGame) in the shell of
// every mini-game around a view (FakeMiniGameView) that holds only the
// heads-up display, so that the end-to-end tests can play the shell, the
// result dialog and the HUD before any real mini-game exists. The program
// of a build with tests registers both types at start-up; the screen script
// is "fakeminigame.lua" beside this file. The view logs what the tests wait
// for ("FakeMiniGameView: ..." lines) and offers its script the Lua global
// FakeMiniGameViewComplete, which ends the game.
#include <memory>

#include "core/render/sprite.h"
#include "game/core/minigameview.h"
#include "game/minigames/minigameshell.h"

class GameHud;

class FakeMiniGame : public MiniGameShell {
  VODAD_WINDOW_CLASS(FakeMiniGame, MiniGameShell)

 public:
  FakeMiniGame();
};

class FakeMiniGameView : public MiniGameView {
  VODAD_WINDOW_CLASS(FakeMiniGameView, MiniGameView)

 public:
  // Logs "play N ms" each time this much play time has passed.
  static constexpr int kPlayReportMs = 250;

  FakeMiniGameView();
  ~FakeMiniGameView() override;

  void Load(TLuaTable& level) override;
  void Evolve() override;
  bool IsComplete() override { return mComplete; }
  GameHud* GetHud() override { return mHud.get(); }
  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  void Complete();

 private:
  void OnHudClick(int code);

  std::shared_ptr<TSprite> mRoot;
  std::shared_ptr<GameHud> mHud;
  bool mComplete = false;
  int mPlayTime = 0;
  int mNextReport = kPlayReportMs;
};
