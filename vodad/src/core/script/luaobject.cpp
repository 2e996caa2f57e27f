/*
 * Holds Lua values for engine code by anchoring them in the registry, and reads table fields
 * through one shared path. The text, number and table getters call a matching Read template, which
 * guards the stack, pushes the field with PushField, tells the report if the type does not fit,
 * and converts the value. An absent text or number gives the caller's default, while one of the
 * wrong type gives empty or 0. Sub-tables inherit the report together with their own key path, so
 * a nested problem is logged with its full position.
 */
#include "core/script/luaobject.h"

#include <string>
#include <utility>

#include "core/base/debug.h"
#include "core/script/luanumber.h"
#include "core/script/luastack.h"
#include "core/script/script.h"
#include "lua.h"

namespace {

constexpr size_t kShownTextBytes = 40;

// Numbers count as text because Lua converts them; a wide string does not, so the string getters
// read it as empty.
bool IsText(lua_State* L, int index) {
  int type = lua_type(L, index);
  return type == LUA_TSTRING || type == LUA_TNUMBER;
}

bool IsNumber(lua_State* L, int index) {
  int type = lua_type(L, index);
  bool convertible = type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TWSTRING;
  return convertible && lua_isnumber(L, index);
}

str TextOf(lua_State* L, int index) {
  if (!IsText(L, index)) return str();
  // This turns a number on the stack into a string in place. The slot holds a copy, so the table
  // keeps its number.
  const char* text = lua_tostring(L, index);
  return str(text, lua_strlen(L, index));
}

double NumberOf(lua_State* L, int index) { return IsNumber(L, index) ? lua_tonumber(L, index) : 0; }

// The value as a log line shows it: its type, and a short text or number.
str Describe(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING: {
      std::string text(lua_tostring(L, index), lua_strlen(L, index));
      bool cut = text.size() > kShownTextBytes;
      if (cut) text.resize(kShownTextBytes);
      return str::getFormatted("the text \"%s%s\"", LogSafe(text.c_str()).c_str(), cut ? "..." : "");
    }
    case LUA_TNUMBER:
      return str::getFormatted("the number %g", lua_tonumber(L, index));
    case LUA_TBOOLEAN:
      return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TWSTRING:
      return "a wide string";
    default:
      return str("a ") + lua_typename(L, lua_type(L, index));
  }
}

}  // namespace

void TLuaTableReport::Tell(const str& path, const str& problem) {
  // insert gives false for a path already in the set, which silences later problems there, even
  // different ones.
  if (!mTold.insert(path).second) return;
  if (path.length() == 0)
    WriteDbg("ERROR: %s %s", mOwner.c_str(), problem.c_str());
  else
    WriteDbg("ERROR: %s: %s %s", mOwner.c_str(), path.c_str(), problem.c_str());
}

// The registry is the state's, shared by all its threads.
TLuaObjectWrapper::TLuaObjectWrapper(lua_State* state) : mState(lua_mainthread(state)) {
  lua_pushlightuserdata(state, this);
  // rawset wants the key below the value, so the key slides under the value the caller left on
  // top. This runs on the caller's own state, since that stack holds the value.
  lua_insert(state, -2);
  lua_rawset(state, LUA_REGISTRYINDEX);
}

TLuaObjectWrapper::~TLuaObjectWrapper() {
  lua_pushlightuserdata(mState, this);
  lua_pushnil(mState);
  lua_rawset(mState, LUA_REGISTRYINDEX);
}

// The value lands on the main thread's stack, so read it through GetState(), not through the
// coroutine the wrapper was made on.
void TLuaObjectWrapper::Push() const {
  lua_pushlightuserdata(mState, const_cast<TLuaObjectWrapper*>(this));
  lua_rawget(mState, LUA_REGISTRYINDEX);
}

