#pragma once
// Typed, read-only view of a window's Lua style table. A tag missing from the
// window's own table is looked up in the Lua global gCurrentDefaultStyle and
// then along the "parent" fields starting from that default style; the
// "parent" field of the window's own table is not followed.
#include <memory>

#include "core/base/color.h"
#include "core/base/str.h"

class TLuaTable;
class TLuaFunction;
struct lua_State;

class TWindowStyle {
 public:
  // The table is not owned and must outlive the style.
  explicit TWindowStyle(TLuaTable* table);
  // A style that owns its table.
  explicit TWindowStyle(std::unique_ptr<TLuaTable> table);
  virtual ~TWindowStyle();
  TWindowStyle(const TWindowStyle&) = delete;
  TWindowStyle& operator=(const TWindowStyle&) = delete;

  double GetNumber(str tag, double defaultValue) const;
  // Numbers converted by core/script/luanumber.h.
  int GetInt(str tag, int defaultValue) const;
  float GetFloat(str tag, float defaultValue) const;
  str GetString(str tag, str defaultValue) const;
  TColor GetColor(str tag, TColor defaultValue) const;
  bool GetBool(str tag, bool defaultValue) const;
  // New wrappers the caller deletes; null when the tag is missing.
  TLuaTable* GetTable(str tag) const;
  // The same, owned.
  std::unique_ptr<TLuaTable> GetOwnedTable(str tag) const;
  TLuaFunction* GetFunction(str tag) const;

  TLuaTable* GetLuaTable() const { return mTable; }

 private:
  // Pushes the value of the tag and answers true, or pushes nothing.
  bool PushTag(lua_State* L, const char* tag) const;
  // The tag's value as read (from the top of the stack), or the default
  // when there is no table or no such tag; the stack is left as it was.
  template <class T, class Read>
  T ReadTag(str tag, T defaultValue, Read read) const;
  static bool _GetTag(lua_State* L, const char* tag, bool useDefault);

  TLuaTable* mTable;
  std::unique_ptr<TLuaTable> mOwnedTable;
};
