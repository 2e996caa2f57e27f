// Rough timings of the engine string's hot paths: sharing copies, appending,
// building by overlay and formatting. Run from a release build.
#include <chrono>
#include <cstdio>

#include "core/base/str.h"

namespace {

template <typename Body>
void Time(const char* name, int rounds, Body body) {
  auto start = std::chrono::steady_clock::now();
  // Adding up every round's result and printing its lowest bit gives the work a visible use, so
  // the optimiser cannot drop the calls to body.
  unsigned sink = 0;
  for (int i = 0; i < rounds; ++i) sink += body(i);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-28s %9d rounds %10.3f ms %8.1f ns/round (%u)\n", name, rounds, ms, ms * 1e6 / rounds, sink & 1);
}

}  // namespace

int main() {
  str shared("a configuration value of moderate length");
  Time("copy and compare", 5000000, [&](int) {
    str copy = shared;
    return copy == shared ? 1u : 0u;
  });
  // Each round starts from an empty string, so growth is part of the cost, and ns/round covers all
  // 1000 appends: 5000 ns/round means 5 ns a byte.
  Time("append 1000 bytes", 2000, [](int) {
    str s;
    for (int i = 0; i < 1000; ++i) s += 'x';
    return s.length();
  });
  Time("overlay 1000 pieces", 2000, [](int) {
    str s;
    for (int i = 0; i < 1000; ++i) s.overlay(-1, "0123456789", 10, false);
    return s.length();
  });
  Time("format short", 1000000, [](int i) { return str::getFormatted("%s%d", "vxgamemedalname", i).length(); });
  // The text holds no '.', so each round times a search that finds nothing, not an early hit.
  Time("find backwards", 2000000, [&](int) { return static_cast<unsigned>(shared.find('.', 4, 0) + 1); });
  return 0;
}
