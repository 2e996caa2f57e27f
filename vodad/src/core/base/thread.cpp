/*
 * Wraps the standard recursive mutex and std::thread behind records that the header only names. A
 * joinable mThread is the sole mark of a started worker, so one whose Task has already returned
 * still counts as running until StopTask joins it. StartTask and StopTask therefore work as a
 * pair, and a stopped object can be started again.
 */
#include "core/base/thread.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/base/debug.h"

struct TMutexData {
  std::recursive_mutex mMutex;
  std::string mName;
};

struct TThreadData {
  // Shared with the running body, which keeps its own reference.
  std::shared_ptr<std::atomic<bool>> mStop = std::make_shared<std::atomic<bool>>(false);
  std::thread mThread;
};

TMutex::TMutex() : mData(new TMutexData) {
  char name[32];
  // The cast keeps the low 32 bits of the address, so two records can share a name.
  std::snprintf(name, sizeof name, "VenturnMutex.%08x",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(mData.get())));
  mData->mName = name;
}

TMutex::~TMutex() = default;

bool TMutex::Lock(int /*timeout*/) {
  try {
    mData->mMutex.lock();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void TMutex::Unlock() { mData->mMutex.unlock(); }

const std::string& TMutex::GetName() const { return mData->mName; }

TThread::TThread() : mData(new TThreadData) {}

TThread::~TThread() { StopTask(); }

void TThread::StartTask() {
  if (mData->mThread.joinable()) {
    WriteDbg("ERROR: TThread::StartTask on a running thread");
    return;
  }
  std::shared_ptr<std::atomic<bool>> stop = mData->mStop;
  try {
    mData->mThread = std::thread([this, stop] { Task(stop.get()); });
  } catch (const std::system_error& e) {
    WriteDbg("ERROR: cannot start thread: %s", e.what());
  }
}

void TThread::StopTask() {
  if (!mData->mThread.joinable())
    return;
  // The flag goes up before the wake-up, or a woken body could see false and block again. It is
  // lowered only after the join, ready for the next StartTask.
  mData->mStop->store(true);
  WakeForStop();
  mData->mThread.join();
  mData->mStop->store(false);
}

bool TThread::IsRunning() const { return mData->mThread.joinable(); }
