#pragma once
// How the sample chapter's puzzles are solved by injected input (their
// tables in data/sample/chapter.py), shared by the playthrough and the
// gallery. Where a puzzle starts at random (the headline's tray, the
// persuasion's words) hints solve it; a battery refills the hint first, so
// that the power reserve need not last the whole stretch.
#include <string>

#include "chapterplaces.h"
#include "support/input_script.h"

namespace e2etest {

using testsupport::TInputScript;

// A hint, the battery having refilled the bulb (a full bulb refuses it).
inline TInputScript& HintWithBattery(TInputScript& input) {
  input.Click(kBattery.x, kBattery.y).Wait(200);
  return input.Click(kHint.x, kHint.y).Wait(300);
}

// The pouring: the bath at pH 2 and two bottles, +2 and +3, on the shelf's
// first two cells in either order: both poured make 7. A bottle is still
// carried after its pour: a press beside the shelf puts it back.
inline TInputScript& PourBothBottles(TInputScript& input) {
  input.Click(kPourCells[0].x, kPourCells[0].y).Click(kCanister.x, kCanister.y).Until("STATE NumPours=1").Wait(2500);
  input.Mark("poured once").Click(kPourPutBack.x, kPourPutBack.y).Wait(800).Mark("put back");
  return input.Click(kPourCells[1].x, kPourCells[1].y).Click(kCanister.x, kCanister.y).Until("STATE photopour_won=1");
}

// The headline's four missing letters, a hint each. No wait after the last
// one: the over state lasts 1 s, and a shot just after "over" must not fall
// into the fade that follows it.
inline TInputScript& SetTheHeadline(TInputScript& input) {
  for (int letter = 0; letter < kHeadlineMissing; ++letter) {
    HintWithBattery(input);
    if (letter + 1 < kHeadlineMissing) input.Wait(900);
  }
  return input.Until("HeadlineView: over");
}

// Two hints take the two wrong words; a press on each word's place picks the
// one left (a taken word's place is empty).
inline TInputScript& PersuadeTheChief(TInputScript& input) {
  HintWithBattery(input);
  HintWithBattery(input).Wait(300);
  for (const TPoint& at : kPersuasionWords)
    input.Move(at.x - 5, at.y).Wait(50).Move(at.x, at.y).Wait(50).Click(at.x, at.y).Wait(100);
  return input.Until("LineView: revelation");
}

// A band over each word of the grid, from its first letter to its last.
inline TInputScript& FindTheWords(TInputScript& input) {
  for (const WordBand& band : kWordBands) {
    input.Down(band.from.x, band.from.y).Wait(200);
    input.Move((band.from.x + band.to.x) / 2, (band.from.y + band.to.y) / 2).Wait(200);
    input.Move(band.to.x, band.to.y).Wait(200).Up(band.to.x, band.to.y).Wait(400);
  }
  return input;
}

// The story's blanks, each filled by a hint once the story waits at it; the
// shot named (if any) once the notebook is in at the first.
inline TInputScript& WriteTheStory(TInputScript& input, const char* firstShot = nullptr) {
  for (int blank = 0; blank < kStoryBlanks; ++blank) {
    input.Until("WriteStory: waits at blank " + std::to_string(blank)).Wait(blank == 0 ? 800 : 300);
    if (blank == 0 && firstShot) input.Shot(firstShot);
    HintWithBattery(input);
  }
  return input;
}

}  // namespace e2etest
