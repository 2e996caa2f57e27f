// ctest-labels: foundation
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/base/clock.h"
#include "core/base/task.h"
#include "core/base/timer.h"

namespace {

// Records steps and deletions so a test can see order and ownership.
struct TLog {
  // Task names in the order their DoTask ran; a task that ran twice appears twice.
  std::vector<std::string> mSteps;
  // Reading a missing name with [] inserts it with count 0, so a test that compares the whole map
  // or checks that it is empty must do so before such a read.
  std::map<std::string, int> mDeleted;
  // Kept beside the counts because the map sorts by name and loses the order of deletion.
  std::vector<std::string> mDeletionOrder;
};

// The task writes to the log from its destructor too, so the log must outlive it. Tests therefore
// declare the TLog before the TTaskList, whose destructor deletes the tasks it still owns.
class TScriptedTask : public TTask {
public:
  // The step's result becomes that of DoTask: true keeps the task in its list, false means it has
  // finished and the list deletes it. The default step never finishes.
  TScriptedTask(TLog& log, std::string name, std::function<bool()> step = [] { return true; })
      : mLog(log), mName(std::move(name)), mStep(std::move(step)) {}
  ~TScriptedTask() override {
    ++mLog.mDeleted[mName];
    mLog.mDeletionOrder.push_back(mName);
  }
  bool Ready(ETaskContext context) override { return context == kEventPass || mDrawToo; }
  bool DoTask() override {
    // Recorded before the step runs, so a step that looks at mSteps already finds its own name
    // there.
    mLog.mSteps.push_back(mName);
    return mStep();
  }
  bool mDrawToo = false;

private:
  TLog& mLog;
  std::string mName;
  std::function<bool()> mStep;
};

using TSteps = std::vector<std::string>;

}  // namespace

TEST(TTaskList, DeletesAFinishedTaskAndRunsTheNextInTheSamePass) {
  TLog log;
  TTaskList list;
  list.AdoptTask(new TScriptedTask(log, "a", [] { return false; }));
  list.AdoptTask(new TScriptedTask(log, "b"));
  list.DoAll(TTask::kEventPass);
  EXPECT_EQ(log.mSteps, (TSteps{"a", "b"}));
  EXPECT_EQ(log.mDeleted["a"], 1);
  EXPECT_EQ(list.Count(), 1u);
  list.DoAll(TTask::kDrawPass);  // b is not ready in the draw pass
  EXPECT_EQ(log.mSteps, (TSteps{"a", "b"}));
}

TEST(TTaskList, OrphansDuringAPassAreSkippedThenReleasedUndeleted) {
  TLog log;
  TTaskList list;
  auto* later = new TScriptedTask(log, "later");
  TScriptedTask* self = nullptr;
  size_t countDuringPass = 0;
  // The lambda captures the pointer self by reference, since the task does not exist yet when the
  // lambda is made. By the time the step runs, self has been assigned.
  self = new TScriptedTask(log, "self", [&] {
    EXPECT_TRUE(list.OrphanTask(self));
    EXPECT_TRUE(list.OrphanTask(later));
    // Releasing a task in mid-pass does not shrink the list at once: Count still gives 2 inside
    // the step and drops to 0 only after DoAll.
    countDuringPass = list.Count();
    return true;
  });
  list.AdoptTask(self);
  list.AdoptTask(later);
  list.DoAll(TTask::kEventPass);
  EXPECT_EQ(log.mSteps, (TSteps{"self"}));
  EXPECT_EQ(countDuringPass, 2u);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_TRUE(log.mDeleted.empty());
  // The list no longer knows the task, so a second release reports false. Ownership passed to the
  // test with the first one, hence the deletes below.
  EXPECT_FALSE(list.OrphanTask(self));
  delete self;
  delete later;
}

