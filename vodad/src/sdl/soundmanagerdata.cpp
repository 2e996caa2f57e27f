#include "sdl/soundmanagerdata.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <chrono>

#include "core/audio/soundlock.h"
#include "core/audio/soundstream.h"

namespace {

constexpr int64_t kNoOutput = -1;
std::atomic<int64_t> sOutputOpenedMs{kNoOutput};

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int64_t MsSinceSoundOutputOpened() {
  int64_t opened = sOutputOpenedMs.load();
  return opened == kNoOutput ? kNoOutput : SteadyMs() - opened;
}

std::unique_ptr<TSoundManagerData> CreateSoundManagerData(ESoundOutput output) {
  return std::make_unique<TOpenALSoundManagerData>(output);
}

TOpenALSoundManagerData::TOpenALSoundManagerData(ESoundOutput output) {
  if (output == ESoundOutput::kLoopback) {
    OpenLoopback();
  } else {
    mDevice = alcOpenDevice(nullptr);
    if (mDevice) mContext = alcCreateContext(mDevice, nullptr);
  }
  if (mContext) {
    alcMakeContextCurrent(mContext);
    mDeviceOutput = output != ESoundOutput::kLoopback;
    if (mDeviceOutput) sOutputOpenedMs = SteadyMs();
  } else if (mDevice) {
    alcCloseDevice(mDevice);
    mDevice = nullptr;
  }
  alGetError();
}

bool TOpenALSoundManagerData::OpenLoopback() {
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (!openLoopback) return false;
  mDevice = openLoopback(nullptr);
  if (!mDevice) return false;
  mRenderSamples = alcGetProcAddress(mDevice, "alcRenderSamplesSOFT");
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                               ALC_FREQUENCY, TSoundManager::kLoopbackRate, 0};
  mContext = alcCreateContext(mDevice, attributes);
  return mContext != nullptr;
}

bool TOpenALSoundManagerData::RenderLoopback(int16_t* out, int frames) {
  if (!mRenderSamples || !mContext) return false;
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(mRenderSamples)(mDevice, out, frames);
  return true;
}

TOpenALSoundManagerData::~TOpenALSoundManagerData() {
  TSoundManagerLock lock;
  // Each stream released here reports its end and deletes its OpenAL objects,
  // which needs the context still current.
  ReleaseStreams();
  if (mContext) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(mContext);
  }
  if (mDevice) alcCloseDevice(mDevice);
  if (mDeviceOutput) sOutputOpenedMs = kNoOutput;
}
