#pragma once
// The OpenAL side of the sound manager: device, context, the stream lists
// and the volumes.
#include <map>
#include <memory>
#include <vector>

#include "core/audio/soundmanager.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

class TSoundManagerData {
 public:
  explicit TSoundManagerData(ESoundOutput output);
  // Releases every stream under the lock, then closes the output.
  ~TSoundManagerData();
  TSoundManagerData(const TSoundManagerData&) = delete;
  TSoundManagerData& operator=(const TSoundManagerData&) = delete;

  bool HasOutput() const { return mContext != nullptr; }
  bool RenderLoopback(int16_t* out, int frames);

  std::vector<std::shared_ptr<TSoundStream>> mActiveStreams;
  float mMasterVolume = 1.0f;
  std::map<int, float> mGroupVolumes;
  std::vector<std::shared_ptr<TSoundStream>> mDelayedStreams;
  SoundThread* mThread = nullptr;

 private:
  bool OpenLoopback();

  ALCdevice_struct* mDevice = nullptr;
  ALCcontext_struct* mContext = nullptr;
  void* mRenderSamples = nullptr;  // alcRenderSamplesSOFT of a loopback device
};
