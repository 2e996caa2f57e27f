#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of network clients. It runs
// on a thread of the test process, answers one request per connection from a
// handler, and records every request it saw.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct THttpRequest {
  std::string mMethod;
  std::string mTarget;
  std::map<std::string, std::string> mHeaders;  // names in lower case
  std::string mBody;
};

struct THttpReply {
  int mStatus = 200;
  std::string mBody;
  // Keeps the connection open without answering until the server stops.
  bool mNeverAnswer = false;
};

class TLoopbackHttpServer {
 public:
  using THandler = std::function<THttpReply(THttpRequest const&)>;

  explicit TLoopbackHttpServer(THandler handler);
  ~TLoopbackHttpServer();
  TLoopbackHttpServer(TLoopbackHttpServer const&) = delete;
  TLoopbackHttpServer& operator=(TLoopbackHttpServer const&) = delete;

  int Port() const { return mPort; }
  // "http://127.0.0.1:<port>" followed by path.
  std::string Url(std::string const& path) const;
  std::vector<THttpRequest> Requests();

  // A loopback port that refuses connections (bound once, never listening).
  static int ClosedPort();

 private:
  void Serve();
  void Handle(int connection);

  THandler mHandler;
  int mListener = -1;
  int mPort = 0;
  std::atomic<bool> mStop{false};
  std::mutex mMutex;
  std::vector<THttpRequest> mRequests;
  std::vector<int> mHeld;
  std::thread mThread;
};

// Decodes %XX escapes (and nothing else) of a form value.
std::string PercentDecode(std::string const& text);
// Splits "a=1&b=2" into its name and value pairs, in order, values decoded.
std::vector<std::pair<std::string, std::string>> ParseForm(std::string const& body);

}  // namespace testsupport
