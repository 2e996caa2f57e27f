/*
 * Turns the two file forms of an animation into the same TAnimatedTextureData. The binary path
 * walks its chunks in a fixed order with a bounded reader and stops at the first failure, while
 * the XML path looks nodes up by name and lets a frame inherit some values from the one before it.
 * Both set the frame count from the frames they read before they choose a script, because the
 * default script is generated from that count.
 */
#include "core/anim/animfile.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/debug.h"
#include "core/files/xml.h"

namespace {

// Smallest frame record: six integers, six transform floats, an empty name
// and an anchor count; versions above 1 add the alpha.
constexpr size_t kMinFrameBytes = 6 * 4 + 6 * 4 + 4 + 4;
// Two coordinates and the length of an empty name, 12 bytes.
constexpr size_t kMinAnchorBytes = 4 + 4 + 4;

// A cursor over bytes it does not own, which must outlive it. A read without enough bytes left
// returns false, and the parsers give up at that point instead of reading on.
class TAnmReader {
 public:
  TAnmReader(const unsigned char* bytes, size_t size) : mBytes(bytes), mLeft(size) {}

  size_t Left() const { return mLeft; }

  bool ReadInt(int32_t* out) {
    if (mLeft < 4) return false;
    // Integers are stored low byte first and put together byte by byte, so neither alignment nor
    // the host's byte order matters: 02 01 00 00 gives 258.
    uint32_t v = uint32_t(mBytes[0]) | uint32_t(mBytes[1]) << 8 | uint32_t(mBytes[2]) << 16 |
                 uint32_t(mBytes[3]) << 24;
    std::memcpy(out, &v, 4);
    Skip(4);
    return true;
  }

  bool ReadFloat(float* out) {
    int32_t bits;
    if (!ReadInt(&bits)) return false;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(out, &bits, 4);
    return true;
  }

  // A length of 0 or less is the empty string.
  bool ReadString(str* out) {
    int32_t length;
    if (!ReadInt(&length)) return false;
    if (length <= 0) {
      *out = str();
      return true;
    }
    // The length is positive here, so the cast is exact, and it is compared with what is left
    // after the length field itself.
    if (size_t(length) > mLeft) return false;
    *out = str(reinterpret_cast<const char*>(mBytes), static_cast<unsigned long>(length));
    Skip(size_t(length));
    return true;
  }

  bool PeekTag(const char* tag) const { return mLeft >= 4 && std::memcmp(mBytes, tag, 4) == 0; }

  // Moves on only when the tag matches, which lets a caller test for an optional chunk and stay in
  // place.
  bool ReadTag(const char* tag) {
    if (!PeekTag(tag)) return false;
    Skip(4);
    return true;
  }

 private:
  // Does not check n itself: callers first make sure that n bytes are left, or mLeft would wrap
  // round.
  void Skip(size_t n) {
    mBytes += n;
    mLeft -= n;
  }

