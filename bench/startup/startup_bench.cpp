// Start-up, timed from outside: runs the bare SDL2 + OpenGL + OpenAL
// program (startup_bare), windowed and full screen, and each game in turn,
// RUNS times each, and reads their error streams as they come, each line
// timed from just before the program was started. For a game
// (ODETTE_FRAME_LOG set, a user folder of its own) it takes:
//   first swap    its first "frame N presented" line;
//   menu visible  the first frame presented after the fade's first step
//                 over the loaded main menu ("scripts/mainmenu.lua shows
//                 through"): the first frame a person sees the menu in
//                 (for a build without that line, the first one after the
//                 fade loaded the menu, "uncovering scripts/mainmenu.lua");
//   menu shown    the first frame presented after the fade ended
//                 ("scripts/mainmenu.lua shown");
// for the bare program its "frame 1 presented". Each program is then
// stopped (SIGTERM). Prints every run, then the median with the smallest
// and the largest, and each game's figures over the bare program's frame,
// windowed and full screen (the game opens full screen on its first start).
//   startup_bench GAME BARE [RUNS [GAME...]]
// RUNS defaults to 10; further games (another build, say) run beside the
// first. Needs DISPLAY.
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
pid_t Start(const std::string& program, const char* argument, const std::string& home, int* errors) {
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
    setenv("ODETTE_DEBUG", "1", 1);  // the frame lines are debug lines
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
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
  pid_t pid = Start(game, nullptr, home, &errors);
  if (pid < 0) return run;
  // Builds that do not say when the menu shows through: the first frame
  // after the fade loaded it.
  double afterLoad = -1;
  bool throughSaid = false, through = false, loaded = false, ended = false;
  ReadLines(errors, start, [&](const std::string& line, double ms) {
    if (IsFrameLine(line)) {
      if (run.firstSwap < 0) run.firstSwap = ms;
      if (through && run.menuVisible < 0) run.menuVisible = ms;
      if (loaded && afterLoad < 0) afterLoad = ms;
      if (ended && run.menuShown < 0) run.menuShown = ms;
    }
    if (line.find("scripts/mainmenu.lua shows through") != std::string::npos) throughSaid = through = true;
    if (line.find("uncovering scripts/mainmenu.lua") != std::string::npos) loaded = true;
    if (line.find("scripts/mainmenu.lua shown") != std::string::npos) ended = true;
    return run.menuShown >= 0;
  });
  Stop(pid, errors);
  if (!throughSaid) run.menuVisible = afterLoad;
  return run;
}

double RunBare(const std::string& bare, const char* argument, const std::string& home) {
  double first = -1;
  int errors = -1;
  const Clock::time_point start = Clock::now();
  pid_t pid = Start(bare, argument, home, &errors);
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
  std::printf("%-28s median %8.2f   min %8.2f   max %8.2f   (%zu runs)\n", name, median, values.front(),
              values.back(), n);
}

// A game's figures over the runs.
struct TGameFigures {
  std::string name;
  std::vector<double> first, visible, shown;
  std::vector<double> firstOverBare, firstOverFull, visibleOverBare, visibleOverFull, shownAfterVisible;

  void Add(const TRun& run, double bare, double full) {
    first.push_back(run.firstSwap);
    visible.push_back(run.menuVisible);
    shown.push_back(run.menuShown);
    firstOverBare.push_back(run.firstSwap / bare);
    firstOverFull.push_back(run.firstSwap / full);
    visibleOverBare.push_back(run.menuVisible / bare);
    visibleOverFull.push_back(run.menuVisible / full);
    shownAfterVisible.push_back(run.menuShown - run.menuVisible);
  }
  void Print() const {
    std::printf("\n%s, ms from the start:\n", name.c_str());
    PrintFigure("first swap", first);
    PrintFigure("menu visible", visible);
    PrintFigure("menu fully shown", shown);
    std::printf("per run:\n");
    PrintFigure("first swap / bare", firstOverBare);
    PrintFigure("first swap / bare full", firstOverFull);
    PrintFigure("menu visible / bare", visibleOverBare);
    PrintFigure("menu visible / bare full", visibleOverFull);
    PrintFigure("shown - visible (ms)", shownAfterVisible);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s GAME BARE [RUNS [GAME...]]\n", argv[0]);
    return 2;
  }
  const std::string bare = argv[2];
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
  std::vector<TGameFigures> games(argc > 4 ? size_t(argc - 3) : 1);
  games[0].name = argv[1];
  for (int i = 4; i < argc; ++i) games[size_t(i - 3)].name = argv[i];
  char folder[] = "/tmp/startup_benchXXXXXX";
  if (!mkdtemp(folder)) return 1;
  std::vector<double> bareFirst, fullFirst;
  for (int i = 0; i < runs; ++i) {
    const std::string home = std::string(folder) + "/run" + std::to_string(i);
    const double b = RunBare(bare, nullptr, home + "b");
    const double f = RunBare(bare, "--fullscreen", home + "f");
    std::printf("run %2d: bare first frame %7.1f ms, full screen %7.1f ms\n", i, b, f);
    for (size_t g = 0; g < games.size(); ++g) {
      const TRun run = RunGame(games[g].name, home + "g" + std::to_string(g));
      std::printf("        %s: first swap %7.1f, menu visible %7.1f, shown %7.1f ms\n", games[g].name.c_str(),
                  run.firstSwap, run.menuVisible, run.menuShown);
      if (b > 0 && f > 0 && run.firstSwap >= 0 && run.menuVisible >= 0 && run.menuShown >= 0) games[g].Add(run, b, f);
    }
    if (b <= 0 || f <= 0) continue;
    bareFirst.push_back(b);
    fullFirst.push_back(f);
  }
  std::printf("\nbare, ms from the start:\n");
  PrintFigure("first frame", bareFirst);
  PrintFigure("first frame, full screen", fullFirst);
  for (const TGameFigures& game : games) game.Print();
  std::string cleanup = std::string("rm -rf ") + folder;
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
