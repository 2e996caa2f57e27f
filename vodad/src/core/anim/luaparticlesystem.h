#pragma once
// One particle effect described by a Lua script. The script allocates the
// members of a float record per particle and states, in the particle
// language, how a new particle starts and how a live one changes; those
// expressions are compiled into two instruction streams (init and anim) for
// the particle machine, which runs them over every record. A particle
// renderer draws the live records.
//
// With configuration "lpsonescript" all systems share one Lua state and
// each keeps its script's Update under "Update<index>".
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/anim/particlefunction.h"
#include "core/anim/particlerenderer.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "core/script/luabindtarget.h"

struct lua_State;
class TScript;
class TScriptCode;

// Low 16 bits: the member's base (signed; -(i + 1) for data source i);
// high 16 bits: its size in floats.
using ParticleMember = uint32_t;

// Its Lua functions are bound to it and do nothing once it is gone.
class TLuaParticleSystem : public TParticleHost, public TLuaBindTarget {
 public:
  using TFactory = TParticleFunction* (*)();

  struct PInstruction {
    std::shared_ptr<TParticleFunction> mOp;
    std::vector<unsigned char> mWidths;  // reported width of each operand
    uint8_t mArgc = 0;
  };

  // Without a renderer the system makes and owns a T2dParticleRenderer.
  explicit TLuaParticleSystem(TParticleRenderer* renderer = nullptr);
  virtual ~TLuaParticleSystem();
  TLuaParticleSystem(const TLuaParticleSystem&) = delete;
  TLuaParticleSystem& operator=(const TLuaParticleSystem&) = delete;

  // Runs name as source when it has no ".lua", else the script file; false
  // when the file is missing or does not load.
  virtual bool Init(str name);
  // The script's Update with the seconds, then every live particle.
  virtual void Update(int ms);
  void Draw(const TVec3& offset);

  bool IsDone() const { return mDone; }
  void SetDone() { mDone = true; }
  void ResetDone() { mDone = false; }
  int GetParticleCount() const { return mParticles->GetCount(); }

  // The source stays the caller's; returns its (negative) member base.
  int RegisterDataSource(str name, TParticleFunction* source);
  void RegisterFunction(str name, TFactory factory);
  // A new op instance, or a data source of that name; empty (after an
  // alert) for an unknown name.
  std::shared_ptr<TParticleFunction> GetParticleFunction(str name);

  void SetNumParticles(int n);
  void SetTexture(str name);
  void SetRendererOption1(const char* name, float a);
  void SetRendererOption2(const char* name, float a, float b);
  void SetRendererOption3(const char* name, float a, float b, float c);
  void SetRendererOption4(const char* name, float a, float b, float c, float d);
  // Members past 255 floats (or 255 members) are refused: the result is 0
  // and ok (when given) false. After SetNumParticles the records are made
  // again at the new size, dropping every particle.
  ParticleMember Allocate(unsigned char size, bool* ok = nullptr);

  int CompileParam(lua_State* L);
  int GetParticleMemberParts(lua_State* L);
  void AccumulateInitStream();
  void AccumulateAnimStream();
  void CreateParticles(float n);
  void ProcessParticles(int ms);

  TParticleFunction* GetDataSource(int index) const override;

  TScript* GetScript() const { return mScript; }
  TParticleRenderer* GetRenderer() const { return mRenderer; }
  TParticleCollection* GetParticles() const { return mParticles.get(); }
  const std::vector<PInstruction>& GetInitStream() const { return mInitStream; }
  const std::vector<PInstruction>& GetAnimStream() const { return mAnimStream; }
  const std::vector<PInstruction>& GetPending() const { return mPending; }
  int GetFloatsPerParticle() const { return mFloatsPerParticle; }
  int GetUpdateIndex() const { return mUpdateIndex; }

  // The most particles one system keeps.
  static constexpr int kMaxParticles = 65536;

  static TScript* gScript;
  static int gScriptUseCount;
  static int gUpdateCount;

 private:
  struct TStreamDepth {
    int mEntries = 0;
    int mFloats = 0;
  };

  void SetUpLua();
  void RegisterOps();
  void RegisterHostFunctions();
  template <class Method>
  void Bind(const char* name, Method method);
  void SetNumParticlesFromLua(double n);
  int AllocateFromLua(lua_State* L);
  void RunChunk(const char* source, size_t size, const char* name);
  void PushMember(lua_State* L, ParticleMember member);
  bool IsMember(lua_State* L, int index);
  void Accumulate(std::vector<PInstruction>* stream, TStreamDepth* depth);
  void AddInstruction(TParticleFunction* op, uint8_t argc, const std::vector<unsigned char>& widths);
  int CompileTable(lua_State* L);
  // Runs a stream over one record; false when an op stopped it.
  void RunStream(const std::vector<PInstruction>& stream, float* record, uint32_t elapsed, bool* alive);
  void PrepareParticleState();
  bool IsShared() const { return mUpdateIndex > 0 || mSharedMode; }

  bool mOwnsRenderer = false;
  TParticleRenderer* mRenderer = nullptr;
  std::unique_ptr<TParticleCollection> mParticles;
  TScript* mScript = nullptr;
  int mUpdateIndex = 0;
  bool mSharedMode = false;
  std::shared_ptr<TScriptCode> mScriptCode;
  str mFolder;
  std::vector<float> mRecords;
  uint8_t mFloatsPerParticle = 0;
  std::vector<unsigned char> mMemberSizes;
  std::vector<TParticleFunction*> mDataSources;
  std::map<str, TFactory> mFactories;
  std::vector<PInstruction> mInitStream;
  std::vector<PInstruction> mAnimStream;
  std::vector<PInstruction> mPending;
  TStreamDepth mInitDepth, mAnimDepth;
  float mDrawScale = 1.0f;
  bool mDone = false;
  float mCreationCredit = 0;
  int mCompileDepth = 0;
  static constexpr int kMaxCompileDepth = 100;

  // The machine's storage, reused for every particle.
  float mStackFloats[kParticleStackFloats];
  unsigned char mStackWidths[256];
  TParamSet mStack;
  TParticleState mParticleState;
};

extern int gRandomCount;
