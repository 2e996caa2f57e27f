/*
 * Plays a stream by refilling two buffers in turn from a TStreamSpooler, through an OpenAL source
 * or, without a current context, against the steady clock alone. Init chooses the form and must
 * come before Play, which queues the first data and starts; Stream then has to be called
 * repeatedly, and SecondsUntilBufferPlayed tells how soon. Each pass of StreamHelper takes back
 * the played buffers and then refills the idle ones, noting both in mBufferIdle and mQueue. Play
 * holds the sound manager lock while StreamHelper takes it again, so that lock must be re-entrant.
 */
#include "sdl/soundstreamdata.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdio>

#include "core/audio/soundlock.h"
#include "core/audio/soundstream.h"

namespace {

// Every refill of every stream decodes into this one buffer; OpenAL copies it.
unsigned char sOpenALBuffer[TOpenALStreamData::kBufferBytes];

// Reports a pending OpenAL error; true when there was one.
bool CheckALError() {
  ALenum error = alGetError();
  if (error == AL_NO_ERROR) return false;
  std::fprintf(stderr, "An OpenAL error was raised : 0x%08x\n", static_cast<unsigned>(error));
  return true;
}

}  // namespace

std::unique_ptr<TSoundStreamData> CreateSoundStreamData() { return std::make_unique<TOpenALStreamData>(); }

TOpenALStreamData::~TOpenALStreamData() { Destroy(); }

// The format arguments go unused: QueueBuffer asks the spooler's data source for channels and rate
// at each refill.
bool TOpenALStreamData::Init(int, int, int, float, TStreamSpooler* spooler, bool loop) {
  mLoop = loop;
  mSpooler = spooler;
  mSilent = alcGetCurrentContext() == nullptr;
  if (mSilent) return true;
  // Clears any older error, so that the check below speaks only for alGenBuffers.
  alGetError();
  ALuint buffers[2];
  alGenBuffers(2, buffers);
  if (CheckALError()) {
    mBuffers[0] = mBuffers[1] = kNone;
    return false;
  }
  mBuffers[0] = buffers[0];
  mBuffers[1] = buffers[1];
  mSource = GetAudioSource();
  return true;
}

unsigned TOpenALStreamData::GetAudioSource() {
  ALuint source = 0;
  alGenSources(1, &source);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  alSource3f(source, AL_VELOCITY, 0, 0, 0);
  alSource3f(source, AL_DIRECTION, 0, 0, 0);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0);
  // Placed at the listener itself and with no rolloff, the sound keeps its level wherever the
  // listener moves.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  return source;
}

void TOpenALStreamData::AdvanceSilentClock() {
  auto now = std::chrono::steady_clock::now();
  if (mPlaying && !mPaused) mSilentPlayed += std::chrono::duration<double>(now - mSilentLast).count();
  mSilentLast = now;
}

void TOpenALStreamData::UnqueuePlayedBuffers() {
  if (mSilent) {
    AdvanceSilentClock();
    // Time beyond the end of a buffer carries over to the next: with two buffers of 0.4 s and 0.5
    // s played, the first is released and the second starts with 0.1 s behind it.
    while (!mQueue.empty() && mSilentPlayed >= mQueue.front().mSeconds) {
      mSilentPlayed -= mQueue.front().mSeconds;
      mBufferIdle[mQueue.front().mSlot] = 1;
      mQueue.pop_front();
    }
    // A silent source that ran dry does not bank the time it stood idle.
    if (mQueue.empty() && mSilentPlayed > 0) {
      if (!mEndOfData) ++mUnderruns;
      mSilentPlayed = 0;
    }
    return;
  }
  if (mSource == kNone) return;
  ALint processed = 0;
  alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(mSource, 1, &buffer);
    int slot = buffer == mBuffers[0] ? 0 : 1;
    mBufferIdle[slot] = 1;
    ForgetQueued(slot);
  }
}

void TOpenALStreamData::ForgetQueued(int slot) {
  for (auto it = mQueue.begin(); it != mQueue.end(); ++it) {
    // A slot is queued only while idle, so it has at most one entry here.
    if (it->mSlot != slot) continue;
    mQueue.erase(it);
    return;
  }
}

void TOpenALStreamData::QueueBuffer(int slot, unsigned bytes) {
  const auto& source = mSpooler->GetDataSource();
  int channels = source->GetChannels();
  int frequency = source->GetBitRate();
  // Samples are 16 bits, hence the 2: a full buffer of 65536 bytes in stereo at 44100 Hz lasts
  // 65536 / 176400, about 0.37 s.
  double bytesPerSecond = static_cast<double>(frequency) * (channels > 0 ? channels : 1) * 2;
  mQueue.push_back({slot, bytesPerSecond > 0 ? bytes / bytesPerSecond : 0});
  if (!mSilent) {
    alBufferData(mBuffers[slot], channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, sOpenALBuffer,
                 static_cast<ALsizei>(bytes), frequency);
    alSourceQueueBuffers(mSource, 1, &mBuffers[slot]);
    CheckALError();
  }
  mBufferIdle[slot] = 0;
}

