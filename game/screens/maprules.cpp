#include "game/screens/maprules.h"

namespace maprules {

Offer Decide(const std::vector<Location>& locations) {
  Offer offer;
  size_t greyed = 0;
  for (const Location& location : locations) {
    bool enabled = location.state == kAvailable && !location.requirementsDone;
    offer.enabled.push_back(enabled);
    if (!enabled) ++greyed;
  }
  if (greyed < locations.size()) return offer;
  offer.thoughtSuffix = "_01";
  for (size_t i = 0; i < locations.size(); ++i) {
    if (locations[i].state != kFallback) continue;
    offer.enabled[i] = true;
    break;
  }
  return offer;
}

}  // namespace maprules
