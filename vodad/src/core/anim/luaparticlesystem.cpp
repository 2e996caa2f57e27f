/*
 * Runs particle effects that are described in Lua but executed as compiled instruction streams.
 * SetUpLua prepares a Lua state with the ops and host functions, and Init runs the effect's
 * script, which allocates members in the particle record and compiles expressions into mPending;
 * the Accumulate calls move these to the init or the animation stream. CreateParticles then runs
 * the init stream on each new record, and Update calls the script's Update and runs the animation
 * stream on the live records. In shared mode the systems use one Lua state, whose global names
 * must be pointed at the right system before its Update runs.
 */
#include "core/anim/luaparticlesystem.h"

#include <algorithm>
#include <cstring>

#include "core/anim/luapreludes.h"
#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/base/machineid.h"
#include "core/base/random.h"
#include "core/files/assetmap.h"
#include "core/files/file.h"
#include "core/render/texture.h"
#include "core/script/luabind.h"
#include "core/script/luanumber.h"
#include "core/script/luastack.h"
#include "core/script/script.h"
#include "lua.h"
#include "lualib.h"

TScript* TLuaParticleSystem::gScript = nullptr;
// How many systems use gScript; the last one to go deletes it.
int TLuaParticleSystem::gScriptUseCount = 0;
// The next number for a shared system's UpdateN global. It only grows, so a number is not used
// again after its system is gone.
int TLuaParticleSystem::gUpdateCount = 0;
// Counts living systems, in both modes, to know when gRandom can be deleted.
int gRandomCount = 0;

namespace {

// A record's length and a member's size are each kept in one byte.
constexpr int kMaxRecordFloats = 255;
constexpr int kMaxMembers = 255;

float NumberArg(lua_State* L, int i) { return float(lua_tonumber(L, i)); }

// Lua counts numbers as strings here; other types give an empty str.
str StringArg(lua_State* L, int i) {
  return lua_isstring(L, i) ? str(lua_tostring(L, i), static_cast<unsigned long>(lua_strlen(L, i))) : str();
}

// ---- host functions ----

double LuaRandomRange(int low, int high) { return ParticleRandom().RandRange(low, high); }
double LuaRandomFloat() { return ParticleRandom().RandFloat(); }

struct TOpName {
  const char* mName;
  TLuaParticleSystem::TFactory mFactory;
};

}  // namespace


// ---- construction -------------------------------------------------------------------

TLuaParticleSystem::TLuaParticleSystem(TParticleRenderer* renderer)
    : mRenderer(renderer), mParticles(new TParticleCollection) {
  // Without a renderer the system makes its own and deletes it at the end; one that was passed in
  // stays the caller's.
  if (!mRenderer) {
    mRenderer = new T2dParticleRenderer;
    mOwnsRenderer = true;
  }
  // The stack works on arrays inside this object, so these pointers are set once and RunStream
  // only has to empty it.
  mStack.mValues = mStackFloats;
  mStack.mWidths = mStackWidths;
  mStack.mCapacity = kParticleStackEntries;
  if (!gRandom) {
    long guid[4] = {0, 0, 0, 0};
    vxGenerateGUID(guid);
    unsigned long key[4];
    // Where long has 64 bits, a negative part would be sign-extended; the mask keeps 32 bits of
    // each.
    for (int i = 0; i < 4; ++i) key[i] = static_cast<unsigned long>(guid[i]) & 0xFFFFFFFFul;
    gRandom = new TRandom;
    gRandom->SeedArray(key, 4);
  }
  ++gRandomCount;
  // Each system in shared mode takes a number of its own, under which Init stores its Update
  // function.
  if (TConfig::IsEnabled("lpsonescript")) {
    mSharedMode = true;
    mUpdateIndex = gUpdateCount++;
  }
  SetUpLua();
}

