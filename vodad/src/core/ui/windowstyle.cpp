/*
 * Reads named values out of a Lua style table and turns them into C++ types. A typed getter hands
 * ReadTag a small reader; ReadTag guards the Lua stack, lets PushTag and _GetTag search for the
 * tag, and runs the reader on the value left on top. The caller's default is used just when the
 * search finds nothing, so a value of an unfitting type gets the reader's own result, such as 0
 * from GetNumber.
 */
#include "core/ui/windowstyle.h"

#include <cmath>

#include "core/base/debug.h"
#include "core/script/luanumber.h"
#include "core/script/luaobject.h"
#include "core/script/luastack.h"
#include "lua.h"

namespace {

// Restores the stack height on every way out of a getter.
str ValueToText(lua_State* L, int index) {
  int type = lua_type(L, index);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return str();
  // Work on a copy so that a number on the stack is not turned into text.
  lua_pushvalue(L, index);
  const char* text = lua_tostring(L, -1);
  str result = text ? str(text, lua_strlen(L, -1)) : str();
  lua_pop(L, 1);
  return result;
}

// A value that is no table gives the default TColor, not the default passed to GetColor. A missing
// channel reads as 0: {1, 0.5} yields r 1, g 0.5, b 0 and a 0.
TColor ValueToColor(lua_State* L, int index) {
  TColor color;
  if (!lua_istable(L, index)) return color;
  float* channels[4] = {&color.r, &color.g, &color.b, &color.a};
  int table = index < 0 ? lua_gettop(L) + index + 1 : index;
  for (int i = 0; i < 4; ++i) {
    lua_pushvalue(L, table);
    lua_pushnumber(L, i + 1);
    LuaFetchField(L);
    *channels[i] = float(lua_tonumber(L, -1));
    lua_pop(L, 1);
  }
  return color;
}

}  // namespace

bool TWindowStyle::_GetTag(lua_State* L, const char* tag, bool useDefault) {
  lua_pushvalue(L, lua_istable(L, -1) ? -1 : LUA_GLOBALSINDEX);
  lua_pushstring(L, tag);
  LuaFetchField(L);
  if (!lua_isnil(L, -1)) return true;
  lua_pop(L, 1);
  lua_pushvalue(L, useDefault ? LUA_GLOBALSINDEX : -1);
  lua_pushstring(L, useDefault ? "gCurrentDefaultStyle" : "parent");
  LuaFetchField(L);
  // A style whose "parent" chain loops would never end: the walk gives up
  // after a depth no real style reaches.
  static int sDepth = 0;
  if (lua_istable(L, -1) && sDepth < 64) {
    ++sDepth;
    bool found = _GetTag(L, tag, false);
    --sDepth;
    if (found) {
      // Takes out the table searched at this level, so the value is the sole addition to the stack
      // however deep it was found.
      lua_remove(L, -2);
      return true;
    }
  }
  lua_pop(L, 1);
  return false;
}

// The style's own table stays on the stack, under the value or alone after a failed search;
// ReadTag's guard removes it.
bool TWindowStyle::PushTag(lua_State* L, const char* tag) const {
  mTable->Push();
  if (_GetTag(L, tag, true)) return true;
  return false;
}

template <class T, class Read>
T TWindowStyle::ReadTag(str tag, T defaultValue, Read read) const {
  lua_State* L = mTable ? mTable->GetState() : nullptr;
  if (!L) return defaultValue;
  TLuaStackGuard guard(L);
  if (!PushTag(L, tag.c_str())) return defaultValue;
  return read(L);
}

double TWindowStyle::GetNumber(str tag, double defaultValue) const {
  return ReadTag(tag, defaultValue, [](lua_State* L) { return lua_tonumber(L, -1); });
}

int TWindowStyle::GetInt(str tag, int defaultValue) const { return LuaNumberToInt(GetNumber(tag, defaultValue)); }

float TWindowStyle::GetFloat(str tag, float defaultValue) const {
  return static_cast<float>(GetNumber(tag, defaultValue));
}

str TWindowStyle::GetString(str tag, str defaultValue) const {
  return ReadTag(tag, defaultValue, [](lua_State* L) { return ValueToText(L, -1); });
}

TColor TWindowStyle::GetColor(str tag, TColor defaultValue) const {
  return ReadTag(tag, defaultValue, [](lua_State* L) { return ValueToColor(L, -1); });
}

bool TWindowStyle::GetBool(str tag, bool defaultValue) const {
  return ReadTag(tag, defaultValue, [](lua_State* L) {
    int type = lua_type(L, -1);
    if (type == LUA_TBOOLEAN) return lua_toboolean(L, -1) != 0;
    if (type == LUA_TNUMBER) return lua_tonumber(L, -1) != 0;
    if (type == LUA_TSTRING) {
      WriteDbg("PopBool used on lua string %s", ValueToText(L, -1).c_str());
      return false;
    }
    WriteDbg("PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)", type);
    return false;
  });
}

TWindowStyle::TWindowStyle(TLuaTable* table) : mTable(table) {}

// mTable is declared before mOwnedTable and so is initialised first, while the argument still
// holds the pointer; swapping the two fields would leave mTable null.
TWindowStyle::TWindowStyle(std::unique_ptr<TLuaTable> table) : mTable(table.get()), mOwnedTable(std::move(table)) {}

// Defined here because deleting through the unique_ptr needs the complete TLuaTable, which the
// header only declares.
TWindowStyle::~TWindowStyle() = default;

std::unique_ptr<TLuaTable> TWindowStyle::GetOwnedTable(str tag) const { return std::unique_ptr<TLuaTable>(GetTable(tag)); }

TLuaTable* TWindowStyle::GetTable(str tag) const {
  return ReadTag<TLuaTable*>(tag, nullptr, [](lua_State* L) { return new TLuaTable(L); });
}

TLuaFunction* TWindowStyle::GetFunction(str tag) const {
  return ReadTag<TLuaFunction*>(tag, nullptr, [](lua_State* L) { return new TLuaFunction(L); });
}
