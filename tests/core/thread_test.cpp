// ctest-labels: foundation
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/base/thread.h"

namespace {

using namespace std::chrono_literals;

// Exercises a thread wrapper and a recursive mutex with real threads. StartTask runs Task on a
// second thread, and StopTask raises the flag that Task watches, then joins. Results cross between
// threads in atomics.
class TSpinningThread : public TThread {
public:
  // Must stop the thread here: once this destructor is done, the counters and the Task override
  // are gone while the body might still be using them.
  ~TSpinningThread() override { StopTask(); }
  std::atomic<int> mLoops{0};
  std::atomic<bool> mEnded{false};

protected:
  void Task(std::atomic<bool>* stop) override {
    while (!stop->load()) {
      ++mLoops;
      std::this_thread::sleep_for(200us);
    }
    mEnded = true;
  }
};

class TOneShotThread : public TThread {
public:
  ~TOneShotThread() override { StopTask(); }
  std::atomic<int> mRuns{0};

protected:
  // Ignores the flag and returns at once, so StopTask meets a body that may already have finished.
  void Task(std::atomic<bool>*) override { ++mRuns; }
};

}  // namespace

TEST(TThread, RunsTheTaskUntilStoppedAndCanBeStartedAgain) {
  TSpinningThread thread;
  EXPECT_FALSE(thread.IsRunning());
  thread.StartTask();
  EXPECT_TRUE(thread.IsRunning());
  while (thread.mLoops.load() < 3)
    std::this_thread::yield();
  thread.StartTask();  // refused while running
  thread.StopTask();
  EXPECT_TRUE(thread.mEnded);
  EXPECT_FALSE(thread.IsRunning());

  // Cleared so that the last check speaks for the second run.
  thread.mEnded = false;
  thread.StartTask();  // the flag was lowered again after the join
  while (thread.mLoops.load() < 6)
    std::this_thread::yield();
  EXPECT_FALSE(thread.mEnded);
}

TEST(TThread, DestructionJoinsAndIdleObjectsDoNotWait) {
  { TSpinningThread neverStarted; }
  TOneShotThread oneShot;
  oneShot.StartTask();
  oneShot.StopTask();  // Task already returned on its own
  EXPECT_EQ(oneShot.mRuns, 1);
  auto* spinning = new TSpinningThread;
  spinning->StartTask();
  delete spinning;  // must return: the body watches the flag
}

TEST(TMutex, IsRecursiveAndBlocksOtherThreadsUntilFullyUnlocked) {
  TMutex mutex;
  ASSERT_TRUE(mutex.Lock(0));
  ASSERT_TRUE(mutex.Lock(0));
  std::atomic<bool> otherHolds{false};
  std::thread other([&] {
    mutex.Lock(0);
    otherHolds = true;
    mutex.Unlock();
  });
  mutex.Unlock();
  // Gives the other thread time to get in if one unlock were enough.
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(otherHolds) << "one unlock of two released the mutex";
  mutex.Unlock();
  other.join();
  EXPECT_TRUE(otherHolds);
}

TEST(TMutex, NamesItsLockRecord) {
  TMutex a, b;
  EXPECT_EQ(a.GetName().rfind("VenturnMutex.", 0), 0u);
  EXPECT_EQ(a.GetName().size(), std::strlen("VenturnMutex.") + 8);
  // The prefix is 13 characters long, so the search covers the eight lower-case hex digits after
  // it.
  EXPECT_EQ(a.GetName().find_first_not_of("0123456789abcdef", 13), std::string::npos);
  EXPECT_NE(a.GetName(), b.GetName());
}
