// ctest-labels: foundation
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

#include "core/base/machineid.h"

namespace {

// Checks how a hardware address becomes a fingerprint, how the fingerprint becomes a printable id,
// and how GUIDs are built from both the fingerprint and changing values. Fixed inputs pin exact
// results, while tests on the running machine can only check form and repeatability.
std::string IdOf(long long fingerprint) {
  return vodad::ComputerIdFromFingerprint(fingerprint).c_str();
}

}  // namespace

TEST(MachineId, FingerprintKeepsTheAddressBytesThenTwoZeroBytes) {
  const uint8_t address[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
  const long long fingerprint = vodad::FingerprintFromHardwareAddress(address);
  // The first address byte is the lowest byte of the number, and the top 16 bits stay 0.
  EXPECT_EQ(fingerprint, 0x0000554433221100LL);
  EXPECT_EQ(static_cast<uint32_t>(fingerprint), 0x33221100u);
  EXPECT_EQ(static_cast<uint32_t>(static_cast<unsigned long long>(fingerprint) >> 32), 0x5544u);
  // Bytes of 0x80 and above would spread ones into the higher bytes if they were sign-extended.
  const uint8_t high[6] = {0xFE, 0xFF, 0x80, 0x01, 0xC0, 0xAB};
  EXPECT_EQ(vodad::FingerprintFromHardwareAddress(high), 0x0000ABC00180FFFELL);
}

TEST(MachineId, ComputerIdIsAFixedPrintableFunctionOfTheFingerprint) {
  // These ids are compared by developer mode on installed machines: the rule
  // must not change between builds.
  EXPECT_EQ(IdOf(vodad::kFailureFingerprint), "MEMHMKMNMQDYMWD_");
  EXPECT_EQ(IdOf(0x0000554433221100LL), "NDGROMBQLNG^MWMZ");

  std::set<std::string> ids;
  for (long long fingerprint :
       {0LL, 1LL, 0x100LL, 0x0000554433221100LL, 0x0000554433221101LL, 0x0000FFFFFFFFFFFELL,
        vodad::kFailureFingerprint, 0x0000000000008000LL}) {
    const std::string id = IdOf(fingerprint);
    ASSERT_EQ(id.size(), 16u);
    // Digits are excluded as well as spaces and control characters.
    for (char c : id)
      EXPECT_TRUE(c >= '!' && c <= '~' && !(c >= '0' && c <= '9')) << id;
    EXPECT_EQ(IdOf(fingerprint), id);
    ids.insert(id);
  }
  // Neighbouring fingerprints, such as those ending in 00 and 01, must not share an id.
  EXPECT_EQ(ids.size(), 8u);
}

TEST(MachineId, ThisMachineHasOneStableIdentity) {
  long long fingerprint = 0;
  EXPECT_TRUE(GetHardwareFingerprint(fingerprint));
  EXPECT_EQ(static_cast<unsigned long long>(fingerprint) >> 48, 0u);
  EXPECT_EQ(vxGetComputerId(), vodad::ComputerIdFromFingerprint(fingerprint));
  EXPECT_EQ(vxGetComputerId(), vxGetComputerId());
}

TEST(Guid, WordsAreFingerprintTimeAndRandom) {
  long long fingerprint = 0;
  GetHardwareFingerprint(fingerprint);
  long a[4], b[4];
  const long before = static_cast<long>(std::time(nullptr));
  // A fixed seed makes the random words repeatable, and two calls in a row still have to differ in
  // the last word.
  std::srand(7);
  do {
    vxGenerateGUID(a);
    vxGenerateGUID(b);
  } while (a[2] != b[2]);  // retry when a second boundary fell between them
  EXPECT_EQ(a[0], static_cast<long>(static_cast<uint32_t>(fingerprint)));
  EXPECT_EQ(a[1], static_cast<long>(static_cast<unsigned long long>(fingerprint) >> 32));
  EXPECT_EQ(a[0], b[0]);
  EXPECT_EQ(a[1], b[1]);
  EXPECT_GE(a[2], before);
  EXPECT_NE(a[3], b[3]);

  const std::string text = vxGenerateGUIDStr().c_str();
  ASSERT_EQ(text.size(), 32u);
  EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
  char low[9];
  // The text is a new GUID, so only a word taken from the fingerprint can be compared: eight
  // lowercase hex digits, padded with zeros.
  std::snprintf(low, sizeof low, "%08x", static_cast<unsigned>(a[0]));
  EXPECT_EQ(text.substr(0, 8), low);
}
