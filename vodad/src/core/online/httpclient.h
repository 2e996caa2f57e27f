#pragma once
// A small HTTP client: one object is set up with an address, a method and an
// optional output file, collects form arguments and starts the request. The
// transfer advances only while the owner polls GetStatus (once per frame), so
// the request never runs at the same time as the caller and takes no lock.
#include <cstddef>
#include <memory>

#include "core/base/str.h"

class THttpData;

class TSimpleHttp {
 public:
  enum EStatus {
    kRunning = 0,
    kDone = 1,
    kFailed = 2,
    kFileNotOpened = 3,
  };

  // Bounds of every request; a request that exceeds one of them fails.
  struct TLimits {
    long mConnectTimeoutMs = 10000;
    long mTotalTimeoutMs = 30000;
    size_t mMaxReplyBytes = 4u << 20;
  };

  static const char* const kUserAgent;

  TSimpleHttp();
  virtual ~TSimpleHttp();
  TSimpleHttp(TSimpleHttp const&) = delete;
  TSimpleHttp& operator=(TSimpleHttp const&) = delete;

  // Sets address, method and output file (null: keep the reply in memory),
  // clears the arguments and abandons the running request.
  void Init(const char* url, bool post, const char* file);
  // Appends "name=value" with the value percent-encoded; a null value adds
  // "name=" only. GET puts "?" before the first argument, POST nothing.
  void AddArg(const char* name, const char* value);
  void AddArg(const char* name, int value);
  // Abandons the running request and starts a new one. The argument is unused.
  void DoRequest(int unused = 1);
  // Lets the request make progress, then reports its status: kFailed when no
  // request was started. A transfer that ends is kDone with the body received,
  // whatever its HTTP status (GetResponseCode): the caller judges the reply.
  int GetStatus();
  // The reply kept in memory once the status is kDone, else null. Valid until
  // the next Init, DoRequest or the destruction.
  const char* GetContents() const;
  // The HTTP status of a request that is kDone, else 0.
  long GetResponseCode() const;

  void SetLimits(TLimits const& limits) { mLimits = limits; }
  str const& GetArguments() const { return mArguments; }

  // The value encoding of AddArg.
  static str EncodeValue(const char* value);

 private:
  void Abandon();

  str mURL;
  str mArguments;
  str mOutputFile;
  bool mFirstArgument = true;
  bool mPost = false;
  TLimits mLimits;
  std::unique_ptr<THttpData> mWorker;
};
