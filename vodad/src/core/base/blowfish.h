#pragma once
// Standard 16-round Blowfish over 8-byte blocks in ECB mode, with pad-count
// padding: n bytes are followed by p = 8 - n % 8 bytes of value p.
#include <cstdint>
#include <vector>

class TBlowfish {
 public:
  TBlowfish();

  // Key bytes are used cyclically; an empty key leaves the initial subkeys unmixed.
  void Init(const unsigned char* key, int length);

  // Pads and enciphers n bytes; outSize receives the padded size.
  std::vector<unsigned char> EncryptString(const char* src, int n, int* outSize) const;
  // Deciphers n bytes (zero-extended to whole blocks) and removes the padding;
  // a pad count that does not fit the data gives an empty plaintext.
  std::vector<unsigned char> DecryptString(const char* src, int n, int* outSize) const;

  // One block as two big-endian words.
  void EncryptBlock(uint32_t& left, uint32_t& right) const;
  void DecryptBlock(uint32_t& left, uint32_t& right) const;

  // Size in bytes of the last output TEncrypt delivered.
  int mLastSize = 0;

  static const uint32_t kInitialP[18];
  static const uint32_t kInitialS[4][256];

 private:
  uint32_t F(uint32_t x) const;

  uint32_t mS[4][256];
  uint32_t mP[18];
};
