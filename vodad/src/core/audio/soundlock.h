#pragma once
// The one lock of the audio system: every operation on the stream lists,
// the volumes, a stream or a sound's instance set holds it. Recursive, so a
// stream operation called from a manager operation takes it again.
#include "core/base/thread.h"

class SoundManagerMutex {
 public:
  static TMutex mMutex;
};

class TSoundManagerLock : public TMutexLock {
 public:
  TSoundManagerLock() : TMutexLock(SoundManagerMutex::mMutex) {}
};
