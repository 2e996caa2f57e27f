#include "core/base/task.h"

#include <algorithm>

#include "core/base/clock.h"
#include "core/base/debug.h"

namespace {

// Signed distance from `from` to `to` on a wrapping 32-bit clock.
int32_t WrappedDiff(uint32_t to, uint32_t from) {
  return static_cast<int32_t>(to - from);
}

template <typename T>
bool Contains(const std::vector<T*>& items, const T* item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

template <typename T>
void EraseAll(std::vector<T*>& items, const T* item) {
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

template <typename T>
void AppendOnce(std::vector<T*>& items, T* item) {
  if (!Contains(items, item))
    items.push_back(item);
}

constexpr uint32_t kResyncLateness = 1000;

}  // namespace

TTaskList::~TTaskList() { DestroyAll(); }

void TTaskList::AdoptTask(TTask* task) { mTasks.push_back(task); }

bool TTaskList::OrphanTask(TTask* task) {
  auto at = std::find(mTasks.begin(), mTasks.end(), task);
  if (at == mTasks.end())
    return false;
  // A DestroyAll of this pass has claimed it: the list deletes it when the
  // pass ends, so nobody else may take it.
  if (mRunning && !mPendingDeletes.empty() && Contains(mPendingDeletes, task))
    return false;
  if (mRunning)
    AppendOnce(mPendingOrphans, task);
  else
    mTasks.erase(at);
  return true;
}

// Tasks go in the reverse of their adoption, as objects do in C++: a task
// may use one adopted before it (an animation's coroutine task, the Lua
// state whose task came first) until it is deleted itself.
void TTaskList::DestroyAll() {
  if (mRunning) {
    for (auto it = mTasks.rbegin(); it != mTasks.rend(); ++it) {
      AppendOnce(mPendingOrphans, *it);
      AppendOnce(mPendingDeletes, *it);
    }
    return;
  }
  std::vector<TTask*> doomed = mPendingDeletes;
  for (auto it = mTasks.rbegin(); it != mTasks.rend(); ++it)
    if (!IsPendingOrphan(*it))
      AppendOnce(doomed, *it);
  mTasks.clear();
  mPendingOrphans.clear();
  mPendingDeletes.clear();
  for (TTask* task : doomed)
    delete task;
}

bool TTaskList::IsPendingOrphan(const TTask* task) const {
  return !mPendingOrphans.empty() && Contains(mPendingOrphans, task);
}

// A task whose step reported it finished. When it released itself during
// the step (and no DestroyAll claimed it), its new owner keeps it alive.
void TTaskList::FinishTask(std::list<TTask*>::iterator at) {
  TTask* task = *at;
  mTasks.erase(at);
  bool owned = true;
  if (!mPendingDeletes.empty() && Contains(mPendingDeletes, task))
    EraseAll(mPendingDeletes, task);
  else if (IsPendingOrphan(task))
    owned = false;
  if (!mPendingOrphans.empty())
    EraseAll(mPendingOrphans, task);
  if (owned)
    delete task;
}

void TTaskList::DoAll(TTask::ETaskContext context) {
  // A nested pass would flush the pending lists under the outer walk.
  if (mRunning) {
    WriteDbg("ERROR: task list pass started inside a pass of the same list; skipped");
    return;
  }
  mRunning = true;
  for (auto it = mTasks.begin(); it != mTasks.end();) {
    TTask* task = *it;
    if (IsPendingOrphan(task)) {
      ++it;
      continue;
    }
    const bool finished = task->Ready(context) && !task->DoTask();
    // Taken after the step so that a task adopted by the last one still runs.
    auto next = std::next(it);
    if (finished)
      FinishTask(it);
    it = next;
  }
  mRunning = false;
  FlushPending();
}

int32_t TTaskList::MsUntilReady(int32_t passPaceMs) const {
  int32_t soonest = TTask::kNeverReady;
  for (const TTask* task : mTasks) {
    if (IsPendingOrphan(task))
      continue;
    int32_t wait = task->MsUntilReady();
    soonest = SoonerWait(soonest, wait == TTask::kEveryPass ? passPaceMs : wait);
    if (soonest == 0)
      break;
  }
  return soonest;
}

void TTaskList::FlushPending() {
  if (!mPendingOrphans.empty()) {
    std::vector<TTask*> orphans;
    orphans.swap(mPendingOrphans);
    for (TTask* task : orphans)
      OrphanTask(task);
  }
  if (!mPendingDeletes.empty()) {
    std::vector<TTask*> doomed;
    doomed.swap(mPendingDeletes);
    for (TTask* task : doomed)
      delete task;
  }
}

TAnimTask::TAnimTask(TClock* clock) : mDue(ClockTime(clock)), mClock(clock) {}

uint32_t TAnimTask::Now() const { return ClockTime(mClock); }

bool TAnimTask::Ready(ETaskContext context) {
  if (context == kDrawPass)
    return mDrawPass;
  if (IsPaused())
    return false;
  return WrappedDiff(Now(), mDue) >= 0;
}

bool TAnimTask::DoTask() {
  const uint32_t now = Now();
  if (WrappedDiff(now, mDue) > static_cast<int32_t>(kResyncLateness))
    mDue = Now();
  do {
    mDue = mFromNow ? now + mPeriod : mDue + mPeriod;
    if (!Animate())
      return false;
    // A zero period cannot advance the due time: one step only. The wrapping
    // comparison keeps the loop bounded when due passes 2^32.
  } while (mCatchUp && mPeriod != 0 && !IsPaused() && WrappedDiff(mDue, now) < 0);
  mDueEveryPass = mPeriod == 0 && !IsPaused() && WrappedDiff(Now(), mDue) >= 0;
  return true;
}

void TAnimTask::SetDelay(uint32_t ms, bool repeat, bool fromNow, bool catchUp) {
  mDueEveryPass = false;
  mFromNow = fromNow;
  mCatchUp = catchUp;
  if (!fromNow && !IsPaused())
    mDue += ms;
  else
    mDue = Now() + ms;
  mPeriod = repeat ? ms : 0;
}

void TAnimTask::Pause() {
  mDue = kPausedDue;
  mDrawPass = false;
}

int32_t TAnimTask::MsUntilReady() const {
  if (IsPaused())
    return kNeverReady;
  const int32_t late = WrappedDiff(Now(), mDue);
  if (late >= 0)
    return mDueEveryPass ? kEveryPass : 0;
  if (mClock && mClock->IsPaused())
    return kNeverReady;
  return -late;
}

int32_t TAnimTask::GetTimeUntilReady() const {
  if (IsPaused())
    return -1;
  return WrappedDiff(Now(), mDue);
}

void TAnimTask::SetClock(TClock* clock) {
  if (!IsPaused()) {
    const uint32_t ahead = mDue - Now();
    mClock = clock;
    mDue = Now() + ahead;
  } else {
    mClock = clock;
  }
}
