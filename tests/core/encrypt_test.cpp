// ctest-labels: foundation
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/base64.h"
#include "core/base/blowfish.h"
#include "core/base/encrypt.h"

namespace {

// Reads two digits at a time and drops an odd last one, so "F0E1D" gives F0 E1. The first test in
// the loop guards the second, which keeps the read inside the terminator. Text that does not start
// with a hex digit makes stoi throw.
std::vector<unsigned char> Hex(const char* hex) {
  std::vector<unsigned char> bytes;
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) bytes.push_back(std::stoi(std::string(hex + i, 2), nullptr, 16));
  return bytes;
}

// Joins four bytes with the first as the highest: 01 23 45 67 gives 0x01234567. The casts come
// before the shifts because a byte of 0x80 or more, promoted to a signed int, would not fit after
// a shift by 24. The caller must make sure that at + 3 is inside the vector.
uint32_t Word(std::vector<unsigned char> const& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// One case as hex text. Plain and cipher are one block of 8 bytes; the key may be shorter or
// longer than a block, from 1 to 11 bytes in the table below.
struct BlockVector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// The published Blowfish ECB test table, followed by its variable key length series.
const BlockVector kBlockVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
    {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
    {"F0E1", "FEDCBA9876543210", "E91D21C1D961A6D6"},
    {"F0E1D2", "FEDCBA9876543210", "E9C2B70A1BC65CF3"},
    {"F0E1D2C3", "FEDCBA9876543210", "BE1E639408640F05"},
    {"F0E1D2C3B4", "FEDCBA9876543210", "B39E44481BDB1E6E"},
    {"F0E1D2C3B4A5", "FEDCBA9876543210", "9457AA83B1928C0D"},
    {"F0E1D2C3B4A596", "FEDCBA9876543210", "8BB77032F960629D"},
    {"F0E1D2C3B4A59687", "FEDCBA9876543210", "E87A244E2CC85E82"},
    {"F0E1D2C3B4A5968778", "FEDCBA9876543210", "15750E7A4F4EC577"},
    {"F0E1D2C3B4A596877869", "FEDCBA9876543210", "122BA70B3AB64AE0"},
    {"F0E1D2C3B4A5968778695A", "FEDCBA9876543210", "3A833C9AFFC537F6"},
};

TEST(Blowfish, PublishedBlockVectors) {
  for (BlockVector const& v : kBlockVectors) {
    std::vector<unsigned char> key = Hex(v.key), plain = Hex(v.plain), cipher = Hex(v.cipher);
    // A new cipher for each vector, so no key schedule carries over from the case before.
    TBlowfish bf;
    bf.Init(key.data(), static_cast<int>(key.size()));
    uint32_t l = Word(plain, 0), r = Word(plain, 4);
    // Both halves are changed in place, so l and r hold the ciphertext from here on, and
    // DecryptBlock below has to bring back the plaintext from them.
    bf.EncryptBlock(l, r);
    EXPECT_EQ(l, Word(cipher, 0)) << v.key << " " << v.plain;
    EXPECT_EQ(r, Word(cipher, 4)) << v.key << " " << v.plain;
    bf.DecryptBlock(l, r);
    EXPECT_EQ(l, Word(plain, 0)) << v.key;
    EXPECT_EQ(r, Word(plain, 4)) << v.key;

    // The padded string form: the same block, written big-endian, then one block of padding.
    int size = 0;
    std::vector<unsigned char> out = bf.EncryptString(reinterpret_cast<const char*>(plain.data()), 8, &size);
    // This has to stop the test on failure, since the next line reads the first 8 bytes of the
    // result.
    ASSERT_EQ(size, 16);
    // The string form starts with exactly the bare block result, so nothing such as an initial
    // value is mixed into the first block.
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 8), cipher) << v.key;
  }
}

