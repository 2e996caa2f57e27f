/*
 * Runs a sprite's frame animation as a Lua coroutine and keeps its tasks alive for as long as Lua
 * is inside them. Play builds the script state on first use through NewScript, then starts a named
 * global function as a coroutine task on the shared task list. The script picks frames with
 * SetCurrentFrame and gives up control with WaitLuaNextFrame, whose delay decides when Animate
 * resumes it. Because a script can stop or destroy its own sprite in mid-call, replaced tasks are
 * first parked by Retire and deleted later through DeleteAnimationTask, which puts off any task
 * still in RunningThreads.
 */
#include "core/anim/animatedsprite.h"

#include <algorithm>

#include "core/anim/animatedtexture.h"
#include "core/anim/luapreludes.h"
#include "core/base/debug.h"
#include "core/base/platformservices.h"
#include "core/base/random.h"
#include "core/render/spritelook.h"
#include "core/render/texture.h"
#include "core/script/luabind.h"
#include "core/script/luanumber.h"
#include "core/script/luastack.h"
#include "core/script/script.h"
#include "lua.h"

namespace {

// Parked tasks whose coroutine (or a coroutine of whose state) was running
// when they were to be deleted.
std::vector<TAnimTask*>& Doomed() {
  static std::vector<TAnimTask*> sDoomed;
  return sDoomed;
}

// Coroutine tasks now inside Resume; there can be several when a script's call leads to another
// task being resumed.
std::vector<const TAnimationThreadTask*>& RunningThreads() {
  static std::vector<const TAnimationThreadTask*> sRunning;
  return sRunning;
}

bool ScriptOfRunningThread(const TAnimTask* task) {
  for (const TAnimationThreadTask* thread : RunningThreads()) {
    if (thread == task) return true;
    // A state must outlive every coroutine of it that runs.
    if (thread->GetThread() && TScript::FromState(thread->GetThread()->GetState()) == task) return true;
  }
  return false;
}

// Works on a swapped-out copy, so a destructor that dooms further tasks cannot disturb the loop.
void DeleteFinishedDoomed() {
  std::vector<TAnimTask*> keep;
  std::vector<TAnimTask*> doomed;
  doomed.swap(Doomed());
  for (TAnimTask* task : doomed) {
    if (ScriptOfRunningThread(task))
      keep.push_back(task);
    else
      delete task;
  }
  // Appends instead of assigning, to keep whatever was doomed while the loop ran.
  Doomed().insert(Doomed().end(), keep.begin(), keep.end());
}

}  // namespace

// Takes ownership of the task. A null task still sweeps the ones put off earlier.
void DeleteAnimationTask(TAnimTask* task) {
  DeleteFinishedDoomed();
  if (!task) return;
  if (ScriptOfRunningThread(task))
    Doomed().push_back(task);
  else
    delete task;
}

// ---- coroutine task ---------------------------------------------------------------

TAnimationThreadTask::TAnimationThreadTask(TScript* thread, TClock* clock) : TAnimTask(clock), mThread(thread) {
  // Starts paused, so the task list does not resume a coroutine that has no function yet; Start
  // makes the first Resume itself.
  Pause();
}

TAnimationThreadTask::~TAnimationThreadTask() { delete mThread; }

bool TAnimationThreadTask::IsAlive() const { return mThread && mThread->CoroutineActive(); }

bool TAnimationThreadTask::Animate() {
  // mRunning stops a coroutine from being resumed from within itself.
  if (!mThread || mRunning) return true;
  mRunning = true;
  // While listed here the task is not freed by DeleteAnimationTask, so the lines after Resume can
  // still use its members even if the script called Die.
  RunningThreads().push_back(this);
  if (mThread->CoroutineActive() && mThread->Resume(0) != 0) Pause();
  RunningThreads().erase(std::find(RunningThreads().begin(), RunningThreads().end(), this));
  mRunning = false;
  if (!mThread->CoroutineActive()) Pause();
  return true;
}

