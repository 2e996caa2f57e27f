/*
 * Runs child processes with fork and exec, their output sent to files that the parent reads back.
 * In TProgramRun, mPid is above 0 only while a child has not been reaped; Poll is the usual place
 * that reaps it and turns mPid and mStatus over together. Wait, Stop and the line waits all loop
 * on Poll with a deadline, so none of them blocks on a child that hangs. RunCommand is the simple
 * form: it starts a program, blocks until it ends and hands back its output.
 */
#include "support/program_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/test_support.h"

namespace testsupport {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);
// How long a program asked to stop may take: its way out, under the
// sanitizers, on a busy machine.
constexpr double kStopSeconds = 10;

// A child ended by SIGTERM (15) gives 128 + 15 = 143, as a shell reports it.
int StatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

TProgramRun::TProgramRun(std::string dir) : mDir(std::move(dir)) {
  // SDL's system bus connection is never freed; that is not ours to mend.
  WriteFile(mDir + "/lsan.txt", "leak:libdbus\n");
}

TProgramRun::~TProgramRun() {
  if (Running()) Stop(kStopSeconds);
}

std::string TProgramRun::ProgramPath() { return BuildPath("odette-hollis"); }

bool TProgramRun::Start(const TEnvironment& environment, bool keepStreams) {
  std::string program = ProgramPath();
  if (access(program.c_str(), X_OK) != 0) return false;
  std::string out = StreamPath(EStream::kOut), err = StreamPath(EStream::kErr);
  // Waits look at this run's lines only.
  std::remove(out.c_str());
  std::remove(err.c_str());
  // The stream files start anew, so the places reached in the old ones no longer mean anything.
  mMatchedUpTo[0] = mMatchedUpTo[1] = 0;
  mStatus = -1;
  mPid = fork();
  if (mPid < 0) return false;
  if (mPid > 0) return true;
  // From here on this is the child. The caller's variables are applied after these two, so they
  // can replace or unset them.
  setenv("XDG_DATA_HOME", (mDir + "/home").c_str(), 1);
  setenv("LSAN_OPTIONS", ("suppressions=" + mDir + "/lsan.txt").c_str(), 1);
  for (const auto& variable : environment) {
    if (variable.second.empty())
      unsetenv(variable.first.c_str());
    else
      setenv(variable.first.c_str(), variable.second.c_str(), 1);
  }
  // _exit leaves without running the exit handlers or flushing the stdio buffers copied from the
  // test process. 126 tells of a failed redirection, 127 of a failed exec.
  if (!keepStreams && (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))) _exit(126);
  execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

bool TProgramRun::Poll() {
  if (mPid <= 0) return false;
  int status = 0;
  // With WNOHANG waitpid returns 0 while the child runs. Once it is reaped, mPid becomes -1, so
  // that no later signal reaches a process that was given the same number.
  if (waitpid(mPid, &status, WNOHANG) != mPid) return true;
  mPid = -1;
  mStatus = StatusOf(status);
  return false;
}

bool TProgramRun::Running() { return Poll(); }

int TProgramRun::Wait(double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (Poll()) {
    // The deadline is tested after Poll, so even a wait of 0 seconds notices a child that has
    // already ended.
    if (std::chrono::steady_clock::now() > end) return -1;
    std::this_thread::sleep_for(kPollInterval);
  }
  return mStatus;
}

int TProgramRun::Stop(double seconds) {
  if (!Running()) return mStatus;
  kill(mPid, SIGTERM);
  int status = Wait(seconds);
  // Here -1 means the time ran out. SIGKILL cannot be caught, so the blocking waitpid that follows
  // collects the child, and the caller still gets -1.
  if (status == -1 && mPid > 0) {
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
    mPid = -1;
  }
  return status;
}

void TProgramRun::Signal(int signal) const {
  if (mPid > 0) kill(mPid, signal);
}

std::string TProgramRun::StreamPath(EStream stream) const {
  return mDir + (stream == EStream::kOut ? "/out.txt" : "/err.txt");
}

std::string TProgramRun::Out() const { return ReadFile(StreamPath(EStream::kOut)); }

std::string TProgramRun::Err() const { return ReadFile(StreamPath(EStream::kErr)); }

std::optional<std::string> TProgramRun::WaitForLine(const std::string& text, double seconds, EStream stream) {
  // Each stream keeps its own place, so waiting on one does not skip lines of the other.
  return WaitForLineFrom(&mMatchedUpTo[stream == EStream::kOut ? 0 : 1], text, seconds, stream);
}

std::optional<std::string> TProgramRun::FindLine(const std::string& text, double seconds, EStream stream) {
  size_t from = 0;
  return WaitForLineFrom(&from, text, seconds, stream);
}

std::optional<std::string> TProgramRun::WaitForLineFrom(size_t* from, const std::string& text, double seconds,
                                                        EStream stream) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Read before looking at the child, so that its last lines count.
    bool running = Poll();
    std::string all = ReadFile(StreamPath(stream));
    // Only lines closed by a newline are looked at; a half-written last line is left for the next
    // round. *from moves on a match alone, so a failed wait passes over nothing.
    for (size_t start = *from, stop; start < all.size() && (stop = all.find('\n', start)) != std::string::npos;
         start = stop + 1) {
      std::string line = all.substr(start, stop - start);
      if (line.find(text) == std::string::npos) continue;
      *from = stop + 1;
      return line;
    }
    // The child's state was taken before the file was read, so when it had ended, the text just
    // searched was all it wrote.
    if (!running || std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

int RunCommand(const std::vector<std::string>& argv, std::string* out, std::string* err) {
  if (argv.empty()) return -1;
  // Files rather than pipes take the output: the parent reads only after the child has ended, and
  // a full pipe would block the child for good.
  std::string dir = MakeTempDir("command");
  if (dir.empty()) return -1;
  std::string outFile = dir + "/out.txt", errFile = dir + "/err.txt";
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (!freopen(outFile.c_str(), "w", stdout) || !freopen(errFile.c_str(), "w", stderr)) _exit(126);
    execvp(args[0], args.data());
    // This and the 126 above reach the caller as ordinary exit statuses.
    _exit(127);
  }
  int status = 0;
  bool ran = pid > 0 && waitpid(pid, &status, 0) == pid;
  if (out) *out = ReadFile(outFile);
  if (err) *err = ReadFile(errFile);
  RemoveTree(dir);
  return ran && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