TEST(Blowfish, PaddingCountsTheMissingBytes) {
  TBlowfish bf;
  const unsigned char key[] = {1, 2, 3};
  bf.Init(key, 3);
  // Lengths 0 to 17 cover empty input, both sides of the block limits at 8 and 16, and every
  // remainder between them.
  for (int n = 0; n <= 17; ++n) {
    std::string plain(n, 'p');
    int size = 0;
    std::vector<unsigned char> enc = bf.EncryptString(plain.data(), n, &size);
    // The pad is between 1 and 8 and never 0: 7 bytes get 1, 8 bytes get a whole extra block of 8,
    // and 17 get 7 for a total of 24. A reader can thus always take the last byte as a count.
    int pad = 8 - n % 8;
    ASSERT_EQ(size, n + pad) << n;
    // Decipher by blocks to see the raw padding bytes.
    for (int at = size - 8; at < size; at += 8) {
      uint32_t l = Word(enc, at), r = Word(enc, at + 4);
      bf.DecryptBlock(l, r);
      // Word puts the first byte highest, so the low byte of r is the last byte of the block, the
      // one that holds the count.
      EXPECT_EQ(int(r & 0xFF), pad) << n;
    }
    // Starts at a value that no case expects, so a call that failed to set the size would show up
    // even for n = 0.
    int plainSize = -1;
    std::vector<unsigned char> dec = bf.DecryptString(reinterpret_cast<const char*>(enc.data()), size, &plainSize);
    EXPECT_EQ(plainSize, n);
    EXPECT_EQ(std::string(dec.begin(), dec.end()), plain);
  }
}

TEST(Base64, Rfc4648Vectors) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (Case const& c : cases) {
    unsigned long n = std::strlen(c.plain);
    // Four characters for each started group of three bytes, without a terminating zero: 1 byte
    // needs 4, and so do 3, while 4 bytes need 8.
    EXPECT_EQ(Base64EncodeGetLength(n), std::strlen(c.encoded));
    // The filler is not in the Base64 alphabet, so a position the encoder left unwritten would
    // show in the comparison.
    std::string out(Base64EncodeGetLength(n), '?');
    EXPECT_EQ(Base64Encode(&out[0], c.plain, n), std::strlen(c.encoded));
    EXPECT_EQ(out, c.encoded);

    unsigned long len = std::strlen(c.encoded);
    std::string back(Base64DecodeGetLength(len), '?');
    unsigned long meaningful = Base64Decode(&back[0], c.encoded, len);
    // The decode length is the room needed for the buffer and may exceed the real data, so the
    // text is cut to the returned count before it is compared.
    EXPECT_EQ(back.substr(0, meaningful), c.plain) << c.encoded;
  }
  // Runs through each byte value once, zero and those above 0x7F included. As 256 is 85 * 3 + 1,
  // the last group holds a single byte and padding is tested as well.
  std::string all(256, 0);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  std::string enc(Base64EncodeGetLength(256), 0);
  Base64Encode(&enc[0], all.data(), 256);
  std::string dec(Base64DecodeGetLength(enc.size()), 0);
  EXPECT_EQ(Base64Decode(&dec[0], enc.data(), enc.size()), 256u);
  EXPECT_EQ(dec.substr(0, 256), all);
}

TEST(Base64, UnpaddedAndForeignInputDecodesWithoutFailing) {
  struct Case {
    // Both fields are strings with a stored length, because some expected results contain a zero
    // byte that would end a C string.
    std::string text;
    std::string bytes;  // the meaningful bytes
  };
  const Case cases[] = {
      {"Zg", "f"},
      {"Zm8", "fo"},
      {"Zm9vYg", "foob"},
      {"////", "\xFF\xFF\xFF"},
      {"!!!!", "\xFF\xFF\xFF"},                  // outside the alphabet: six one bits each
      {"\x80\xC3\xFF\xFF", "\xFF\xFF\xFF"},      // bytes from 0x80 up are outside too
      {"\xC3" "A==", std::string("\xFC", 1)},    // as "/A==" would give
      {"A", std::string("\0", 1)},  // one character: a group with three "=" after it
      {"====", std::string("\0", 1)},  // only the last two characters lower the count
  };
  for (Case const& c : cases) {
    std::string out(Base64DecodeGetLength(c.text.size()), '?');
    // The decoder reports no error; it gives each character six bits whatever it is. "!!!!" is 24
    // one bits and so three FF bytes, and an equals sign counts as zero bits. Callers that need to
    // reject bad text have to check it themselves.
    unsigned long meaningful = Base64Decode(&out[0], c.text.data(), c.text.size());
    EXPECT_EQ(out.size(), Base64DecodeGetLength(c.text.size()));
    EXPECT_EQ(out.substr(0, meaningful), c.bytes) << c.text;
  }
}

