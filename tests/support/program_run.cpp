#include "support/program_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/test_support.h"

namespace testsupport {

TProgramRun::TProgramRun(std::string dir) : mDir(std::move(dir)) {
  // SDL's system bus connection is never freed; that is not ours to mend.
  WriteFile(mDir + "/lsan.txt", "leak:libdbus\n");
}

TProgramRun::~TProgramRun() {
  if (mPid <= 0) return;
  kill(mPid, SIGKILL);
  waitpid(mPid, nullptr, 0);
}

std::string TProgramRun::ProgramPath() { return BuildPath("odette-hollis"); }

bool TProgramRun::Start(const TEnvironment& environment, bool keepStreams) {
  std::string program = ProgramPath();
  if (access(program.c_str(), X_OK) != 0) return false;
  std::string out = mDir + "/out.txt", err = mDir + "/err.txt";
  mPid = fork();
  if (mPid < 0) return false;
  if (mPid > 0) return true;
  setenv("XDG_DATA_HOME", (mDir + "/home").c_str(), 1);
  setenv("LSAN_OPTIONS", ("suppressions=" + mDir + "/lsan.txt").c_str(), 1);
  for (const auto& variable : environment) {
    if (variable.second.empty())
      unsetenv(variable.first.c_str());
    else
      setenv(variable.first.c_str(), variable.second.c_str(), 1);
  }
  if (!keepStreams && (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))) _exit(126);
  execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

int TProgramRun::Wait(double seconds) {
  if (mPid <= 0) return -1;
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) == mPid) {
      mPid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void TProgramRun::Signal(int signal) const {
  if (mPid > 0) kill(mPid, signal);
}

std::string TProgramRun::Out() const { return ReadFile(mDir + "/out.txt"); }

std::string TProgramRun::Err() const { return ReadFile(mDir + "/err.txt"); }

void TSampleDataTest::SetUp() {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display";
  mDir = MakeTempDir("sample");
  ASSERT_FALSE(mDir.empty());
  std::filesystem::copy(SourcePath("data"), mDir + "/data", std::filesystem::copy_options::recursive);
}

void TSampleDataTest::TearDown() {
  if (!HasFailure()) RemoveTree(mDir);
}

}  // namespace testsupport
