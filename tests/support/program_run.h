#pragma once
// The real program (the build's odette-hollis) run as a child process, as the
// end-to-end tests drive it: its user folders and output files in a scratch
// folder, more environment on top, its output read while it runs, and its
// exit awaited with a time limit.
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class TProgramRun {
 public:
  using TEnvironment = std::vector<std::pair<std::string, std::string>>;
  enum class EStream { kOut, kErr };

  // dir: a scratch folder for the user folders ("home"), the output files
  // and the leak checker's suppressions.
  explicit TProgramRun(std::string dir);
  // A child still running is asked to stop, and killed when it does not.
  ~TProgramRun();
  TProgramRun(const TProgramRun&) = delete;
  TProgramRun& operator=(const TProgramRun&) = delete;

  static std::string ProgramPath();
  // Starts the program; an empty value unsets the variable. Its standard
  // output goes to Out(), its errors to Err(), unless keepStreams.
  bool Start(const TEnvironment& environment, bool keepStreams = false);
  // The exit status, 128 + the signal when a signal ended it, or -1 while it
  // still runs after the time given.
  int Wait(double seconds);
  bool Running();
  void Signal(int signal) const;
  // Asks a running child to stop as a service manager would (SIGTERM) and
  // waits for it: the exit status as Wait gives it, or -1 when it still ran
  // after the time given (then, as the last resort, it is killed).
  int Stop(double seconds);
  pid_t Pid() const { return mPid; }
  std::string Out() const;
  std::string Err() const;

  // The first whole line of the stream containing text after the line the
  // last wait on that stream matched (so each wait takes a later line, and a
  // line written before the wait began counts). Empty when the time runs
  // out, or when the program ended without writing it.
  std::optional<std::string> WaitForLine(const std::string& text, double seconds, EStream stream = EStream::kErr);
  // The first line of the stream containing text, wherever it is, waiting
  // as WaitForLine does; leaves the waits' place alone.
  std::optional<std::string> FindLine(const std::string& text, double seconds, EStream stream = EStream::kErr);

 private:
  // The first line with text at or after *from, which moves past it.
  std::optional<std::string> WaitForLineFrom(size_t* from, const std::string& text, double seconds, EStream stream);
  // Reaps the child once it has ended; true while it runs.
  bool Poll();
  std::string StreamPath(EStream stream) const;

  std::string mDir;
  pid_t mPid = -1;
  int mStatus = -1;
  size_t mMatchedUpTo[2] = {0, 0};  // bytes of each stream the waits have passed
};

// Runs a program with arguments (no shell; a bare name is looked up in PATH)
// and waits for it; its standard
// output in *out and its errors in *err (either may be null). The exit status,
// or -1 when it could not run or a signal ended it.
int RunCommand(const std::vector<std::string>& argv, std::string* out, std::string* err = nullptr);

}  // namespace testsupport
