#pragma once
// Cooperative per-frame work on the main thread. A task list owns the tasks
// it adopted and deletes a task when its step reports it finished; releasing
// or destroying tasks during a pass is deferred to the end of the pass.
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class TClock;

class TTask {
public:
  enum ETaskContext {
    kEventPass = 0,  // the platform's idle poll, a modal window's event pass
    kDrawPass = 1,   // before a modal window is drawn
  };

  // Answers of MsUntilReady besides a number of milliseconds (0: now).
  static constexpr int32_t kNeverReady = -1;  // not by time alone
  static constexpr int32_t kEveryPass = -2;   // on every pass, whenever one runs

  virtual ~TTask() = default;
  virtual bool Ready(ETaskContext context) { return true; }
  // One step; false means finished (the owning list deletes the task).
  virtual bool DoTask() = 0;
  // When the task is next ready in the event pass; the event wait sleeps
  // until then. A task that is ready on every pass (the base task, a poll)
  // does not call for passes of its own: it runs at the pace of the others.
  virtual int32_t MsUntilReady() const { return kEveryPass; }
};

// The sooner of two waits in milliseconds; a negative wait (none due) is
// the longest.
inline int32_t SoonerWait(int32_t a, int32_t b) {
  if (a < 0)
    return b;
  if (b < 0)
    return a;
  return a < b ? a : b;
}

class TTaskList {
public:
  TTaskList() = default;
  ~TTaskList();
  TTaskList(const TTaskList&) = delete;
  TTaskList& operator=(const TTaskList&) = delete;

  // Takes ownership. A task adopted during a pass is reached in that pass.
  void AdoptTask(TTask* task);
  // Gives up ownership without deleting; false when the task is not listed.
  // During a pass the task is skipped from now on and removed at the end.
  bool OrphanTask(TTask* task);
  // Deletes every task (after the pass when called during one).
  void DestroyAll();
  // Runs each ready task once. A pass begun from inside a pass of the same
  // list is refused.
  void DoAll(TTask::ETaskContext context);

  // Milliseconds until a task is ready in the event pass, tasks ready on
  // every pass counting as ready in passPaceMs; TTask::kNeverReady when
  // none will be ready by time alone.
  int32_t MsUntilReady(int32_t passPaceMs) const;

  size_t Count() const { return mTasks.size(); }
  bool IsRunning() const { return mRunning; }

private:
  bool IsPendingOrphan(const TTask* task) const;
  void FinishTask(std::list<TTask*>::iterator at);
  void FlushPending();

  bool mRunning = false;
  std::list<TTask*> mTasks;
  std::vector<TTask*> mPendingOrphans;
  std::vector<TTask*> mPendingDeletes;
};

// A task due at a time on a clock (null: the platform timer). It repeats
// with a period, counting from its last due time or from the step's start,
// and may catch up on missed periods.
class TAnimTask : public TTask {
public:
  static constexpr uint32_t kPausedDue = 0xFFFFFFFFu;

  explicit TAnimTask(TClock* clock = nullptr);

  bool Ready(ETaskContext context) override;
  bool DoTask() override;
  // The due time, or kEveryPass once a step has left the task due at once
  // (a period of 0: a poll); kNeverReady while paused, or on a stopped
  // clock before the due time.
  int32_t MsUntilReady() const override;
  // One animation step; false means finished.
  virtual bool Animate() = 0;

  void SetDelay(uint32_t ms, bool repeat, bool fromNow, bool catchUp);
  // Not ready in the event pass until the next SetDelay; clears drawPass.
  void Pause();
  bool IsPaused() const { return mDue == kPausedDue; }
  // -1 when paused, else clock time - due (negative while due lies ahead).
  int32_t GetTimeUntilReady() const;
  // Moves to another clock keeping the time left until due.
  void SetClock(TClock* clock);
  TClock* GetClock() const { return mClock; }
  uint32_t GetDueTime() const { return mDue; }
  uint32_t GetPeriod() const { return mPeriod; }
  void SetDrawPass(bool ready) { mDrawPass = ready; }

protected:
  uint32_t Now() const;

  bool mDrawPass = false;
  uint32_t mDue;
  uint32_t mPeriod = 0;
  bool mFromNow = false;
  bool mCatchUp = false;
  TClock* mClock;
  // The last step left the task due again at once.
  bool mDueEveryPass = false;
};
