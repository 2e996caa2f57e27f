#pragma once
// A sprite that shows one animated texture and steps through its frames by
// running the texture's Lua animation script. Each playing sprite has a Lua
// state of its own, started with the built-in animation commands; Play runs
// one of the script's functions as a coroutine that the platform's task list
// resumes whenever the delay it asked for has passed on the sprite's clock.
// Sprites sharing a texture each push their own frame into it before drawing.
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/base/task.h"
#include "core/render/sprite.h"
#include "core/script/luabindtarget.h"

struct lua_State;
class TAnimatedTexture;
class TClock;
class TScript;
class TTaskList;

// The task that resumes a sprite's animation coroutine.
class TAnimationThreadTask : public TAnimTask {
 public:
  TAnimationThreadTask(TScript* thread, TClock* clock);
  ~TAnimationThreadTask() override;
  TAnimationThreadTask(const TAnimationThreadTask&) = delete;
  TAnimationThreadTask& operator=(const TAnimationThreadTask&) = delete;

  bool Animate() override;
  // Resumes the coroutine with the global function `name` on its stack;
  // the lua_resume status.
  int Start(const char* name);
  bool IsAlive() const;
  bool IsRunning() const { return mRunning; }
  TScript* GetThread() const { return mThread; }

 private:
  TScript* mThread;
  bool mRunning = false;
};

struct TAnimatedSpriteData {
  int mCurrentFrame = 0;
  std::shared_ptr<TAnimatedTexture> mSource;
  TClock* mClock = nullptr;
  TScript* mScript = nullptr;
  TAnimationThreadTask* mThread = nullptr;
  TAnimTask* mRetiredScript = nullptr;
  TAnimTask* mRetiredThread = nullptr;

  // Parks the coroutine's and the state's tasks, deleting those parked before.
  void Reset();
};

// Deletes a parked task, or keeps it until it is no longer running (a sprite
// may be stopped, or even destroyed, from inside its own coroutine).
void DeleteAnimationTask(TAnimTask* task);

// Its script's functions are bound to it and do nothing once it is gone.
class TAnimatedSprite : public TSprite, public TLuaBindTarget {
 public:
  static int ClassId();
  str GetTypeName() const override { return "TAnimatedSprite"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit TAnimatedSprite(int layer);
  ~TAnimatedSprite() override;

  static std::shared_ptr<TAnimatedSprite> Create(int layer);
  // The task list animations run on: the platform's, or one of our own when
  // there is no platform (tests drive it).
  static TTaskList* GetTaskList();

  void Draw(const TDrawSpec& parent, int depth) override;
  // Adds the frame shown.
  void AddLook(TSpriteLook& look, int depth) const override;
  TRect GetRect(const TDrawSpec& parent, int depth) override;
  bool HitTest(const TPoint& point, const TDrawSpec& parent, int alphaThreshold, int depth) override;
  // An animated texture also becomes the animation source; any other clears it.
  void SetTexture(std::shared_ptr<TTexture> texture) override;

  bool Init(str name, str image, str mask);
  void SetClock(TClock* clock);
  void SetCurrentFrame(int n);
  int GetCurrentFrame() const { return mData->mCurrentFrame; }
  int GetNumFrames() const;
  void SetAlpha(float a) { mSpec.mAlpha = a; }
  float GetAlpha() const { return mSpec.mAlpha; }
  std::shared_ptr<TAnimatedTexture> GetSource() const { return mData->mSource; }

  void NewScript();
  void Play(str name);
  void Stop();
  void Pause(bool pause, int depth);
  bool IsPlaying(int depth);
  void Die();
  void RemoveSprite();
  int WaitLuaNextFrame(lua_State* L);
  static unsigned int Random(unsigned int min, unsigned int max);

  TScript* GetScript() const { return mData->mScript; }

 private:
  void RegisterHostFunctions();
  // The source's animation script; empty without a source.
  str GetSourceScript() const;
  void ApplyFrame();

  std::unique_ptr<TAnimatedSpriteData> mData;
};
