#pragma once
// Binds C++ member functions (or free functions) of the engine as Lua
// closures. A call from Lua converts the arguments to the parameter types
// (numbers through core/script/luanumber.h, text, truth values, tables as
// TLuaTable handles queued for deletion by the owning script) and pushes the
// result. A function taking only a lua_State* and returning int is bound
// "raw": it reads the stack itself and returns its result count.
//
// Objects deriving from TLuaBindTarget (every window does) invalidate their
// closures when they are destroyed: a later call logs one line and does
// nothing. Other objects must outlive their closures, or call
// LuaForgetBindings before they go.
//
// LuaBindGlobal is the one way the engine binds a Lua global. It and
// LuaSetGlobalValue (a number, text or truth value) write through
// LuaSetGlobal (core/script/luastack.h), the one write of a global, which is
// raw, so a script's metatable on the globals never runs:
//
//   LuaBindGlobal(L, "SetCurrentFrame", this, &TAnimatedSprite::SetCurrentFrame);
//
// A window binds its own members through TWindow::BindLuaGlobal, which
// finds the screens' state itself.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/base/debug.h"
#include "core/base/str.h"
#include "core/script/luabindtarget.h"
#include "core/script/luanumber.h"
#include "core/script/luaobject.h"
#include "core/script/luastack.h"
#include "lua.h"


namespace luabind {

template <class T>
struct TArg {
  using D = std::decay_t<T>;
  static D Get(lua_State* L, int i) {
    if constexpr (std::is_same_v<D, bool>) {
      return lua_toboolean(L, i) != 0;
    } else if constexpr (std::is_same_v<D, str>) {
      const char* text = lua_isstring(L, i) ? lua_tostring(L, i) : nullptr;
      return text ? str(text, lua_strlen(L, i)) : str();
    } else if constexpr (std::is_same_v<D, const char*>) {
      const char* text = lua_isstring(L, i) ? lua_tostring(L, i) : nullptr;
      return text ? text : "";
    } else if constexpr (std::is_floating_point_v<D>) {
      return static_cast<D>(lua_tonumber(L, i));
    } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
      return static_cast<D>(LuaNumberTo<IntegerOf<D>>(lua_tonumber(L, i)));
    } else {
      static_assert(sizeof(D) == 0, "no Lua conversion for this parameter type");
    }
  }

 private:
  template <class E, bool = std::is_enum_v<E>>
  struct TUnderlying {
    using type = std::underlying_type_t<E>;
  };
  template <class E>
  struct TUnderlying<E, false> {
    using type = E;
  };
  template <class E>
  using IntegerOf = typename TUnderlying<E>::type;
};

// A table argument is wrapped and queued for deletion by the owning script;
// the callee may use it for the rest of this call. Not a table: null.
template <>
struct TArg<TLuaTable*> {
  static TLuaTable* Get(lua_State* L, int i) {
    if (!lua_istable(L, i)) return nullptr;
    lua_pushvalue(L, i);
    TLuaTable* table = new TLuaTable(L);
    TLuaTable::DeferDelete(table);
    return table;
  }
};

template <>
struct TArg<TLuaTable&> {
  static TLuaTable& Get(lua_State* L, int i) {
    TLuaTable* table = TArg<TLuaTable*>::Get(L, i);
    if (!table) {
      lua_pushfstring(L, "bad argument #%d (table expected)", i);
      lua_error(L);
    }
    return *table;
  }
};

template <class R>
int PushResult(lua_State* L, R&& value) {
  using D = std::decay_t<R>;
  if constexpr (std::is_same_v<D, bool>) {
    lua_pushboolean(L, value);
  } else if constexpr (std::is_same_v<D, str>) {
    lua_pushlstring(L, value.c_str(), value.length());
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    const char* text = value;
    if (text) lua_pushstring(L, text);
    else lua_pushnil(L);
  } else if constexpr (std::is_arithmetic_v<D> || std::is_enum_v<D>) {
    lua_pushnumber(L, static_cast<lua_Number>(value));
  } else {
    static_assert(sizeof(D) == 0, "no Lua conversion for this result type");
  }
  return 1;
}

template <class Method>
struct TMethodTraits;
template <class O, class R, class... A>
struct TMethodTraits<R (O::*)(A...)> {
  using Object = O;
  using Result = R;
  using Args = std::tuple<A...>;
};
template <class O, class R, class... A>
struct TMethodTraits<R (O::*)(A...) const> {
  using Object = O;
  using Result = R;
  using Args = std::tuple<A...>;
};
template <class R, class... A>
struct TMethodTraits<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
};

template <class Call, class R, class... A, size_t... I>
int CallWith(lua_State* L, Call&& call, std::tuple<A...>*, std::index_sequence<I...>) {
  if constexpr (std::is_same_v<R, int> && std::is_same_v<std::tuple<A...>, std::tuple<lua_State*>>) {
    return call(L);
  } else if constexpr (std::is_void_v<R>) {
    call(TArg<A>::Get(L, static_cast<int>(I) + 1)...);
    return 0;
  } else {
    return PushResult(L, call(TArg<A>::Get(L, static_cast<int>(I) + 1)...));
  }
}

