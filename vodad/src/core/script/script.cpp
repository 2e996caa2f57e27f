#include "core/script/script.h"

#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/files/assetmap.h"
#include "core/files/file.h"
#include "core/files/filebytes.h"
#include "core/script/luabind.h"
#include "core/script/luaobject.h"
#include "core/script/luastack.h"
#include "lauxlib.h"
#include "lua.h"
#if __has_include("lualib.h")
#include "lualib.h"
#endif

str TScript::mLuaPath = "assets/?;?;../?;../../?";

// Stand-ins chosen by overload resolution only while the standard libraries
// do not declare these openers; the base library then carries the subsets.
namespace without_lualib {
inline int luaopen_string(...) { return 0; }
inline int luaopen_table(...) { return 0; }
}  // namespace without_lualib

namespace {

// Its address is the registry key of the script that opened a state.
const char kScriptKey = 0;

// Script files larger than this are refused rather than compiled.
constexpr size_t kMaxScriptBytes = size_t(64) << 20;

const char kDumpTableSource[] =
    "function _Internal_DumpEntry(key, value, indent)\n"
    "  local pad = string.rep(' ', indent)\n"
    "  if type(value) == 'table' then\n"
    "    return pad .. tostring(key) .. ' -> {\\n' .. _Internal_DumpTable(value, indent + 2) .. pad .. '}\\n'\n"
    "  end\n"
    "  return pad .. tostring(key) .. ' -> ' .. tostring(value) .. '\\n'\n"
    "end\n"
    "function _Internal_DumpTable(t, indent)\n"
    "  if indent > 10 then return string.rep(' ', indent) .. '...\\n' end\n"
    "  local text = ''\n"
    "  for k, v in pairs(t) do text = text .. _Internal_DumpEntry(k, v, indent) end\n"
    "  return text\n"
    "end\n"
    "function DumpTable(t)\n"
    "  DebugOut('Dump Table: \\n' .. _Internal_DumpTable(t, 2))\n"
    "  _accumulated_table_data = ''\n"
    "end\n";

const char kGetClosureSource[] =
    "function GetClosure(f, ...) return function() return f(arg[1], arg[2], arg[3], arg[4], arg[5], arg[6]) end end";

const char* TextOrNote(lua_State* L, int index) {
  const char* text = lua_isstring(L, index) ? lua_tostring(L, index) : nullptr;
  return text ? text : "(error object is not a string)";
}

int LuaAlert(lua_State* L) {
  WriteDbg("Lua error: %s", TextOrNote(L, 1));
  return 0;
}

int LuaDebugOut(lua_State*) { return 0; }

int LuaToParams(lua_State* L) {
  if (!lua_istable(L, 1)) return 0;
  lua_pushvalue(L, 1);
  TLuaTable table(L);
  int n = table.GetSize();
  if (n <= 0) return 0;
  if (!lua_checkstack(L, n)) {
    lua_pushstring(L, "toparams: table too large");
    return lua_error(L);
  }
  // Holes are pushed as nil so that the caller always gets n values.
  for (int i = 1; i <= n; ++i)
    if (!table.PushValue(i)) lua_pushnil(L);
  return n;
}

struct TChunkSource {
  const char* bytes;
  size_t size;
};

const char* ReadChunkSource(lua_State*, void* data, size_t* size) {
  TChunkSource* source = static_cast<TChunkSource*>(data);
  *size = source->size;
  source->size = 0;
  return *size ? source->bytes : nullptr;
}

int WriteToString(lua_State*, const void* piece, size_t size, void* data) {
  std::string* out = static_cast<std::string*>(data);
  out->append(static_cast<const char*>(piece), size);
  return 0;
}

// Chunk files that scripts load themselves (dofile, require) come through
// the engine's file system too.
const luaL_FileSystem kVirtualFileSystem = {
    [](const char* name, int mode) -> void* { return vx_open(name, mode); },
    [](void* file, void* buffer, size_t count) -> size_t {
      return vx_read(static_cast<TFile*>(file), buffer, count);
    },
    [](void* file) { return vx_eof(static_cast<TFile*>(file)); },
    [](void* file) { return vx_error(static_cast<TFile*>(file)); },
    [](void* file) { vx_close(static_cast<TFile*>(file)); },
};

}  // namespace

void InstallLuaFileSystem() { luaL_setfilesystem(&kVirtualFileSystem); }

