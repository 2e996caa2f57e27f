#pragma once
// A digest of what a sprite tree shows: each sprite folds in what its Draw
// depends on (TSprite::AddLook). A screen whose pictures are sprite trees
// compares the digests of two ticks and asks for a frame only when they
// differ, instead of redrawing on every tick.
#include <cstddef>
#include <cstdint>

#include "core/base/str.h"

struct TDrawSpec;

class TSpriteLook {
 public:
  void AddBytes(const void* data, size_t size);
  template <class Value>
  void Add(const Value& value) {
    AddBytes(&value, sizeof value);
  }
  void AddText(const str& text) {
    Add(text.length());
    AddBytes(text.c_str(), text.length());
  }
  void AddSpec(const TDrawSpec& spec);

  uint64_t Digest() const { return mHash; }
  bool operator==(const TSpriteLook& other) const { return mHash == other.mHash; }
  bool operator!=(const TSpriteLook& other) const { return mHash != other.mHash; }

 private:
  // FNV-1a, 64 bits.
  uint64_t mHash = 0xcbf29ce484222325ull;
};
