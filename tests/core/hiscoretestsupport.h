/*
 * Moves the process into a fresh temporary folder before a test body runs, and publishes the key,
 * handle, version and user folder through static platform and file state. A client must therefore
 * be built inside the test body, after SetUp. SavedText then reads back from disk what the client
 * wrote and decrypts it with the same key.
 */
#pragma once
// A scratch working folder and user folder for the hi-score client, with the
// configuration it reads at construction.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/base/encrypt.h"
#include "core/files/file.h"
#include "core/platform/platform.h"
#include "support/test_support.h"

constexpr const char* kTestHiscoreKey = "c2VjcmV0kAAA";

class HiscoreFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    mOldCwd = cwd;
    mFolder = testsupport::MakeTempDir("hiscore");
    ASSERT_EQ(chdir(mFolder.c_str()), 0);
    TFile::mUserDir = (mFolder + "/user").c_str();
    TFile::mResourceMap.clear();
    TPlatform::SetConfig(TPlatform::kEncryptionKey, kTestHiscoreKey);
    TPlatform::SetConfig(TPlatform::kVXGameHandle, "odette");
    TPlatform::SetConfig(TPlatform::kGameVersion, "1.2");
    TPlatform::SetConfig("hiscoreverbose", "0");
  }

  // The process leaves the scratch folder before RemoveTree deletes it, so later tests don't start
  // in a directory that is gone.
  void TearDown() override {
    ASSERT_EQ(chdir(mOldCwd.c_str()), 0);
    TFile::mUserDir = str();
    TFile::mResourceMap.clear();
    testsupport::RemoveTree(mFolder);
  }

  std::string FilePath() const { return mFolder + "/user/hiscore.dat"; }

  // The plain XML text of the saved file (its checksum block left out).
  std::string SavedText() const {
    std::string bytes = testsupport::ReadFile(FilePath());
    // The last eight bytes are the checksum block, so a missing file or one with nothing before
    // that block gives an empty string.
    if (bytes.size() <= 8) return std::string();
    TEncrypt cipher{str(kTestHiscoreKey)};
    // Zero-filled and eight bytes longer than the decrypted part, which leaves a terminator for
    // the C-string constructor below.
    std::vector<char> plain(bytes.size());
    cipher.DecryptBinary(bytes.data(), static_cast<unsigned>(bytes.size() - 8), plain.data(),
                         static_cast<unsigned>(plain.size()), false);
    return std::string(plain.data());
  }

  std::string mOldCwd;
  std::string mFolder;
};