bool ReadChunkFile(str file, std::string* bytes) {
  std::vector<unsigned char> data;
  if (!ReadFileBytes(file.c_str(), &data, kMaxScriptBytes)) return false;
  bytes->assign(data.begin(), data.end());
  return true;
}

int LoadChunk(lua_State* L, const char* bytes, size_t size, const char* name) {
  TChunkSource source{bytes, size};
  return lua_load(L, ReadChunkSource, &source, name);
}

// ---- TScript ----

TScript::TScript(lua_State* state) : TAnimTask(nullptr), mState(state) {
  static const bool sFileSystemInstalled = (InstallLuaFileSystem(), true);
  (void)sFileSystemInstalled;
  Pause();
  if (!mState) {
    mState = lua_open();
    RegisterSelf();
  }
  LuaInit();
}

TScript::~TScript() {
  DeleteDeferredTables();
  if (mThread) delete mThread;
  else if (FromState(mState) == this) lua_close(mState);
}

void TScript::RegisterSelf() {
  lua_pushlightuserdata(mState, this);
  LuaSetGlobal(mState, "_SCRIPT");
  lua_pushlightuserdata(mState, const_cast<char*>(&kScriptKey));
  lua_pushlightuserdata(mState, this);
  lua_rawset(mState, LUA_REGISTRYINDEX);
}

TScript* TScript::FromState(lua_State* state) {
  if (!state) return nullptr;
  lua_pushlightuserdata(state, const_cast<char*>(&kScriptKey));
  lua_rawget(state, LUA_REGISTRYINDEX);
  TScript* script = static_cast<TScript*>(lua_touserdata(state, -1));
  lua_pop(state, 1);
  return script;
}

void TScript::LuaInit() {
  int top = lua_gettop(mState);
  luaopen_base(mState);
  {
    using namespace without_lualib;
    luaopen_string(mState);
    luaopen_table(mState);
  }
  lua_settop(mState, top);
  // Raw writes: a coroutine shares globals that scripts may have guarded
  // with a metatable, and an error here would be outside any protection.
  LuaBindGlobal(mState, "_ALERT", &LuaAlert);
  LuaBindGlobal(mState, "DebugOut", &LuaDebugOut);
  LuaBindGlobal(mState, "toparams", &LuaToParams);
  int status = LoadChunk(mState, kDumpTableSource, sizeof kDumpTableSource - 1, "DumpTable");
  if (status == 0) status = lua_pcall(mState, 0, 0, 0);
  if (status != 0) WriteDbg("Lua error: %s", TextOrNote(mState, -1));
  lua_settop(mState, top);
}

TScript* TScript::NewThread() {
  lua_State* coroutine = lua_newthread(mState);
  TLuaThread* anchor = new TLuaThread(new TLuaObjectWrapper(mState), coroutine);
  TScript* script = new TScript(coroutine);
  script->mThread = anchor;
  return script;
}

void TScript::DeleteDeferredTables() {
  std::list<TLuaTable*> tables;
  tables.swap(mDeferredTables);
  for (TLuaTable* table : tables) delete table;
}

void TScript::DeferDeleteTable(TLuaTable* table) {
  if (table) mDeferredTables.push_back(table);
}

// Level 0 is the running (or suspended) function; there is none at the base.
bool TScript::AtBaseLevel() const {
  lua_Debug frame;
  return lua_getstack(mState, 0, &frame) == 0;
}

bool TScript::CoroutineActive(int) const { return lua_isyielded(mState) != 0; }

bool TScript::CallHandler(const char* name, const char* text) {
  LuaGetGlobal(mState, name);
  if (!lua_isfunction(mState, -1)) {
    lua_pop(mState, 1);
    return false;
  }
  lua_pushstring(mState, text);
  if (lua_pcall(mState, 1, 0, 0) != 0) {
    WriteDbg("Lua error in %s: %s", name, TextOrNote(mState, -1));
    lua_pop(mState, 1);
  }
  return true;
}

bool TScript::RunScript(str file) {
  int top = lua_gettop(mState);
  if (file.length() == 0 || !TFile::Exists(file)) return false;
  str error;
  std::shared_ptr<TScriptCode> code = TScriptCode::Get(file, mLuaPath, &error);
  int status = code ? LoadChunk(mState, code->mCode.c_str(), code->mSize, file.c_str()) : LUA_ERRFILE;
  code.reset();
  if (status != 0) {
    str message = error.length() ? error : str(lua_isstring(mState, -1) ? lua_tostring(mState, -1) : "");
    if (!CallHandler("_ALERT", message.c_str())) WriteDbg("Lua error: %s", message.c_str());
    lua_settop(mState, top);
    return false;
  }
  status = RunFunction(0, 1);
  lua_settop(mState, top);
  if (status != 0) {
    WriteDbg("Failed to run script %s: %d", file.c_str(), status);
    return false;
  }
  return true;
}

