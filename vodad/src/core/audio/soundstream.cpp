/*
 * Feeds a sound's PCM data to an output source and carries out playback requests on it. The stream
 * creates its TSoundStreamData, hands it the spooler in Init and registers with the manager only
 * once that succeeds; each refill then goes through Stream to the source, which takes its bytes
 * from the spooler. Calls that reach the source hold TSoundManagerLock, since the sound thread
 * refills while other threads may pause, stop or change volumes.
 */
#include "core/audio/soundstream.h"

#include <cstring>

#include "core/audio/sound.h"
#include "core/audio/soundlock.h"
#include "core/audio/soundmanager.h"
#include "core/audio/soundoutput.h"

// Loops because one request can cross the end of looping data. With 10 raw bytes, position 6 and
// length 8, a looping call reads 4 bytes, wraps, reads 4 more and returns true at position 4;
// without looping it returns false with 4 written, the rest staying zero.
bool TStreamSpooler::StreamToBuffer(int length, void* buffer, unsigned* written, bool loop) {
  std::memset(buffer, 0, length > 0 ? static_cast<size_t>(length) : 0);
  *written = 0;
  if (!mSource || length <= 0) return true;
  unsigned char* out = static_cast<unsigned char*>(buffer);
  unsigned left = static_cast<unsigned>(length);
  for (;;) {
    uint64_t raw = mSource->GetRawLength();
    unsigned chunk = left;
    bool end = false;
    if (mPosition + static_cast<uint64_t>(left) > raw) {
      chunk = raw > mPosition ? static_cast<unsigned>(raw - mPosition) : 0;
      end = true;
    }
    bool fromStart = mPosition == 0;
    unsigned got = chunk ? mSource->Read(out + *written, mPosition, chunk) : 0;
    // A source that delivers less than asked is treated as ended, whatever its raw length says.
    if (got < chunk) {
      chunk = got;
      end = true;
    }
    mPosition += chunk;
    *written += chunk;
    left -= chunk;
    if (end && loop) {
      // Data that yield nothing even from their start would wrap forever.
      if (chunk == 0 && fromStart) return false;
      mPosition = 0;
      end = false;
    }
    if (left == 0) return !end;
    if (end) return false;
  }
}

void TStreamSpooler::SetPosition(float seconds) {
  mPosition = 0;
  if (!mSource || !(seconds > 0)) return;
  // Whole frames are counted before converting to bytes, 2 per sample, so the offset falls on a
  // frame boundary: 0.5 s at 44100 with two channels gives frame 22050, byte 88200.
  uint64_t frame = static_cast<uint64_t>(static_cast<double>(seconds) * mSource->GetBitRate());
  uint64_t byte = frame * static_cast<uint64_t>(mSource->GetChannels()) * 2;
  uint64_t raw = mSource->GetRawLength();
  mPosition = static_cast<unsigned>(byte < raw ? byte : raw);
}

float TStreamSpooler::GetLength() { return mSource ? static_cast<float>(mSource->GetSeconds()) : 0.0f; }

namespace {

float ClampGain(float volume) {
  if (volume > 1.0f) return 1.0f;
  // The negated test also turns NaN into silence.
  if (!(volume > 0.0f)) return 0.0f;
  return volume;
}

}  // namespace

TSoundStream::TSoundStream(TSoundManager* manager, TStreamSpooler* spooler, bool loop, int group,
                           std::shared_ptr<TStreamNotify> listener)
    : mManager(manager), mSpooler(spooler), mListener(listener), mGroup(group), mLoop(loop) {
  TSoundManagerLock lock;
  mData = CreateSoundStreamData().release();
}

TSoundStream::~TSoundStream() {
  TSoundManagerLock lock;
  // The stream owns the spooler; the virtual Destroy lets a derived spooler decide how it is
  // disposed of.
  mSpooler->Destroy();
  mSpooler = nullptr;
  if (auto listener = mListener.lock()) listener->StreamFinished(this);
  if (auto instance = mInstance.lock()) instance->ForgetStream(this);
  delete mData;
}

bool TSoundStream::Init(int frequency, int channels, int bitsPerSample, float bufferSeconds) {
  TSoundManagerLock lock;
  if (!mManager || !mManager->IsInitialised()) return false;
  if (!mData->Init(frequency, channels, bitsPerSample, bufferSeconds, mSpooler, mLoop)) return false;
  mManager->RegisterStream(this);
  return true;
}

void TSoundStream::Play(bool) {
  TSoundManagerLock lock;
  mData->SetVolume(ClampGain(mManager->GetVolume(mGroup)));
  mData->Play(false);
  // A stream started in the background is paused at once and flagged, so a later
  // SystemPause(false) can resume it.
  if (!mManager->IsAppActive() && !mSystemPaused) {
    mSystemPaused = true;
    mData->Pause();
  }
  mManager->WakeSoundThread();
}

void TSoundStream::Pause(bool pause) { ChangePause(mPaused, mSystemPaused, pause); }

void TSoundStream::SystemPause(bool pause) { ChangePause(mSystemPaused, mPaused, pause); }

// The source resumes only when the other kind of pause is not in force.
void TSoundStream::ChangePause(bool& flag, bool otherFlag, bool pause) {
  TSoundManagerLock lock;
  // Repeating a request changes nothing, so pauses do not nest: one resume undoes any number of
  // them.
  if (pause == flag) return;
  flag = pause;
  if (pause) {
    mData->Pause();
  } else if (!otherFlag) {
    mData->Resume();
    mManager->WakeSoundThread();
  }
}

void TSoundStream::SetVolume(float volume) {
  TSoundManagerLock lock;
  mData->SetVolume(ClampGain(volume));
}

bool TSoundStream::StreamComplete() {
  TSoundManagerLock lock;
  return mData->IsComplete();
}

bool TSoundStream::Stream(bool) {
  TSoundManagerLock lock;
  return mData->Stream();
}

std::optional<double> TSoundStream::SecondsUntilBufferPlayed() {
  TSoundManagerLock lock;
  return mData->SecondsUntilBufferPlayed();
}

void TSoundStream::Kill(bool delayed) {
  TSoundManagerLock lock;
  mData->Pause();
  // The manager may hold the last other handle: nothing of this object may
  // be used after the call.
  if (delayed) mManager->StopStreamDelayed(shared_from_this());
  else mManager->StopStream(shared_from_this());
}

void TSoundStream::SetPosition(float seconds) {
  TSoundManagerLock lock;
  if (mSpooler) mSpooler->SetPosition(seconds);
}
