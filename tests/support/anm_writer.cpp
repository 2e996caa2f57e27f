/*
 * Serialises an animation description into the bytes of a file, in memory. WriteAnm appends the
 * sections in a fixed order through small helpers, and the version decides which optional fields
 * appear. Values are written as given, without checks.
 */
#include "support/anm_writer.h"

#include <cstdint>
#include <cstring>

namespace testsupport {
namespace {

void PutInt(std::string* out, int32_t v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  // Lowest byte first on any machine: 1 becomes 01 00 00 00.
  for (int i = 0; i < 4; ++i) out->push_back(char((u >> (8 * i)) & 0xFF));
}

void PutFloat(std::string* out, float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  PutInt(out, v);
}

// Length in bytes, then the text without a final null.
void PutString(std::string* out, const std::string& s) {
  PutInt(out, int32_t(s.size()));
  out->append(s);
}

}  // namespace

std::string WriteAnm(const TAnmSpec& spec) {
  std::string out = "ANIM";
  PutInt(&out, 0);
  PutInt(&out, spec.version);
  PutString(&out, spec.name);
  PutString(&out, spec.source);
  out += "IMGN";
  PutInt(&out, spec.regx);
  PutInt(&out, spec.regy);
  PutInt(&out, spec.w);
  PutInt(&out, spec.h);
  // Version 1 has four extra integers here; 77 is filler.
  if (spec.version == 1)
    for (int i = 0; i < 4; ++i) PutInt(&out, 77);
  PutString(&out, spec.image);
  PutString(&out, spec.mask);
  out += "FRMS";
  PutInt(&out, int32_t(spec.frames.size()));
  for (const TAnmFrameSpec& f : spec.frames) {
    for (int v : {f.regx, f.regy, f.x, f.y, f.w, f.h}) PutInt(&out, v);
    if (spec.version > 1) PutFloat(&out, f.alpha);
    for (float v : f.xform) PutFloat(&out, v);
    PutString(&out, f.name);
    PutInt(&out, int32_t(f.anchors.size()));
    for (const TAnmAnchorSpec& a : f.anchors) {
      PutInt(&out, a.x);
      PutInt(&out, a.y);
      PutString(&out, a.name);
    }
  }
  if (spec.withScript) {
    out += "SCRP";
    PutString(&out, spec.script);
  } else {
    // Lets a test end the file with arbitrary bytes, or with none.
    out += spec.trailer;
  }
  return out;
}

}  // namespace testsupport
