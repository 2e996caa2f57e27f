#pragma once
// The engine's cipher: Blowfish in ECB mode with pad-count padding, in binary
// form or wrapped in Base64 text. The byte layout is shared with the hi-score
// service and stored files, so it must not change.
#include <memory>

#include "core/base/str.h"

class TBlowfish;

class TEncrypt {
 public:
  // Keyed from configuration "encryptionkey" (empty when unset).
  TEncrypt();
  // Keyed from a key text of 12 Base64 characters; other lengths are padded
  // with "A" or cut, and the last three characters always count as "AAA".
  explicit TEncrypt(str key);
  ~TEncrypt();
  TEncrypt(TEncrypt const&) = delete;
  TEncrypt& operator=(TEncrypt const&) = delete;

  // Size protocol of both: when dst is null or dstSize too small, nothing is
  // written and the output size is returned; otherwise the output is written,
  // the last size set and 0 returned. -1 for an input too large to encrypt.
  // With text the output is Base64 followed by a terminating zero.
  int EncryptBinary(const void* src, unsigned n, void* dst, unsigned dstSize, bool text);
  // With text, src is n characters of Base64 (its terminating zero not counted);
  // the padding is removed.
  int DecryptBinary(const void* src, unsigned n, void* dst, unsigned dstSize, bool text);

  // Text form of the string's characters and its terminating zero.
  str EncryptStr(str plain);
  // Plaintext of a text form, up to its first zero byte.
  str DecryptStr(str cipherText);

  int GetLastSize() const;

 private:
  std::unique_ptr<TBlowfish> mCipher;
};
