#include "core/script/luabindtarget.h"

#include <unordered_map>

namespace luabind {
namespace {

// Live bound objects and the generation their closures carry. Main thread
// only, like the Lua states. Never destroyed: objects that go during the
// program's exit still forget themselves.
std::unordered_map<const void*, uint64_t>& LiveObjects() {
  static auto* objects = new std::unordered_map<const void*, uint64_t>;
  return *objects;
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