  const unsigned char* mBytes;
  size_t mLeft;
};

// Always returns false, so a parser can record the reason and leave in one statement.
bool Fail(str* error, const char* reason) {
  if (error) *error = reason;
  return false;
}

// The order of the reads is the layout of the record; the first read that fails stops the chain.
bool ReadFrame(TAnmReader& in, int32_t version, TAnimFrame* frame, str* error) {
  bool ok = in.ReadInt(&frame->regx) && in.ReadInt(&frame->regy) && in.ReadInt(&frame->x) && in.ReadInt(&frame->y) &&
            in.ReadInt(&frame->w) && in.ReadInt(&frame->h);
  // Version 1 records carry no alpha, and the frame keeps its default of 1.
  if (ok && version > 1) ok = in.ReadFloat(&frame->mAlpha);
  for (int i = 0; ok && i < 6; ++i) ok = in.ReadFloat(&frame->mTransform[i]);
  ok = ok && in.ReadString(&frame->mName) && in.ReadInt(&frame->mAnchorCount);
  if (!ok) return Fail(error, "frame record cut short");
  if (frame->mAnchorCount < 0) frame->mAnchorCount = 0;
  // Tested before the resize, so a false count cannot cause a huge allocation: with 120 bytes
  // left, at most 10 anchors pass. Dividing avoids the overflow that a multiplication could bring.
  if (size_t(frame->mAnchorCount) > in.Left() / kMinAnchorBytes) return Fail(error, "anchor count beyond the file");
  frame->mAnchors.resize(size_t(frame->mAnchorCount));
  for (TAnimAnchor& anchor : frame->mAnchors) {
    if (!in.ReadInt(&anchor.x) || !in.ReadInt(&anchor.y) || !in.ReadString(&anchor.mName))
      return Fail(error, "anchor cut short");
  }
  return true;
}

std::string Attribute(TXmlNode* node, const char* name) {
  str value = node->GetAttribute(name);
  return value.length() ? std::string(value.c_str()) : std::string();
}

// atoi gives 0 for empty text or text that does not start with a number.
int IntAttribute(TXmlNode* node, const char* name) { return std::atoi(Attribute(node, name).c_str()); }

// Up to six blank-separated numbers; the ones not given keep their values.
void ParseTransform(const std::string& text, float* transform) {
  const char* p = text.c_str();
  for (int i = 0; i < 6; ++i) {
    char* end = nullptr;
    float v = std::strtof(p, &end);
    // strtof leaves end at p when it finds no number, so "2 0 0 2" sets four values and stops.
    if (end == p) break;
    transform[i] = v;
    p = end;
  }
}

// previous is null for the first frame. The registration point and the transform carry over from
// it when not given; position, size, alpha and anchors do not.
void ReadXmlFrame(TXmlNode* node, const TAnimFrame* previous, TAnimFrame* frame) {
  frame->x = IntAttribute(node, "x");
  frame->y = IntAttribute(node, "y");
  frame->w = IntAttribute(node, "w");
  frame->h = IntAttribute(node, "h");
  frame->mName = node->GetAttribute("name");
  std::string alpha = Attribute(node, "alpha");
  // An absent alpha must mean opaque; atof on empty text would give 0.
  frame->mAlpha = alpha.empty() ? 1.0f : float(std::atof(alpha.c_str()));
  // regx decides for both coordinates: without it regy is not read either.
  if (!Attribute(node, "regx").empty()) {
    frame->regx = IntAttribute(node, "regx");
    frame->regy = IntAttribute(node, "regy");
  } else if (previous) {
    frame->regx = previous->regx;
    frame->regy = previous->regy;
  }
  // Inheriting copies the marker value too, so a frame after one without a transform has none.
  std::string xform = Attribute(node, "xform");
  if (!xform.empty())
    ParseTransform(xform, frame->mTransform);
  else if (previous)
    std::memcpy(frame->mTransform, previous->mTransform, sizeof frame->mTransform);

  str name;
  TXmlNode* child = nullptr;
  node->ResetChildren();
  while (node->GetNextChild(&name, &child)) {
    if (!(name == "anchor")) continue;
    TAnimAnchor anchor;
    anchor.mName = child->GetAttribute("name");
    anchor.x = IntAttribute(child, "x");
    anchor.y = IntAttribute(child, "y");
    frame->mAnchors.push_back(anchor);
  }
  frame->mAnchorCount = int32_t(frame->mAnchors.size());
}

}  // namespace

// Frame numbers in the script start at 1: three frames give frames{1,2,3} after delay(60). With no
// frames only the delay is written.
str DefaultAnimationScript(int frameCount) {
  std::string text = "function DoAnim()\n    delay(60);\n";
  if (frameCount > 0) {
    text += "    frames{";
    for (int i = 1; i <= frameCount; ++i) {
      if (i > 1) text += ",";
      text += std::to_string(i);
    }
    text += "};\n";
  }
  text += "end\n";
  return str(text.c_str());
}

void TAnimatedTextureData::SetDefaultScript() { mScript = DefaultAnimationScript(mFrameCount); }