TEST(TTaskList, ATaskThatReleasesItselfAndFinishesStaysWithItsNewOwner) {
  TLog log;
  TTaskList list;
  TScriptedTask* self = nullptr;
  self = new TScriptedTask(log, "self", [&] {
    list.OrphanTask(self);
    // False would normally make the list delete the task, but the step has already released it.
    // Deleting it here would leave the new owner with a dangling pointer.
    return false;
  });
  list.AdoptTask(self);
  list.DoAll(TTask::kEventPass);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(log.mDeleted["self"], 0);
  delete self;
}

TEST(TTaskList, DestroyAllDuringAPassDeletesEveryTaskOnceAfterThePass) {
  for (bool callerFinishes : {false, true}) {
    // A second DestroyAll in the same step must not delete anything again, whether or not the
    // caller also finishes by returning false.
    for (int calls : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "caller finishes " << callerFinishes << ", calls " << calls);
      TLog log;
      {
        TTaskList list;
        list.AdoptTask(new TScriptedTask(log, "before"));
        list.AdoptTask(new TScriptedTask(log, "caller", [&] {
          for (int i = 0; i < calls; ++i)
            list.DestroyAll();
          // The calling task is still executing its own step, so deleting it now would destroy the
          // function being run. Deletion has to wait until the pass is over.
          EXPECT_TRUE(log.mDeleted.empty());
          return !callerFinishes;
        }));
        list.AdoptTask(new TScriptedTask(log, "after"));
        list.DoAll(TTask::kEventPass);
        EXPECT_EQ(log.mSteps, (TSteps{"before", "caller"}));
        EXPECT_EQ(list.Count(), 0u);
        // Comparing the whole map catches a task that was missed as well as one deleted twice.
        EXPECT_EQ(log.mDeleted, (std::map<std::string, int>{{"before", 1}, {"caller", 1}, {"after", 1}}));
      }
      EXPECT_EQ(log.mDeleted.size(), 3u);
    }
  }
}

// A task may use one adopted before it until it is deleted itself (an
// animation's coroutine task reads the Lua state whose task came first).
TEST(TTaskList, DestroyAllDeletesInTheReverseOfAdoption) {
  for (bool duringAPass : {false, true}) {
    SCOPED_TRACE(duringAPass);
    TLog log;
    TTaskList list;
    list.AdoptTask(new TScriptedTask(log, "state"));
    list.AdoptTask(new TScriptedTask(log, "coroutine"));
    // The task that calls DestroyAll was adopted last, so it is also the first to be deleted once
    // the pass ends.
    list.AdoptTask(new TScriptedTask(log, "last", [&] {
      if (duringAPass) list.DestroyAll();
      return true;
    }));
    if (duringAPass)
      list.DoAll(TTask::kEventPass);
    else
      list.DestroyAll();
    EXPECT_EQ(log.mDeletionOrder, (TSteps{"last", "coroutine", "state"}));
  }
}

TEST(TTaskList, ATaskClaimedByDestroyAllDuringAPassCannotBeTakenAway) {
  TLog log;
  TTaskList list;
  auto* later = new TScriptedTask(log, "later");
  // Starts as true so that the check below fails if the step never runs.
  bool orphaned = true;
  list.AdoptTask(new TScriptedTask(log, "caller", [&] {
    list.DestroyAll();
    // After DestroyAll the list is bound to delete this task, so the release must be refused; a
    // caller who was told true would delete it a second time.
    orphaned = list.OrphanTask(later);
    return true;
  }));
  list.AdoptTask(later);
  list.DoAll(TTask::kEventPass);
  EXPECT_FALSE(orphaned);
  EXPECT_EQ(log.mDeleted, (std::map<std::string, int>{{"caller", 1}, {"later", 1}}));
}

TEST(TTaskList, ATaskAdoptedDuringAPassRunsInThatPass) {
  TLog log;
  TTaskList list;
  list.AdoptTask(new TScriptedTask(log, "first"));
  list.AdoptTask(new TScriptedTask(log, "last", [&] {
    // mSteps holds "first" and "last" here, a size of 2, so one task is adopted. The list grows
    // while it is being walked, and the pass must still reach the new end.
    if (log.mSteps.size() < 3)
      list.AdoptTask(new TScriptedTask(log, "new", [] { return false; }));
    return true;
  }));
  list.DoAll(TTask::kEventPass);
  EXPECT_EQ(log.mSteps, (TSteps{"first", "last", "new"}));
  EXPECT_EQ(log.mDeleted["new"], 1);
}

