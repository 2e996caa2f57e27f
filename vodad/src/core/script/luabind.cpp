#include "core/script/luabind.h"

#include <unordered_map>

namespace luabind {
namespace {

// Live bound objects and the generation their closures carry. Main thread
// only, like the Lua states.
std::unordered_map<const void*, uint64_t>& LiveObjects() {
  static std::unordered_map<const void*, uint64_t> objects;
  return objects;
}

uint64_t sNextGeneration = 1;

}  // namespace

uint64_t Register(const void* key) {
  uint64_t& generation = LiveObjects()[key];
  if (generation == 0) generation = sNextGeneration++;
  return generation;
}

bool IsLive(const void* key, uint64_t generation) {
  auto found = LiveObjects().find(key);
  return found != LiveObjects().end() && found->second == generation;
}

void Forget(const void* key) { LiveObjects().erase(key); }

}  // namespace luabind
