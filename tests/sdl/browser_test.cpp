// ctest-labels: foundation
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "sdl/browser.h"
#include "support/test_support.h"

namespace {

// Puts a fake xdg-open first on PATH that records its arguments, one per line
// after their count.
class BrowserTest : public ::testing::Test {
 protected:
  // The directory goes in front of the old PATH, not in its place, because the script itself still
  // needs mv.
  void SetUp() override {
    mDir = testsupport::MakeTempDir("browser");
    mRecord = mDir + "/args.txt";
    std::string script = mDir + "/xdg-open";
    // The script writes to a temporary name and then renames it, so a waiting test cannot read a
    // half-written record.
    testsupport::WriteFile(script,
                           "#!/bin/sh\n"
                           "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$0.tmp\"\n"
                           "mv \"$0.tmp\" \"" + mRecord + "\"\n");
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    mOldPath = path ? path : "";
    setenv("PATH", (mDir + ":" + mOldPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", mOldPath.c_str(), 1);
    testsupport::RemoveTree(mDir);
  }
  // The launcher runs detached; wait for its record.
  std::string WaitForRecord() {
    // Waits up to 500 * 10 ms = 5 s; on a timeout the empty result fails the caller's comparison.
    for (int i = 0; i < 500; ++i) {
      if (access(mRecord.c_str(), F_OK) == 0) return testsupport::ReadFile(mRecord);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::string();
  }

  std::string mDir, mRecord, mOldPath;
};

TEST_F(BrowserTest, AddressReachesTheLauncherAsOneArgument) {
  // A shell would split this address at the blank and the semicolon and run the $(...) part; a
  // count of 1 shows it arrived whole.
  const char* url = "https://example.com/a b;c?d=$(touch pwned)&e='f'";
  EXPECT_TRUE(vodad::OpenBrowserUrl(url));
  EXPECT_EQ(WaitForRecord(), std::string("1\n") + url + "\n");
  EXPECT_NE(access((mDir + "/pwned").c_str(), F_OK), 0);
}

TEST_F(BrowserTest, OnlyWebAddressesAreOpened) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-help", "", "httpx://a"}) {
    EXPECT_FALSE(vodad::OpenBrowserUrl(url)) << url;
  }
  EXPECT_FALSE(vodad::OpenBrowserUrl(nullptr));
  // The launcher is detached, so a missing record means something only after a pause.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(access(mRecord.c_str(), F_OK), 0);
  EXPECT_TRUE(vodad::IsWebAddress("HTTP://example.com"));
}

}  // namespace
