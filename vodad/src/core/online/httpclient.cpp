#include "core/online/httpclient.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>
#include <string>

#include "core/base/debug.h"
#include "core/files/file.h"

const char* const TSimpleHttp::kUserAgent = "vodad/Mac";

namespace {

void InitCurlOnce() {
  static std::once_flag sOnce;
  std::call_once(sOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool NeedsEscape(unsigned char c) {
  static const char kEscaped[] = " \"#$%&+,/:;<=>?@[\\]^`{|}";
  return c != 0 && std::strchr(kEscaped, c) != nullptr;
}

}  // namespace

// One transfer, driven by a curl multi handle that only advances when polled.
class THttpData {
 public:
  THttpData(str url, str file, str arguments, bool post, TSimpleHttp::TLimits const& limits)
      : mURL(url.c_str()), mOutputFile(file.c_str()), mArguments(arguments.c_str()), mPost(post), mLimits(limits) {}

  ~THttpData() {
    if (mMulti && mEasy) curl_multi_remove_handle(mMulti, mEasy);
    if (mEasy) curl_easy_cleanup(mEasy);
    if (mMulti) curl_multi_cleanup(mMulti);
    if (mHeaders) curl_slist_free_all(mHeaders);
    if (mFile) vx_close(mFile);
  }

  THttpData(THttpData const&) = delete;
  THttpData& operator=(THttpData const&) = delete;

  void Start() {
    InitCurlOnce();
    if (!mOutputFile.empty()) {
      mFile = vx_open(mOutputFile.c_str(), kFileWrite);
      if (!mFile) {
        mStatus = TSimpleHttp::kFileNotOpened;
        return;
      }
    }
    mMulti = curl_multi_init();
    mEasy = curl_easy_init();
    if (!mMulti || !mEasy || !Configure() || curl_multi_add_handle(mMulti, mEasy) != CURLM_OK) {
      Finish(TSimpleHttp::kFailed);
      return;
    }
  }

  int Poll() {
    if (mStatus != TSimpleHttp::kRunning) return mStatus;
    int running = 0;
    if (curl_multi_perform(mMulti, &running) != CURLM_OK) {
      Finish(TSimpleHttp::kFailed);
      return mStatus;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(mMulti, &queued)) {
      if (message->msg != CURLMSG_DONE || message->easy_handle != mEasy) continue;
      curl_easy_getinfo(mEasy, CURLINFO_RESPONSE_CODE, &mCode);
      bool ok = message->data.result == CURLE_OK && !mTooLarge;
      if (!ok) WriteDbg("HTTP request failed: %s", curl_easy_strerror(message->data.result));
      Finish(ok ? TSimpleHttp::kDone : TSimpleHttp::kFailed);
    }
    return mStatus;
  }

  int GetStatus() const { return mStatus; }
  long GetResponseCode() const { return mStatus == TSimpleHttp::kDone ? mCode : 0; }
  const char* GetContents() const {
    return mStatus == TSimpleHttp::kDone && mOutputFile.empty() ? mReply.c_str() : nullptr;
  }

 private:
  bool Configure() {
    std::string url = mPost ? mURL : mURL + mArguments;
    bool ok = curl_easy_setopt(mEasy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    curl_easy_setopt(mEasy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(mEasy, CURLOPT_USERAGENT, TSimpleHttp::kUserAgent);
    curl_easy_setopt(mEasy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(mEasy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(mEasy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(mEasy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(mEasy, CURLOPT_CONNECTTIMEOUT_MS, mLimits.mConnectTimeoutMs);
    curl_easy_setopt(mEasy, CURLOPT_TIMEOUT_MS, mLimits.mTotalTimeoutMs);
    curl_easy_setopt(mEasy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(mLimits.mMaxReplyBytes));
    curl_easy_setopt(mEasy, CURLOPT_WRITEFUNCTION, &THttpData::OnData);
    curl_easy_setopt(mEasy, CURLOPT_WRITEDATA, this);
    if (mPost) {
      curl_easy_setopt(mEasy, CURLOPT_POST, 1L);
      curl_easy_setopt(mEasy, CURLOPT_POSTFIELDS, mArguments.c_str());
      curl_easy_setopt(mEasy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(mArguments.size()));
      // No "Expect: 100-continue" round trip for larger bodies.
      mHeaders = curl_slist_append(mHeaders, "Expect:");
      curl_easy_setopt(mEasy, CURLOPT_HTTPHEADER, mHeaders);
    } else {
      curl_easy_setopt(mEasy, CURLOPT_HTTPGET, 1L);
    }
    return ok;
  }

  static size_t OnData(char* bytes, size_t size, size_t count, void* self) {
    return static_cast<THttpData*>(self)->Append(bytes, size * count);
  }

  size_t Append(const char* bytes, size_t n) {
    if (mReceived + n > mLimits.mMaxReplyBytes) {
      mTooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    mReceived += n;
    if (mFile) return vx_write(mFile, bytes, n) == n ? n : 0;
    mReply.append(bytes, n);
    return n;
  }

  void Finish(int status) {
    mStatus = status;
    if (mFile) {
      vx_close(mFile);
      mFile = nullptr;
    }
    if (mMulti && mEasy) curl_multi_remove_handle(mMulti, mEasy);
    if (mEasy) curl_easy_cleanup(mEasy);
    if (mMulti) curl_multi_cleanup(mMulti);
    mEasy = nullptr;
    mMulti = nullptr;
  }

  std::string mURL;
  std::string mOutputFile;
  std::string mArguments;
  bool mPost;
  TSimpleHttp::TLimits mLimits;
  CURLM* mMulti = nullptr;
  CURL* mEasy = nullptr;
  curl_slist* mHeaders = nullptr;
  TFile* mFile = nullptr;
  size_t mReceived = 0;
  long mCode = 0;
  bool mTooLarge = false;
  std::string mReply;
  int mStatus = TSimpleHttp::kRunning;
};

TSimpleHttp::TSimpleHttp() = default;

TSimpleHttp::~TSimpleHttp() { Abandon(); }

void TSimpleHttp::Init(const char* url, bool post, const char* file) {
  mURL = url ? url : "";
  mPost = post;
  mOutputFile = file ? file : "";
  mArguments = str();
  mFirstArgument = true;
  Abandon();
}

str TSimpleHttp::EncodeValue(const char* value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char* p = value; p && *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (NeedsEscape(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return str(out.c_str());
}

void TSimpleHttp::AddArg(const char* name, const char* value) {
  if (!mFirstArgument) mArguments += '&';
  else if (!mPost) mArguments += '?';
  mFirstArgument = false;
  mArguments += str(name ? name : "");
  mArguments += '=';
  if (value) mArguments += EncodeValue(value);
}

void TSimpleHttp::AddArg(const char* name, int value) { AddArg(name, str::getFormatted("%d", value).c_str()); }

void TSimpleHttp::DoRequest(int) {
  Abandon();
  mWorker.reset(new THttpData(mURL, mOutputFile, mArguments, mPost, mLimits));
  mWorker->Start();
}

int TSimpleHttp::GetStatus() { return mWorker ? mWorker->Poll() : kFailed; }

const char* TSimpleHttp::GetContents() const { return mWorker ? mWorker->GetContents() : nullptr; }

long TSimpleHttp::GetResponseCode() const { return mWorker ? mWorker->GetResponseCode() : 0; }

// The transfer is aborted at once: nothing of it is reachable afterwards.
void TSimpleHttp::Abandon() { mWorker.reset(); }
