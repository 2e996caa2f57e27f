// ctest-labels: game
// The carry gesture: which releases end a drag of what a press picked up.
#include "game/hud/carrygesture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CarryGesture, OnlyAReleaseAfterADragOfWhatThePressPickedUpEndsIt) {
  const TPoint kPress(100, 100);
  // A drag starts 8 pixels from the press along either axis: the wobble strays 7 on both, almost
  // 10 in a straight line, and stays a click. The distance is taken from the press and not from
  // the last move, so 104 and then 108 is a drag, and coming back to the start does not undo it.
  struct Case {
    const char* what;
    bool pickedUp;
    std::vector<TPoint> moves;
    bool cancelled;
    bool ends;
  } const cases[] = {
      {"a click", true, {}, false, false},
      {"a click with a wobble", true, {{107, 93}, {103, 104}}, false, false},
      {"a drag across", true, {{104, 100}, {108, 100}}, false, true},
      {"a drag down", true, {{100, 92}}, false, true},
      {"back where it started", true, {{150, 150}, {100, 100}}, false, true},
      {"a press that picked nothing", false, {{200, 200}}, false, false},
      {"put down otherwise meanwhile", true, {{200, 200}}, true, false},
  };
  for (const Case& c : cases) {
    CarryGesture gesture;
    gesture.Press(kPress, c.pickedUp);
    for (const TPoint& move : c.moves) gesture.Move(move);
    if (c.cancelled) gesture.Cancel();
    EXPECT_EQ(gesture.Release(), c.ends) << c.what;
    EXPECT_FALSE(gesture.Release()) << c.what << ": a release ends it once";
  }
}

}  // namespace
