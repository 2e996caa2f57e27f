#include "support/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <string>

namespace testsupport {

namespace {

constexpr int kStartMs = 20000;

// What the server writes to fd until its line end (its display number), or
// "" when it gives up or the time runs out.
std::string ReadLine(int fd) {
  std::string line;
  for (;;) {
    pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, kStartMs) <= 0) return "";
    char c = 0;
    if (read(fd, &c, 1) != 1) return "";
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace

TXvfb::TXvfb(int width, int height, int depth) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    mError = "no pipe";
    return;
  }
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
  std::string fd = std::to_string(pipeFds[1]);
  mPid = fork();
  if (mPid == 0) {
    close(pipeFds[0]);
    int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, STDIN_FILENO);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    // -displayfd: the server takes the first free display and names it
    // there once it listens. -noreset: one server serves several runs.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  if (mPid < 0) {
    close(pipeFds[0]);
    mError = "cannot fork";
    return;
  }
  std::string number = ReadLine(pipeFds[0]);
  close(pipeFds[0]);
  if (number.empty() || !std::isdigit(static_cast<unsigned char>(number[0]))) {
    mError = "Xvfb did not start (is it installed?)";
    return;
  }
  mDisplay = ":" + number;
}

TXvfb::~TXvfb() {
  if (mPid <= 0) return;
  kill(mPid, SIGTERM);
  waitpid(mPid, nullptr, 0);
}

}  // namespace testsupport
