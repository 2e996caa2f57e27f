/*
 * Plays Lua animation scripts that choose which frame of an animated texture a sprite shows. The
 * first Play builds a Lua state from the prelude, the host functions and the texture's script;
 * each Play then starts a fresh coroutine on that state, wrapped in a task that the task list
 * resumes. Scripts call back into the sprite through closures that carry its address. Since such a
 * call can stop or replace the very coroutine making it, tasks are first parked and their deletion
 * is put off while they run. The lists of running, doomed and live objects are shared by all
 * sprites.
 */
#include "core/animatedsprite.h"

#include <algorithm>
#include <set>

#include "core/animatedtexture.h"
#include "core/debug.h"
#include "core/luapreludes.h"
#include "core/luastack.h"
#include "core/platform.h"
#include "core/random.h"
#include "core/script.h"
#include "core/texture.h"
#include "lua.h"

namespace {

// Parked tasks whose coroutine (or a coroutine of whose state) was running
// when they were to be deleted.
std::vector<TAnimTask*>& Doomed() {
  static std::vector<TAnimTask*> sDoomed;
  return sDoomed;
}

// Holds the tasks now inside Resume. There can be several, since a script may start another
// sprite's coroutine, which then runs nested in the first.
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

void DeleteFinishedDoomed() {
  std::vector<TAnimTask*> keep;
  std::vector<TAnimTask*> doomed;
  // The list is emptied before anything is deleted, so a destructor that dooms another task adds
  // to the new list and not to the one being walked.
  doomed.swap(Doomed());
  for (TAnimTask* task : doomed) {
    if (ScriptOfRunningThread(task))
      keep.push_back(task);
    else
      delete task;
  }
  Doomed().insert(Doomed().end(), keep.begin(), keep.end());
}

// Sprites alive: the Lua functions of a sprite's state refuse to act on a
// sprite that is gone.
std::set<const TAnimatedSprite*>& LiveSprites() {
  static std::set<const TAnimatedSprite*> sLive;
  return sLive;
}

// The address is only looked up, never dereferenced, until it is known to belong to a live sprite;
// callers must handle null.
TAnimatedSprite* SpriteOf(lua_State* L) {
  auto* sprite = static_cast<TAnimatedSprite*>(lua_touserdata(L, lua_upvalueindex(1)));
  return LiveSprites().count(sprite) ? sprite : nullptr;
}

// Lua counts numbers as strings, so 12 arrives as "12"; nil, a missing argument or a table gives
// an empty string.
str StringArg(lua_State* L, int i) {
  return lua_isstring(L, i) ? str(lua_tostring(L, i), static_cast<unsigned long>(lua_strlen(L, i))) : str();
}

// Converting an out-of-range double to int is undefined in C++, so the ends are clamped: 3e9
// becomes 2147483647. NaN and missing arguments give 0.
int ClampedInt(lua_State* L, int i) {
  double v = lua_tonumber(L, i);
  if (!(v > -2147483648.0)) return v != v ? 0 : -2147483647 - 1;
  return v < 2147483647.0 ? int(v) : 2147483647;
}

int LuaSetCurrentFrame(lua_State* L) {
  if (TAnimatedSprite* s = SpriteOf(L)) s->SetCurrentFrame(ClampedInt(L, 1));
  return 0;
}

int LuaWaitLuaNextFrame(lua_State* L) {
  TAnimatedSprite* s = SpriteOf(L);
  return s ? s->WaitLuaNextFrame(L) : 0;
}

int LuaDie(lua_State* L) {
  if (TAnimatedSprite* s = SpriteOf(L)) s->Die();
  return 0;
}

int LuaPause(lua_State* L) {
  if (TAnimatedSprite* s = SpriteOf(L)) s->Pause(lua_toboolean(L, 1) != 0, ClampedInt(L, 2));
  return 0;
}

int LuaIsPlaying(lua_State* L) {
  TAnimatedSprite* s = SpriteOf(L);
  lua_pushboolean(L, s && s->IsPlaying(ClampedInt(L, 1)));
  return 1;
}

int LuaLoad(lua_State* L) {
  TAnimatedSprite* s = SpriteOf(L);
  lua_pushboolean(L, s && s->Init(StringArg(L, 1), StringArg(L, 2), StringArg(L, 3)));
  return 1;
}

int LuaGetScript(lua_State* L) {
  TAnimatedSprite* s = SpriteOf(L);
  str script = s && s->GetSource() ? s->GetSource()->GetScript() : str();
  lua_pushlstring(L, script.c_str(), script.length());
  return 1;
}

int LuaSetAlpha(lua_State* L) {
  if (TAnimatedSprite* s = SpriteOf(L)) s->SetAlpha(float(lua_tonumber(L, 1)));
  return 0;
}

int LuaSetLayer(lua_State* L) {
  if (TAnimatedSprite* s = SpriteOf(L)) s->SetLayer(ClampedInt(L, 1));
  return 0;
}

int LuaRemoveSprite(lua_State* L) {
  if (TAnimatedSprite* s = SpriteOf(L)) s->RemoveSprite();
  return 0;
}

int LuaRandom(lua_State* L) {
  double lo = lua_tonumber(L, 1), hi = lua_tonumber(L, 2);
  // Negative numbers and NaN become 0, and large ones stop at 4294967295.
  auto toUnsigned = [](double v) { return v > 0 ? (v < 4294967295.0 ? unsigned(v) : 4294967295u) : 0u; };
  lua_pushnumber(L, TAnimatedSprite::Random(toUnsigned(lo), toUnsigned(hi)));
  return 1;
}

}  // namespace

