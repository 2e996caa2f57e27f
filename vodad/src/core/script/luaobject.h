#pragma once
// Engine-side holders of Lua values. A wrapper keeps its value alive in the
// state's registry under a light-userdata key equal to the wrapper's own
// address and reads it back from there on every access, so no pointer into
// Lua memory is kept. A wrapper must be deleted before its state is closed.
#include <climits>
#include <memory>
#include <set>
#include <type_traits>

#include "core/base/color.h"
#include "core/base/str.h"

struct lua_State;

class TLuaObjectWrapper {
 public:
  // Takes the value on top of the stack off the stack and anchors it.
  explicit TLuaObjectWrapper(lua_State* state);
  virtual ~TLuaObjectWrapper();
  TLuaObjectWrapper(const TLuaObjectWrapper&) = delete;
  TLuaObjectWrapper& operator=(const TLuaObjectWrapper&) = delete;

  // Pushes the wrapped value.
  void Push() const;
  // The state's main thread, whatever thread the value came from: a wrapper
  // may outlive the coroutine that made it (a button built by a dialog's
  // script keeps its command after the dialog's coroutine has ended).
  lua_State* GetState() const { return mState; }

 protected:
  lua_State* mState;
};

// Where the problems of tables read for the game's data are told: a table
// and the sub-tables read from it share one report, which logs the first
// problem of each key as one "ERROR: " line naming the owner (a level) and
// the key's path ("assets[1].objects[2].imageX"), and is quiet about that
// key afterwards, however often it is read.
class TLuaTableReport {
 public:
  explicit TLuaTableReport(str owner) : mOwner(owner) {}
  const str& GetOwner() const { return mOwner; }
  // "ERROR: <owner>: <path> <problem>", or "ERROR: <owner> <problem>" for
  // the table itself (an empty path); once per path.
  void Tell(const str& path, const str& problem);

 private:
  str mOwner;
  std::set<str> mTold;
};

// A Lua table read with typed getters. Reads use ordinary (not raw) access;
// a metamethod that raises an error is caught, logged and read as absent.
// Every getter leaves the stack height as it found it. With a report, a
// getter that finds a value of the wrong type for it (a text where a number
// goes, a number where a table goes...) tells the report, and the value
// reads as it always does.
class TLuaTable : public TLuaObjectWrapper {
 public:
  explicit TLuaTable(lua_State* state) : TLuaObjectWrapper(state) {}

  // The report of this table, whose own path is path, and of every table
  // GetTable gives from it; null reads silently.
  void SetReport(std::shared_ptr<TLuaTableReport> report, str path = str());
  const std::shared_ptr<TLuaTableReport>& GetReport() const { return mReport; }
  // For a value the caller cannot use (a folder that does not exist...):
  // tells the report the key's problem; without a report it is logged as
  // "ERROR: <key> <problem>" each time.
  void ReportValue(const char* key, const str& problem) const;
  // A key's path as the report names it: "objects" below the table's own
  // path, "[2]" for an index.
  str KeyPath(double index) const;
  str KeyPath(const char* key) const;

  // Pushes t[index] or t[key]; a nil value is popped again and gives false.
  bool PushValue(double index) const;
  bool PushValue(const char* key) const;

  // Absent: the default; an 8-bit string or a number: its text; else empty.
  str GetString(double index, str defaultValue) const;
  str GetString(const char* key, str defaultValue) const;
  // Absent: the default; a number or a string that converts: its value; else 0.
  double GetNumber(double index, double defaultValue) const;
  double GetNumber(const char* key, double defaultValue) const;
  // The same, converted by core/script/luanumber.h.
  int GetInt(double index, int defaultValue) const;
  int GetInt(const char* key, int defaultValue) const;
  // Absent: the default; false: false; anything else: true.
  bool GetBoolean(const char* key, bool defaultValue) const;
  // A new wrapper of the sub-table (the caller deletes it); null when the
  // value is absent or not a table.
  TLuaTable* GetTable(double index) const;
  TLuaTable* GetTable(const char* key) const;
  // The same, owned by the handle it comes in.
  std::unique_ptr<TLuaTable> GetOwnedTable(double index) const;
  std::unique_ptr<TLuaTable> GetOwnedTable(const char* key) const;
  // Walks the array part, positions 1 to GetSize() (the first `limit` of
  // them), in order: visit(index, entry) with the index counted from 0 and
  // the entry's wrapper, which lives for that call. ForEachTable passes over
  // a position that holds no table; ForEachEntry visits it with a null
  // entry. A visit that returns a truth value stops the walk with false.
  template <class Visit>
  void ForEachTable(Visit visit, int limit = INT_MAX) const;
  template <class Visit>
  void ForEachEntry(Visit visit, int limit = INT_MAX) const;
  // The sub-table at the index as {red, green, blue, alpha}; each missing
  // element keeps the default's component, a missing table the whole default.
  TColor GetColor(double index, const TColor& defaultValue) const;
  // The table's size as the dialect's lua_getn reports it.
  int GetSize() const;

  // Queues the wrapper for deletion by the script that owns its state,
  // before that script's next RunFunction or Resume. Without such a script
  // the wrapper is kept (and logged) rather than deleted under its user.
  static void DeferDelete(TLuaTable* table);

 private:
  std::shared_ptr<TLuaTableReport> mReport;
  str mPath;
};

template <class Visit>
void TLuaTable::ForEachEntry(Visit visit, int limit) const {
  const int size = GetSize();
  const int count = size < limit ? size : limit;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TLuaTable> entry = GetOwnedTable(double(i + 1));
    if constexpr (std::is_same_v<decltype(visit(i, entry.get())), bool>) {
      if (!visit(i, entry.get())) return;
    } else {
      visit(i, entry.get());
    }
  }
}

template <class Visit>
void TLuaTable::ForEachTable(Visit visit, int limit) const {
  ForEachEntry(
      [&visit](int index, TLuaTable* entry) {
        if (!entry) return true;
        if constexpr (std::is_same_v<decltype(visit(index, *entry)), bool>) {
          return visit(index, *entry);
        } else {
          visit(index, *entry);
          return true;
        }
      },
      limit);
}

// A Lua function to call back later: push it, push arguments, call.
class TLuaFunction : public TLuaObjectWrapper {
 public:
  explicit TLuaFunction(lua_State* state) : TLuaObjectWrapper(state) {}
};

// Keeps a coroutine from being collected while a script runs on it.
class TLuaThread {
 public:
  // Takes ownership of the anchor.
  TLuaThread(TLuaObjectWrapper* anchor, lua_State* coroutine) : mAnchor(anchor), mCoroutine(coroutine) {}
  virtual ~TLuaThread() { delete mAnchor; }
  TLuaThread(const TLuaThread&) = delete;
  TLuaThread& operator=(const TLuaThread&) = delete;

  lua_State* GetCoroutine() const { return mCoroutine; }

 private:
  TLuaObjectWrapper* mAnchor;
  lua_State* mCoroutine;
};
