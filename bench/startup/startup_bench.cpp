// Start-up, timed from outside: runs the game and the bare SDL2 + OpenGL +
// OpenAL program (startup_bare) in turn, bare first, RUNS times each, and
// reads their error streams as they come, each line timed from just before
// the program was started. For the game (ODETTE_FRAME_LOG set, a user
// folder of its own) it takes:
//   first swap    its first "frame N presented" line;
//   menu visible  the first frame presented after the fade's first step
//                 over the loaded main menu ("scripts/mainmenu.lua shows
//                 through"): the first frame a person sees the menu in;
//   menu shown    the first frame presented after the fade ended
//                 ("scripts/mainmenu.lua shown");
// for the bare program its "frame 1 presented". Each program is then
// stopped (SIGTERM). Prints every run, then the median with the smallest
// and the largest, and the game's figures over the bare program's frame.
//   startup_bench GAME BARE [RUNS]   (RUNS defaults to 10; needs DISPLAY)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct TRun {
  double firstSwap = -1;
  double menuVisible = -1;
  double menuShown = -1;
};

bool IsFrameLine(const std::string& line) {
  return line.find("frame ") != std::string::npos && line.find(" presented") != std::string::npos;
}

// Starts the program with its error stream on a pipe; the pipe's read end.
pid_t Start(const std::string& program, const std::string& home, int* errors) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 2);
    int null = open("/dev/null", 0);
    if (null >= 0) dup2(null, 1);
    close(fds[0]);
    close(fds[1]);
    setenv("ODETTE_FRAME_LOG", "1", 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  *errors = fds[0];
  return pid;
}

void Stop(pid_t pid, int errors) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 300; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      close(errors);
      return;
    }
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(errors);
}

// Reads lines until done says so or 20 s pass; each line with its time.
template <class Done>
void ReadLines(int fd, Clock::time_point start, Done done) {
  std::string pending;
  char buffer[4096];
  while (Clock::now() - start < std::chrono::seconds(20)) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    pending.append(buffer, size_t(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (done(line, ms)) return;
    }
  }
}

TRun RunGame(const std::string& game, const std::string& home) {
  TRun run;
  int errors = -1;
  const Clock::time_point start = Clock::now();
  pid_t pid = Start(game, home, &errors);
  if (pid < 0) return run;
  bool uncovered = false, ended = false;
  ReadLines(errors, start, [&](const std::string& line, double ms) {
    if (IsFrameLine(line)) {
      if (run.firstSwap < 0) run.firstSwap = ms;
      if (uncovered && run.menuVisible < 0) run.menuVisible = ms;
      if (ended && run.menuShown < 0) run.menuShown = ms;
    }
    if (line.find("scripts/mainmenu.lua shows through") != std::string::npos) uncovered = true;
    if (line.find("scripts/mainmenu.lua shown") != std::string::npos) ended = true;
    return run.menuShown >= 0;
  });
  Stop(pid, errors);
  return run;
}

double RunBare(const std::string& bare, const std::string& home) {
  double first = -1;
  int errors = -1;
  const Clock::time_point start = Clock::now();
  pid_t pid = Start(bare, home, &errors);
  if (pid < 0) return first;
  ReadLines(errors, start, [&](const std::string& line, double ms) {
    if (IsFrameLine(line)) first = ms;
    return first >= 0;
  });
  Stop(pid, errors);
  return first;
}

void PrintFigure(const char* name, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  if (values.empty()) return;
  const size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  std::printf("%-28s median %8.1f   min %8.1f   max %8.1f   (%zu runs)\n", name, median, values.front(),
              values.back(), n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s GAME BARE [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string game = argv[1], bare = argv[2];
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
  char folder[] = "/tmp/startup_benchXXXXXX";
  if (!mkdtemp(folder)) return 1;
  std::vector<double> bareFirst, gameFirst, visible, shown, firstRatio, visibleRatio, shownRatio;
  for (int i = 0; i < runs; ++i) {
    const std::string home = std::string(folder) + "/run" + std::to_string(i);
    const double b = RunBare(bare, home + "b");
    const TRun g = RunGame(game, home + "g");
    std::printf("run %2d: bare first frame %7.1f ms; game first swap %7.1f, menu visible %7.1f, shown %7.1f ms\n", i,
                b, g.firstSwap, g.menuVisible, g.menuShown);
    if (b <= 0 || g.firstSwap < 0 || g.menuVisible < 0 || g.menuShown < 0) continue;
    bareFirst.push_back(b);
    gameFirst.push_back(g.firstSwap);
    visible.push_back(g.menuVisible);
    shown.push_back(g.menuShown);
    firstRatio.push_back(g.firstSwap / b);
    visibleRatio.push_back(g.menuVisible / b);
    shownRatio.push_back((g.menuShown - g.menuVisible));
  }
  std::printf("\nms from the start:\n");
  PrintFigure("bare: first frame", bareFirst);
  PrintFigure("game: first swap", gameFirst);
  PrintFigure("game: menu visible", visible);
  PrintFigure("game: menu fully shown", shown);
  std::printf("\nper run:\n");
  PrintFigure("first swap / bare", firstRatio);
  PrintFigure("menu visible / bare", visibleRatio);
  PrintFigure("shown - visible (ms)", shownRatio);
  std::string cleanup = std::string("rm -rf ") + folder;
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
