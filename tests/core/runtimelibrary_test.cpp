// ctest-labels: foundation
// Libraries loaded when a feature first needs them: a missing library, or
// one without a function asked for, gives one error line and a failed
// feature; without libcurl the HTTP client fails its requests at once.
#include "core/base/runtimelibrary.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "core/online/httpclient.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(RuntimeLibraryTest, AMissingLibraryOrFunctionFailsWithOneErrorLine) {
  testing::internal::CaptureStderr();
  TRuntimeLibrary absent("libodette-absent.so.9", "the absent feature");
  decltype(&zlibVersion) version = nullptr;
  EXPECT_FALSE(absent.Open());
  EXPECT_FALSE(absent.Find("zlibVersion", &version));
  EXPECT_FALSE(absent.Find("zlibVersion", &version));
  EXPECT_EQ(version, nullptr);

  TRuntimeLibrary zlib("libz.so.1", "compression");
  ASSERT_TRUE(zlib.Open());
  void (*missing)() = nullptr;
  EXPECT_FALSE(zlib.Find("odette_no_such_function", &missing));
  // What is there is found, and is the library the program links.
  ASSERT_TRUE(zlib.Find("zlibVersion", &version));
  EXPECT_STREQ(version(), zlibVersion());
  std::string log = testing::internal::GetCapturedStderr();

  EXPECT_EQ(Count(log, "ERROR: libodette-absent.so.9 cannot be loaded ("), 1) << log;
  EXPECT_EQ(Count(log, "): the absent feature is not available"), 1) << log;
  EXPECT_EQ(Count(log, "ERROR: libz.so.1 has no odette_no_such_function: compression is not available"), 1) << log;
  EXPECT_EQ(Count(log, "ERROR:"), 2) << log;
}

TEST(RuntimeLibraryTest, WithoutLibcurlEveryRequestFailsAtOnce) {
  TRuntimeLibrary::LoadInsteadForTesting("libcurl.so.4", "libodette-absent.so.9");
  testing::internal::CaptureStderr();
  for (bool post : {false, true}) {
    TSimpleHttp http;
    http.Init("http://127.0.0.1:9/go/hiscore", post, nullptr);
    http.AddArg("action", "tables");
    http.DoRequest(1);
    EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFailed);
    EXPECT_EQ(http.GetContents(), nullptr);
  }
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(log, "ERROR: libcurl.so.4 cannot be loaded"), 1) << log;
  EXPECT_NE(log.find("the online hi-score service"), std::string::npos) << log;
}

}  // namespace