// Each call first frees the doomed tasks that no longer run, so a null task makes it a plain
// sweep. A task that is still running is only queued and waits for a later call.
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
  // Starts paused, so the list does not resume the coroutine before Start has given it a function.
  // The task owns the thread and deletes it.
  Pause();
}

TAnimationThreadTask::~TAnimationThreadTask() { delete mThread; }

bool TAnimationThreadTask::IsAlive() const { return mThread && mThread->CoroutineActive(); }

bool TAnimationThreadTask::Animate() {
  // A nested pass over the task list from inside the script must not resume a coroutine that is
  // already running.
  if (!mThread || mRunning) return true;
  mRunning = true;
  RunningThreads().push_back(this);
  if (mThread->CoroutineActive() && mThread->Resume(0) != 0) Pause();
  // The script may have retired this task during Resume. Its entry in RunningThreads kept it from
  // being deleted, so the members are still valid here; the entry must not be removed earlier.
  RunningThreads().erase(std::find(RunningThreads().begin(), RunningThreads().end(), this));
  mRunning = false;
  if (!mThread->CoroutineActive()) Pause();
  return true;
}

// Runs the global function at once, up to its first yield or its end, before returning. A name
// that is not a function comes back as a non-zero status.
int TAnimationThreadTask::Start(const char* name) {
  lua_State* L = mThread->GetState();
  lua_pushstring(L, name);
  lua_gettable(L, LUA_GLOBALSINDEX);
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
  DeleteAnimationTask(*parked);
  *parked = nullptr;
  if (*running && list->OrphanTask(*running)) {
    (*running)->Pause();
    *parked = *running;
  }
  *running = nullptr;
}

}  // namespace

// The coroutine goes before the script because it lives in the script's state. The parked pair is
// deleted in the same order on the next Reset.
void TAnimatedSpriteData::Reset() {
  TTaskList* list = TAnimatedSprite::GetTaskList();
  // Retire takes a base class pointer and nulls only this copy, so the member is cleared
  // separately.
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
    // The id is built from an address and can differ between runs, so it must not be stored. The
    // mask keeps it non-negative.
    return int(reinterpret_cast<uintptr_t>(&sAddress) & 0x7fffffff);
  }();
  return sId;
}

TAnimatedSprite::TAnimatedSprite(int layer) : TSprite(layer), mData(new TAnimatedSpriteData) {
  LiveSprites().insert(this);
}

TAnimatedSprite::~TAnimatedSprite() {
  // Comes first, so that host functions called while the state is torn down find no sprite.
  LiveSprites().erase(this);
  // The first Reset parks what is current, and the second deletes what the first parked, or dooms
  // it if it is still running.
  mData->Reset();
  mData->Reset();
  mData->mSource.reset();
}

std::shared_ptr<TAnimatedSprite> TAnimatedSprite::Create(int layer) { return std::make_shared<TAnimatedSprite>(layer); }

TTaskList* TAnimatedSprite::GetTaskList() {
  if (TPlatform* platform = TPlatform::GetInstance()) {
    if (TTaskList* list = platform->GetTaskList()) return list;
  }
  // Without a platform list tasks go to this private one, so callers never get null.
  static TTaskList sOwnList;
  return &sOwnList;
}

void TAnimatedSprite::SetTexture(std::shared_ptr<TTexture> texture) {
  if (texture && texture->IsKindOf(TAnimatedTexture::ClassId()))
    mData->mSource = std::static_pointer_cast<TAnimatedTexture>(texture);
  else
    mData->mSource.reset();
  TSprite::SetTexture(std::move(texture));
}

// Replaces only the frame source: a Lua state already built keeps its script. On failure the old
// source is gone as well.
bool TAnimatedSprite::Init(str name, str image, str mask) {
  mData->mSource = TAnimatedTexture::Get(name, image, mask);
  return mData->mSource != nullptr;
}

void TAnimatedSprite::SetClock(TClock* clock) {
  mData->mClock = clock;
  if (mData->mThread) mData->mThread->SetClock(clock);
}

void TAnimatedSprite::SetCurrentFrame(int n) {
  // -1 is the lowest value accepted; anything below leaves the frame unchanged.
  if (n < -1) return;
  mData->mCurrentFrame = n;
  if (mData->mSource && n < mData->mSource->GetNumFrames()) mData->mSource->SetCurrentFrame(n);
}

