#include "core/audio/soundmanager.h"

#include <algorithm>
#include <chrono>

#include "core/audio/sound.h"
#include "core/audio/soundlock.h"
#include "core/audio/soundoutput.h"
#include "core/audio/soundstream.h"

TMutex SoundManagerMutex::mMutex;

namespace {

using TStreamList = std::vector<std::shared_ptr<TSoundStream>>;

bool RemoveFrom(TStreamList& list, const TSoundStream* stream) {
  auto found = std::find_if(list.begin(), list.end(), [stream](const auto& s) { return s.get() == stream; });
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

}  // namespace

void TSoundManagerData::ReleaseStreams() {
  TSoundManagerLock lock;
  TStreamList released;
  released.swap(mDelayedStreams);
  released.clear();
  released.swap(mActiveStreams);
  released.clear();
}

namespace {
// Waking again at once after a pass that left work due (the output has not
// yet marked a buffer played) would spin; this bounds the retries.
constexpr double kShortestWaitSeconds = 0.002;
}  // namespace

void SoundThread::Task(std::atomic<bool>* stop) {
  for (;;) {
    // Read before the flag: a stop raised after this read also raises the
    // count, so the wait below cannot miss it.
    uint64_t wakeCount = mManager->GetWakeCount();
    if (stop->load()) break;
    mManager->InternalHandleNotifications(true);
    mManager->WaitForStreams(wakeCount, mManager->SecondsUntilStreamsDue());
  }
}

void SoundThread::WakeForStop() { mManager->WakeSoundThread(); }

namespace {
std::atomic<TSoundManager*> sCurrentManager{nullptr};
}

TSoundManager* TSoundManager::GetCurrent() { return sCurrentManager.load(); }

TSoundManager::TSoundManager(ESoundOutput output) : mData(CreateSoundManagerData(output).release()) {
  sCurrentManager.store(this);
}

TSoundManager::~TSoundManager() {
  TSoundManager* self = this;
  sCurrentManager.compare_exchange_strong(self, nullptr);
  // The thread must be gone before the streams it walks are released.
  delete mData->mThread;
  mData->mThread = nullptr;
  delete mData;
}

bool TSoundManager::Init() {
  if (mInitialised) return true;
  // Raised first: a first pass that saw the manager not yet running would
  // do nothing and then sleep until a stream woke it.
  mInitialised = true;
  mData->mThread = new SoundThread(this);
  mData->mThread->StartTask();
  return true;
}

bool TSoundManager::HasOutput() const { return mData->HasOutput(); }

float TSoundManager::GetVolume(int group) {
  TSoundManagerLock lock;
  auto found = mData->mGroupVolumes.find(group);
  if (found == mData->mGroupVolumes.end()) return mData->mMasterVolume;
  return mData->mMasterVolume * found->second;
}

void TSoundManager::SetVolume(float volume) {
  {
    TSoundManagerLock lock;
    mData->mMasterVolume = volume;
  }
  UpdateAllVolumes();
}

void TSoundManager::SetTypeVolume(int group, float volume) {
  {
    TSoundManagerLock lock;
    mData->mGroupVolumes[group] = volume;
  }
  UpdateAllVolumes();
}

void TSoundManager::UpdateAllVolumes() {
  TSoundManagerLock lock;
  for (const auto& stream : mData->mActiveStreams) SetStreamVolume(stream);
}

void TSoundManager::SetStreamVolume(const std::shared_ptr<TSoundStream>& stream) {
  TSoundManagerLock lock;
  float volume = GetVolume(stream->GetGroup());
  // The gain is written twice, the second write being the true one.
  stream->SetVolume(volume >= 0.5f ? volume - 0.05f : volume + 0.05f);
  stream->SetVolume(volume);
}

void TSoundManager::PauseAllSounds(bool pause, int group) {
  TSoundManagerLock lock;
  TStreamList streams = mData->mActiveStreams;
  for (const auto& stream : streams) {
    if (group == -1 || stream->GetGroup() == group) stream->Pause(pause);
  }
  if (!pause) UpdateAllVolumes();
}

void TSoundManager::AppActivate(bool active) {
  TSoundManagerLock lock;
  if (active == mAppActive) return;
  mAppActive = active;
  TStreamList streams = mData->mActiveStreams;
  for (const auto& stream : streams) {
    stream->SystemPause(!active);
    if (active) UpdateAllVolumes();
  }
}

void TSoundManager::RegisterStream(TSoundStream* stream) {
  {
    TSoundManagerLock lock;
    mData->mActiveStreams.push_back(stream->shared_from_this());
  }
  WakeSoundThread();
}

void TSoundManager::StopStream(const std::shared_ptr<TSoundStream>& stream) {
  TSoundManagerLock lock;
  RemoveFrom(mData->mActiveStreams, stream.get());
  RemoveFrom(mData->mDelayedStreams, stream.get());
}

void TSoundManager::StopStreamDelayed(const std::shared_ptr<TSoundStream>& stream) {
  TSoundManagerLock lock;
  if (RemoveFrom(mData->mActiveStreams, stream.get())) mData->mDelayedStreams.push_back(stream);
}

void TSoundManager::HandleNotifications() {
  TSoundManagerLock lock;
  TStreamList released;
  released.swap(mData->mDelayedStreams);
  released.clear();
}

void TSoundManager::InternalHandleNotifications(bool) {
  if (!mInitialised) return;
  TSoundManagerLock lock;
  ++mPassCount;
  TStreamList& streams = mData->mActiveStreams;
  size_t index = 0;
  while (index < streams.size()) {
    std::shared_ptr<TSoundStream> stream = streams[index];
    stream->Stream(true);
    // A looping stream completes only when its data yield nothing at all; it
    // is retired like any other instead of being refilled for ever.
    if (!stream->StreamComplete()) {
      ++index;
      continue;
    }
    if (auto listener = stream->GetListener().lock()) listener->StreamFinished(stream.get());
    stream->ClearListener();
    RemoveFrom(streams, stream.get());
  }
}

std::optional<double> TSoundManager::SecondsUntilStreamsDue() {
  if (!mInitialised) return std::nullopt;
  TSoundManagerLock lock;
  std::optional<double> soonest;
  for (const auto& stream : mData->mActiveStreams) {
    std::optional<double> due = stream->SecondsUntilBufferPlayed();
    if (due && (!soonest || *due < *soonest)) soonest = due;
  }
  return soonest;
}

void TSoundManager::WakeSoundThread() {
  {
    std::lock_guard<std::mutex> hold(mWakeMutex);
    ++mWakeCount;
  }
  mWakeSignal.notify_all();
}

uint64_t TSoundManager::GetWakeCount() {
  std::lock_guard<std::mutex> hold(mWakeMutex);
  return mWakeCount;
}

void TSoundManager::WaitForStreams(uint64_t wakeCount, std::optional<double> seconds) {
  std::unique_lock<std::mutex> hold(mWakeMutex);
  auto woken = [&] { return mWakeCount != wakeCount; };
  if (!seconds) {
    mWakeSignal.wait(hold, woken);
    return;
  }
  auto wait = std::chrono::duration<double>(std::max(*seconds, kShortestWaitSeconds));
  mWakeSignal.wait_for(hold, std::chrono::duration_cast<std::chrono::steady_clock::duration>(wait), woken);
}

size_t TSoundManager::GetStreamCount() {
  TSoundManagerLock lock;
  return mData->mActiveStreams.size();
}

bool TSoundManager::RenderLoopback(int16_t* out, int frames) {
  bool rendered = mData->RenderLoopback(out, frames);
  // The loopback output plays only as it is rendered: buffers may be done.
  WakeSoundThread();
  return rendered;
}
