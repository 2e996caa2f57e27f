// ctest-labels: foundation
#include <gtest/gtest.h>

#include "core/base/config.h"
#include "core/base/encrypt.h"
#include "core/platform/platform.h"

namespace {

// Checks the static configuration map behind TPlatform's settings and the cheat mode worked out
// from it. Setting the encryption key or the cheat code starts a check that decrypts the code with
// the key and compares the result with the computer id. With both present it stores "1" or "0" as
// the cheat mode, and with one missing it stores none. The map is shared, so the fixture clears it
// around a test.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { TConfig::Clear(); }
  void TearDown() override { TConfig::Clear(); }
  // Looks into the map itself, because GetConfig would answer an unset key with the default.
  static bool IsSet(const char* key) { return TConfig::mConfigMap.count(str(key)) != 0; }
};

TEST_F(ConfigTest, DefaultOnlyForKeysThatWereNeverSet) {
  EXPECT_STREQ(TPlatform::GetConfig("x", "d").c_str(), "d");
  EXPECT_FALSE(IsSet("x"));  // reading enters nothing
  TPlatform::SetConfig("x", "");
  EXPECT_STREQ(TPlatform::GetConfig("x", "d").c_str(), "");
  TPlatform::SetConfig("x", "v");
  TPlatform::SetConfig("x", "w");
  EXPECT_STREQ(TPlatform::GetConfig("x", "d").c_str(), "w");
  // Keys are exact: no case folding.
  EXPECT_STREQ(TPlatform::GetConfig("X", "d").c_str(), "d");
}

TEST_F(ConfigTest, IsEnabledReadsTheValueAsAnInteger) {
  struct Case {
    const char* value;  // null: never set
    bool enabled;
  };
  // The leading integer counts and any value but zero enables: "7up" reads as 7, while "abc" and
  // "" read as 0.
  const Case cases[] = {{nullptr, false}, {"0", false}, {"abc", false}, {"", false},
                        {"1", true},      {"2", true},  {"-1", true},   {"7up", true}};
  for (const Case& c : cases) {
    TConfig::Clear();
    if (c.value != nullptr) TPlatform::SetConfig("flag", c.value);
    EXPECT_EQ(TPlatform::IsEnabled("flag"), c.enabled) << (c.value ? c.value : "(unset)");
  }
}

TEST_F(ConfigTest, KeyWithoutCheatCodeLeavesCheatModeAloneButEntersTheCode) {
  TPlatform::SetConfig(TPlatform::kEncryptionKey, "ABCDEFGHIJKL");
  EXPECT_FALSE(IsSet(TPlatform::kCheatMode));
  // "" and not "d": checking the key has entered the missing code as an empty value. The next test
  // shows the same the other way round.
  EXPECT_STREQ(TPlatform::GetConfig(kCheatCode, "d").c_str(), "");
}

TEST_F(ConfigTest, CheatCodeWithoutKeyEntersAnEmptyKey) {
  TPlatform::SetConfig(kCheatCode, "whatever");
  EXPECT_FALSE(IsSet(TPlatform::kCheatMode));
  EXPECT_STREQ(TPlatform::GetConfig(TPlatform::kEncryptionKey, "d").c_str(), "");
  EXPECT_STREQ(TPlatform::GetConfig(kCheatCode, "").c_str(), "whatever");
}

TEST_F(ConfigTest, CodeThatDecryptsToNothingNeverMatchesAnEmptyComputerId) {
  TPlatform::SetConfig(TPlatform::kEncryptionKey, "ABCDEFGHIJKL");
  TPlatform::SetConfig(kCheatCode, "not a cipher text");
  // The failed decryption and the unset computer id are both empty, so a plain comparison would
  // find them equal; the mode must still be "0".
  EXPECT_STREQ(TPlatform::GetConfig(TPlatform::kCheatMode, "").c_str(), "0");
  EXPECT_STREQ(TPlatform::GetConfig(TPlatform::kComputerId, "d").c_str(), "");
}

TEST_F(ConfigTest, CheatModeFollowsACodeEncryptedFromTheComputerId) {
  const char* key = "ABCDEFGHIJKL";
  TPlatform::SetConfig(TPlatform::kComputerId, "1234-5678");
  TPlatform::SetConfig(TPlatform::kEncryptionKey, key);
  // Encrypts the id with the same key the configuration holds, which makes it the matching code.
  str code = TEncrypt(key).EncryptStr("1234-5678");
  TPlatform::SetConfig(kCheatCode, code);
  EXPECT_STREQ(TPlatform::GetConfig(TPlatform::kCheatMode, "").c_str(), "1");
  // The stored code stays the cipher text.
  EXPECT_STREQ(TPlatform::GetConfig(kCheatCode, "").c_str(), code.c_str());

  // This code decrypts properly, but to a different id.
  TPlatform::SetConfig(kCheatCode, TEncrypt(key).EncryptStr("another-id"));
  EXPECT_STREQ(TPlatform::GetConfig(TPlatform::kCheatMode, "").c_str(), "0");

  // A new key re-checks the code already set: the right code under the wrong key fails.
  TPlatform::SetConfig(kCheatCode, code);
  TPlatform::SetConfig(TPlatform::kEncryptionKey, "LKJIHGFEDCBA");
  EXPECT_STREQ(TPlatform::GetConfig(TPlatform::kCheatMode, "").c_str(), "0");
  // Just the key is set again; the code stored earlier is checked anew and matches.
  TPlatform::SetConfig(TPlatform::kEncryptionKey, key);
  EXPECT_STREQ(TPlatform::GetConfig(TPlatform::kCheatMode, "").c_str(), "1");
}

}  // namespace
