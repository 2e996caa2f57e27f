// Time to add many children to one sprite, for layer orders from the common
// one (every child on the same layer) to the hardest (each below the last).
// The sprites are made first, so only AddChild is timed. Run in a release
// build: bench_spritetree [children ...] (default 8000 32000).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/base/random.h"
#include "core/render/sprite.h"

namespace {

struct TPattern {
  const char* mName;
  std::function<int(int index, TRandom& random)> mLayer;
};

double AddChildrenMs(int count, const TPattern& pattern) {
  TRandom random;
  random.Seed(2024);
  std::vector<TSpriteRef> children;
  children.reserve(size_t(count));
  for (int i = 0; i < count; ++i) children.push_back(TSprite::Create(pattern.mLayer(i, random)));
  auto parent = TSprite::Create(0);
  auto start = std::chrono::steady_clock::now();
  for (const TSpriteRef& child : children) parent->AddChild(child);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (parent->GetChildren().size() != size_t(count)) std::fprintf(stderr, "lost children\n");
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {8000, 32000};
  const TPattern patterns[] = {
      {"same layer", [](int, TRandom&) { return 0; }},
      {"rising layers", [](int i, TRandom&) { return i; }},
      {"random of 9 layers", [](int, TRandom& r) { return int(r.Rand32() % 9) - 4; }},
      {"random layers", [](int, TRandom& r) { return int(r.Rand32() % 100000); }},
      {"falling layers", [](int i, TRandom&) { return -i; }},
  };
  std::printf("%-20s %10s %12s\n", "layers", "children", "AddChild ms");
  for (int count : counts)
    for (const TPattern& pattern : patterns)
      std::printf("%-20s %10d %12.3f\n", pattern.mName, count, AddChildrenMs(count, pattern));
  return 0;
}
