/*
 * Enciphers and deciphers byte strings in independent 8-byte blocks with subkeys derived from a
 * key. Init must run before strings are processed with a key: it rebuilds the P array and S boxes,
 * which EncryptBlock and DecryptBlock then only read. The string methods copy the input into a
 * vector of whole blocks and pass it through ForEachBlock in place.
 */
#include "core/base/blowfish.h"

#include <cstring>

namespace {

constexpr int kRounds = 16;
constexpr unsigned kBlock = 8;

uint32_t ReadBigEndian(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void WriteBigEndian(unsigned char* p, uint32_t v) {
  p[0] = v >> 24;
  p[1] = v >> 16;
  p[2] = v >> 8;
  p[3] = v;
}

template <typename Step>
void ForEachBlock(std::vector<unsigned char>& data, Step step) {
  for (size_t at = 0; at + kBlock <= data.size(); at += kBlock) {
    uint32_t left = ReadBigEndian(&data[at]);
    uint32_t right = ReadBigEndian(&data[at + 4]);
    step(left, right);
    WriteBigEndian(&data[at], left);
    WriteBigEndian(&data[at + 4], right);
  }
}

}  // namespace

TBlowfish::TBlowfish() {
  std::memcpy(mP, kInitialP, sizeof mP);
  std::memcpy(mS, kInitialS, sizeof mS);
}

uint32_t TBlowfish::F(uint32_t x) const {
  return ((mS[0][x >> 24] + mS[1][(x >> 16) & 0xFF]) ^ mS[2][(x >> 8) & 0xFF]) + mS[3][x & 0xFF];
}

void TBlowfish::EncryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
  for (int i = 0; i < kRounds; ++i) {
    l ^= mP[i];
    r ^= F(l);
    uint32_t t = l;
    l = r;
    r = t;
  }
  // The loop swaps after its last round too, so the halves are crossed back here.
  left = r ^ mP[kRounds + 1];
  right = l ^ mP[kRounds];
}

void TBlowfish::DecryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
  // Same network with the subkeys in reverse: 17 down to 2 in the rounds, then 1 and 0.
  for (int i = kRounds + 1; i > 1; --i) {
    l ^= mP[i];
    r ^= F(l);
    uint32_t t = l;
    l = r;
    r = t;
  }
  left = r ^ mP[0];
  right = l ^ mP[1];
}

void TBlowfish::Init(const unsigned char* key, int length) {
  // Starting from the initial tables keeps an earlier key from affecting this one.
  std::memcpy(mP, kInitialP, sizeof mP);
  std::memcpy(mS, kInitialS, sizeof mS);
  if (key && length > 0) {
    int at = 0;
    for (uint32_t& p : mP) {
      uint32_t word = 0;
      for (int b = 0; b < 4; ++b) {
        // A 3-byte key A, B, C gives the words ABCA, BCAB, CABC and so on; bytes after the 72nd
        // are not used.
        word = word << 8 | key[at];
        at = (at + 1) % length;
      }
      p ^= word;
    }
  }
  // Each result is the input of the next and replaces table entries already in use, so the order
  // from mP through the four boxes must stay.
  uint32_t left = 0, right = 0;
  for (int i = 0; i < kRounds + 2; i += 2) {
    EncryptBlock(left, right);
    mP[i] = left;
    mP[i + 1] = right;
  }
  for (auto& box : mS) {
    for (int i = 0; i < 256; i += 2) {
      EncryptBlock(left, right);
      box[i] = left;
      box[i + 1] = right;
    }
  }
}

std::vector<unsigned char> TBlowfish::EncryptString(const char* src, int n, int* outSize) const {
  size_t count = n > 0 ? static_cast<size_t>(n) : 0;
  // 5 bytes get 3 of padding and 8 bytes get a full 8, so there is always a count to read back.
  unsigned char pad = static_cast<unsigned char>(kBlock - count % kBlock);
  std::vector<unsigned char> data(count + pad, pad);
  if (count) std::memcpy(data.data(), src, count);
  ForEachBlock(data, [this](uint32_t& l, uint32_t& r) { EncryptBlock(l, r); });
  if (outSize) *outSize = static_cast<int>(data.size());
  return data;
}

std::vector<unsigned char> TBlowfish::DecryptString(const char* src, int n, int* outSize) const {
  size_t count = n > 0 ? static_cast<size_t>(n) : 0;
  std::vector<unsigned char> data((count + kBlock - 1) / kBlock * kBlock, 0);
  if (count) std::memcpy(data.data(), src, count);
  ForEachBlock(data, [this](uint32_t& l, uint32_t& r) { DecryptBlock(l, r); });
  size_t pad = data.empty() ? 0 : data.back();
  data.resize(pad > data.size() ? 0 : data.size() - pad);
  if (outSize) *outSize = static_cast<int>(data.size());
  return data;
}