TEST(TTaskList, RefusesAPassInsideAPassOfTheSameList) {
  TLog log;
  TTaskList list;
  list.AdoptTask(new TScriptedTask(log, "nesting", [&] {
    // The refused pass reports an error on stderr, which is captured so that it can be checked.
    // Had the inner pass run, "nesting" would have been entered again from within its own step.
    testing::internal::CaptureStderr();
    list.DoAll(TTask::kEventPass);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
    return false;
  }));
  list.AdoptTask(new TScriptedTask(log, "other", [] { return false; }));
  list.DoAll(TTask::kEventPass);
  EXPECT_EQ(log.mSteps, (TSteps{"nesting", "other"}));
  EXPECT_EQ(log.mDeleted, (std::map<std::string, int>{{"nesting", 1}, {"other", 1}}));
}

TEST(TTaskList, DestroyAllAndDestructionDeleteOwnedTasksButNotOrphans) {
  TLog log;
  auto* kept = new TScriptedTask(log, "kept");
  {
    TTaskList list;
    list.AdoptTask(new TScriptedTask(log, "a"));
    list.AdoptTask(kept);
    EXPECT_TRUE(list.OrphanTask(kept));
    list.DestroyAll();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(log.mDeleted["a"], 1);
    // The list stays usable after DestroyAll. This task is left for the list's destructor at the
    // end of the block.
    list.AdoptTask(new TScriptedTask(log, "b"));
  }
  EXPECT_EQ(log.mDeleted["b"], 1);
  EXPECT_EQ(log.mDeleted["kept"], 0);
  delete kept;
}

namespace {

// Counts its animation steps and lets a test act from inside one. The hook runs after the count
// goes up and before the result is worked out, so it sees the number of the current step and can
// still change mFinishAfter.
class TCountingAnimTask : public TAnimTask {
public:
  explicit TCountingAnimTask(TClock* clock = nullptr) : TAnimTask(clock) {}
  bool Animate() override {
    ++mAnimations;
    if (mOnAnimate)
      mOnAnimate(*this);
    // With mFinishAfter at 3, the first two steps return true and the third returns false, which
    // finishes the task.
    return mAnimations < mFinishAfter;
  }
  int mAnimations = 0;
  int mFinishAfter = 1 << 30;
  std::function<void(TCountingAnimTask&)> mOnAnimate;
};

// One row creates a task at mCreatedAt, gives it a delay and calls DoTask once at mStepAt.
// mAnimations and mNextDue are the number of Animate calls and the due time expected after that
// single call.
struct TStepCase {
  const char* mName;
  uint32_t mCreatedAt;
  uint32_t mDelay;
  bool mRepeat, mFromNow, mCatchUp;
  uint32_t mStepAt;
  int mAnimations;
  uint32_t mNextDue;
};

}  // namespace

