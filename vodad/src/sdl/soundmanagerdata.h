#pragma once
// The OpenAL side of the sound manager: the device and its context.
#include <cstdint>

#include "core/audio/soundmanager.h"
#include "core/audio/soundoutput.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

class TOpenALSoundManagerData : public TSoundManagerData {
 public:
  explicit TOpenALSoundManagerData(ESoundOutput output);
  // Releases every stream under the lock, then closes the output.
  ~TOpenALSoundManagerData() override;

  bool HasOutput() const override { return mContext != nullptr; }
  bool RenderLoopback(int16_t* out, int frames) override;

 private:
  bool OpenLoopback();

  ALCdevice_struct* mDevice = nullptr;
  ALCcontext_struct* mContext = nullptr;
  void* mRenderSamples = nullptr;  // alcRenderSamplesSOFT of a loopback device
  bool mDeviceOutput = false;      // a device's output is open (not a loopback)
};

// Real milliseconds since the device output opened (where a capture of it,
// such as OpenAL Soft's wave writer, starts its time), or -1 while none is
// open. End-to-end tests place their marks on that timeline.
int64_t MsSinceSoundOutputOpened();
