// ctest-labels: audio
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/files/file.h"
#include "core/online/httpclient.h"
#include "support/loopback_http.h"
#include "support/test_support.h"

namespace {

using testsupport::THttpReply;
using testsupport::THttpRequest;
using testsupport::TLoopbackHttpServer;

// Polls like a frame loop, bounded in time; returns the final status.
int PollUntilSettled(TSimpleHttp& http, int limitMs = 10000) {
  // A steady clock keeps the limit independent of changes to the system time. When the limit
  // passes, the result is still kRunning, so the caller's comparison fails instead of the test
  // hanging.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  int status = http.GetStatus();
  while (status == TSimpleHttp::kRunning && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    status = http.GetStatus();
  }
  return status;
}

TEST(HttpClientTest, EncodesExactlyTheReservedCharacters) {
  // The percent sign is itself encoded, as %25, and a space becomes %20 rather than a plus sign.
  EXPECT_STREQ(TSimpleHttp::EncodeValue(" \"#$%&+,/:;<=>?@[\\]^`{|}").c_str(),
               "%20%22%23%24%25%26%2B%2C%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D");
  // Unreserved marks, control bytes and UTF-8 pass unchanged.
  EXPECT_STREQ(TSimpleHttp::EncodeValue("aZ09-._~!'()*\t\xC3\xA9").c_str(), "aZ09-._~!'()*\t\xC3\xA9");
}

TEST(HttpClientTest, BuildsQueryAndBodyArguments) {
  TSimpleHttp get;
  get.Init("http://127.0.0.1/x", false, nullptr);
  get.AddArg("a", 1);
  get.AddArg("b", "2");
  // A null value keeps its name and gives an empty value, "c=". The cast picks the string
  // overload.
  get.AddArg("c", static_cast<const char*>(nullptr));
  EXPECT_STREQ(get.GetArguments().c_str(), "?a=1&b=2&c=");

  // A POST holds the same name and value pairs without the leading question mark, since they
  // travel as the body. The plus in "1+1" becomes %2B, because form decoding would read a bare
  // plus as a space.
  TSimpleHttp post;
  post.Init("http://127.0.0.1/x", true, nullptr);
  post.AddArg("a", "x y");
  post.AddArg("b", "1+1");
  EXPECT_STREQ(post.GetArguments().c_str(), "a=x%20y&b=1%2B1");
  // A second Init drops the arguments collected so far, which lets one client be used for several
  // requests.
  post.Init("http://127.0.0.1/x", true, nullptr);
  EXPECT_STREQ(post.GetArguments().c_str(), "");
}

TEST(HttpClientTest, SendsGetAndPostAsBuilt) {
  TLoopbackHttpServer server([](THttpRequest const&) { return THttpReply{200, "<ok/>"}; });
  TSimpleHttp http;
  http.Init(server.Url("/go/hiscore").c_str(), false, nullptr);
  http.DoRequest(1);
  // Each request has to settle before the next Init, which would abandon it and leave fewer than
  // three requests to compare below.
  ASSERT_EQ(PollUntilSettled(http), TSimpleHttp::kDone);
  EXPECT_STREQ(http.GetContents(), "<ok/>");

  http.Init(server.Url("/go/hiscore").c_str(), false, nullptr);
  http.AddArg("a", 1);
  http.AddArg("b", 2);
  http.DoRequest(1);
  ASSERT_EQ(PollUntilSettled(http), TSimpleHttp::kDone);

  http.Init(server.Url("/go/hiscore").c_str(), true, nullptr);
  http.AddArg("a", "x y");
  http.AddArg("b", "1+1");
  http.DoRequest(1);
  ASSERT_EQ(PollUntilSettled(http), TSimpleHttp::kDone);

  // The server's record is read after the third reply, in the order sent: a bare GET, a GET with
  // its arguments in the target, and a POST whose target stays bare while the arguments form the
  // body.
  std::vector<THttpRequest> seen = server.Requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].mMethod, "GET");
  EXPECT_EQ(seen[0].mTarget, "/go/hiscore");
  EXPECT_EQ(seen[1].mTarget, "/go/hiscore?a=1&b=2");
  EXPECT_EQ(seen[2].mMethod, "POST");
  EXPECT_EQ(seen[2].mTarget, "/go/hiscore");
  EXPECT_EQ(seen[2].mBody, "a=x%20y&b=1%2B1");
  for (THttpRequest const& request : seen) EXPECT_EQ(request.mHeaders.at("user-agent"), "vodad/Mac");
}