template <class Method, class Call>
int Dispatch(lua_State* L, Call&& call) {
  using Traits = TMethodTraits<Method>;
  using Args = typename Traits::Args;
  try {
    return CallWith<Call, typename Traits::Result>(L, std::forward<Call>(call), static_cast<Args*>(nullptr),
                                                   std::make_index_sequence<std::tuple_size_v<Args>>());
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
    return lua_error(L);
  }
}

template <class Object, class Method>
struct TMemberBinding {
  Object* object;
  Method method;
  const void* key;
  uint64_t generation;
};

template <class Binding>
Binding ReadBinding(lua_State* L) {
  Binding binding;
  std::memcpy(&binding, lua_touserdata(L, lua_upvalueindex(1)), sizeof binding);
  return binding;
}

template <class Object, class Method>
int MemberThunk(lua_State* L) {
  auto binding = ReadBinding<TMemberBinding<Object, Method>>(L);
  if (!IsLive(binding.key, binding.generation)) {
    WriteDbg("Lua called a function bound to an object that no longer exists");
    return 0;
  }
  return Dispatch<Method>(L, [&binding](auto&&... args) -> decltype(auto) {
    return (binding.object->*binding.method)(std::forward<decltype(args)>(args)...);
  });
}

template <class Function>
int FreeThunk(lua_State* L) {
  Function function = ReadBinding<Function>(L);
  return Dispatch<Function>(L, [function](auto&&... args) -> decltype(auto) {
    return function(std::forward<decltype(args)>(args)...);
  });
}

template <class Object>
const void* KeyOf(Object* object) {
  if constexpr (std::is_base_of_v<TLuaBindTarget, Object>) return static_cast<const TLuaBindTarget*>(object);
  else return object;
}

// Pushes the binding's bytes below the n upvalues on top, then the closure.
template <class Binding>
void PushClosure(lua_State* L, const Binding& binding, lua_CFunction thunk, unsigned upvalues) {
  void* block = lua_newuserdata(L, sizeof binding);
  std::memcpy(block, &binding, sizeof binding);
  lua_insert(L, -static_cast<int>(upvalues) - 1);
  lua_pushcclosure(L, thunk, static_cast<int>(upvalues) + 1);
}

}  // namespace luabind

// Pushes a closure calling `method` on `object`. `upvalues` values already
// on the stack become the closure's upvalues 2 and up (upvalue 1 is the
// binding itself).
template <class Object, class Method>
void lua_pushdirectclosure(lua_State* L, Object* object, Method method, unsigned upvalues) {
  static_assert(std::is_member_function_pointer_v<Method>, "lua_pushdirectclosure needs a member function");
  const void* key = luabind::KeyOf(object);
  luabind::TMemberBinding<Object, Method> binding{object, method, key, luabind::Register(key)};
  luabind::PushClosure(L, binding, &luabind::MemberThunk<Object, Method>, upvalues);
}

// The same for a free function.
template <class R, class... A>
void lua_pushdirectclosure(lua_State* L, R (*function)(A...), unsigned upvalues) {
  using Function = R (*)(A...);
  luabind::PushClosure(L, function, &luabind::FreeThunk<Function>, upvalues);
}

namespace luabind {
// A raw function that returns the value bound with it: LuaBindGlobal(L,
// "GetButtonName", &luabind::ReturnValue, name) makes a global that returns
// name.
inline int ReturnValue(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(2));
  return 1;
}
}  // namespace luabind

// Binds `method` of `object` to the global `name` of L, written raw; the
// closure follows the bound-object rule. A later binding of the name
// replaces this one.
template <class Object, class Method, std::enable_if_t<std::is_member_function_pointer_v<Method>, int> = 0>
void LuaBindGlobal(lua_State* L, const char* name, Object* object, Method method) {
  lua_pushdirectclosure(L, object, method, 0);
  LuaSetGlobal(L, name);
}

// Binds a free function (or a raw one) to the global `name`, written raw.
// The values given after it become the closure's upvalues 2 and up (as
// results are pushed: numbers, text, truth values); upvalue 1 holds the
// binding.
template <class R, class... A, class... Upvalues>
void LuaBindGlobal(lua_State* L, const char* name, R (*function)(A...), const Upvalues&... upvalues) {
  (luabind::PushResult(L, upvalues), ...);
  lua_pushdirectclosure(L, function, static_cast<unsigned>(sizeof...(Upvalues)));
  LuaSetGlobal(L, name);
}

// Sets the global `name` of L to a value (number, text or truth value),
// written raw.
template <class Value>
void LuaSetGlobalValue(lua_State* L, const char* name, const Value& value) {
  luabind::PushResult(L, value);
  LuaSetGlobal(L, name);
}