TEST(Encrypt, TextFormLayout) {
  TEncrypt e("ABCDEFGHIJKL");
  // EncryptStr encrypts the terminating zero too, so "abc" is 4 bytes of plaintext before padding.
  str text = e.EncryptStr("abc");
  // 4 bytes (text and zero) plus 4 pad bytes: one block, 12 Base64 characters.
  EXPECT_EQ(text.length(), 12u);
  // Eight bytes are two groups of three and one of two, which leaves a single equals sign at the
  // end.
  EXPECT_EQ(text[11], '=');
  // The last size counts the zero after the text: 12 characters and 1.
  EXPECT_EQ(e.GetLastSize(), 13);
  EXPECT_EQ(e.DecryptStr(text), str("abc"));
  EXPECT_EQ(e.GetLastSize(), 4);  // the plaintext still holds its zero byte

  char eight[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
  // With no destination the call returns the size it needs. Here that is 16, because 8 bytes fill
  // a block and the padding needs another.
  EXPECT_EQ(e.EncryptBinary(eight, 8, nullptr, 0, false), 16);
  for (unsigned n : {0u, 1u, 7u, 8u, 9u, 100u}) {
    std::vector<char> src(n, 'x');
    unsigned padded = n - n % 8 + 8;
    // Worked through: n = 7 is padded to 8 and needs 4 * 3 + 1 = 13; n = 8 is padded to 16 and
    // needs 25; n = 100 is padded to 104 and needs 141.
    EXPECT_EQ(e.EncryptBinary(src.data(), n, nullptr, 0, true), int(4 * ((padded + 2) / 3) + 1)) << n;
  }
}

TEST(Encrypt, RoundTrips) {
  TEncrypt e("QuietKeyText");
  for (const char* s : {"", "a", "1234567", "12345678", "hello, world", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"}) {
    EXPECT_EQ(e.DecryptStr(e.EncryptStr(s)), str(s)) << s;
  }
  std::string big(5000, 0);
  // As 7 has no factor in common with 256, the zero at index 0 returns first at index 256. The
  // text starting at index 1 is therefore 255 bytes long and holds each nonzero byte value once.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  EXPECT_EQ(e.DecryptStr(e.EncryptStr(big.c_str() + 1)).length(), std::strlen(big.c_str() + 1));

  for (bool text : {false, true}) {
    for (unsigned n : {0u, 1u, 8u, 15u, 16u, 1000u}) {
      std::vector<unsigned char> plain(n);
      for (unsigned i = 0; i < n; ++i) plain[i] = static_cast<unsigned char>(i * 31 + 5);  // zeros included
      // The usual pair of calls: first without a destination to learn the size, then with a buffer
      // of that size, where 0 means success.
      int encSize = e.EncryptBinary(plain.data(), n, nullptr, 0, text);
      std::vector<unsigned char> enc(encSize);
      ASSERT_EQ(e.EncryptBinary(plain.data(), n, enc.data(), encSize, text), 0);
      unsigned encLen = text ? encSize - 1 : encSize;  // the text form's zero is not part of the text
      int decSize = e.DecryptBinary(enc.data(), encLen, nullptr, 0, text);
      ASSERT_EQ(decSize, int(n)) << n << " text " << text;
      // The buffer has one marked byte more than the plaintext. If decryption wrote a terminating
      // zero or spare padding, the 0xEE at position n would change.
      std::vector<unsigned char> dec(n + 1, 0xEE);
      ASSERT_EQ(e.DecryptBinary(enc.data(), encLen, dec.data(), n + 1, text), 0);
      EXPECT_EQ(std::vector<unsigned char>(dec.begin(), dec.begin() + n), plain);
      EXPECT_EQ(dec[n], 0xEE);
      EXPECT_EQ(e.GetLastSize(), int(n));
    }
  }
}

TEST(Encrypt, ShortDestinationIsLeftUntouched) {
  TEncrypt e("ABCDEFGHIJKL");
  char dst[8];
  std::memset(dst, '#', sizeof dst);
  // Eight bytes need 16 but the destination has 8. The call returns the needed size, writes
  // nothing, not even the part that would fit, and leaves the last size at 0.
  EXPECT_EQ(e.EncryptBinary("abcdefgh", 8, dst, sizeof dst, false), 16);
  EXPECT_EQ(std::string(dst, 8), "########");
  EXPECT_EQ(e.GetLastSize(), 0);
  // Three bytes and 5 of padding fill the 8 exactly, so the result changes from a size to 0.
  EXPECT_EQ(e.EncryptBinary("abc", 3, dst, sizeof dst, false), 0);
  EXPECT_EQ(e.GetLastSize(), 8);
  char plain[2];
  std::memset(plain, '#', sizeof plain);
  // Decryption follows the same rule: 3 bytes do not fit in 2, so it returns 3 and the marks stay.
  EXPECT_EQ(e.DecryptBinary(dst, 8, plain, sizeof plain, false), 3);
  EXPECT_EQ(std::string(plain, 2), "##");
}

TEST(Encrypt, KeyTextIsNormalisedToTwelveWithTrailingAAA) {
  const char* secret = "Attack at dawn";
  str reference = TEncrypt("abcdefghiAAA").EncryptStr(secret);
  // The key text is cut or filled with "A" to 12 characters and its last three are then replaced
  // by "AAA", so these keys, which agree in their first nine, give the same output. Comparing
  // ciphertexts works because equal keys and texts encrypt equally.
  for (const char* key : {"abcdefghijkl", "abcdefghiXYZ", "abcdefghi", "abcdefghiAAAAA", "abcdefghiZZZZZ"})
    EXPECT_EQ(TEncrypt(key).EncryptStr(secret), reference) << key;
  EXPECT_EQ(TEncrypt("abc").EncryptStr(secret), TEncrypt("abcAAAAAAAAA").EncryptStr(secret));
  // One character short, this key gets an "A" in ninth place instead of "i", which is within the
  // part that counts.
  EXPECT_FALSE(TEncrypt("abcdefgh").EncryptStr(secret) == reference);
  EXPECT_FALSE(TEncrypt("").EncryptStr(secret) == reference);
  // An empty key is filled up like any other short one and becomes twelve times "A".
  EXPECT_EQ(TEncrypt("").EncryptStr(secret), TEncrypt("AAAAAAAAAAAA").EncryptStr(secret));
}

TEST(Encrypt, KeyIsTheBase64DecodedKeyText) {
  // "8OHSw7Sl" is the Base64 of F0 E1 D2 C3 B4 A5; the last group "AAAA" adds three zero bytes.
  TEncrypt e("8OHSw7SlAAAA");
  TBlowfish bf;
  // Twelve Base64 characters make nine bytes, so the bare cipher needs all nine, with the three
  // zero bytes, to have the same key as the text form.
  const unsigned char key[9] = {0xF0, 0xE1, 0xD2, 0xC3, 0xB4, 0xA5, 0, 0, 0};
  bf.Init(key, 9);
  std::vector<unsigned char> plain = Hex("0123456789ABCDEF");
  unsigned char out[16];
  ASSERT_EQ(e.EncryptBinary(plain.data(), 8, out, sizeof out, false), 0);
  uint32_t l = Word(plain, 0), r = Word(plain, 4);
  bf.EncryptBlock(l, r);
  std::vector<unsigned char> got(out, out + 16);
  EXPECT_EQ(Word(got, 0), l);
  EXPECT_EQ(Word(got, 4), r);
  // The second block is the padding: eight bytes of value 8.
  l = 0x08080808;
  r = 0x08080808;
  // The padding block is encrypted alone here and still matches the second half of the output, so
  // blocks do not depend on the ones before them.
  bf.EncryptBlock(l, r);
  EXPECT_EQ(Word(got, 8), l);
  EXPECT_EQ(Word(got, 12), r);
}

TEST(Encrypt, DamagedCiphertextIsHandledSafely) {
  TEncrypt e("ABCDEFGHIJKL");
  TBlowfish bf;
  {
    unsigned char bytes[9];
    // Builds the key that e really uses: the final "JKL" has become "AAA". The 12 characters hold
    // no padding and fill the 9 bytes exactly.
    Base64Decode(bytes, "ABCDEFGHIAAA", 12);
    bf.Init(bytes, 9);
  }
  // Encrypts a chosen plaintext block, so that the test can decide which pad count DecryptBinary
  // finds in the last byte. The bytes are written highest first, the reverse of Word.
  auto block = [&](uint32_t l, uint32_t r) {
    bf.EncryptBlock(l, r);
    std::vector<unsigned char> b(8);
    for (int i = 0; i < 4; ++i) {
      b[i] = l >> (24 - 8 * i);
      b[4 + i] = r >> (24 - 8 * i);
    }
    return b;
  };
  // A pad count larger than the data: empty plaintext.
  std::vector<unsigned char> tooBig = block(0x41424344, 0x454647FF);
  // The last byte is 0xFF, a count of 255 for a block of 8. The size has to stop at 0 and not go
  // below it.
  EXPECT_EQ(e.DecryptBinary(tooBig.data(), 8, nullptr, 0, false), 0);
  // A last byte of 0 removes nothing.
  std::vector<unsigned char> zero = block(0x41424344, 0x45464700);
  EXPECT_EQ(e.DecryptBinary(zero.data(), 8, nullptr, 0, false), 8);
  // A pad count that does not match its bytes is still only a count.
  std::vector<unsigned char> odd = block(0x41424344, 0x45464703);
  // The block ends in 46 47 03. The count of 3 is taken without looking at the other two bytes,
  // which leaves 8 - 3 = 5.
  EXPECT_EQ(e.DecryptBinary(odd.data(), 8, nullptr, 0, false), 5);

  // Lengths that are not whole blocks, empty input and garbage text.
  unsigned char sink[64];
  std::vector<unsigned char> two = tooBig;
  // Two blocks give 16 bytes of real memory, so the lengths up to 15 below are cut short without
  // reading outside the vector.
  two.insert(two.end(), zero.begin(), zero.end());
  for (unsigned n : {0u, 1u, 5u, 9u, 15u}) {
    int size = e.DecryptBinary(two.data(), n, nullptr, 0, false);
    EXPECT_GE(size, 0);
    EXPECT_LE(size, 16);
    // The size query and the real call have to agree: the sink is larger than the bound of 16
    // above, so success is expected for every length.
    EXPECT_EQ(e.DecryptBinary(two.data(), n, sink, sizeof sink, false), 0);
  }
  EXPECT_EQ(e.DecryptBinary("", 0, sink, sizeof sink, false), 0);
  EXPECT_EQ(e.GetLastSize(), 0);
  for (const char* junk : {"", "!", "not base64 at all", "====", "\xFF\xFE\x80", "QUJD\x01\x02"}) {
    str plain = e.DecryptStr(junk);
    EXPECT_LE(plain.length(), std::strlen(junk) + 8u) << junk;
  }
  // The text of a real ciphertext with one character changed decrypts to something, never past its size.
  str good = e.EncryptStr("sixteen letters!");
  std::string bad = good.c_str();
  // Picks a character that differs from the present one whichever it is and stays in the alphabet,
  // so the damage changes bits and not the length.
  bad[3] = bad[3] == 'A' ? 'B' : 'A';
  // The 16 letters and the zero are 17 bytes, padded to 24, so no plaintext from this text can be
  // longer than that.
  EXPECT_LE(e.DecryptStr(bad.c_str()).length(), 24u);
}

}  // namespace
