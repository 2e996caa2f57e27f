#include "sdl/soundmanagerdata.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>

#include "core/audio/soundlock.h"
#include "core/audio/soundstream.h"
#include "core/base/debugterminal.h"

namespace {

constexpr int64_t kNoOutput = -1;
std::atomic<int64_t> sOutputOpenedMs{kNoOutput};

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// ALSA's message hook, as its header declares it.
using TAlsaMessageHook = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using TSetAlsaMessageHook = int (*)(TAlsaMessageHook hook);

void AlsaMessage(const char* /*file*/, int /*line*/, const char* function, int /*error*/, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  WriteDbgTrace("ALSA: %s (%s)", text, function ? function : "");
}

// ALSA, which OpenAL Soft loads to play, writes its complaints straight to
// the terminal: a block of them on a machine without a sound card. They go
// to the debug log instead. The library stays loaded, holding the hook.
void RouteAlsaMessagesToTheLog() {
  static bool sRouted = false;
  if (sRouted) return;
  sRouted = true;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  auto setHook = reinterpret_cast<TSetAlsaMessageHook>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHook) setHook(&AlsaMessage);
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
    RouteAlsaMessagesToTheLog();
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
