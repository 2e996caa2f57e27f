#include "sdl/soundmanagerdata.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "core/audio/soundlock.h"
#include "core/audio/soundstream.h"

TSoundManagerData::TSoundManagerData(ESoundOutput output) {
  if (output == ESoundOutput::kLoopback) {
    OpenLoopback();
  } else {
    mDevice = alcOpenDevice(nullptr);
    if (mDevice) mContext = alcCreateContext(mDevice, nullptr);
  }
  if (mContext) {
    alcMakeContextCurrent(mContext);
  } else if (mDevice) {
    alcCloseDevice(mDevice);
    mDevice = nullptr;
  }
  alGetError();
}

bool TSoundManagerData::OpenLoopback() {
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

bool TSoundManagerData::RenderLoopback(int16_t* out, int frames) {
  if (!mRenderSamples || !mContext) return false;
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(mRenderSamples)(mDevice, out, frames);
  return true;
}

TSoundManagerData::~TSoundManagerData() {
  TSoundManagerLock lock;
  // Each stream released here reports its end and deletes its OpenAL objects,
  // which needs the context still current.
  std::vector<std::shared_ptr<TSoundStream>> released;
  released.swap(mDelayedStreams);
  released.clear();
  released.swap(mActiveStreams);
  released.clear();
  if (mContext) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(mContext);
  }
  if (mDevice) alcCloseDevice(mDevice);
}