TEST(TAnimTask, StepsCatchUpResynchroniseAndWrap) {
  // With a period of 100 and a step at 350, catching up animates for 100, 200 and 300 and leaves
  // 400 due; without it one step leaves 200, already past. Being 1000 late still catches up, for
  // 100 to 1000, and leaves 1100. At 1500 late the missed steps are dropped and the next is due at
  // 1600 + 100. In the last row 0xFFFFFF80 + 0x80 wraps to 0.
  const TStepCase cases[] = {
      {"catch up", 0, 100, true, false, true, 350, 3, 400},
      {"no catch up", 0, 100, true, false, false, 350, 1, 200},
      {"from now", 0, 100, true, true, false, 350, 1, 450},
      {"from now catching up", 0, 100, true, true, true, 350, 1, 450},
      {"1500 late resynchronises", 0, 100, true, false, false, 1600, 1, 1700},
      {"1500 late does not catch up", 0, 100, true, false, true, 1600, 1, 1700},
      {"exactly 1000 late catches up", 0, 100, true, false, true, 1100, 10, 1100},
      {"zero period catching up runs once", 0, 0, false, false, true, 50, 1, 0},
      {"one shot", 0, 100, false, false, false, 150, 1, 100},
      {"due passes 2^32", 0xFFFFFF00u, 0x80, true, false, true, 0xFFFFFFC0u, 1, 0x00000000u},
  };
  for (const TStepCase& c : cases) {
    SCOPED_TRACE(c.mName);
    // The fake timer must be set before the task is made, because a new task takes the current
    // time as its due time.
    vodad::TFakePlatformTimer timer(c.mCreatedAt);
    TCountingAnimTask task;
    EXPECT_EQ(task.GetDueTime(), c.mCreatedAt);
    task.SetDelay(c.mDelay, c.mRepeat, c.mFromNow, c.mCatchUp);
    EXPECT_EQ(task.GetDueTime(), c.mCreatedAt + c.mDelay);
    timer.Set(c.mStepAt);
    ASSERT_TRUE(task.Ready(TTask::kEventPass));
    EXPECT_TRUE(task.DoTask());
    EXPECT_EQ(task.mAnimations, c.mAnimations);
    EXPECT_EQ(task.GetDueTime(), c.mNextDue);
  }
}

TEST(TAnimTask, ReadinessPausingAndTheDrawPass) {
  vodad::TFakePlatformTimer timer(1000);
  TCountingAnimTask task;
  EXPECT_TRUE(task.Ready(TTask::kEventPass));  // due at construction
  EXPECT_FALSE(task.Ready(TTask::kDrawPass));
  task.SetDelay(100, false, false, false);
  EXPECT_FALSE(task.Ready(TTask::kEventPass));
  // Negative while waiting: 1000 now less 1100 due is -100. It reaches 0 when the task is due.
  EXPECT_EQ(task.GetTimeUntilReady(), -100);
  timer.Set(1100);
  EXPECT_TRUE(task.Ready(TTask::kEventPass));
  EXPECT_EQ(task.GetTimeUntilReady(), 0);

  // Draw passes are allowed first, so that the refusal below can come only from the pause.
  task.SetDrawPass(true);
  task.Pause();
  EXPECT_TRUE(task.IsPaused());
  EXPECT_EQ(task.GetTimeUntilReady(), -1);
  EXPECT_FALSE(task.Ready(TTask::kDrawPass));
  // Times up to just under 2^32 show that a pause is not merely a distant due time, which one of
  // them could reach.
  for (uint32_t later : {1200u, 0x7FFFFFFFu, 0xFFFFFFFEu}) {
    timer.Set(later);
    EXPECT_FALSE(task.Ready(TTask::kEventPass)) << later;
  }
  timer.Set(2000);
  task.SetDelay(50, false, false, false);  // a paused task counts from now
  EXPECT_EQ(task.GetDueTime(), 2050u);
}

TEST(TAnimTask, ZeroDelayFromNowStaysReadyAfterEachStep) {
  vodad::TFakePlatformTimer timer(10);
  TCountingAnimTask task;
  task.SetDelay(0, false, true, false);
  EXPECT_TRUE(task.Ready(TTask::kEventPass));
  timer.Set(40);
  EXPECT_TRUE(task.DoTask());
  // The due time is the time of the step plus the delay, 40 + 0, so the task is ready again
  // although it does not repeat.
  EXPECT_EQ(task.GetDueTime(), 40u);
  EXPECT_TRUE(task.Ready(TTask::kEventPass));
}