// Runs the function at once, up to its first yield or its end, and returns the status of Resume, 0
// meaning no error.
int TAnimationThreadTask::Start(const char* name) {
  // Raw: a script's __index on the globals must not raise outside a call.
  LuaGetGlobal(mThread->GetState(), name);
  mRunning = true;
  RunningThreads().push_back(this);
  int status = mThread->Resume(0);
  RunningThreads().erase(std::find(RunningThreads().begin(), RunningThreads().end(), this));
  mRunning = false;
  if (!mThread->CoroutineActive()) Pause();
  return status;
}

// ---- private record ---------------------------------------------------------------

namespace {

// Takes a running task off the list and parks it, paused, deleting the one
// parked before. Only a task the list gave up is parked: one the list no
// longer holds was deleted with the list (a sprite may outlive it) and is
// not ours to touch.
void Retire(TTaskList* list, TAnimTask** running, TAnimTask** parked) {
  // A task therefore outlives its retirement by one round: the next Retire on the same slot
  // deletes it, or dooms it if it is still running.
  DeleteAnimationTask(*parked);
  *parked = nullptr;
  if (*running && list->OrphanTask(*running)) {
    (*running)->Pause();
    *parked = *running;
  }
  *running = nullptr;
}

}  // namespace

// The thread slot goes first, so a parked coroutine is deleted before the parked script whose
// state it may belong to.
void TAnimatedSpriteData::Reset() {
  TTaskList* list = TAnimatedSprite::GetTaskList();
  TAnimTask* thread = mThread;
  Retire(list, &thread, &mRetiredThread);
  mThread = nullptr;
  TAnimTask* script = mScript;
  Retire(list, &script, &mRetiredScript);
  mScript = nullptr;
}

// ---- sprite -----------------------------------------------------------------------

int TAnimatedSprite::ClassId() {
  static const int sId = [] {
    static int sAddress;
    return int(reinterpret_cast<uintptr_t>(&sAddress) & 0x7fffffff);
  }();
  return sId;
}

TAnimatedSprite::TAnimatedSprite(int layer) : TSprite(layer), mData(new TAnimatedSpriteData) {
}

TAnimatedSprite::~TAnimatedSprite() {
  // The first Reset only parks the live tasks; the second deletes the parked ones, or dooms them
  // if they are running.
  mData->Reset();
  mData->Reset();
  mData->mSource.reset();
}

std::shared_ptr<TAnimatedSprite> TAnimatedSprite::Create(int layer) { return std::make_shared<TAnimatedSprite>(layer); }

TTaskList* TAnimatedSprite::GetTaskList() {
  if (TPlatformServices* platform = TPlatformServices::Current()) {
    if (TTaskList* list = platform->GetTaskList()) return list;
  }
  static TTaskList sOwnList;
  return &sOwnList;
}

void TAnimatedSprite::SetTexture(std::shared_ptr<TTexture> texture) {
  if (texture && texture->IsKindOf(TAnimatedTexture::ClassId()))
    mData->mSource = std::static_pointer_cast<TAnimatedTexture>(texture);
  else
    mData->mSource.reset();
  // Moved last, since the test and the cast above still need the pointer.
  TSprite::SetTexture(std::move(texture));
}

bool TAnimatedSprite::Init(str name, str image, str mask) {
  mData->mSource = TAnimatedTexture::Get(name, image, mask);
  return mData->mSource != nullptr;
}

void TAnimatedSprite::SetClock(TClock* clock) {
  mData->mClock = clock;
  if (mData->mThread) mData->mThread->SetClock(clock);
}

// A frame past the end is still remembered but not passed to the source here: with 5 frames, 7
// changes only mCurrentFrame.
void TAnimatedSprite::SetCurrentFrame(int n) {
  if (n < -1) return;
  mData->mCurrentFrame = n;
  if (mData->mSource && n < mData->mSource->GetNumFrames()) mData->mSource->SetCurrentFrame(n);
}

int TAnimatedSprite::GetNumFrames() const { return mData->mSource ? mData->mSource->GetNumFrames() : 1; }

