#include "game/journal/recapfeedback.h"

#include <cstdint>

#include "game/core/intrange.h"
#include "game/hud/hudservices.h"

int RecapFeedback::ClassId() { return int(reinterpret_cast<intptr_t>(&RecapFeedback::ClassId) & 0x7fffffff); }

RecapFeedback::RecapFeedback(int layer) : Feedback(layer) {}

RecapFeedback::~RecapFeedback() = default;

std::shared_ptr<RecapFeedback> RecapFeedback::Create(int layer) { return std::make_shared<RecapFeedback>(layer); }

void RecapFeedback::Evolve() { Feedback::Evolve(); }

void RecapFeedback::EvolveGeneral() {
  // A second count of the frame, uncapped but for the type's range: a
  // journal left open for weeks must not overflow it.
  mLevelTime = AddClamped(mLevelTime, hud::FrameTime());
}