TEST(TAnimTask, AnimateMayPauseOrFinishDuringCatchUp) {
  vodad::TFakePlatformTimer timer(0);
  TCountingAnimTask pausing;
  pausing.SetDelay(10, true, false, true);
  pausing.mOnAnimate = [](TCountingAnimTask& t) {
    if (t.mAnimations == 2)
      t.Pause();
  };
  TCountingAnimTask finishing;
  finishing.SetDelay(10, true, false, true);
  finishing.mFinishAfter = 3;
  // At 500 with a period of 10 dozens of steps are owed. The loop that catches up must look at the
  // task's state after each one, or the pause at step 2 and the finish at step 3 would be overrun.
  timer.Set(500);
  // True, because a paused task has not finished and must stay in its list.
  EXPECT_TRUE(pausing.DoTask());
  EXPECT_EQ(pausing.mAnimations, 2);
  EXPECT_TRUE(pausing.IsPaused());
  EXPECT_FALSE(finishing.DoTask());
  EXPECT_EQ(finishing.mAnimations, 3);
}

TEST(TAnimTask, SetClockKeepsTheTimeLeftUntilDue) {
  vodad::TFakePlatformTimer timer(5000);
  TClock clock;
  clock.Start();
  clock.SetTime(20);
  clock.Pause();
  TCountingAnimTask task;  // on the platform timer
  task.SetDelay(100, false, true, false);
  task.SetClock(&clock);
  EXPECT_EQ(task.GetClock(), &clock);
  // The task had 100 left on the platform timer, 5100 less 5000. The new clock stands at 20, so
  // the due time becomes 20 + 100.
  EXPECT_EQ(task.GetDueTime(), 120u);
  EXPECT_EQ(task.GetTimeUntilReady(), -100);

  // The paused clock holds the task back while the platform timer runs on.
  timer.Advance(500);
  EXPECT_FALSE(task.Ready(TTask::kEventPass));
  clock.Start();
  timer.Advance(100);
  EXPECT_TRUE(task.Ready(TTask::kEventPass));

  task.Pause();
  // The change of clock moves the due time, and a paused task must not come out of that with a
  // real one.
  task.SetClock(nullptr);
  EXPECT_TRUE(task.IsPaused());
}

TEST(TAnimTask, AListDeletesATimedTaskWhenItsAnimationFinishes) {
  vodad::TFakePlatformTimer timer(0);
  TTaskList list;
  auto* task = new TCountingAnimTask;
  task->SetDelay(100, true, false, false);
  task->mFinishAfter = 2;
  list.AdoptTask(task);
  // The task is idle at 50 and 150 and animates at 100 and 200. The second step finishes it and
  // the list deletes it, so the pointer must not be used after the loop.
  for (uint32_t now : {50u, 100u, 150u, 200u}) {
    timer.Set(now);
    list.DoAll(TTask::kEventPass);
  }
  EXPECT_EQ(list.Count(), 0u);
}

TEST(TAnimTask, TellsTheEventWaitWhenItIsNextReady) {
  vodad::TFakePlatformTimer timer(1000);
  TCountingAnimTask task;
  EXPECT_EQ(task.MsUntilReady(), 0) << "due at construction";
  task.SetDelay(100, true, false, false);
  EXPECT_EQ(task.MsUntilReady(), 100);
  timer.Set(1060);
  EXPECT_EQ(task.MsUntilReady(), 40);
  timer.Set(1250);
  EXPECT_EQ(task.MsUntilReady(), 0) << "behind its period";
  task.Pause();
  EXPECT_EQ(task.MsUntilReady(), TTask::kNeverReady);

  // A delay of 0 is due at once; once a step has left it due again it is a
  // poll, which runs in the passes that come anyway.
  task.SetDelay(0, true, true, false);
  // SetDelay also ends the pause made above.
  EXPECT_EQ(task.MsUntilReady(), 0);
  EXPECT_TRUE(task.DoTask());
  EXPECT_EQ(task.MsUntilReady(), TTask::kEveryPass);
  // Here the delay is set inside the step, and the due time it gives must hold once DoTask
  // returns.
  task.mOnAnimate = [](TCountingAnimTask& t) { t.SetDelay(30, false, true, false); };
  EXPECT_TRUE(task.DoTask());
  EXPECT_EQ(task.MsUntilReady(), 30) << "a step that sets a delay is timed again";
  // A one-shot task whose step leaves it due would poll as well.
  task.mOnAnimate = nullptr;
  timer.Advance(30);
  EXPECT_EQ(task.MsUntilReady(), 0);
  EXPECT_TRUE(task.DoTask());
  EXPECT_EQ(task.MsUntilReady(), TTask::kEveryPass);
}

