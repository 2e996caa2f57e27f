#pragma once
// The Lua host: a TScript owns or borrows one Lua state, defines the globals
// every engine state carries (_SCRIPT, _ALERT, DebugOut, toparams,
// DumpTable), runs script files and source strings with uniform error
// reporting, and drives a script's coroutine as a timed task: a script that
// returns a function starts it at once, and each task pass resumes it until
// it returns. The task starts paused; its owner adopts it into a task list.
#include <list>
#include <memory>
#include <string>

#include "core/base/color.h"
#include "core/base/str.h"
#include "core/base/task.h"
#include "core/files/asset.h"

struct lua_State;
class TLuaTable;
class TLuaThread;

class TScript : public TAnimTask {
 public:
  // With a null state opens a state of its own (closed by the destructor)
  // and sets _SCRIPT; then LuaInit.
  explicit TScript(lua_State* state = nullptr);
  ~TScript() override;
  TScript(const TScript&) = delete;
  TScript& operator=(const TScript&) = delete;

  // The script that opened the state (or the parent of its coroutine), or
  // null. Read from a registry entry scripts cannot reach.
  static TScript* FromState(lua_State* state);

  // Opens the standard libraries and registers the engine's globals.
  void LuaInit();
  // A script on a new coroutine of this state; the caller owns it and must
  // delete it before this script.
  TScript* NewThread();

  // Compiles (cached while someone holds the compiled code) and runs a file.
  bool RunScript(str file);
  // Runs source text; with results > 0 that many results stay on the stack.
  void DoLuaString(str source, int length = -1, int results = 0);
  // Calls the function below nargs arguments on top with _ALERT as the
  // error handler. Returns 0 or the failed call's status.
  int RunFunction(int nargs, int nresults);
  // Resumes the coroutine with nargs values from the top; 0 or the status.
  int Resume(int nargs);
  bool Animate() override;
  // Hands the closure on top of the stack to the suspended coroutine; takes
  // it off the stack in every case. The base class refuses.
  virtual bool InjectFunction();
  // Whether the closure InjectFunction took last raised before the
  // coroutine waited again (it was run, and failed, in the coroutine). The
  // base class takes none.
  virtual bool InjectedFunctionFailed() const { return false; }
  // True while the state is a coroutine suspended in a yield.
  bool CoroutineActive(int unused = 0) const;

  void SetGlobalString(str name, str value);
  // Text of the value on top (empty unless a string or number), popped.
  str PopString();
  // The table on top as {red, green, blue, alpha} (missing: 0), popped.
  TColor PopColor();
  // Takes ownership; deleted before the next RunFunction or Resume.
  void DeferDeleteTable(TLuaTable* table);

  lua_State* GetState() const { return mState; }

  // Published as LUA_PATH; handed to TScriptCode::Get.
  static str mLuaPath;

 protected:
  lua_State* mState;
  TLuaThread* mThread = nullptr;
  std::list<TLuaTable*> mDeferredTables;

 private:
  void DeleteDeferredTables();
  int CallProtected(int nargs, int nresults);
  int InjectCall(int nargs);
  void StartCoroutine();
  void AfterResume(int status, const char* format);
  // Calls the global `name` with one text argument under protection; false
  // when it is not a function.
  bool CallHandler(const char* name, const char* text);
  void RegisterSelf();
  // No call of the state is running or suspended.
  bool AtBaseLevel() const;

  // Stack position below the function that became the coroutine.
  int mCoroutineBase = 0;
};

// A script file compiled once into a precompiled chunk and shared while
// anyone holds it.
class TScriptCode : public TAsset {
 public:
  static int ClassId();
  str GetTypeName() const override { return "TScriptCode"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TAsset::IsKindOf(classId); }

  // The compiled file, from the asset manager while alive, else compiled
  // from the file read through the file system under exactly that name.
  // Null for an empty name or a load failure (error receives its message).
  static std::shared_ptr<TScriptCode> Get(str file, str searchPath, str* error);
  // Registers the loader of script files with the asset maps.
  static void RegisterAssetLoader();

  str mCode;
  int32_t mSize = 0;
};

// Makes the Lua libraries read chunk files through the engine's file system;
// the first TScript does it.
void InstallLuaFileSystem();
// Reads a whole chunk file through the file system; false when it cannot be
// opened or is larger than the engine accepts.
bool ReadChunkFile(str file, std::string* bytes);
// Loads bytes as a chunk named `name`; the lua_load status.
int LoadChunk(lua_State* L, const char* bytes, size_t size, const char* name);
