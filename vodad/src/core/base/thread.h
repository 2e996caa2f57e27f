#pragma once
// A native thread that runs one task until told to stop, and a recursive
// mutex. Only the sound system runs code off the main thread.
#include <atomic>
#include <memory>
#include <string>

struct TMutexData;
struct TThreadData;

class TMutex {
public:
  TMutex();
  virtual ~TMutex();
  TMutex(const TMutex&) = delete;
  TMutex& operator=(const TMutex&) = delete;

  // Blocks until held; the holder may lock again and must unlock as often.
  // The timeout is not used. True when the lock was taken.
  bool Lock(int timeout = 0);
  void Unlock();
  // "VenturnMutex.%08x" with the address of the lock record.
  const std::string& GetName() const;

private:
  std::unique_ptr<TMutexData> mData;
};

// Holds a TMutex for the lifetime of the object.
class TMutexLock {
public:
  explicit TMutexLock(TMutex& mutex) : mMutex(mutex) { mMutex.Lock(0); }
  ~TMutexLock() { mMutex.Unlock(); }
  TMutexLock(const TMutexLock&) = delete;
  TMutexLock& operator=(const TMutexLock&) = delete;

private:
  TMutex& mMutex;
};

class TThread {
public:
  TThread();
  // Stops and joins the thread. A subclass whose Task uses its own members
  // must call StopTask in its destructor, before those members go away.
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Starts the native thread, which calls Task once. A thread that cannot be
  // created leaves the object idle; a running object is not started again.
  void StartTask();
  // Raises the stop flag, wakes the task (WakeForStop), waits for it to
  // return and lowers the flag. Does nothing when no thread runs.
  void StopTask();
  bool IsRunning() const;

protected:
  // The thread body: must return soon after *stop becomes true.
  virtual void Task(std::atomic<bool>* stop) = 0;
  // Called once the stop flag is up: a body that blocks waiting for work
  // is woken here so that it sees the flag.
  virtual void WakeForStop() {}

private:
  std::unique_ptr<TThreadData> mData;
};