TEST(TAnimTask, AStoppedClockHoldsTheTaskUntilItRunsAgain) {
  vodad::TFakePlatformTimer timer(0);
  TClock clock;
  clock.Start();
  TCountingAnimTask task(&clock);
  task.SetDelay(100, false, true, false);
  timer.Set(40);
  EXPECT_EQ(task.MsUntilReady(), 60);
  clock.Pause();
  // The clock stopped at 40, short of 100, so no amount of waiting makes the task due. Once the
  // due time has passed, as at 150 below, a stopped clock no longer matters.
  EXPECT_EQ(task.MsUntilReady(), TTask::kNeverReady);
  timer.Set(5000);
  clock.Start();
  EXPECT_EQ(task.MsUntilReady(), 60) << "the clock resumed where it stopped";
  clock.SetTime(150);
  clock.Pause();
  EXPECT_EQ(task.MsUntilReady(), 0) << "due already when the clock stopped";
}

TEST(TTaskList, ReportsTheSoonestTaskAndPacesPolls) {
  vodad::TFakePlatformTimer timer(0);
  TLog log;
  TTaskList list;
  // The argument is the wait to use for tasks that only poll; with no tasks it plays no part.
  EXPECT_EQ(list.MsUntilReady(50), TTask::kNeverReady) << "empty";
  auto* paused = new TCountingAnimTask;
  paused->Pause();
  list.AdoptTask(paused);
  EXPECT_EQ(list.MsUntilReady(50), TTask::kNeverReady);
  auto* later = new TCountingAnimTask;
  later->SetDelay(80, true, false, false);
  list.AdoptTask(later);
  EXPECT_EQ(list.MsUntilReady(50), 80);
  // A plain task cannot tell when it is ready: it runs at the poll pace.
  auto* plain = new TScriptedTask(log, "plain");
  list.AdoptTask(plain);
  EXPECT_EQ(list.MsUntilReady(50), 50);
  // The shorter of the poll pace and the timed wait wins: 50 against 80 above, 80 against 200
  // here.
  EXPECT_EQ(list.MsUntilReady(200), 80);
  EXPECT_EQ(list.MsUntilReady(0), 0) << "polls due at once";
  auto* soon = new TCountingAnimTask;
  soon->SetDelay(5, false, true, false);
  list.AdoptTask(soon);
  EXPECT_EQ(list.MsUntilReady(50), 5);
  // A task released during a pass no longer counts.
  soon->mOnAnimate = [&](TCountingAnimTask& t) { list.OrphanTask(later); };
  timer.Set(5);
  list.DoAll(TTask::kEventPass);
  // The released task would be due in 75, so a result of 500 shows that it is no longer counted.
  EXPECT_EQ(list.MsUntilReady(500), 500) << "the plain task and the finished one-shot poll";
  delete later;
}

TEST(SoonerWait, NegativeWaitsAreTheLongest) {
  EXPECT_EQ(SoonerWait(10, 20), 10);
  // A plain minimum would choose the negative value and lose the real wait of 20. Both argument
  // positions are tried, and 0 counts as a real wait.
  EXPECT_EQ(SoonerWait(TTask::kNeverReady, 20), 20);
  EXPECT_EQ(SoonerWait(7, TTask::kNeverReady), 7);
  EXPECT_EQ(SoonerWait(TTask::kNeverReady, TTask::kNeverReady), TTask::kNeverReady);
  EXPECT_EQ(SoonerWait(0, 3), 0);
}
