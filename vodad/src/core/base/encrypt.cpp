/*
 * Wraps a Blowfish cipher for raw bytes and for Base64 text. The constructor turns the key text
 * into the cipher's key; EncryptBinary and DecryptBinary then convert the whole input into
 * temporary vectors and leave it to Deliver to report the size or copy the result. EncryptStr and
 * DecryptStr call their binary counterpart twice, first for the size and then with a buffer, so
 * the conversion runs twice for each text.
 */
#include "core/base/encrypt.h"

#include <climits>
#include <cstring>
#include <vector>

#include "core/base/base64.h"
#include "core/base/blowfish.h"
#include "core/base/config.h"

namespace {

constexpr unsigned kKeyLength = 12;
constexpr unsigned kBlock = 8;

// The key text is Base64 of the cipher key; its last three characters carry no key bits.
str NormalisedKey(str key) {
  // Twelve "A" are enough to fill up even an empty key: "abc" becomes "abcAAAAAAAAA", while a
  // longer key keeps its first 12 characters.
  if (key.length() != kKeyLength) key = (key + str("AAAAAAAAAAAA")).substr(0, kKeyLength);
  if (!(key.substr(9, 3) == str("AAA"))) key = key.substr(0, 9) + str("AAA");
  return key;
}

// Delivers output under the size protocol shared by EncryptBinary and DecryptBinary.
int Deliver(TBlowfish& cipher, const void* bytes, size_t size, void* dst, unsigned dstSize) {
  if (size > INT_MAX) return -1;
  if (!dst || dstSize < size) return static_cast<int>(size);
  if (size) std::memcpy(dst, bytes, size);
  // Set only when the output is delivered; a size query returns before this line.
  cipher.mLastSize = static_cast<int>(size);
  return 0;
}

std::vector<unsigned char> ToBase64Text(std::vector<unsigned char> const& binary) {
  // The extra zero byte ends the text and is counted in the size that EncryptBinary reports.
  std::vector<unsigned char> text(Base64EncodeGetLength(binary.size()) + 1, 0);
  Base64Encode(text.data(), binary.data(), binary.size());
  return text;
}

}  // namespace

TEncrypt::TEncrypt() : TEncrypt(TConfig::GetConfig(TConfig::kEncryptionKey, "")) {}

TEncrypt::TEncrypt(str key) : mCipher(new TBlowfish) {
  str text = NormalisedKey(key);
  // Twelve Base64 characters of six bits each are 72 bits, exactly nine bytes.
  unsigned char bytes[9];
  Base64Decode(bytes, text.c_str(), kKeyLength);
  mCipher->Init(bytes, sizeof bytes);
}

// Defaulted here and not in the header, where TBlowfish is only declared: unique_ptr needs the
// complete type to delete it.
TEncrypt::~TEncrypt() = default;

int TEncrypt::EncryptBinary(const void* src, unsigned n, void* dst, unsigned dstSize, bool text) {
  // Keeps the padded size, and its Base64 form, within the int the protocol returns.
  if (n > INT_MAX / 2) return -1;
  int size = 0;
  std::vector<unsigned char> binary = mCipher->EncryptString(static_cast<const char*>(src), static_cast<int>(n), &size);
  if (!text) return Deliver(*mCipher, binary.data(), binary.size(), dst, dstSize);
  std::vector<unsigned char> encoded = ToBase64Text(binary);
  return Deliver(*mCipher, encoded.data(), encoded.size(), dst, dstSize);
}

int TEncrypt::DecryptBinary(const void* src, unsigned n, void* dst, unsigned dstSize, bool text) {
  if (n > INT_MAX / 2) return -1;
  std::vector<unsigned char> binary;
  const char* input = static_cast<const char*>(src);
  unsigned inputSize = n;
  if (text) {
    binary.resize(Base64DecodeGetLength(n));
    // The buffer is sized from n, but only the bytes that Base64Decode reports are decrypted.
    inputSize = static_cast<unsigned>(Base64Decode(binary.data(), src, n));
    input = reinterpret_cast<const char*>(binary.data());
  }
  int size = 0;
  std::vector<unsigned char> plain = mCipher->DecryptString(input, static_cast<int>(inputSize), &size);
  return Deliver(*mCipher, plain.data(), plain.size(), dst, dstSize);
}

str TEncrypt::EncryptStr(str plain) {
  // Includes the terminating zero in the plaintext, which is where DecryptStr later ends its
  // result.
  unsigned n = plain.length() + 1;
  int size = EncryptBinary(plain.c_str(), n, nullptr, 0, true);
  if (size <= 0) return str("");
  std::vector<char> out(size);
  EncryptBinary(plain.c_str(), n, out.data(), size, true);
  return str(out.data());
}

str TEncrypt::DecryptStr(str cipherText) {
  unsigned n = cipherText.length();
  int size = DecryptBinary(cipherText.c_str(), n, nullptr, 0, true);
  // Covers both the -1 of a refused input and an empty result, for which there is nothing to
  // fetch.
  if (size <= 0) return str("");
  std::vector<char> out(size);
  DecryptBinary(cipherText.c_str(), n, out.data(), size, true);
  // str(bytes, n) keeps only the text before the first zero byte.
  return str(out.data(), out.size());
}

int TEncrypt::GetLastSize() const { return mCipher->mLastSize; }