// The source is a shared pointer, so another holder may have left it on a different frame;
// drawing, hit tests and rectangles set it again first.
void TAnimatedSprite::ApplyFrame() {
  if (mData->mSource) mData->mSource->SetCurrentFrame(mData->mCurrentFrame);
}

void TAnimatedSprite::AddLook(TSpriteLook& look, int depth) const {
  TSprite::AddLook(look, depth);
  look.Add(mData->mSource.get());
  look.Add(mData->mCurrentFrame);
}

void TAnimatedSprite::Draw(const TDrawSpec& parent, int depth) {
  ApplyFrame();
  TSprite::Draw(parent, depth);
}

bool TAnimatedSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int alphaThreshold, int depth) {
  ApplyFrame();
  return TSprite::HitTest(point, parent, alphaThreshold, depth);
}

TRect TAnimatedSprite::GetRect(const TDrawSpec& parent, int depth) {
  if ((mSpec.mFlags & kDrawAtOffset) || !mData->mSource) {
    ApplyFrame();
    return TSprite::GetRect(parent, depth);
  }
  const TAnimatedTexture& source = *mData->mSource;
  // The offset flag is set only for this call, and an offset the caller set takes the branch
  // above. Mirroring measures the registration point from the opposite edge: in a frame 64 wide, x
  // 20 becomes 44.
  mSpec.mFlags |= kDrawAtOffset;
  TPoint reg = source.GetRegistrationPoint(mData->mCurrentFrame);
  TRect frame = source.GetFrameRect(mData->mCurrentFrame);
  mSpec.mOffset.x = float((mSpec.mFlags & kDrawMirrorX) ? frame.Width() - reg.x : reg.x);
  mSpec.mOffset.y = float((mSpec.mFlags & kDrawMirrorY) ? frame.Height() - reg.y : reg.y);
  ApplyFrame();
  TRect rect = TSprite::GetRect(parent, depth);
  mSpec.mFlags &= ~uint32_t(kDrawAtOffset);
  return rect;
}

// ---- Lua ------------------------------------------------------------------------

void TAnimatedSprite::RegisterHostFunctions() {
  lua_State* L = mData->mScript->GetState();
  LuaBindGlobal(L, "SetCurrentFrame", this, &TAnimatedSprite::SetCurrentFrame);
  LuaBindGlobal(L, "WaitLuaNextFrame", this, &TAnimatedSprite::WaitLuaNextFrame);
  LuaBindGlobal(L, "Die", this, &TAnimatedSprite::Die);
  LuaBindGlobal(L, "Pause", this, &TAnimatedSprite::Pause);
  LuaBindGlobal(L, "IsPlaying", this, &TAnimatedSprite::IsPlaying);
  LuaBindGlobal(L, "Load", this, &TAnimatedSprite::Init);
  LuaBindGlobal(L, "GetScript", this, &TAnimatedSprite::GetSourceScript);
  LuaBindGlobal(L, "SetAlpha", this, &TAnimatedSprite::SetAlpha);
  LuaBindGlobal(L, "SetLayer", this, &TAnimatedSprite::SetLayer);
  LuaBindGlobal(L, "RemoveSprite", this, &TAnimatedSprite::RemoveSprite);
  LuaBindGlobal(L, "Random", &TAnimatedSprite::Random);
}

str TAnimatedSprite::GetSourceScript() const { return mData->mSource ? mData->mSource->GetScript() : str(); }

