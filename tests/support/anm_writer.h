#pragma once
// Builds binary ".anm" animation files of any version for the animation tests
// and the fuzzer's seeds.
#include <string>
#include <vector>

namespace testsupport {

struct TAnmAnchorSpec {
  std::string name;
  int x = 0, y = 0;
};

struct TAnmFrameSpec {
  int regx = 0, regy = 0, x = 0, y = 0, w = 0, h = 0;
  float alpha = 1.0f;  // written only for versions above 1
  float xform[6] = {-10000000.0f, 0, 0, 0, 0, 0};
  std::string name;
  std::vector<TAnmAnchorSpec> anchors;
};

struct TAnmSpec {
  int version = 2;
  std::string name = "anim", source = "src";
  int regx = 0, regy = 0, w = 0, h = 0;
  std::string image, mask;
  std::vector<TAnmFrameSpec> frames;
  bool withScript = false;
  std::string script;
  std::string trailer;  // bytes after the frames when there is no script
};

std::string WriteAnm(const TAnmSpec& spec);

}  // namespace testsupport
