// ctest-labels: foundation
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "core/base/event.h"
#include "core/base/task.h"
#include "core/base/timer.h"
#include "sdl/platformdata.h"
#include "support/test_support.h"

namespace {

// The event fetch on SDL's queue, without a window: SDL's dummy video driver.
class EventLoopTest : public ::testing::Test {
 protected:
  // The environment has to be set before the platform object is made, since SDL picks its video
  // driver at initialisation.
  void SetUp() override {
    mData = testsupport::MakeTempDir("eventloop");
    setenv("XDG_DATA_HOME", mData.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    gbVXUnicode = false;
    gbTarquilUnicode = false;
    mPlatform = std::make_unique<TSdlPlatformData>("eventloop");
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // start-up notices
  }
  void TearDown() override {
    // The platform goes first, while its data directory still exists.
    mPlatform.reset();
    gbVXUnicode = false;
    testsupport::RemoveTree(mData);
  }
  TEvent Next() {
    TEvent e;
    // Preset to -1 so that a fetch which leaves the event untouched does not look like a real one.
    e.type = -1;
    mPlatform->GetEvent(&e);
    return e;
  }
  static void Push(const SDL_Event& e) {
    // SDL_PushEvent takes a non-const pointer, hence the copy. SDL copies the event into its queue
    // and allows pushing from other threads, which the wait tests rely on.
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
  }
  static SDL_Event Key(SDL_Keycode sym) {
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
  }
  static SDL_Event Text(const char* utf8) {
    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    return e;
  }
  static SDL_Event Quit() {
    SDL_Event e = {};
    e.type = SDL_QUIT;
    return e;
  }

  std::string mData;
  std::unique_ptr<TSdlPlatformData> mPlatform;
};

// One SDL key press becomes two records: the upper-case key code first, then the character on the
// next fetch.
TEST_F(EventLoopTest, RawKeyPressGivesKeyDownThenCharacter) {
  Push(Key('a'));
  TEvent down = Next();
  TEvent ch = Next();
  EXPECT_EQ(down.type, TEvent::kKeyDown);
  EXPECT_EQ(down.key, 'A');
  EXPECT_EQ(ch.type, TEvent::kChar);
  EXPECT_EQ(ch.key, 'a');
  EXPECT_EQ(Next().type, TEvent::kIdle);
}

// In this mode the character comes from SDL's text event, not from the key press. The first fetch
// therefore returns idle, and the two records follow in order.
TEST_F(EventLoopTest, UnicodeKeyPressGivesIdleThenKeyDownThenCharacter) {
  gbVXUnicode = true;
  Push(Key('a'));
  Push(Text("a"));
  EXPECT_EQ(Next().type, TEvent::kIdle);
  TEvent down = Next();
  TEvent ch = Next();
  EXPECT_EQ(down.type, TEvent::kKeyDown);
  EXPECT_EQ(down.key, 'A');
  EXPECT_EQ(ch.type, TEvent::kUnicodeChar);
  EXPECT_EQ(ch.key, 'a');
  EXPECT_EQ(ch.x, 0);
}

TEST_F(EventLoopTest, CloseRequestsThatPileUpGiveOneEvent) {
  Push(Quit());
  Push(Quit());
  EXPECT_EQ(Next().type, TEvent::kCloseRequest);
  EXPECT_EQ(Next().type, TEvent::kIdle);
  EXPECT_EQ(Next().type, TEvent::kIdle);
}

// Two calls before a fetch merge into one quit event. Once that event has been handed out, a
// further Exit has no effect.
TEST_F(EventLoopTest, ExitGivesTheQuitEventOnce) {
  mPlatform->Exit();
  mPlatform->Exit();
  EXPECT_EQ(Next().type, TEvent::kQuit);
  EXPECT_EQ(Next().type, TEvent::kIdle);
  mPlatform->Exit();
  EXPECT_EQ(Next().type, TEvent::kIdle);
  // A close request after the quit event still arrives.
  Push(Quit());
  EXPECT_EQ(Next().type, TEvent::kCloseRequest);
}

// The three are raised in the reverse of the expected order, so the result shows a fixed priority
// and not the order of arrival.
TEST_F(EventLoopTest, QuitComesBeforeCloseAndCloseBeforeQueuedRecords) {
  TEvent queued;
  queued.type = TEvent::kMouseMove;
  mPlatform->AppendEvent(queued);
  Push(Quit());
  mPlatform->Exit();
  EXPECT_EQ(Next().type, TEvent::kQuit);
  EXPECT_EQ(Next().type, TEvent::kCloseRequest);
  EXPECT_EQ(Next().type, TEvent::kMouseMove);
}

// The count lives in the test, so it can be read without holding on to the task. Returning true
// keeps the task in the list for later polls.
struct CountingTask : TTask {
  explicit CountingTask(int* runs) : mRuns(runs) {}
  bool DoTask() override {
    ++*mRuns;
    return true;
  }
  int* mRuns;
};

TEST_F(EventLoopTest, QuietPollRunsThePlatformTasks) {
  int runs = 0;
  mPlatform->mTaskList.AdoptTask(new CountingTask(&runs));
  TEvent queued;
  queued.type = TEvent::kMouseMove;
  mPlatform->AppendEvent(queued);
  Next();  // handed out from the queue: no poll, no tasks
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(Next().type, TEvent::kIdle);
  EXPECT_EQ(runs, 1);
}

// The wait ends on its own only when something is due; these bounds are far
// from both the due times and the one-second longest wait.
using TMs = std::chrono::milliseconds;

// Uses the steady clock, so a change of the system time cannot disturb the bounds.
double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct TimedTask : TAnimTask {
  bool Animate() override {
    ++mRuns;
    // Pausing after the first run keeps the count at 1.
    Pause();
    return true;
  }
  int mRuns = 0;
};

TEST_F(EventLoopTest, QuietWaitEndsWhenATimedTaskIsDueAndRunsIt) {
  auto* task = new TimedTask;
  task->SetDelay(60, false, true, false);
  mPlatform->mTaskList.AdoptTask(task);
  auto start = std::chrono::steady_clock::now();
  // A single fetch covers the whole path: it waits, runs the task when it falls due, and returns
  // idle. The lower bound of 55 leaves 5 ms of slack for timer rounding below the 60 ms delay.
  EXPECT_EQ(Next().type, TEvent::kIdle);
  double waited = MsSince(start);
  EXPECT_EQ(task->mRuns, 1);
  EXPECT_GE(waited, 55);
  EXPECT_LT(waited, 600);
}

TEST_F(EventLoopTest, InputAndCloseRequestsFromAnotherThreadEndTheWaitAtOnce) {
  auto* task = new TimedTask;  // due long after the input
  // At 900 ms the task lies beyond the 600 ms bound, so an earlier return must come from the
  // input. The last check, that it never ran, confirms this.
  task->SetDelay(900, false, true, false);
  mPlatform->mTaskList.AdoptTask(task);
  std::thread typist([] {
    std::this_thread::sleep_for(TMs(30));
    Push(Key('a'));
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Next().type, TEvent::kKeyDown);
  EXPECT_LT(MsSince(start), 600);
  typist.join();
  EXPECT_EQ(Next().type, TEvent::kChar);

  // The close request is dropped from SDL's queue when it is noted, so it
  // must end the wait by itself.
  std::thread closer([] {
    std::this_thread::sleep_for(TMs(30));
    Push(Quit());
  });
  start = std::chrono::steady_clock::now();
  TEvent e = Next();
  // The wait may end with another event before the request is reported, so one more fetch is
  // allowed.
  if (e.type != TEvent::kCloseRequest) e = Next();
  EXPECT_EQ(e.type, TEvent::kCloseRequest);
  EXPECT_LT(MsSince(start), 600);
  closer.join();
  EXPECT_EQ(task->mRuns, 0);
}

TEST_F(EventLoopTest, AStopSignalEndsTheQuietWait) {
  std::thread stopper([] {
    std::this_thread::sleep_for(TMs(30));
    // The signal goes to the whole process and must arrive as a quit event instead of ending the
    // test program.
    kill(getpid(), SIGTERM);
  });
  auto start = std::chrono::steady_clock::now();
  TEvent e = Next();
  if (e.type != TEvent::kQuit) e = Next();
  EXPECT_EQ(e.type, TEvent::kQuit);
  EXPECT_LT(MsSince(start), 600) << "nothing was due for a second";
  stopper.join();
}

TEST_F(EventLoopTest, PollsRunAtTheirPaceAndJustAfterInput) {
  int runs = 0;
  mPlatform->mTaskList.AdoptTask(new CountingTask(&runs));
  auto start = std::chrono::steady_clock::now();
  while (MsSince(start) < 400) Next();
  // A poll once a millisecond would have run some 400 times.
  EXPECT_GE(runs, 2);
  // 12 polls in 400 ms is about one per 33 ms, while the lower bound shows that quiet polls do not
  // stop altogether.
  EXPECT_LE(runs, 12);
  Push(Key('a'));
  EXPECT_EQ(Next().type, TEvent::kKeyDown);
  EXPECT_EQ(Next().type, TEvent::kChar);
  // The count is taken after both records of the key press are fetched, so the next fetch alone
  // must add exactly one poll, without waiting for the usual pace.
  int before = runs;
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(Next().type, TEvent::kIdle);
  EXPECT_EQ(runs, before + 1);
  EXPECT_LT(MsSince(start), 30) << "the pass after input comes at once";
}

}  // namespace
