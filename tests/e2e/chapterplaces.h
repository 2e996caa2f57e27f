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
// A point of a map place's round plate, in its colour (left of the picture
// on it).
inline TPoint Plate(const TPoint& place) { return TPoint(place.x - 20, place.y + 4); }
// The heads-up display: hint, menu, map and journal buttons, the inventory
// tab and its first slot.
const TPoint kHint(53, 495), kHudMenu(678, 583), kHudMap(678, 527), kHudJournal(678, 555);
// Its battery, which refills the hint.
const TPoint kBattery(53, 553);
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
// The pouring's canister, the shelf's first two cells, where its two
// bottles stand, and a place beside them.
const TPoint kCanister(240, 270), kPourCells[2] = {{465, 210}, {568, 210}}, kPourPutBack(400, 120);
// The headline's missing letters, the persuasion's words (left of its lines'
// starts), the story's blanks.
constexpr int kHeadlineMissing = 4, kStoryBlanks = 5;
const TPoint kPersuasionWords[3] = {{290, 190}, {290, 290}, {290, 390}};
// The word search's 8 x 8 grid (its seed lays the words out the same on
// every run): the centre of a cell, and each word from its first letter's
// cell to its last's, in six directions.
inline TPoint WordCell(int column, int row) { return TPoint(542 + 21 * column, 234 + 21 * row); }
struct WordBand {
  TPoint from, to;
};
const WordBand kWordBands[] = {
    {WordCell(0, 7), WordCell(0, 0)},  // WAITRESS, up
    {WordCell(1, 0), WordCell(7, 6)},  // HARBOUR, down to the right
    {WordCell(1, 6), WordCell(1, 1)},  // EDITOR, up
    {WordCell(7, 2), WordCell(7, 6)},  // DINER, down
    {WordCell(6, 4), WordCell(2, 0)},  // DOCKS, up to the left
    {WordCell(3, 6), WordCell(7, 6)},  // MAYOR, to the right
};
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
