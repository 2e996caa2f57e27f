#pragma once
// Where the sample chapter's screens take their clicks (data/assets/scripts,
// data/sample/chapter.py and the heads-up display of game/hud/gamehud.cpp),
// shared by the playthrough, the layout test and the gallery.
#include "core/base/rect.h"

namespace e2etest {

// The player choice (a dialog at (150, 40)): its name field, Create and OK.
const TPoint kNameField(300, 428), kCreate(270, 480), kOk(530, 480);
// The map's two places, the hub's exit.
const TPoint kNewsroom(260, 300), kTallyPlace(560, 300), kHubExit(400, 416);
// The heads-up display: hint, menu, map and journal buttons, the inventory
// tab and its first slot.
const TPoint kHint(53, 495), kHudMenu(678, 583), kHudMap(678, 527), kHudJournal(678, 555);
const TPoint kInventoryTab(397, 516), kFirstSlot(295, 560);
// The journal's Continue, the tally's, the credits' Back.
const TPoint kJournalContinue(700, 26), kTallyContinue(700, 416), kCreditsBack(700, 560);
// The corner button of the story scenes (Skip), the map (Main menu) and the
// mini-games (Skip); the left (yes) and right (no) buttons of the dialog a
// skip opens.
const TPoint kCorner(739, 22), kStorySkip = kCorner, kMiniGameSkip = kCorner;
const TPoint kSkipYes(290, 400), kSkipNo(510, 400);
// The story writing's Reset, left of its skip.
const TPoint kWriteReset(619, 22);
// The pause screen's Options.
const TPoint kPauseOptions(400, 450);

// The hub's rooms, in its order.
enum ERoom {
  kFlatRoom,
  kOfficeRoom,
  kEquipmentRoom,
  kPourRoom,
  kShakeRoom,
  kExposeRoom,
  kTornRoom,
  kAlleyRoom,
  kNightOfficeRoom,
  kHeadlineRoom,
  kPersuasionRoom,
  kWordSearchRoom,
  kStoryRoom,
  kRoomCount
};
const TPoint kRooms[kRoomCount] = {{90, 90},   {245, 90},  {400, 90},  {555, 90},  {710, 90},
                                   {90, 190},  {245, 190}, {400, 190}, {555, 190}, {710, 190},
                                   {90, 290},  {245, 290}, {400, 290}};

// The developer menu's link of that index (game/screens/demomenu.h).
inline TPoint DemoLink(int index) { return TPoint((index / 11) * 150 + 75, (index % 11) * 40 + 20); }

}  // namespace e2etest
