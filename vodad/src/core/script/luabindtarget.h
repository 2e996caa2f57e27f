#pragma once
// The bound-object rule of the Lua bindings (core/script/luabind.h): an
// object deriving from TLuaBindTarget invalidates every closure bound to it
// when it is destroyed, so that a later call from Lua logs one line and does
// nothing. Windows derive from it; so may any engine or game class whose
// members are bound to Lua globals.
#include <cstdint>

namespace luabind {
// The generation under which an object's closures are valid; registers the
// object when it is not live. Never 0.
uint64_t Register(const void* key);
bool IsLive(const void* key, uint64_t generation);
void Forget(const void* key);
}  // namespace luabind

// Invalidates every closure bound to the object.
inline void LuaForgetBindings(const void* object) { luabind::Forget(object); }

class TLuaBindTarget {
 public:
  TLuaBindTarget() = default;
  // A copy is another object: it starts with no closures of its own.
  TLuaBindTarget(const TLuaBindTarget&) {}
  TLuaBindTarget& operator=(const TLuaBindTarget&) { return *this; }

 protected:
  ~TLuaBindTarget() { luabind::Forget(this); }
};