// A transfer that ends is done, an HTTP error status included, with the
// bytes received: the caller reads the status and judges the body.
TEST(HttpClientTest, ContentsOnceATransferEndsWhateverItsStatus) {
  // A client that was never initialised reports kFailed, so that status also stands for "nothing
  // running".
  TSimpleHttp idle;
  EXPECT_EQ(idle.GetStatus(), TSimpleHttp::kFailed);
  EXPECT_EQ(idle.GetContents(), nullptr);

  TLoopbackHttpServer server([](THttpRequest const& request) {
    if (request.mTarget == "/empty") return THttpReply{200, ""};
    if (request.mTarget == "/missing") return THttpReply{404, "<hiscore/>"};
    return THttpReply{500, "<hiscore/>"};
  });
  TSimpleHttp http;
  http.Init(server.Url("/empty").c_str(), false, nullptr);
  http.DoRequest(1);
  // Checked before the first poll: a started request shows neither contents nor a code. A null
  // pointer thus means no reply yet, while the empty string further down means a finished reply
  // without a body.
  EXPECT_EQ(http.GetContents(), nullptr);
  EXPECT_EQ(http.GetResponseCode(), 0);
  ASSERT_EQ(PollUntilSettled(http), TSimpleHttp::kDone);
  ASSERT_NE(http.GetContents(), nullptr);
  EXPECT_STREQ(http.GetContents(), "");
  EXPECT_EQ(http.GetResponseCode(), 200);

  // The first element names std::pair so that the list's type can be deduced; the second is
  // converted to it.
  for (auto [path, code] : {std::pair{"/missing", 404}, {"/broken", 500}}) {
    http.Init(server.Url(path).c_str(), false, nullptr);
    http.DoRequest(1);
    EXPECT_EQ(PollUntilSettled(http), TSimpleHttp::kDone) << path;
    ASSERT_NE(http.GetContents(), nullptr) << path;
    EXPECT_STREQ(http.GetContents(), "<hiscore/>") << path;
    EXPECT_EQ(http.GetResponseCode(), code) << path;
  }
  // Init clears the 500 left by the last loop pass, so an old code can't be taken for the new
  // request's.
  http.Init(server.Url("/empty").c_str(), false, nullptr);
  EXPECT_EQ(http.GetResponseCode(), 0);
}

TEST(HttpClientTest, TransportFailuresEndAsFailed) {
  TSimpleHttp http;
  // ClosedPort supplies a port for the connection to fail on, so no reply of any status arrives.
  // That is what separates kFailed from the 404 and 500 above, which end as kDone.
  http.Init(("http://127.0.0.1:" + std::to_string(TLoopbackHttpServer::ClosedPort()) + "/").c_str(), true, nullptr);
  http.DoRequest(1);
  EXPECT_EQ(PollUntilSettled(http), TSimpleHttp::kFailed);

  // Only http and https are spoken.
  http.Init("file:///etc/passwd", false, nullptr);
  http.DoRequest(1);
  EXPECT_EQ(PollUntilSettled(http), TSimpleHttp::kFailed);
  EXPECT_EQ(http.GetContents(), nullptr);
}

TEST(HttpClientTest, SilentServerAndOversizedReplyAreBounded) {
  TLoopbackHttpServer server([](THttpRequest const& request) {
    THttpReply reply;
    if (request.mTarget == "/silent") reply.mNeverAnswer = true;
    else reply.mBody = std::string(5000, 'x');
    return reply;
  });
  TSimpleHttp http;
  // The limits are set once and must survive both Init calls below. The silent path runs into the
  // 300 ms limit, and the large one into the 4096-byte limit with its 5000-byte body.
  TSimpleHttp::TLimits limits;
  limits.mTotalTimeoutMs = 300;
  limits.mMaxReplyBytes = 4096;
  http.SetLimits(limits);

  auto start = std::chrono::steady_clock::now();
  http.Init(server.Url("/silent").c_str(), true, nullptr);
  http.DoRequest(1);
  EXPECT_EQ(PollUntilSettled(http, 5000), TSimpleHttp::kFailed);
  // Three seconds is ten times the configured timeout, which leaves room for a slow machine yet
  // still shows that the client's own limit ended the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

  http.Init(server.Url("/large").c_str(), false, nullptr);
  http.DoRequest(1);
  EXPECT_EQ(PollUntilSettled(http), TSimpleHttp::kFailed);
}

TEST(HttpClientTest, ReplyToAFile) {
  std::string folder = testsupport::MakeTempDir("httpclient");
  TLoopbackHttpServer server([](THttpRequest const&) { return THttpReply{200, "file body"}; });
  TSimpleHttp http;
  // The "user:" prefix resolves against this folder, so the reply lands in reply.txt inside it.
  // With a file as the target, GetContents stays null even after success.
  TFile::mUserDir = folder.c_str();
  http.Init(server.Url("/").c_str(), false, "user:reply.txt");
  http.DoRequest(1);
  ASSERT_EQ(PollUntilSettled(http), TSimpleHttp::kDone);
  EXPECT_EQ(http.GetContents(), nullptr);
  EXPECT_EQ(testsupport::ReadFile(folder + "/reply.txt"), "file body");

  // Without a user folder the name resolves nowhere.
  TFile::mUserDir = str();
  TFile::mResourceMap.clear();
  http.Init(server.Url("/").c_str(), false, "user:reply.txt");
  http.DoRequest(1);
  // Read without polling, because the failure to open the file is already known when DoRequest
  // returns.
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFileNotOpened);
  EXPECT_EQ(http.GetContents(), nullptr);
  testsupport::RemoveTree(folder);
}

TEST(HttpClientTest, InitAbandonsTheRunningRequest) {
  TLoopbackHttpServer server([](THttpRequest const& request) {
    THttpReply reply;
    // Only /slow is held back. The client must be seen running before the second Init, or the test
    // would not show that a live request was dropped.
    reply.mNeverAnswer = request.mTarget == "/slow";
    reply.mBody = "second";
    return reply;
  });
  TSimpleHttp http;
  http.Init(server.Url("/slow").c_str(), false, nullptr);
  http.DoRequest(1);
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kRunning);
  http.Init(server.Url("/fast").c_str(), false, nullptr);
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFailed);  // nothing running any more
  http.DoRequest(1);
  ASSERT_EQ(PollUntilSettled(http), TSimpleHttp::kDone);
  EXPECT_STREQ(http.GetContents(), "second");
}

}  // namespace
