#pragma once
// Which of the city map's locations are offered: a location is greyed out
// unless it is marked available (state 1) and its required levels are not
// all completed; when every location is greyed out, the first fallback
// location (state 2) is offered again and the heroine's thought is the
// second one ("_01" in place of "_00"), also when there is no fallback.
#include <vector>

#include "core/base/str.h"

namespace maprules {

constexpr int kAvailable = 1;
constexpr int kFallback = 2;

struct Location {
  int state = 0;
  // A "requires" list is given and every level on it is completed (an
  // empty list counts as all completed).
  bool requirementsDone = false;
};

struct Offer {
  // One per location: whether it can be clicked.
  std::vector<bool> enabled;
  str thoughtSuffix = "_00";
};

Offer Decide(const std::vector<Location>& locations);

}  // namespace maprules
