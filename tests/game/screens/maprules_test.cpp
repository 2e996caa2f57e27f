// ctest-labels: game
// Which map locations are offered, and the thought that goes with it.
#include "game/screens/maprules.h"

#include <gtest/gtest.h>

namespace {

using maprules::Location;

// Each location is a state and whether its requirements are done. State 1 is offered while they
// are open. If none is, the first location of state 2 is offered whatever its requirements: {1,
// true}, {2, false}, {2, false} enables the second alone. The suffix is "_00" when a state 1
// location is offered and "_01" otherwise, even for an empty list.
TEST(MapRulesTest, GreyingAndTheFallback) {
  struct Case {
    const char* what;
    std::vector<Location> locations;
    std::vector<bool> enabled;
    const char* suffix;
  } const cases[] = {
      {"available, requirements open", {{1, false}, {2, false}}, {true, false}, "_00"},
      {"available, requirements done: greyed, fallback offered", {{1, true}, {2, false}}, {false, true}, "_01"},
      {"the first fallback only", {{1, true}, {2, false}, {2, false}}, {false, true, false}, "_01"},
      {"unavailable states", {{0, false}, {3, false}, {1, false}}, {false, false, true}, "_00"},
      {"all greyed, no fallback", {{0, false}, {1, true}}, {false, false}, "_01"},
      {"a fallback with its requirements done is still offered", {{1, true}, {2, true}}, {false, true}, "_01"},
      {"no locations", {}, {}, "_01"},
  };
  for (const Case& c : cases) {
    maprules::Offer offer = maprules::Decide(c.locations);
    EXPECT_EQ(offer.enabled, c.enabled) << c.what;
    EXPECT_EQ(offer.thoughtSuffix, str(c.suffix)) << c.what;
  }
}

}  // namespace