// The chunks must come as ANIM, IMGN, FRMS and then an optional SCRP.
bool ParseAnmBytes(const unsigned char* bytes, size_t size, TAnimatedTextureData* data, str* error) {
  TAnmReader in(bytes, size);
  int32_t reserved = 0, version = 0;
  if (!in.ReadTag("ANIM")) return Fail(error, "no ANIM chunk");
  if (!in.ReadInt(&reserved) || !in.ReadInt(&version) || !in.ReadString(&data->mName) ||
      !in.ReadString(&data->mSource))
    return Fail(error, "ANIM chunk cut short");
  if (!in.ReadTag("IMGN")) return Fail(error, "no IMGN chunk");
  bool ok = in.ReadInt(&data->mImageRegX) && in.ReadInt(&data->mImageRegY) && in.ReadInt(&data->mImageWidth) &&
            in.ReadInt(&data->mImageHeight);
  // Version 1 has four more integers here; they are read only to step over them.
  for (int i = 0; ok && version == 1 && i < 4; ++i) ok = in.ReadInt(&reserved);
  ok = ok && in.ReadString(&data->mImage) && in.ReadString(&data->mMask);
  if (!ok) return Fail(error, "IMGN chunk cut short");
  if (!in.ReadTag("FRMS")) return Fail(error, "no FRMS chunk");
  int32_t count = 0;
  if (!in.ReadInt(&count)) return Fail(error, "FRMS chunk cut short");
  if (count < 0) count = 0;
  // 56 bytes for version 1 and 60 above it, which bounds the count before the frames are
  // allocated.
  size_t minFrame = kMinFrameBytes + (version > 1 ? 4 : 0);
  if (size_t(count) > in.Left() / minFrame) return Fail(error, "frame count beyond the file");
  data->mFrames.assign(size_t(count), TAnimFrame());
  data->mFrameCount = count;
  for (TAnimFrame& frame : data->mFrames) {
    if (!ReadFrame(in, version, &frame, error)) return false;
  }
  if (in.ReadTag("SCRP")) {
    if (!in.ReadString(&data->mScript)) return Fail(error, "SCRP chunk cut short");
  } else {
    // Uses mFrameCount, so it can only run after the frames have been counted.
    data->SetDefaultScript();
  }
  return true;
}

// A missing img node makes the result false but reading goes on, so later problems are logged too;
// a missing sequence, framelist or frame ends it at once.
bool ParseAnimationXml(TXmlNode* document, const str& fileName, TAnimatedTextureData* data) {
  TXmlNode* sequence = document->GetChild("sequence");
  if (!sequence) {
    WriteDbg("Animation %s does not contain a sequence node", fileName.c_str());
    return false;
  }
  bool ok = true;
  data->mName = sequence->GetAttribute("name");
  data->mSource = sequence->GetAttribute("source");
  if (TXmlNode* img = sequence->GetChild("img")) {
    if (!Attribute(img, "regx").empty()) {
      data->mImageRegX = IntAttribute(img, "regx");
      data->mImageRegY = IntAttribute(img, "regy");
    }
    data->mImageWidth = IntAttribute(img, "w");
    data->mImageHeight = IntAttribute(img, "h");
    data->mImage = img->GetAttribute("name");
    data->mMask = img->GetAttribute("mask");
  } else {
    WriteDbg("Animation %s does not contain an img node", fileName.c_str());
    ok = false;
  }
  TXmlNode* list = sequence->GetChild("framelist");
  if (!list) {
    WriteDbg("Animation %s does not contain a framelist node", fileName.c_str());
    return false;
  }
  data->mFrames.clear();
  str name;
  TXmlNode* child = nullptr;
  list->ResetChildren();
  while (list->GetNextChild(&name, &child)) {
    if (!(name == "frame")) continue;
    TAnimFrame frame;
    // The pointer to the last frame is good only for this call, as the push_back below may move
    // the vector.
    ReadXmlFrame(child, data->mFrames.empty() ? nullptr : &data->mFrames.back(), &frame);
    data->mFrames.push_back(frame);
  }
  data->mFrameCount = int32_t(data->mFrames.size());
  if (data->mFrames.empty()) {
    WriteDbg("Animation %s does not contain any frames!", fileName.c_str());
    return false;
  }
  if (TXmlNode* script = sequence->GetChild("script")) {
    str lua = script->GetAttribute("luascript");
    // The attribute wins over the node's text when both are there.
    data->mScript = lua.length() ? lua : script->GetContent();
  } else {
    data->SetDefaultScript();
  }
  return ok;
}