namespace {

void PushKey(lua_State* L, double index) { lua_pushnumber(L, index); }
void PushKey(lua_State* L, const char* key) { lua_pushstring(L, key); }

template <class Key>
bool PushField(const TLuaTable& table, Key key) {
  lua_State* L = table.GetState();
  table.Push();
  PushKey(L, key);
  // Replaces table and key by the value; a failed metamethod leaves nil here and so counts as
  // absent.
  LuaFetchField(L);
  if (!lua_isnil(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

// Tells the table's report that the value on top of the stack, read at the
// key, is not of the type wanted.
template <class Key>
void TellWrongType(const TLuaTable& table, Key key, const char* wanted, const char* readsAs) {
  if (!table.GetReport()) return;
  str problem = str("is ") + Describe(table.GetState(), -1) + ", not " + wanted + "; it reads as " + readsAs;
  table.GetReport()->Tell(table.KeyPath(key), problem);
}

template <class Key>
str ReadString(const TLuaTable& table, Key key, const str& defaultValue) {
  lua_State* L = table.GetState();
  TLuaStackGuard guard(L);
  if (!PushField(table, key)) return defaultValue;
  if (!IsText(L, -1)) TellWrongType(table, key, "a text", "empty");
  return TextOf(L, -1);
}

template <class Key>
double ReadNumber(const TLuaTable& table, Key key, double defaultValue) {
  lua_State* L = table.GetState();
  TLuaStackGuard guard(L);
  if (!PushField(table, key)) return defaultValue;
  // The string "12" gives 12 without a report, while "abc" is told and gives 0 rather than the
  // default.
  if (!IsNumber(L, -1)) TellWrongType(table, key, "a number", "0");
  return NumberOf(L, -1);
}

template <class Key>
TLuaTable* ReadTable(const TLuaTable& table, Key key) {
  lua_State* L = table.GetState();
  TLuaStackGuard guard(L);
  if (!PushField(table, key)) return nullptr;
  if (!lua_istable(L, -1)) {
    TellWrongType(table, key, "a table", "absent");
    return nullptr;
  }
  // The wrapper takes the table off the stack and anchors it, so it stays valid after the guard
  // has restored the height.
  auto* sub = new TLuaTable(L);
  if (table.GetReport()) sub->SetReport(table.GetReport(), table.KeyPath(key));
  return sub;
}

}  // namespace

void TLuaTable::SetReport(std::shared_ptr<TLuaTableReport> report, str path) {
  mReport = std::move(report);
  mPath = path;
}

void TLuaTable::ReportValue(const char* key, const str& problem) const {
  if (mReport)
    mReport->Tell(KeyPath(key), problem);
  else
    WriteDbg("ERROR: %s %s", key, problem.c_str());
}

str TLuaTable::KeyPath(double index) const { return mPath + str::getFormatted("[%g]", index); }

// Path "assets[1]" and key "objects" give "assets[1].objects"; with an empty path the key stands
// alone.
str TLuaTable::KeyPath(const char* key) const { return mPath.length() ? mPath + "." + key : str(key); }

bool TLuaTable::PushValue(double index) const { return PushField(*this, index); }
bool TLuaTable::PushValue(const char* key) const { return PushField(*this, key); }

str TLuaTable::GetString(double index, str defaultValue) const { return ReadString(*this, index, defaultValue); }
str TLuaTable::GetString(const char* key, str defaultValue) const { return ReadString(*this, key, defaultValue); }

double TLuaTable::GetNumber(double index, double defaultValue) const { return ReadNumber(*this, index, defaultValue); }
double TLuaTable::GetNumber(const char* key, double defaultValue) const { return ReadNumber(*this, key, defaultValue); }

bool TLuaTable::GetBoolean(const char* key, bool defaultValue) const {
  TLuaStackGuard guard(mState);
  // Lua counts only nil and false as false, so 0 and an empty string read as true, and no type is
  // reported as wrong.
  return PushValue(key) ? lua_toboolean(mState, -1) != 0 : defaultValue;
}

int TLuaTable::GetInt(double index, int defaultValue) const { return LuaNumberToInt(GetNumber(index, defaultValue)); }
int TLuaTable::GetInt(const char* key, int defaultValue) const { return LuaNumberToInt(GetNumber(key, defaultValue)); }

TLuaTable* TLuaTable::GetTable(double index) const { return ReadTable(*this, index); }
TLuaTable* TLuaTable::GetTable(const char* key) const { return ReadTable(*this, key); }

std::unique_ptr<TLuaTable> TLuaTable::GetOwnedTable(double index) const {
  return std::unique_ptr<TLuaTable>(GetTable(index));
}
std::unique_ptr<TLuaTable> TLuaTable::GetOwnedTable(const char* key) const {
  return std::unique_ptr<TLuaTable>(GetTable(key));
}

TColor TLuaTable::GetColor(double index, const TColor& defaultValue) const {
  std::unique_ptr<TLuaTable> sub = GetOwnedTable(index);
  if (!sub) return defaultValue;
  // With the default {0, 0, 0, 1}, the table {1, 0.5} gives red 1, green 0.5, blue 0 and alpha 1.
  // An element of the wrong type becomes 0, not the default's component.
  TColor color;
  color.a = static_cast<float>(sub->GetNumber(4, defaultValue.a));
  color.b = static_cast<float>(sub->GetNumber(3, defaultValue.b));
  color.g = static_cast<float>(sub->GetNumber(2, defaultValue.g));
  color.r = static_cast<float>(sub->GetNumber(1, defaultValue.r));
  return color;
}

int TLuaTable::GetSize() const {
  TLuaStackGuard guard(mState);
  Push();
  return lua_istable(mState, -1) ? lua_getn(mState, -1) : 0;
}

// Once queued, the pointer belongs to the script; deleting it elsewhere as well would free it
// twice.
void TLuaTable::DeferDelete(TLuaTable* table) {
  if (!table) return;
  TScript* script = TScript::FromState(table->GetState());
  // Without a script nobody could delete it safely later: the caller still
  // uses it during this call, so it is left to live with its state.
  if (script) script->DeferDeleteTable(table);
  else WriteDbg("TLuaTable::DeferDelete: the state has no script; the table is kept");
}
