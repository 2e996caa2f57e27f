/*
 * Each list is swapped out before its streams are released, so their destructors find it already
 * empty.
 */
#include "core/audio/soundoutput.h"

#include "core/audio/soundlock.h"
#include "core/audio/soundstream.h"

void TSoundManagerData::ReleaseStreams() {
  TSoundManagerLock lock;
  std::vector<std::shared_ptr<TSoundStream>> released;
  released.swap(mDelayedStreams);
  released.clear();
  released.swap(mActiveStreams);
  released.clear();
}
