#pragma once
// The process-wide configuration map behind TPlatform::SetConfig/GetConfig.
#include <map>

#include "core/base/str.h"

class TConfig {
 public:
  // Ordered by the engine string's byte-wise comparison; keys are exact.
  static std::map<str, str> mConfigMap;
  // Drops every entry; done when the platform facade is destroyed.
  static void Clear() { mConfigMap.clear(); }
};