void TScript::SetGlobalString(str name, str value) { LuaSetGlobalValue(mState, name.c_str(), value); }

void TScript::DoLuaString(str source, int length, int results) {
  SetGlobalString("LUA_PATH", mLuaPath);
  size_t size = source.length();
  if (length >= 0 && static_cast<size_t>(length) < size) size = static_cast<size_t>(length);
  const char* phase = "parsing";
  int status = LoadChunk(mState, source.c_str(), size, source.c_str());
  if (status == 0) {
    status = RunFunction(0, results > 0 ? results : 1);
    if (status == 0) {
      if (results == 0) lua_pop(mState, 1);
      return;
    }
    phase = "running";
  }
  int type = lua_type(mState, -1);
  if (type == LUA_TSTRING || type == LUA_TNUMBER) {
    str message = str::getFormatted("Lua Error: %s\n\twhen %s", lua_tostring(mState, -1), phase);
    WriteDbg("DoLuaString %s %s", message.c_str(), source.c_str());
    CallHandler("LuaErrorMessage", message.c_str());
  }
  lua_pop(mState, 1);
  // Callers that asked for results pop them whatever happened.
  for (int i = 0; i < results; ++i) lua_pushnil(mState);
}

int TScript::CallProtected(int nargs, int nresults) {
  int function = lua_gettop(mState) - nargs;
  LuaGetGlobal(mState, "_ALERT");
  if (!lua_isfunction(mState, -1)) {
    // Without a handler the message stays the error value; log it here.
    lua_pop(mState, 1);
    int status = lua_pcall(mState, nargs, nresults, 0);
    if (status != 0) WriteDbg("Lua error: %s", TextOrNote(mState, -1));
    return status;
  }
  lua_insert(mState, function);
  int status = lua_pcall(mState, nargs, nresults, function);
  lua_remove(mState, function);
  return status;
}

int TScript::InjectCall(int nargs) {
  LuaGetGlobal(mState, "GetClosure");
  if (lua_isnil(mState, -1)) {
    lua_pop(mState, 1);
    int top = lua_gettop(mState);
    if (LoadChunk(mState, kGetClosureSource, sizeof kGetClosureSource - 1, "GetClosure") == 0) CallProtected(0, 0);
    lua_settop(mState, top);
    LuaGetGlobal(mState, "GetClosure");
  }
  lua_insert(mState, lua_gettop(mState) - nargs - 1);  // below the function
  int status = CallProtected(nargs + 1, 1);
  if (status != 0) return status;
  TLuaFunction closure(mState);
  closure.Push();
  if (InjectFunction()) {
    if (!InjectedFunctionFailed()) return -1;
    // The coroutine has logged the error where it ran; nil stands in for
    // it, as _ALERT's answer does for a failed protected call.
    lua_pushnil(mState);
    return LUA_ERRRUN;
  }
  closure.Push();
  return CallProtected(0, 1);
}

int TScript::RunFunction(int nargs, int nresults) {
  DeleteDeferredTables();
  if (CoroutineActive() && nresults <= 1) {
    int status = InjectCall(nargs);
    if (status < 0) {
      // The coroutine took the closure: stand in for its result.
      if (nresults == 1) lua_pushnil(mState);
      return 0;
    }
    if (status == 0 && nresults == 0) lua_pop(mState, 1);
    return status;
  }
  bool suspended = CoroutineActive();
  int status = CallProtected(nargs, nresults);
  if (status != 0) {
    if (nresults > 1)
      WriteDbg("TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d)", nresults, status);
    return status;
  }
  if (!suspended && nresults == 1 && lua_isfunction(mState, -1)) {
    // Inside a running call of this state there is no coroutine to start:
    // the interpreter would refuse and clear the running frame.
    if (AtBaseLevel()) StartCoroutine();
    else WriteDbg("lua_resume error: %s", "a script inside a running call cannot start a coroutine");
  }
  return 0;
}

