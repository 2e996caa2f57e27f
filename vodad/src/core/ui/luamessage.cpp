/*
 * Lets Lua scripts create, own and read window messages, and lets the engine hold a message that a
 * script made. PushMessage boxes a message under the registered metatable, and ToMessage accepts
 * only values with that same metatable, so RegisterMessageFunctions has to run first in each
 * state. TLuaMessageWrapper copies the message's kind, name and target for the engine's side.
 */
#include "core/ui/luamessage.h"

#include <cstring>

#include "core/script/luabind.h"
#include "core/script/luanumber.h"
#include "lua.h"

namespace {

const char* const kMetatable = "vxMessageMetatable";
// Only the address matters: it serves as the unique class id.
const char sWrapperClass = 0;

int GcMessage(lua_State* L) {
  if (TMessage* message = ToMessage(L, 1)) {
    // The box no longer refers to it: a second collection pass finds nothing.
    DeleteMessage(message);
  }
  return 0;
}

int CreateNamedMessageFromLua(lua_State* L) {
  int kind = LuaNumberToInt(lua_tonumber(L, 1));
  const char* name = lua_tostring(L, 2);
  // The explicit length keeps zero bytes inside the name; a missing name becomes an empty string.
  // The new box owns the message.
  PushMessage(L, CreateNamedMessage(kind, name ? str(name, lua_strlen(L, 2)) : str()));
  return 1;
}

void PushMetatable(lua_State* L) {
  lua_pushstring(L, kMetatable);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

}  // namespace

void RegisterMessageFunctions(lua_State* L) {
  // A metatable already in the registry is kept, since boxes made with it would fail ToMessage's
  // identity test against a new one.
  PushMetatable(L);
  bool exists = lua_istable(L, -1);
  lua_pop(L, 1);
  if (!exists) {
    lua_pushstring(L, kMetatable);
    lua_newtable(L);
    lua_pushstring(L, "__gc");
    lua_pushcfunction(L, GcMessage);
    lua_rawset(L, -3);
    lua_pushstring(L, "__index");
    lua_pushcfunction(L, IndexMessage);
    lua_rawset(L, -3);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  LuaBindGlobal(L, "CreateNamedMessage", &CreateNamedMessageFromLua);
}

void PushMessage(lua_State* L, TMessage* message) {
  if (!message) {
    lua_pushnil(L);
    return;
  }
  lua_newuserdatabox(L, message);
  PushMetatable(L);
  // Takes the metatable off the stack and leaves the box on top as the result.
  lua_setmetatable(L, -2);
}

TMessage* ToMessage(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA) return nullptr;
  if (!lua_getmetatable(L, index)) return nullptr;
  PushMetatable(L);
  // The raw comparison tests identity and runs no script code.
  bool ours = lua_rawequal(L, -1, -2) != 0;
  // Both metatables must go before the index is used again, so that -1 means the caller's value
  // once more.
  lua_pop(L, 2);
  return ours ? static_cast<TMessage*>(lua_touserdata(L, index)) : nullptr;
}

int IndexMessage(lua_State* L) {
  TMessage* message = ToMessage(L, 1);
  if (!message) return 0;
  const char* key = lua_tostring(L, 2);
  if (key && std::strcmp(key, "type") == 0) {
    lua_pushnumber(L, message->GetKind());
  } else if (key && std::strcmp(key, "name") == 0) {
    lua_pushlstring(L, message->GetName().c_str(), message->GetName().length());
  } else {
    lua_pushnil(L);
  }
  return 1;
}

intptr_t TLuaMessageWrapper::ClassId() { return reinterpret_cast<intptr_t>(&sWrapperClass); }

TLuaMessageWrapper* TLuaMessageWrapper::FromStackTop(lua_State* L) {
  auto* wrapper = new TLuaMessageWrapper(L);
  TMessage* original = wrapper->GetScriptMessage();
  // Deleting the wrapper also lets go of the value it took from the stack.
  if (!original || original == wrapper) {
    delete wrapper;
    return nullptr;
  }
  wrapper->SetKind(original->GetKind());
  wrapper->SetName(original->GetName());
  wrapper->SetTarget(original->GetTarget());
  return wrapper;
}

TMessage* TLuaMessageWrapper::GetScriptMessage() {
  Push();
  TMessage* message = ToMessage(GetState(), -1);
  // The pointer stays good after the pop because the wrapper still holds the script's value.
  lua_pop(GetState(), 1);
  return message;
}
