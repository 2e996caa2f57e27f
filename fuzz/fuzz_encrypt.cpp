// Decrypts arbitrary bytes in both forms, as damaged preferences or hi-score
// files would present them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/base64.h"
#include "core/base/encrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TEncrypt cipher("ABCDEFGHIJKL");
  unsigned n = static_cast<unsigned>(size);
  for (bool text : {false, true}) {
    // With a null buffer the call only reports the room needed, or a negative value for input it
    // rejects; the second call must then succeed with exactly that much room.
    int need = cipher.DecryptBinary(data, n, nullptr, 0, text);
    if (need < 0) continue;
    // The extra byte keeps out.data() from being null when need is 0, which would look like
    // another size query.
    std::vector<unsigned char> out(need + 1);
    if (cipher.DecryptBinary(data, n, out.data(), need, text) != 0) __builtin_trap();
  }
  std::vector<unsigned char> decoded(Base64DecodeGetLength(size) + 1);
  if (Base64Decode(decoded.data(), data, size) > Base64DecodeGetLength(size)) __builtin_trap();
  str asText(reinterpret_cast<const char*>(data), size);
  cipher.DecryptStr(asText);
  return 0;
}
