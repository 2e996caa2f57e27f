// Reads the input as a binary ".anm" animation and, when it looks like XML,
// as an XML animation; the frames read must match the counts reported.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/anim/animfile.h"
#include "core/files/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TAnimatedTextureData binary;
  str error;
  if (ParseAnmBytes(data, size, &binary, &error)) {
    if (binary.mFrames.size() != size_t(binary.mFrameCount)) std::abort();
    for (const TAnimFrame& frame : binary.mFrames)
      if (frame.mAnchors.size() != size_t(frame.mAnchorCount)) std::abort();
  }
  if (size > 0 && data[0] == '<') {
    TXmlNode document;
    document.ParseBytes(reinterpret_cast<const char*>(data), size);
    TAnimatedTextureData xml;
    if (ParseAnimationXml(&document, "fuzz.xml", &xml) && xml.mFrames.size() != size_t(xml.mFrameCount)) std::abort();
  }
  return 0;
}
