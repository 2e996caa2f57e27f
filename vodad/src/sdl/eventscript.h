#pragma once
// Scripted input for end-to-end tests: when the environment variable
// ODETTE_TEST_EVENTS names a file, its steps are pushed into SDL's event
// queue as if a person did them, so they take the same path as real input.
// One step a line ('#' starts a comment):
//   wait MS          pause before the next step
//   move X Y | down X Y | up X Y | click X Y    left mouse button
//   key NAME         press and release an SDL key name ("Tab", "Return"),
//                    optionally held with modifiers: "Alt+Return", "Shift+a"
//   text CHARACTERS  typed text
//   shot FILE        write the last drawn frame as a binary PPM (whole: it
//                    is written beside and renamed into place)
//   close            the window's close box
//   focus out | focus in   the window loses or gains the input focus
//   until TEXT       hold the script until the debug log (WriteDbg) has
//                    written a line containing TEXT; each "until" looks at
//                    the lines after the one the previous "until" matched,
//                    so a line written before the step is reached counts
//   mark NAME        log "event script: mark NAME at T ms (sound S ms)":
//                    the engine's timer and the real time since the sound
//                    output opened (-1 without one), where a capture of the
//                    output counts from
// Steps run after idle events, that is after a frame was drawn: the platform
// layer's event fetch runs them. While steps remain, a timed task on the
// platform's list brings the next idle event at the end of a wait, as the
// event wait sleeps until something is due.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct TEvent;

namespace vodad {

class TEventScriptWake;

class TEventScript {
 public:
  struct TStep {
    std::string command;
    std::string text;
    int x = 0;
    int y = 0;
  };

  TEventScript() = default;
  // Starts watching the debug log when a step waits on it.
  explicit TEventScript(std::vector<TStep> steps);
  ~TEventScript();
  TEventScript(const TEventScript&) = delete;
  TEventScript& operator=(const TEventScript&) = delete;

  // The steps of the file named by ODETTE_TEST_EVENTS; none without it.
  static std::vector<TStep> FromEnvironment();
  // Parses script text; unknown commands are reported and skipped.
  static std::vector<TStep> Parse(const std::string& text);

  // Asks for the idle event of the first step; for a script made before the
  // platform facade, once the facade runs.
  void Start();
  // Runs the steps that are due once an idle event was handled.
  void AfterEvent(const TEvent& event);
  bool Done() const { return mNext >= mSteps.size(); }

 private:
  void Run(const TStep& step);
  void RunDueSteps();
  // Asks for an idle event at mWaitUntil (or at once when it has passed).
  void WakeForNextStep();
  void WatchLog();
  void SeeLogLine(const char* line);
  // Whether the "until" step at mNext has seen its line.
  bool UntilSatisfied() const { return mUntilsSeen.load() > mUntilsPassed; }

  std::vector<TStep> mSteps;
  size_t mNext = 0;
  uint32_t mWaitUntil = 0;
  TEventScriptWake* mWake = nullptr;  // owned by the platform's task list
  // The texts of the "until" steps in order, how many of them the log has
  // shown (written by whichever thread logs), and how many the script passed.
  std::vector<std::string> mUntilTexts;
  std::atomic<size_t> mUntilsSeen{0};
  size_t mUntilsPassed = 0;
  bool mWatchingLog = false;
  // Modifier keys held for the key step just run, let go at the next step.
  bool mModifiersHeld = false;
};

}  // namespace vodad