void TScript::StartCoroutine() {
  if (IsPaused()) SetDelay(0, true, true, false);
  int base = lua_gettop(mState) - 1;
  mCoroutineBase = base;
  int status = lua_resume(mState, 0);
  AfterResume(status, "lua_resume error: %s");
  if (!CoroutineActive()) Pause();
  // The function is gone into the coroutine: keep one value in its place.
  lua_pushnil(mState);
}

void TScript::AfterResume(int status, const char* format) {
  if (status != 0) {
    WriteDbg(format, TextOrNote(mState, -1));
    // A failed coroutine leaves only its message; an empty stack makes the
    // state usable for the next coroutine.
    lua_settop(mState, 0);
    lua_settop(mState, mCoroutineBase);
  } else if (!CoroutineActive()) {
    lua_settop(mState, mCoroutineBase);  // drop what the coroutine returned
  }
}

int TScript::Resume(int nargs) {
  DeleteDeferredTables();
  if (!CoroutineActive()) {
    // The interpreter reports a dead coroutine by clearing the caller's
    // frame; refuse here instead so that the stack below stays intact.
    if (!AtBaseLevel() || lua_gettop(mState) <= nargs || !lua_isfunction(mState, -nargs - 1)) {
      WriteDbg("lua_resume ERROR: %s", "cannot resume dead coroutine");
      lua_pop(mState, nargs);
      return LUA_ERRRUN;
    }
    mCoroutineBase = lua_gettop(mState) - nargs - 1;
  }
  int status = lua_resume(mState, nargs);
  AfterResume(status, "lua_resume ERROR: %s");
  return status;
}

bool TScript::Animate() {
  if (CoroutineActive() && Resume(0) != 0) Pause();
  if (!CoroutineActive()) Pause();
  return true;
}

bool TScript::InjectFunction() {
  lua_pop(mState, 1);
  return false;
}

str TScript::PopString() {
  int type = lua_type(mState, -1);
  str text;
  if (type == LUA_TSTRING || type == LUA_TNUMBER) text = str(lua_tostring(mState, -1), lua_strlen(mState, -1));
  lua_pop(mState, 1);
  return text;
}

TColor TScript::PopColor() {
  float channel[4] = {0, 0, 0, 0};
  if (lua_istable(mState, -1)) {
    for (int i = 0; i < 4; ++i) {
      lua_rawgeti(mState, -1 - i, i + 1);
      if (lua_type(mState, -1) == LUA_TNUMBER) channel[i] = static_cast<float>(lua_tonumber(mState, -1));
    }
    lua_pop(mState, 4);
  }
  lua_pop(mState, 1);
  return TColor(channel[0], channel[1], channel[2], channel[3]);
}

// ---- TScriptCode ----

int TScriptCode::ClassId() {
  static const int id = NewClassId();
  return id;
}

std::shared_ptr<TScriptCode> TScriptCode::Get(str file, str searchPath, str* error) {
  if (file.length() == 0) return nullptr;
  TAssetManager* manager = TAssetManager::GetInstance();
  if (manager) {
    std::shared_ptr<TScriptCode> cached = TAsset::GetCast<TScriptCode>(manager->GetAsset(file));
    if (cached) return cached;
  }
  std::shared_ptr<TScriptCode> code;
  str message;
  std::string bytes;
  if (!ReadChunkFile(file, &bytes)) {
    message = str::getFormatted("cannot read %s", file.c_str());
  } else {
    lua_State* L = lua_open();
    if (LoadChunk(L, bytes.data(), bytes.size(), file.c_str()) != 0) {
      message = TextOrNote(L, -1);
    } else {
      std::string compiled;
      lua_dump(L, WriteToString, &compiled);
      // An interpreter without a chunk writer produces nothing; the source
      // itself then stands in and loads the same way.
      if (compiled.empty()) compiled = bytes;
      code = std::make_shared<TScriptCode>();
      code->mCode = str(compiled.data(), compiled.size());
      code->mSize = static_cast<int32_t>(compiled.size());
    }
    lua_close(L);
  }
  if (!code && error) *error = message;
  // Also a failure is registered: the name then has no live asset.
  if (manager) manager->AddAsset(file, code);
  return code;
}

void TScriptCode::RegisterAssetLoader() {
  TAssetMap::SetLoader(EAssetKind::kScript, ClassId(), [](str name) -> std::shared_ptr<TAsset> {
    return Get(name, TScript::mLuaPath, nullptr);
  });
}