TLuaParticleSystem::~TLuaParticleSystem() {
  if (--gRandomCount == 0) {
    delete gRandom;
    gRandom = nullptr;
  }
  // Instructions go before the state that may hold the ops' only other users.
  mPending.clear();
  mInitStream.clear();
  mAnimStream.clear();
  if (mSharedMode) {
    if (--gScriptUseCount <= 0) {
      delete gScript;
      gScript = nullptr;
      gScriptUseCount = 0;
    } else if (gScript) {
      // Clearing the global releases this system's Update function while the state lives on for
      // the others.
      gScript->DoLuaString(str::getFormatted("Update%d=nil", mUpdateIndex));
      // A threshold of 0 makes Lua collect garbage at once; the next line then allows 20 KB before
      // the following collection.
      lua_setgcthreshold(gScript->GetState(), 0);
      lua_setgcthreshold(gScript->GetState(), 20);
    }
  } else {
    delete mScript;
  }
  mScript = nullptr;
  mScriptCode.reset();
  mParticles.reset();
  if (mOwnsRenderer) delete mRenderer;
}

// Starts from nothing: streams, member sizes and records go together, since compiled instructions
// hold offsets into a record layout that is about to be laid out anew.
void TLuaParticleSystem::SetUpLua() {
  mPending.clear();
  mInitStream.clear();
  mAnimStream.clear();
  mInitDepth = mAnimDepth = TStreamDepth();
  mDataSources.clear();
  mMemberSizes.clear();
  mParticles->Reset();
  mRecords.clear();

  bool fresh = true;
  if (mSharedMode && gScript) {
    // A system that already uses the shared state is not counted a second time.
    if (mScript != gScript) ++gScriptUseCount;
    mScript = gScript;
    fresh = false;
  } else {
    if (!mSharedMode) delete mScript;
    mScript = new TScript(nullptr);
    lua_State* L = mScript->GetState();
    // Opening the math library leaves values on the stack, hence the saved top.
    int top = lua_gettop(L);
    luaopen_math(L);
    lua_settop(L, top);
    // Members are recognised by this metatable, so it has to exist before the first one is pushed.
    lua_newtable(L);
    LuaSetGlobal(L, "ParticleMemberMT");
    LuaBindGlobal(L, "RandomRange", &LuaRandomRange);
    LuaBindGlobal(L, "RandomFloat", &LuaRandomFloat);
    if (mSharedMode) {
      gScript = mScript;
      gScriptUseCount = 1;
    }
  }
  // Runs for a joined state too, so in shared mode the global host functions now act on this
  // system, until another one binds them.
  RegisterOps();
  RegisterHostFunctions();
  // A joined state has run the prelude already; a fresh one runs it after the functions above are
  // bound.
  if (fresh) RunChunk(kParticlePrelude, kParticlePreludeSize, "particles.lua");
  // Allocate counts up from here, so the reset has to come before the renderer's string, which may
  // allocate members.
  mFloatsPerParticle = 0;
  str init = mRenderer->GetLuaInitString();
  RunChunk(init.c_str(), init.length(), "TLuaParticleSystem ParticleRenderer init string");
}

