#pragma once
// What a mini-game screen (MiniGameShell) needs of its child window "view":
// the level table once, a frame every 16 ms, whether the game is over, and
// the heads-up display whose batteries and power reserve the screen saves.
#include "core/ui/window.h"

class GameHud;
class TLuaTable;

class MiniGameView : public TWindow {
  VODAD_WINDOW_CLASS(MiniGameView, TWindow)

 public:
  virtual void Load(TLuaTable& level) = 0;
  virtual void Evolve() = 0;
  virtual bool IsComplete() = 0;
  // Null before Load.
  virtual GameHud* GetHud() = 0;
};
