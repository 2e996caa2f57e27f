#pragma once
// Scripted input for end-to-end tests: when the environment variable
// ODETTE_TEST_EVENTS names a file, its steps are pushed into SDL's event
// queue as if a person did them, so they take the same path as real input.
// One step a line ('#' starts a comment):
//   wait MS          pause before the next step
//   move X Y | down X Y | up X Y | click X Y    left mouse button
//   key NAME         press and release an SDL key name ("Tab", "Return")
//   text CHARACTERS  typed text
//   shot FILE        write the last drawn frame as a binary PPM
//   close            the window's close box
// Steps run after idle events, that is after a frame was drawn: the platform
// layer's event fetch runs them. While steps remain, a timed task on the
// platform's list brings the next idle event at the end of a wait, as the
// event wait sleeps until something is due.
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

  std::vector<TStep> mSteps;
  size_t mNext = 0;
  uint32_t mWaitUntil = 0;
  TEventScriptWake* mWake = nullptr;  // owned by the platform's task list
};

}  // namespace vodad