void TAnimatedSprite::NewScript() {
  mData->Reset();
  TScript* script = new TScript(nullptr);
  mData->mScript = script;
  script->SetClock(mData->mClock);
  GetTaskList()->AdoptTask(script);
  lua_State* L = script->GetState();
  int top = lua_gettop(L);
  if (LoadChunk(L, kAnimationPrelude, kAnimationPreludeSize, "ganimationscript") == 0)
    script->RunFunction(0, 0);
  else
    WriteDbg("Lua error in ganimationscript: %s", lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
  lua_settop(L, top);
  // Bound before the source's script runs, so its top-level code can already call these functions.
  RegisterHostFunctions();
  if (mData->mSource) {
    str folder = mData->mSource->GetPath();
    // No separator is added after the folder: "anim/" gives "anim/?;anim/?.lua". The path is
    // static, so each new script overwrites it.
    TScript::mLuaPath = str::getFormatted("?;?.lua;scripts/?;scripts/?.lua;%s?;%s?.lua", folder.c_str(), folder.c_str());
    script->DoLuaString(mData->mSource->GetScript());
  }
}

void TAnimatedSprite::Play(str name) {
  if (!mData->mScript) {
    if (!mData->mSource) return;
    NewScript();
  }
  // Only the coroutine is replaced; the script state and its globals carry over from one Play to
  // the next.
  Stop();
  auto* thread = new TAnimationThreadTask(mData->mScript->NewThread(), mData->mClock);
  // Set before Start, because the function runs at once and WaitLuaNextFrame looks the thread up
  // here.
  mData->mThread = thread;
  GetTaskList()->AdoptTask(thread);
  if (name.length() == 0) return;
  if (thread->Start(name.c_str()) != 0) WriteDbg("TAnimatedSprite::Play: lua_resume error: %s", name.c_str());
}

void TAnimatedSprite::Stop() {
  TAnimTask* thread = mData->mThread;
  Retire(GetTaskList(), &thread, &mData->mRetiredThread);
  mData->mThread = nullptr;
}

void TAnimatedSprite::Pause(bool pause, int depth) {
  if (!mData->mThread) return;
  if (mData->mScript) {
    if (pause)
      mData->mThread->Pause();
    else
      mData->mThread->SetDelay(1, true, true, false);
  }
  // Depth 1 reaches direct children only, and a negative depth never hits 0, so it goes all the
  // way down. Without a thread of its own the sprite returns earlier and leaves its children
  // alone.
  if (depth == 0) return;
  for (const TSpriteRef& child : mChildren) {
    if (child->IsKindOf(ClassId())) static_cast<TAnimatedSprite*>(child.get())->Pause(pause, depth - 1);
  }
}

bool TAnimatedSprite::IsPlaying(int depth) {
  // A paused coroutine counts as playing until it ends.
  if (mData->mThread && mData->mThread->IsAlive()) return true;
  if (depth == 0) return false;
  for (const TSpriteRef& child : mChildren) {
    if (child->IsKindOf(ClassId()) && static_cast<TAnimatedSprite*>(child.get())->IsPlaying(depth - 1)) return true;
  }
  return false;
}

void TAnimatedSprite::Die() { mData->Reset(); }

void TAnimatedSprite::RemoveSprite() {
  if (!mParent) return;
  // Keeps this sprite alive until the call returns to its caller.
  TSpriteRef self = shared_from_this();
  mParent->RemoveChild(self);
}

// With one argument the coroutine waits that long; otherwise it stays paused until something such
// as Pause(false) wakes it.
int TAnimatedSprite::WaitLuaNextFrame(lua_State* L) {
  TAnimationThreadTask* thread = mData->mThread;
  if (thread) {
    if (lua_gettop(L) == 1)
      thread->SetDelay(LuaNumberTo<uint32_t>(lua_tonumber(L, 1), 0, INT32_MAX), true, true, false);
    else
      thread->Pause();
  }
  // Yields only when called from the sprite's own coroutine. After Die there is no thread, so the
  // call returns and the script runs on.
  if (thread && thread->GetThread() && L == thread->GetThread()->GetState()) return lua_yield(L, 0);
  return 0;
}

// The upper bound is excluded: Random(3, 7) gives 3 to 6. Equal bounds return early, which avoids
// a modulo by zero.
unsigned int TAnimatedSprite::Random(unsigned int min, unsigned int max) {
  if (max == min) return min;
  static TRandom sRandom;
  return min + sRandom.Rand32() % (max - min);
}
