#pragma once
// The records of an animation (one image cut into frames with registration
// points, transforms and anchors, plus a Lua animation script) and the readers
// of its two file forms: the binary chunked ".anm" form and the XML
// <sequence> form. Both readers treat the file as untrusted: every length and
// count is checked against the bytes that are left.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/str.h"

class TXmlNode;

// A first transform value of this marks a frame without a transform.
constexpr float kNoFrameTransform = -10000000.0f;

struct TAnimAnchor {
  str mName;
  int32_t x = 0;
  int32_t y = 0;
};

struct TAnimFrame {
  str mName;
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t regx = 0, regy = 0;
  int32_t mAnchorCount = 0;
  std::vector<TAnimAnchor> mAnchors;
  // a, b, c, d, e, f of the matrix [a b 0; c d 0; e f 1].
  float mTransform[6] = {kNoFrameTransform, 0, 0, 0, 0, 0};
  float mAlpha = 1.0f;

  bool HasTransform() const { return mTransform[0] != kNoFrameTransform; }
};

struct TAnimatedTextureData {
  str mName;
  str mSource;
  str mFileName;
  str mImage;
  str mMask;
  str mFolder;
  str mScript;
  int32_t mFrameCount = 0;
  int32_t mCurrentFrame = 0;
  int32_t mImageRegX = 0, mImageRegY = 0;
  int32_t mImageWidth = 0, mImageHeight = 0;
  std::vector<TAnimFrame> mFrames;

  // The script that shows every frame once, 60 ms each.
  void SetDefaultScript();
};

// The default animation script for frameCount frames.
str DefaultAnimationScript(int frameCount);

// Reads the binary form from bytes into data. On failure error (when given)
// receives a short reason and data may hold a part of the file.
bool ParseAnmBytes(const unsigned char* bytes, size_t size, TAnimatedTextureData* data, str* error);

// Reads the XML form from a parsed document (the node that holds <sequence>).
// fileName names the file in the debug lines this writes.
bool ParseAnimationXml(TXmlNode* document, const str& fileName, TAnimatedTextureData* data);
