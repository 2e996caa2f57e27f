#pragma once
// The particle service: owns every live emitter, advances them on a clock
// of its own, draws them, pauses and resumes them, deletes those that are
// done and, at every level launch (UnInit), all of them. Time spent paused
// reaches the emitters at the first update after the pause. Main thread only.
#include <list>
#include <memory>
#include <utility>

#include "core/base/clock.h"
#include "game/core/particleemitter.h"
#include "game/core/service.h"

class ParticleManager : public Service {
 public:
  static void CreateInstance();
  static ParticleManager* mInstance__;

  ~ParticleManager() override;
  void Init() override;
  // Deletes every emitter.
  void UnInit() override;

  // Takes the emitter; its id.
  TEmitterId AddEmitter(std::unique_ptr<ParticleEmitter> emitter);
  // The live emitter of that id, or null once it is gone.
  ParticleEmitter* FindEmitter(TEmitterId id) const;
  size_t GetEmitterCount() const { return mEmitters.size(); }

  void Update();
  void Draw();
  void Pause();
  void Resume();
  bool IsPaused() const { return mPaused; }
  TClock& GetClock() { return mClock; }

 private:
  ParticleManager();

  TClock mClock;
  uint32_t mLastTime = 0;
  std::list<std::pair<TEmitterId, std::unique_ptr<ParticleEmitter>>> mEmitters;
  bool mPaused = false;
  TEmitterId mLastId = 0;
};
