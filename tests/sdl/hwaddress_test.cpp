// ctest-labels: foundation
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "core/base/machineid.h"
#include "support/test_support.h"

namespace {

// Hardware addresses of the non-loopback interfaces, as the kernel lists them
// (six-byte ones read "xx:xx:xx:xx:xx:xx").
std::set<std::string> SysfsAddresses() {
  std::set<std::string> addresses;
  std::error_code error;
  // With an error code the iterator does not throw: if the folder cannot be opened, the loop is
  // skipped and the set stays empty.
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", error)) {
    if (entry.path().filename() == "lo")
      continue;
    std::string text = testsupport::ReadFile(entry.path().string() + "/address");
    // The kernel ends the line with a newline, which would spoil the length test and the lookup
    // below.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
      text.pop_back();
    addresses.insert(text);
  }
  return addresses;
}

}  // namespace

TEST(HardwareAddress, IsTheAddressOfARealNonLoopbackInterface) {
  uint8_t address[6] = {};
  const std::set<std::string> known = SysfsAddresses();
  if (!vodad::ReadPrimaryHardwareAddress(address)) {
    // A failed read is accepted only if no interface offers a usable address, meaning each is of
    // another length or all zeros.
    for (const std::string& text : known)
      EXPECT_TRUE(text.size() != 17 || text == "00:00:00:00:00:00") << "missed " << text;
    long long fingerprint = 0;
    testing::internal::CaptureStdout();
    GetHardwareFingerprint(fingerprint);
    // The failure must also be reported on stdout and leave the fixed fallback fingerprint.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GetMACAddress returned 0x00000005\n");
    EXPECT_EQ(fingerprint, vodad::kFailureFingerprint);
    return;
  }
  // Six pairs of digits, five colons and the final null: 12 + 5 + 1 = 18.
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", address[0], address[1],
                address[2], address[3], address[4], address[5]);
  // The lowercase hex matches the kernel's spelling, so the text can be looked up directly.
  EXPECT_EQ(known.count(text), 1u) << text;
  EXPECT_NE(std::string(text), "00:00:00:00:00:00");
  long long fingerprint = 0;
  EXPECT_TRUE(GetHardwareFingerprint(fingerprint));
  EXPECT_EQ(fingerprint, vodad::FingerprintFromHardwareAddress(address));
}
