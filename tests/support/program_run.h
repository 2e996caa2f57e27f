#pragma once
// The real program (the build's odette-hollis) run as a child process, as the
// end-to-end tests drive it: its user folders and output files in a scratch
// folder, more environment on top, and its exit awaited with a time limit.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class TProgramRun {
 public:
  using TEnvironment = std::vector<std::pair<std::string, std::string>>;

  // dir: a scratch folder for the user folders ("home"), the output files
  // and the leak checker's suppressions.
  explicit TProgramRun(std::string dir);
  // A child still running is killed.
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
  void Signal(int signal) const;
  pid_t Pid() const { return mPid; }
  std::string Out() const;
  std::string Err() const;

 private:
  std::string mDir;
  pid_t mPid = -1;
};

// The fixture of tests that run the program on a copy of the sample data,
// kept in mDir + "/data"; the scratch folder stays when a test failed.
class TSampleDataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string mDir;
};

}  // namespace testsupport
