#pragma once
// What the story and menu screens share of the game services, safe to call
// before the services exist or after they are gone: the level table of a
// screen's flow entry, the current level's completion, the frame clock, the
// string table, the screen's redraw, and the dialogs a screen opens over
// itself (pause, journal, result dialog). Main thread only.
#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "core/script/luaobject.h"

class HudButton;
class TClock;
class TSprite;
class TWindow;
class TWindowStyle;

namespace screens {

constexpr const char* kPauseSource = "DoModal('scripts/pause.lua')";
constexpr const char* kJournalScript = "scripts/recap.lua";
constexpr const char* kResultDialogScript = "scripts/minigameover.lua";

// The "table" of the current level's entry of the style's "flow"; null
// without one. With nextLink the level manager also takes the entry's
// parent and next levels.
std::unique_ptr<TLuaTable> LevelTable(TWindowStyle& style, bool nextLink);
str CurrentLevel();
// The per-user flag named by the current level code, set to 1 and saved.
void CompleteCurrentLevel();
bool IsTransitionRunning();
// The first level of the list that the player has not completed; empty
// when all are, or without a list.
str FirstOpenLevel(TLuaTable* levels);
// Every level of the list is completed; an empty list counts as all.
bool AllLevelsCompleted(TLuaTable& levels);

// One frame of the settings' clock, then the screen is redrawn.
void UpdateFrame();
// One frame of the settings' clock alone.
void UpdateClock();
void Invalidate();

// For a screen whose view draws nothing but a sprite tree: asks for a frame
// only when the tree's look changed since the last tick, so that a screen
// where nothing moves presents no new frame, and one with a clip playing
// draws at the clip's pace. Window children ask for their own frames.
class LookWatch {
 public:
  // Call once a tick, after the tree was moved on; without a tree (null)
  // every tick asks.
  void Tick(const TSprite* root);

 private:
  bool mSeen = false;
  uint64_t mLast = 0;
};

// The text of the label, or the label itself when the table has none.
str TextOrLabel(str label);
bool HasText(str label);

// A button on layer 10 of the root with the level table's four images,
// named by the keys, at (x, y).
std::shared_ptr<HudButton> AddButton(TSprite& root, int x, int y, TLuaTable& images, const char* up,
                                     const char* down, const char* over, const char* disabled);
// The clock of the window's modal layer, on which its animation task runs;
// null outside a layer.
TClock* AnimationClock(TWindow& window);

// "DoModal('scripts/pause.lua')" with the window as parent.
void OpenPause(TWindow* parent);
// A new modal layer running the screen script.
void OpenModalScript(const char* script);

}  // namespace screens
