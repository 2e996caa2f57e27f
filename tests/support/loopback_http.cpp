#include "support/loopback_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

constexpr int kPollMs = 20;
constexpr size_t kMaxRequestBytes = 8u << 20;

// A developer's proxy settings (http_proxy, ALL_PROXY...) would send requests
// for the loopback server to the proxy. Set before main, while no thread can
// be reading the environment.
const bool sLoopbackBypassesProxies = [] {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  setenv("NO_PROXY", "127.0.0.1,localhost", 1);
  return true;
}();

int BindLoopback(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still 0 in the address, so the system picks a free one and getsockname reads it
  // back.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  *port = ntohs(address.sin_port);
  return fd;
}

// Reads until the headers and the declared body have arrived, within 5 s.
bool ReadRequest(int fd, THttpRequest* request) {
  std::string data;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  size_t headerEnd = std::string::npos;
  size_t bodyLength = 0;
  while (std::chrono::steady_clock::now() < deadline && data.size() < kMaxRequestBytes) {
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength) break;
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, kPollMs) <= 0) continue;
    char buffer[4096];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    data.append(buffer, static_cast<size_t>(n));
    // Parsed once, when the end of the headers first shows up. The search covers all data so far,
    // so an end split over two reads is found.
    if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
      size_t lineEnd = data.find("\r\n");
      std::string line = data.substr(0, lineEnd);
      size_t space = line.find(' ');
      request->mMethod = line.substr(0, space);
      // The target lies between the first and last space: in "POST /a HTTP/1.1" those are at 4 and
      // 7, giving 2 characters from 5.
      request->mTarget = line.substr(space + 1, line.rfind(' ') - space - 1);
      size_t at = lineEnd + 2;
      while (at < headerEnd) {
        size_t end = data.find("\r\n", at);
        std::string header = data.substr(at, end - at);
        size_t colon = header.find(':');
        std::string name = header.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t valueStart = header.find_first_not_of(' ', colon + 1);
        request->mHeaders[name] = valueStart == std::string::npos ? "" : header.substr(valueStart);
        at = end + 2;
      }
      auto length = request->mHeaders.find("content-length");
      if (length != request->mHeaders.end()) bodyLength = std::strtoul(length->second.c_str(), nullptr, 10);
    }
  }
  if (headerEnd == std::string::npos || data.size() < headerEnd + 4 + bodyLength) return false;
  request->mBody = data.substr(headerEnd + 4, bodyLength);
  return true;
}

void SendReply(int fd, THttpReply const& reply) {
  std::string text = "HTTP/1.1 " + std::to_string(reply.mStatus) + (reply.mStatus == 200 ? " OK" : " Error") +
                     "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(reply.mBody.size()) +
                     "\r\nConnection: close\r\n\r\n" + reply.mBody;
  size_t sent = 0;
  while (sent < text.size()) {
    // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a client that has
    // gone into an error return instead of a SIGPIPE that would end the process.
    ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

TLoopbackHttpServer::TLoopbackHttpServer(THandler handler) : mHandler(std::move(handler)) {
  mListener = BindLoopback(&mPort);
  if (mListener >= 0 && listen(mListener, 16) == 0) mThread = std::thread([this] { Serve(); });
}

TLoopbackHttpServer::~TLoopbackHttpServer() {
  // The thread must be joined before the sockets are closed: it polls mListener and adds to mHeld
  // without a lock.
  mStop = true;
  if (mThread.joinable()) mThread.join();
  for (int fd : mHeld) close(fd);
  if (mListener >= 0) close(mListener);
}

std::string TLoopbackHttpServer::Url(std::string const& path) const {
  return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

std::vector<THttpRequest> TLoopbackHttpServer::Requests() {
  std::lock_guard<std::mutex> lock(mMutex);
  return mRequests;
}

int TLoopbackHttpServer::ClosedPort() {
  // Bound but never listening: connections are refused, and while the socket
  // stays open (for the life of the process) no other test can take the port.
  static int sPort = [] {
    int port = 0;
    BindLoopback(&port);
    return port;
  }();
  return sPort;
}

void TLoopbackHttpServer::Serve() {
  while (!mStop) {
    pollfd waiting{mListener, POLLIN, 0};
    if (poll(&waiting, 1, kPollMs) <= 0) continue;
    int connection = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0) Handle(connection);
  }
}

void TLoopbackHttpServer::Handle(int connection) {
  THttpRequest request;
  if (!ReadRequest(connection, &request)) {
    close(connection);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // Recorded before the reply goes out, so a client that has its answer is sure to be in
    // Requests(). The lock is released before the handler runs, so the handler may call Requests()
    // itself.
    mRequests.push_back(request);
  }
  THttpReply reply = mHandler(request);
  if (reply.mNeverAnswer) {
    // Left open until the destructor, so the client waits rather than seeing the connection close.
    mHeld.push_back(connection);
    return;
  }
  SendReply(connection, reply);
  close(connection);
}

std::string PercentDecode(std::string const& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape is decoded only when two hex digits follow: "%41" gives "A", while "%4" or "%zz"
    // stays as it is.
    if (text[i] == '%' && i + 2 < text.size() + 0 && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> ParseForm(std::string const& body) {
  std::vector<std::pair<std::string, std::string>> fields;
  size_t at = 0;
  // at may equal the size, so a trailing & yields one more pair, with empty name and value. An
  // empty body yields none.
  while (at <= body.size() && !body.empty()) {
    size_t end = body.find('&', at);
    if (end == std::string::npos) end = body.size();
    std::string field = body.substr(at, end - at);
    size_t equals = field.find('=');
    // Values are decoded after splitting, so an escaped separator stays inside: "b=x%26y" gives b
    // and "x&y". Only the first = splits, and names are kept as sent.
    fields.emplace_back(field.substr(0, equals), equals == std::string::npos ? "" : PercentDecode(field.substr(equals + 1)));
    at = end + 1;
  }
  return fields;
}

}  // namespace testsupport
