#pragma once
// One particle effect of a scene: an engine particle system and the data
// source "dLocus" through which its script reads where the emitter is.
// Emitters belong to the particle manager from their creation; others hold
// the id that Create hands out and look the emitter up, since an emitter
// goes when its system finishes and at every level launch.
#include <cstdint>
#include <memory>

#include "core/anim/luaparticlesystem.h"
#include "core/anim/particlefunction.h"
#include "core/base/vec.h"

using TEmitterId = uint32_t;  // 0 names no emitter

// Pushes the emitter's screen position (two floats) for the particle script.
class EmitterPosition : public TParticleFunction {
 public:
  static int ClassId();
  const char* GetTypeName() const override { return "EmitterPosition"; }
  bool IsKindOf(int id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }
  ~EmitterPosition() override = default;
  int GetReturnSize(int argc, unsigned char* widths) override;
  bool Process(TParticleState& state, TParticleMachineState& machine) override;

  // Screen coordinates; the owner of the effect moves it directly.
  TVec2 mPosition;
};

TParticleFunction* EmitterPositionDynamicCreate();

class ParticleEmitter : public EmitterPosition {
 public:
  // A new emitter running the particle script (a file name, or source
  // text), handed to the particle manager; its id, or 0 without a manager.
  static TEmitterId Create(str script);

  ParticleEmitter();
  // Registers "dLocus" and loads the script into the system.
  void Init(str const& script);
  void Update(int ms) { mSystem.Update(ms); }
  void Draw() { mSystem.Draw(TVec3(0, 0, 0)); }
  bool IsDone() const { return mSystem.IsDone(); }
  TLuaParticleSystem& GetSystem() { return mSystem; }

 private:
  TLuaParticleSystem mSystem;
};