int TAnimatedSprite::GetNumFrames() const { return mData->mSource ? mData->mSource->GetNumFrames() : 1; }

// Sprites can share one texture, which holds a single current frame. Each sprite therefore sets
// its own frame just before the base class draws, tests or measures.
void TAnimatedSprite::ApplyFrame() {
  if (mData->mSource) mData->mSource->SetCurrentFrame(mData->mCurrentFrame);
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
  // The registration point serves as the offset for this measurement only, and the flag is taken
  // back below. A mirrored frame measures it from the other side: width 40 and point 10 give 30.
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
  static const struct {
    const char* mName;
    int (*mFunction)(lua_State*);
  } kFunctions[] = {
      {"SetCurrentFrame", LuaSetCurrentFrame}, {"WaitLuaNextFrame", LuaWaitLuaNextFrame},
      {"Die", LuaDie},                         {"Pause", LuaPause},
      {"IsPlaying", LuaIsPlaying},             {"Load", LuaLoad},
      {"GetScript", LuaGetScript},             {"SetAlpha", LuaSetAlpha},
      {"SetLayer", LuaSetLayer},               {"RemoveSprite", LuaRemoveSprite},
      {"Random", LuaRandom},
  };
  lua_State* L = mData->mScript->GetState();
  // The sprite travels as a light userdata upvalue, which does not keep it alive; SpriteOf checks
  // it on each call.
  for (const auto& f : kFunctions) {
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, f.mFunction, 1);
    LuaSetGlobal(L, f.mName);
  }
}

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
  // Registered after the prelude, replacing globals of the same name, and before the texture's
  // script, which may call these functions while it loads.
  RegisterHostFunctions();
  if (mData->mSource) {
    str folder = mData->mSource->GetPath();
    // The search path is static, so it is set again right before this script loads. Nothing is put
    // between folder and pattern, so the folder must end in its separator.
    TScript::mLuaPath = str::getFormatted("?;?.lua;scripts/?;scripts/?.lua;%s?;%s?.lua", folder.c_str(), folder.c_str());
    script->DoLuaString(mData->mSource->GetScript());
  }
}

void TAnimatedSprite::Play(str name) {
  // The state outlives single plays, so globals set by one animation are seen by the next. After
  // Die it is null and gets rebuilt here.
  if (!mData->mScript) {
    if (!mData->mSource) return;
    NewScript();
  }
  Stop();
  auto* thread = new TAnimationThreadTask(mData->mScript->NewThread(), mData->mClock);
  // Must be set before Start, which runs the script at once: a WaitLuaNextFrame in its first
  // stretch looks for the task here.
  mData->mThread = thread;
  GetTaskList()->AdoptTask(thread);
  // With an empty name the coroutine exists but runs nothing, and its task stays paused.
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
  if (depth == 0) return;
  for (const TSpriteRef& child : mChildren) {
    if (child->IsKindOf(ClassId())) static_cast<TAnimatedSprite*>(child.get())->Pause(pause, depth - 1);
  }
}

bool TAnimatedSprite::IsPlaying(int depth) {
  if (mData->mThread && mData->mThread->IsAlive()) return true;
  // Depth counts levels of children: 0 asks this sprite alone, 1 adds its children, and -1 never
  // reaches 0 and so searches the whole tree. A child of another class is skipped with everything
  // below it.
  if (depth == 0) return false;
  for (const TSpriteRef& child : mChildren) {
    if (child->IsKindOf(ClassId()) && static_cast<TAnimatedSprite*>(child.get())->IsPlaying(depth - 1)) return true;
  }
  return false;
}

// Can be called from the sprite's own coroutine, which is parked and finishes its current stretch.
// The sprite itself stays with its parent.
void TAnimatedSprite::Die() { mData->Reset(); }

void TAnimatedSprite::RemoveSprite() {
  if (!mParent) return;
  // Keeps this sprite alive until the call returns to its caller.
  TSpriteRef self = shared_from_this();
  mParent->RemoveChild(self);
}

int TAnimatedSprite::WaitLuaNextFrame(lua_State* L) {
  TAnimationThreadTask* thread = mData->mThread;
  if (thread) {
    // One argument sets the delay until the next resume, with negatives taken as 0. Any other
    // argument count pauses the task until something else wakes it.
    if (lua_gettop(L) == 1)
      thread->SetDelay(uint32_t(std::max(0, ClampedInt(L, 1))), true, true, false);
    else
      thread->Pause();
  }
  // Only the sprite's current coroutine may yield here. A call from the main state or from a
  // replaced coroutine simply returns.
  if (thread && thread->GetThread() && L == thread->GetThread()->GetState()) return lua_yield(L, 0);
  return 0;
}

unsigned int TAnimatedSprite::Random(unsigned int min, unsigned int max) {
  if (max == min) return min;
  static TRandom sRandom;
  // The upper bound is excluded: 5 and 8 give 5 + r % 3, that is 5, 6 or 7. Equal bounds return
  // early above, which avoids a division by zero.
  return min + sRandom.Rand32() % (max - min);
}