// Errors while loading go to the debug log and not to the caller. The Lua stack ends as it began
// either way.
void TLuaParticleSystem::RunChunk(const char* source, size_t size, const char* name) {
  lua_State* L = mScript->GetState();
  int top = lua_gettop(L);
  int status = LoadChunk(L, source, size, name);
  if (status == 0) {
    mScript->RunFunction(0, 0);
  } else {
    WriteDbg("Lua error in %s: %s", name, lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
  }
  lua_settop(L, top);
}

// Both tables fill mFactories, but only the second also makes Lua globals; the plain names are
// reached through a value's cmd field. "fLess" and "lt" share one factory, as do "fLessEqual" and
// "le".
void TLuaParticleSystem::RegisterOps() {
  static const TOpName kPlain[] = {
      {"assign", FAssignDynamicCreate}, {"lt", FLtDynamicCreate},       {"le", FLeDynamicCreate},
      {"add", FAddDynamicCreate},       {"unm", FUnmDynamicCreate},     {"mul", FMulDynamicCreate},
      {"div", FDivDynamicCreate},       {"sub", FSubDynamicCreate},     {"index", FIndexDynamicCreate},
      {"vindex", FVIndexDynamicCreate}, {"newindex", FNewIndexDynamicCreate},
  };
  static const TOpName kScripted[] = {
      {"fTimeScale", FTimeScaleDynamicCreate},     {"fAge", FAgeDynamicCreate},
      {"fPick", FPickDynamicCreate},               {"fFade", FFadeDynamicCreate},
      {"fOpenCycle", FOpenCycleDynamicCreate},     {"fClosedCycle", FClosedCycleDynamicCreate},
      {"fAlpha", FAlphaDynamicCreate},             {"fDebug", FDebugDynamicCreate},
      {"fDistance", FDistanceDynamicCreate},       {"f2dRadius", F2dRadiusDynamicCreate},
      {"f2dRotation", F2dRotationDynamicCreate},   {"fVec", FVecDynamicCreate},
      {"fRange", FRangeDynamicCreate},             {"fExpire", FExpireDynamicCreate},
      {"fLess", FLtDynamicCreate},                 {"fLessEqual", FLeDynamicCreate},
  };
  for (const TOpName& op : kPlain) mFactories[op.mName] = op.mFactory;
  for (const TOpName& op : kScripted) RegisterFunction(op.mName, op.mFactory);
}

// The binding carries this object, so mScript must be set first.
template <class Method>
void TLuaParticleSystem::Bind(const char* name, Method method) {
  LuaBindGlobal(mScript->GetState(), name, this, method);
}

void TLuaParticleSystem::RegisterHostFunctions() {
  Bind("SetRendererOption1", &TLuaParticleSystem::SetRendererOption1);
  Bind("SetRendererOption2", &TLuaParticleSystem::SetRendererOption2);
  Bind("SetRendererOption3", &TLuaParticleSystem::SetRendererOption3);
  Bind("SetRendererOption4", &TLuaParticleSystem::SetRendererOption4);
  Bind("SetNumParticles", &TLuaParticleSystem::SetNumParticlesFromLua);
  Bind("_SetTexture", &TLuaParticleSystem::SetTexture);
  Bind("CreateParticles", &TLuaParticleSystem::CreateParticles);
  Bind("Allocate", &TLuaParticleSystem::AllocateFromLua);
  Bind("CompileParam", &TLuaParticleSystem::CompileParam);
  Bind("GetParticleMemberParts", &TLuaParticleSystem::GetParticleMemberParts);
  Bind("GetParticleCount", &TLuaParticleSystem::GetParticleCount);
  Bind("AccumulateInitStream", &TLuaParticleSystem::AccumulateInitStream);
  Bind("AccumulateAnimStream", &TLuaParticleSystem::AccumulateAnimStream);
  Bind("Done", &TLuaParticleSystem::SetDone);
}

void TLuaParticleSystem::SetNumParticlesFromLua(double n) {
  // Clamped as a double, because a value such as 1e12 does not fit an int; the -1 that may remain
  // becomes 0 in SetNumParticles.
  SetNumParticles(LuaNumberToInt(std::max(-1.0, std::min(double(kMaxParticles), n))));
}

int TLuaParticleSystem::AllocateFromLua(lua_State* L) {
  double size = lua_tonumber(L, 1);
  // The range is tested before the conversion to a byte, and NaN fails both comparisons.
  bool ok = size >= 0 && size <= 255;
  ParticleMember member = ok ? Allocate(LuaNumberTo<unsigned char>(size), &ok) : 0;
  if (!ok) {
    lua_pushstring(L, "Allocate: a particle holds at most 255 floats");
    // lua_error does not come back: it jumps to the nearest protected call.
    lua_error(L);
    return 0;
  }
  // The box: the member's bits in place of a pointer, with the members' metatable.
  lua_newuserdatabox(L, reinterpret_cast<void*>(static_cast<uintptr_t>(member)));
  LuaGetGlobal(L, "ParticleMemberMT");
  lua_setmetatable(L, -2);
  return 1;
}

void TLuaParticleSystem::PushMember(lua_State* L, ParticleMember member) {
  lua_newuserdatabox(L, reinterpret_cast<void*>(static_cast<uintptr_t>(member)));
  LuaGetGlobal(L, "ParticleMemberMT");
  lua_setmetatable(L, -2);
}

// Compares the metatable by identity, without metamethods. lua_getmetatable pushes nothing when it
// fails, and after a success both tables are popped, so the stack stays balanced.
bool TLuaParticleSystem::IsMember(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return false;
  LuaGetGlobal(L, "ParticleMemberMT");
  bool same = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return same;
}

// ---- Init and Update ----------------------------------------------------------------

bool TLuaParticleSystem::Init(str name) {
  // Creation credit left from an earlier effect must not make particles in this one.
  mCreationCredit = 0;
  // A name without ".lua" in it is taken as Lua source and run directly.
  if (name.find(".lua") < 0) {
    mScript->DoLuaString(name);
  } else {
    if (!TFile::Exists(name)) return false;
    int slash = name.find('/', str::kBackwards);
    // "fx/smoke.lua" gives the folder "fx/". It leads the search path below and is the second
    // place where SetTexture looks.
    mFolder = slash < 0 ? str() : name.substr(0, unsigned(slash + 1));
    str error;
    mScriptCode = TScriptCode::Get(name, mFolder + "?;assets/?;assets/fx/?", &error);
    if (!mScriptCode) {
      WriteDbg("Particle script %s does not load: %s", name.c_str(), error.c_str());
      return false;
    }
    lua_State* L = mScript->GetState();
    int top = lua_gettop(L);
    if (LoadChunk(L, mScriptCode->mCode.c_str(), size_t(mScriptCode->mSize), name.c_str()) == 0)
      mScript->RunFunction(0, 0);
    else
      WriteDbg("Particle script %s does not load: %s", name.c_str(), lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
    lua_settop(L, top);
  }
  // The next script run in the shared state may define its own global Update, so this one is saved
  // under the system's number.
  if (mSharedMode) mScript->DoLuaString(str::getFormatted("Update%d=Update", mUpdateIndex));
  mDone = false;
  return true;
}

// The script gets seconds, so 16 ms becomes Update(0.016000). Particles it creates are already
// live when ProcessParticles runs, and so take their first animation step, with the full ms, in
// this same call.
void TLuaParticleSystem::Update(int ms) {
  double seconds = double(ms) / 1000.0;
  if (mSharedMode) {
    // Another system may have bound these two names since, and the script would then create
    // particles in that system.
    Bind("CreateParticles", &TLuaParticleSystem::CreateParticles);
    Bind("Done", &TLuaParticleSystem::SetDone);
    mScript->DoLuaString(str::getFormatted("Update%d(%f);", mUpdateIndex, seconds));
  } else {
    mScript->DoLuaString(str::getFormatted("Update(%f);", seconds));
  }
  ProcessParticles(ms);
}

void TLuaParticleSystem::Draw(const TVec3& offset) {
  if (mParticles->GetCount() == 0) return;
  mRenderer->Draw(offset, mDrawScale, mParticles->mLive, mParticles->GetCapacity());
}

// ---- registry -----------------------------------------------------------------------

int TLuaParticleSystem::RegisterDataSource(str name, TParticleFunction* source) {
  // Only the pointer is kept and the system does not delete it, so the source must outlive its use
  // here.
  mDataSources.push_back(source);
  // Sources count down from -1, which sets them apart from record offsets, which start at 0.
  int base = -int(mDataSources.size());
  int size = std::max(0, std::min(255, source->GetReturnSize(0, nullptr)));
  source->mName = name;
  lua_State* L = mScript->GetState();
  // The low 16 bits hold the negative index and the bits above them the size: the first source
  // with size 3 becomes 0x0003FFFF.
  PushMember(L, ParticleMember(uint16_t(int16_t(base))) | ParticleMember(size) << 16);
  LuaSetGlobal(L, name.c_str());
  return base;
}

TParticleFunction* TLuaParticleSystem::GetDataSource(int index) const {
  return index >= 0 && size_t(index) < mDataSources.size() ? mDataSources[size_t(index)] : nullptr;
}

namespace {

// Stands behind each function named by RegisterFunction. A call in a script runs no op; it only
// builds a value through CreateValue, which is compiled later.
int LuaConstructValue(lua_State* L) {
  // CreateValue(name, arg): arg is the table of this call's arguments.
  int n = lua_gettop(L);
  lua_newtable(L);
  for (int i = 1; i <= n; ++i) {
    lua_pushvalue(L, i);
    lua_rawseti(L, -2, i);
  }
  // The count is stored as well, since a nil argument leaves a hole in the table.
  lua_pushstring(L, "n");
  lua_pushnumber(L, n);
  lua_rawset(L, -3);
  int args = lua_gettop(L);
  LuaGetGlobal(L, "CreateValue");
  lua_pushvalue(L, lua_upvalueindex(2));  // the function's name, bound with it
  lua_pushvalue(L, args);
  // Not protected, so an error in CreateValue reaches the script that made the call.
  lua_call(L, 2, 1);
  return 1;
}

}  // namespace

void TLuaParticleSystem::RegisterFunction(str name, TFactory factory) {
  mFactories[name] = factory;
  LuaBindGlobal(mScript->GetState(), name.c_str(), &LuaConstructValue, name);
}

// Built-in ops come before data sources of the same name. An unknown name is reported to the
// script's _ALERT, if there is one, and gives an empty pointer.
std::shared_ptr<TParticleFunction> TLuaParticleSystem::GetParticleFunction(str name) {
  auto found = mFactories.find(name);
  // A new op is made for each use, owned by the instruction that holds it.
  if (found != mFactories.end()) return std::shared_ptr<TParticleFunction>(found->second());
  for (TParticleFunction* source : mDataSources) {
    // The deleter does nothing because the system does not own its sources.
    if (source->mName == name) return std::shared_ptr<TParticleFunction>(source, [](TParticleFunction*) {});
  }
  lua_State* L = mScript->GetState();
  int top = lua_gettop(L);
  LuaGetGlobal(L, "_ALERT");
  if (lua_isfunction(L, -1)) {
    str message = str("Type not found: ") + name;
    lua_pushstring(L, message.c_str());
    lua_pcall(L, 1, 0, 0);
  }
  lua_settop(L, top);
  return std::shared_ptr<TParticleFunction>();
}

// ---- records ------------------------------------------------------------------------

void TLuaParticleSystem::SetNumParticles(int n) {
  n = std::max(0, std::min(kMaxParticles, n));
  // Drops the particles there were. The collection works on pointers into mRecords, so a new size
  // here must be followed by InitNumParticles.
  mRecords.assign(size_t(n) * mFloatsPerParticle, 0.0f);
  mParticles->InitNumParticles(n, mFloatsPerParticle, mRecords.empty() ? nullptr : mRecords.data());
}

void TLuaParticleSystem::SetTexture(str name) {
  TAssetMap map;
  map.AddAsset(name, nullptr, true);
  // The plain name is tried first, then the name in the script's folder. If neither gives a
  // texture, the renderer keeps the one it has.
  std::shared_ptr<TTexture> texture = map.QueryAsset(name) ? map.GetTexture(name) : nullptr;
  if (!texture && mFolder.length()) {
    map.SetAutoLoad(true);
    texture = map.GetTexture(mFolder + name);
  }
  if (texture) mRenderer->SetTexture(texture);
}

void TLuaParticleSystem::SetRendererOption1(const char* name, float a) { SetRendererOption4(name, a, 0, 0, 0); }
void TLuaParticleSystem::SetRendererOption2(const char* name, float a, float b) {
  SetRendererOption4(name, a, b, 0, 0);
}
void TLuaParticleSystem::SetRendererOption3(const char* name, float a, float b, float c) {
  SetRendererOption4(name, a, b, c, 0);
}
void TLuaParticleSystem::SetRendererOption4(const char* name, float a, float b, float c, float d) {
  float value[4] = {a, b, c, d};
  mRenderer->SetRendererOption(name, value);
}

// Packs the offset into the low 16 bits and the size above them: with 3 floats taken, size 2 gives
// 0x00020003 and the record grows to 5.
ParticleMember TLuaParticleSystem::Allocate(unsigned char size, bool* ok) {
  // Checked before anything changes, so a refused member leaves the layout as it was, and the byte
  // cast below cannot wrap.
  if (int(mFloatsPerParticle) + size > kMaxRecordFloats || int(mMemberSizes.size()) >= kMaxMembers) {
    if (ok) *ok = false;
    return 0;
  }
  if (ok) *ok = true;
  ParticleMember member = ParticleMember(mFloatsPerParticle) | ParticleMember(size) << 16;
  mFloatsPerParticle = uint8_t(mFloatsPerParticle + size);
  mMemberSizes.push_back(size);
  // Records made before this member are too short for it: make them again.
  if (mParticles->GetCapacity() > 0 && mParticles->GetRecordFloats() != mFloatsPerParticle)
    SetNumParticles(mParticles->GetCapacity());
  return member;
}

int TLuaParticleSystem::GetParticleMemberParts(lua_State* L) {
  if (!IsMember(L, 1)) return 0;
  auto member = ParticleMember(reinterpret_cast<uintptr_t>(lua_touserdata(L, 1)));
  // The signed 16-bit cast brings a data source's index back as a negative number, while record
  // offsets stay positive.
  lua_pushnumber(L, int16_t(member & 0xFFFF));
  lua_pushnumber(L, member >> 16);
  return 2;
}

// ---- compiling ----------------------------------------------------------------------

void TLuaParticleSystem::AddInstruction(TParticleFunction* op, uint8_t argc, const std::vector<unsigned char>& widths) {
  PInstruction instruction;
  // The instruction takes ownership of op; widths must hold at least argc entries.
  instruction.mOp.reset(op);
  instruction.mArgc = argc;
  instruction.mWidths.assign(widths.begin(), widths.begin() + argc);
  mPending.push_back(std::move(instruction));
}

// Adds the instructions for one Lua value to mPending and returns how many floats the value is
// wide. A type that cannot be compiled gives 0.
int TLuaParticleSystem::CompileParam(lua_State* L) {
  static const std::vector<unsigned char> kNoOperands;
  switch (lua_type(L, 1)) {
    case LUA_TNUMBER:
      AddInstruction(new FPush<float>(NumberArg(L, 1)), 0, kNoOperands);
      lua_pushnumber(L, 1);
      return 1;
    case LUA_TUSERDATA:
      if (IsMember(L, 1)) {
        auto member = ParticleMember(reinterpret_cast<uintptr_t>(lua_touserdata(L, 1)));
        uint8_t size = uint8_t(member >> 16);
        AddInstruction(new FGetParticleParam(int16_t(member & 0xFFFF), size), 0, kNoOperands);
        lua_pushnumber(L, size);
        return 1;
      }
      break;
    case LUA_TTABLE:
      return CompileTable(L);
    default:
      break;
  }
  lua_pushnumber(L, 0);
  return 1;
}

// Operands are compiled before the op that uses them, so the stream is in postfix order: cmd "mul"
// with params {2, 3} becomes push 2, push 3, mul with two operands.
int TLuaParticleSystem::CompileTable(lua_State* L) {
  static const std::vector<unsigned char> kNoOperands;
  int n = lua_getn(L, 1);
  lua_pushstring(L, "cmd");
  lua_rawget(L, 1);
  bool hasCmd = !lua_isnil(L, -1);
  // lua_isstring also accepts numbers, hence the extra type test. Without a usable name the table
  // is treated as a vector.
  bool cmdIsName = lua_isstring(L, -1) && lua_strlen(L, -1) > 0 && lua_type(L, -1) == LUA_TSTRING;
  str opName = cmdIsName ? StringArg(L, -1) : str("fVec");
  lua_pop(L, 1);
  bool allNumbers = true;
  float numbers[4] = {0, 0, 0, 0};
  for (int i = 1; i <= n && allNumbers; ++i) {
    lua_rawgeti(L, 1, i);
    allNumbers = lua_type(L, -1) == LUA_TNUMBER;
    // Only four numbers are stored, but the scan goes on to learn whether the rest are numbers
    // too.
    if (allNumbers && i <= 4) numbers[i - 1] = NumberArg(L, -1);
    lua_pop(L, 1);
  }
  // A table of constants becomes a single push, so {1, 2, 3} costs one instruction instead of
  // three pushes and an fVec.
  if (!hasCmd && allNumbers) {
    if (n == 1) AddInstruction(new FPush<float>(numbers[0]), 0, kNoOperands);
    if (n == 2) AddInstruction(new FPush<TVec2>(TVec2(numbers[0], numbers[1])), 0, kNoOperands);
    if (n == 3) AddInstruction(new FPush<TVec3>(TVec3(numbers[0], numbers[1], numbers[2])), 0, kNoOperands);
    if (n == 4) AddInstruction(new FPush<TVec4>(TVec4(numbers[0], numbers[1], numbers[2], numbers[3])), 0, kNoOperands);
    if (n < 1 || n > 4) return 0;
    lua_pushnumber(L, n);
    return 1;
  }
  // The operands: the "params" of a value, or the table's own elements.
  if (cmdIsName) {
    lua_pushstring(L, "params");
    lua_rawget(L, 1);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
    }
  } else {
    lua_pushvalue(L, 1);
  }
  int operands = lua_gettop(L);
  int count = lua_getn(L, operands);
  // mArgc is a single byte.
  if (count > 255) {
    lua_pushnumber(L, 0);
    return 1;
  }
  // Operands compile through Lua and back here; a table that holds itself
  // would recurse for ever.
  if (mCompileDepth >= kMaxCompileDepth) {
    lua_pushstring(L, "particle expression nested too deeply");
    lua_error(L);
    return 0;
  }
  LuaGetGlobal(L, "CompileParameters");
  lua_pushvalue(L, operands);
  ++mCompileDepth;
  // Protected so that the depth counter goes down again even after an error; the error is then
  // raised once more with its message still on top.
  int status = lua_pcall(L, 1, 1, 0);
  --mCompileDepth;
  if (status != 0) lua_error(L);
  // Zero-filled and at least four long, so GetReturnSize has four readable entries however few
  // operands there are.
  std::vector<unsigned char> widths(size_t(std::max(count, 4)), 0);
  if (lua_istable(L, -1)) {
    for (int i = 1; i <= count; ++i) {
      lua_rawgeti(L, -1, i);
      double w = lua_tonumber(L, -1);
      // A width outside 1 to 255 is stored as 0.
      widths[size_t(i - 1)] = w > 0 && w <= 255 ? LuaNumberTo<unsigned char>(w) : 0;
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  std::shared_ptr<TParticleFunction> op = GetParticleFunction(opName);
  if (!op) {
    lua_pushnumber(L, 0);
    return 1;
  }
  int size = op->GetReturnSize(count, widths.data());
  PInstruction instruction;
  instruction.mOp = op;
  instruction.mArgc = uint8_t(count);
  instruction.mWidths.assign(widths.begin(), widths.begin() + count);
  mPending.push_back(std::move(instruction));
  lua_pushnumber(L, size);
  return 1;
}

// Plays the pending statement through without running it, following only stack use, and adds it to
// the stream if it fits. RunStream relies on this, as the stack has a fixed size.
void TLuaParticleSystem::Accumulate(std::vector<PInstruction>* stream, TStreamDepth* depth) {
  // The stack the stream will need: entries and (at most) floats. Entries
  // are at most 4 floats wide except member reads, which push their width.
  TStreamDepth d = *depth;
  std::vector<int> widths;  // float bound of each live entry
  // Entries left by earlier statements are still on the stack when this one runs; each is counted
  // here as 4 floats.
  widths.assign(size_t(d.mEntries), 4);
  bool tooDeep = false;
  for (const PInstruction& instruction : mPending) {
    int argc = instruction.mArgc;
    for (int i = 0; i < argc && !widths.empty(); ++i) {
      d.mFloats -= widths.back();
      widths.pop_back();
    }
    int pushed = instruction.mOp->GetReturnSize(argc, const_cast<unsigned char*>(instruction.mWidths.data()));
    // These two are counted as pushing an entry even when their reported size is 0.
    bool pushes = pushed > 0 || dynamic_cast<FVec*>(instruction.mOp.get()) || dynamic_cast<FPick*>(instruction.mOp.get());
    if (pushes) {
      // Never less than 4, so push 2, push 3, mul is counted as 4, 8 and then 4 floats.
      int bound = std::max(pushed, 4);
      widths.push_back(bound);
      d.mFloats += bound;
    }
    d.mEntries = int(widths.size());
    if (d.mEntries > kParticleStackEntries || d.mFloats > kParticleStackFloats) tooDeep = true;
  }
  if (tooDeep) {
    WriteDbg("Particle statement refused: it needs more than %d stack entries or %d floats", kParticleStackEntries,
             kParticleStackFloats);
    // The statement is dropped as a whole; the stream and its depth stay as they were.
    mPending.clear();
    return;
  }
  *depth = d;
  for (PInstruction& instruction : mPending) stream->push_back(std::move(instruction));
  mPending.clear();
}

void TLuaParticleSystem::AccumulateInitStream() { Accumulate(&mInitStream, &mInitDepth); }
void TLuaParticleSystem::AccumulateAnimStream() { Accumulate(&mAnimStream, &mAnimDepth); }

// ---- running ------------------------------------------------------------------------

void TLuaParticleSystem::PrepareParticleState() {
  // The widths point into mMemberSizes, which moves when Allocate grows it, so they are taken
  // again before each batch of particles.
  TParamSet& params = mParticleState.mParams;
  params.mWidths = mMemberSizes.data();
  params.mCapacity = int32_t(mMemberSizes.size());
  params.mOffsets[0] = 0;
  params.ResetPartial(0, params.mWidths, unsigned(mMemberSizes.size()));
}

// Runs one particle's record through the stream, starting with an empty stack. The particle stays
// alive unless an op clears the flag.
void TLuaParticleSystem::RunStream(const std::vector<PInstruction>& stream, float* record, uint32_t elapsed,
                                   bool* alive) {
  mParticleState.mParams.mValues = record;
  mParticleState.mElapsed = elapsed;
  mParticleState.mAlive = true;
  mStack.mOffsets[0] = 0;
  mStack.mCount = 0;
  TParticleMachineState machine;
  machine.mSystem = this;
  machine.mStack = &mStack;
  for (const PInstruction& instruction : stream) {
    uint8_t k = instruction.mArgc;
    // Operands missing from the stack: the statement was not compiled whole.
    if (k > machine.mPrevTop) break;
    // mTop starts at the first operand and Process leaves it above its result: two entries and two
    // operands give 0, and an op that pushes one value leaves 1 for the next instruction.
    machine.mTop = uint8_t(machine.mPrevTop - k);
    machine.mArgc = k;
    // False from an op skips the rest of the stream for this particle only.
    if (!instruction.mOp->Process(mParticleState, machine)) break;
    machine.mPrevTop = machine.mTop;
  }
  *alive = mParticleState.mAlive;
}

void TLuaParticleSystem::CreateParticles(float n) {
  if (mParticles->GetCapacity() == 0) return;
  // Carries fractions from call to call. With 0.4 per call the first makes a particle and leaves
  // -0.6, the second none at -0.2, the third one at 0.2: on average 0.4 per call.
  mCreationCredit += n;
  PrepareParticleState();
  // Limited to the record's length, or the copy below would run into the next record.
  int prototype = std::min(mRenderer->GetPrototypeParticleSize(), int(mFloatsPerParticle));
  while (mCreationCredit > 0) {
    mCreationCredit -= 1;
    if (mParticles->mFree.empty()) break;
    float* record = mParticles->mFree.front();
    mParticles->mFree.pop_front();
    // A reused record still holds the values of the particle that died, and the prototype may not
    // cover all of it.
    std::fill(record, record + mFloatsPerParticle, 0.0f);
    std::memcpy(record, mRenderer->GetPrototypeParticle(), sizeof(float) * size_t(std::max(0, prototype)));
    bool alive;
    RunStream(mInitStream, record, 0, &alive);
    // The newest particle goes to the front of the live list.
    mParticles->mLive.push_front(record);
    ++mParticles->mCount;
  }
}

void TLuaParticleSystem::ProcessParticles(int ms) {
  if (mParticles->mLive.empty()) return;
  PrepareParticleState();
  TParticleList& live = mParticles->mLive;
  for (auto it = live.begin(); it != live.end();) {
    bool alive;
    RunStream(mAnimStream, *it, uint32_t(ms), &alive);
    if (alive) {
      ++it;
      continue;
    }
    // The iterator moves on before the splice, which hands the node over to the free list without
    // copying or freeing it. Freed records go to the front, so the latest one is reused first.
    auto dead = it++;
    mParticles->mFree.splice(mParticles->mFree.begin(), live, dead);
    // mCount is kept by hand and has to follow each change to mLive.
    --mParticles->mCount;
  }
}