bool TOpenALStreamData::StreamHelper() {
  TSoundManagerLock lock;
  UnqueuePlayedBuffers();
  for (int slot = 0; slot < 2; ++slot) {
    if (!mBufferIdle[slot]) continue;
    unsigned written = 0;
    mSpooler->StreamToBuffer(kBufferBytes, sOpenALBuffer, &written, mLoop);
    // The end of the data does not yet complete the stream: that waits until both buffers are
    // idle, so what is still queued plays out.
    if (written == 0) {
      mEndOfData = true;
      break;
    }
    QueueBuffer(slot, written);
  }
  mComplete = mBufferIdle[0] && mBufferIdle[1];
  return !mComplete;
}

void TOpenALStreamData::Play(bool) {
  TSoundManagerLock lock;
  mComplete = false;
  mSpooler->Reset();
  // Time since the last reading of the clock must not count as played.
  if (mSilent) mSilentLast = std::chrono::steady_clock::now();
  // Data is queued before the start because an OpenAL source played with an empty queue stops at
  // once.
  StreamHelper();
  if (!mSilent) alSourcePlay(mSource);
  mPlaying = true;
  mPaused = false;
}

bool TOpenALStreamData::Stream() {
  if (!mPlaying || mPaused) return true;
  // The state is read before the refill: read after it, a source that
  // reached the end of its data between the two queries would count as run
  // dry and play its last buffer again.
  ALint state = AL_PLAYING;
  if (!mSilent) alGetSourcei(mSource, AL_SOURCE_STATE, &state);
  bool queued = StreamHelper();
  // The source ran out of queued data before this refill: resume at once.
  if (!mSilent && mPlaying && !mPaused && !mComplete && state != AL_PLAYING) {
    ++mUnderruns;
    alSourcePlay(mSource);
  }
  return queued;
}

std::optional<double> TOpenALStreamData::SecondsUntilBufferPlayed() {
  TSoundManagerLock lock;
  if (!mPlaying || mPaused || mComplete) return std::nullopt;
  if (mQueue.empty()) return 0.0;
  double played = 0;
  if (mSilent) {
    AdvanceSilentClock();
    played = mSilentPlayed;
  } else {
    ALint state = 0;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    // A source that stopped or never started needs the refill's restart.
    if (state != AL_PLAYING) return 0.0;
    // Counted from the oldest buffer still queued, which the pass left at
    // the head: those played before it were unqueued.
    ALfloat offset = 0;
    alGetSourcef(mSource, AL_SEC_OFFSET, &offset);
    played = offset;
  }
  // Can be negative in the silent form when the refill is late: 0.5 s played of a 0.4 s buffer
  // gives -0.1.
  return mQueue.front().mSeconds - played;
}

void TOpenALStreamData::Pause() {
  TSoundManagerLock lock;
  if (mPaused) return;
  if (mSilent) {
    // Must run before mPaused is set, since the clock adds no time once paused; the part played up
    // to now would be lost.
    AdvanceSilentClock();
  } else if (mSource != kNone) {
    alSourcePause(mSource);
    CheckALError();
  }
  mPaused = true;
}

void TOpenALStreamData::Resume() {
  TSoundManagerLock lock;
  if (!mPaused) return;
  if (mSilent) {
    // Moves the clock's start to now, which leaves the paused time out.
    mSilentLast = std::chrono::steady_clock::now();
  } else if (mSource != kNone) {
    alSourcePlay(mSource);
    CheckALError();
  }
  mPaused = false;
}

void TOpenALStreamData::SetVolume(float gain) {
  TSoundManagerLock lock;
  // Kept even without a source, so GetGain answers the same in the silent form.
  mGain = gain;
  if (mSilent || mSource == kNone) return;
  alSourcef(mSource, AL_GAIN, gain);
  CheckALError();
}

void TOpenALStreamData::Destroy() {
  TSoundManagerLock lock;
  // The source goes first because OpenAL refuses to delete buffers still attached to one.
  // Resetting the handles to kNone lets a later call, such as the destructor's, skip the
  // deletions.
  if (mSource != kNone) {
    mBufferIdle[0] = mBufferIdle[1] = 1;
    alSourceStop(mSource);
    CheckALError();
    ALuint source = mSource;
    alDeleteSources(1, &source);
    CheckALError();
    mSource = kNone;
  }
  if (mBuffers[0] != kNone) {
    ALuint buffers[2] = {mBuffers[0], mBuffers[1]};
    alDeleteBuffers(2, buffers);
    CheckALError();
    mBuffers[0] = mBuffers[1] = kNone;
  }
  mQueue.clear();
  mPlaying = false;
  mPaused = false;
}
