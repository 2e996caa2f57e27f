/*
 * Sends HTTP requests through libcurl, which is loaded at run time. TSimpleHttp gathers the
 * address and the encoded arguments, and DoRequest hands copies of them to a new THttpData that
 * owns the curl handles, the output file and the reply. Each GetStatus call goes to Poll, which
 * moves the transfer on and calls Finish when it ends. Once Finish has released the handles, the
 * stored status is what Poll returns. Limits are copied too, so they have to be set before
 * DoRequest.
 */
#include "core/online/httpclient.h"

#include <curl/curl.h>

#include <cstring>
#include <string>

#include "core/base/debug.h"
#include "core/base/runtimelibrary.h"
#include "core/files/file.h"

const char* const TSimpleHttp::kUserAgent = "vodad/Mac";

namespace {

// libcurl's functions: the library (and the dozens it brings with it) is
// loaded when the first transfer starts, not with the program.
struct TCurl {
  // decltype takes each pointer type from curl's header without using the function itself, so the
  // signatures match and no link to the library is needed.
  decltype(&curl_global_init) global_init;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

const TCurl* LoadCurl() {
  // Both statics outlive the call, because the returned table and the functions it points to are
  // used for every later transfer.
  static TRuntimeLibrary sLibrary("libcurl.so.4", "HTTP (the online hi-score service)");
  static TCurl sCurl;
  TRuntimeLibrary& l = sLibrary;
  TCurl& c = sCurl;
  bool found = l.Find("curl_global_init", &c.global_init) && l.Find("curl_multi_init", &c.multi_init) &&
               l.Find("curl_multi_add_handle", &c.multi_add_handle) &&
               l.Find("curl_multi_remove_handle", &c.multi_remove_handle) &&
               l.Find("curl_multi_perform", &c.multi_perform) && l.Find("curl_multi_info_read", &c.multi_info_read) &&
               l.Find("curl_multi_cleanup", &c.multi_cleanup) && l.Find("curl_easy_init", &c.easy_init) &&
               l.Find("curl_easy_setopt", &c.easy_setopt) && l.Find("curl_easy_getinfo", &c.easy_getinfo) &&
               l.Find("curl_easy_strerror", &c.easy_strerror) && l.Find("curl_easy_cleanup", &c.easy_cleanup) &&
               l.Find("curl_slist_append", &c.slist_append) && l.Find("curl_slist_free_all", &c.slist_free_all);
  // The chain stops at the first function not found, so a table with gaps is never handed out.
  if (!found) return nullptr;
  c.global_init(CURL_GLOBAL_DEFAULT);
  return &c;
}

// Null when libcurl cannot be had: every transfer then fails.
const TCurl* Curl() {
  // The initialiser runs once. A failed load is therefore not tried again, and curl's global
  // set-up is not repeated.
  static const TCurl* sCurl = LoadCurl();
  return sCurl;
}

bool NeedsEscape(unsigned char c) {
  static const char kEscaped[] = " \"#$%&+,/:;<=>?@[\\]^`{|}";
  // strchr also matches the terminating zero of the list, hence the separate test for 0. The
  // percent sign is in the list itself, so a literal one survives decoding: a%b becomes a%25b.
  return c != 0 && std::strchr(kEscaped, c) != nullptr;
}

}  // namespace

// One transfer, driven by a curl multi handle that only advances when polled.
class THttpData {
 public:
  THttpData(str url, str file, str arguments, bool post, TSimpleHttp::TLimits const& limits)
      : mURL(url.c_str()), mOutputFile(file.c_str()), mArguments(arguments.c_str()), mPost(post), mLimits(limits) {}

  ~THttpData() {
    // libcurl wants the easy handle removed from the multi handle before either is cleaned up. The
    // header list goes after the easy handle that refers to it. Following Finish, only the list is
    // left to free here.
    if (mMulti && mEasy) mCurl->multi_remove_handle(mMulti, mEasy);
    if (mEasy) mCurl->easy_cleanup(mEasy);
    if (mMulti) mCurl->multi_cleanup(mMulti);
    if (mHeaders) mCurl->slist_free_all(mHeaders);
    if (mFile) vx_close(mFile);
  }

  THttpData(THttpData const&) = delete;
  THttpData& operator=(THttpData const&) = delete;

  void Start() {
    if (!mCurl) {
      Finish(TSimpleHttp::kFailed);
      return;
    }
    if (!mOutputFile.empty()) {
      mFile = vx_open(mOutputFile.c_str(), kFileWrite);
      if (!mFile) {
        // Nothing but the status needs setting, as no handle exists yet.
        mStatus = TSimpleHttp::kFileNotOpened;
        return;
      }
    }
    mMulti = mCurl->multi_init();
    mEasy = mCurl->easy_init();
    if (!mMulti || !mEasy || !Configure() || mCurl->multi_add_handle(mMulti, mEasy) != CURLM_OK) {
      Finish(TSimpleHttp::kFailed);
      return;
    }
  }

  int Poll() {
    // This guard keeps finished transfers away from multi_perform, since Finish has set the
    // handles to null.
    if (mStatus != TSimpleHttp::kRunning) return mStatus;
    int running = 0;
    if (mCurl->multi_perform(mMulti, &running) != CURLM_OK) {
      Finish(TSimpleHttp::kFailed);
      return mStatus;
    }
    int queued = 0;
    while (CURLMsg* message = mCurl->multi_info_read(mMulti, &queued)) {
      if (message->msg != CURLMSG_DONE || message->easy_handle != mEasy) continue;
      // Response code and result are read before Finish, because neither the handle nor the
      // message outlives the clean-up.
      mCurl->easy_getinfo(mEasy, CURLINFO_RESPONSE_CODE, &mCode);
      bool ok = message->data.result == CURLE_OK && !mTooLarge;
      if (!ok) WriteDbg("HTTP request failed: %s", mCurl->easy_strerror(message->data.result));
      Finish(ok ? TSimpleHttp::kDone : TSimpleHttp::kFailed);
    }
    return mStatus;
  }

  int GetStatus() const { return mStatus; }
  long GetResponseCode() const { return mStatus == TSimpleHttp::kDone ? mCode : 0; }
  const char* GetContents() const {
    // Null as well when the reply went to an output file.
    return mStatus == TSimpleHttp::kDone && mOutputFile.empty() ? mReply.c_str() : nullptr;
  }

 private:
  bool Configure() {
    // For GET the arguments already begin with a question mark. The local string may go out of
    // scope, since libcurl copies the URL.
    std::string url = mPost ? mURL : mURL + mArguments;
    bool ok = mCurl->easy_setopt(mEasy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    mCurl->easy_setopt(mEasy, CURLOPT_PROTOCOLS_STR, "http,https");
    mCurl->easy_setopt(mEasy, CURLOPT_USERAGENT, TSimpleHttp::kUserAgent);
    mCurl->easy_setopt(mEasy, CURLOPT_NOSIGNAL, 1L);
    // A redirect is not followed: it ends as kDone with its own 3xx code.
    mCurl->easy_setopt(mEasy, CURLOPT_FOLLOWLOCATION, 0L);
    mCurl->easy_setopt(mEasy, CURLOPT_SSL_VERIFYPEER, 1L);
    mCurl->easy_setopt(mEasy, CURLOPT_SSL_VERIFYHOST, 2L);
    mCurl->easy_setopt(mEasy, CURLOPT_CONNECTTIMEOUT_MS, mLimits.mConnectTimeoutMs);
    mCurl->easy_setopt(mEasy, CURLOPT_TIMEOUT_MS, mLimits.mTotalTimeoutMs);
    // This stops a reply whose announced length is too big; the count in Append also covers
    // replies that announce none.
    mCurl->easy_setopt(mEasy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(mLimits.mMaxReplyBytes));
    mCurl->easy_setopt(mEasy, CURLOPT_WRITEFUNCTION, &THttpData::OnData);
    mCurl->easy_setopt(mEasy, CURLOPT_WRITEDATA, this);
    if (mPost) {
      mCurl->easy_setopt(mEasy, CURLOPT_POST, 1L);
      // libcurl does not copy this body, so it has to point at the member, which lives as long as
      // the transfer.
      mCurl->easy_setopt(mEasy, CURLOPT_POSTFIELDS, mArguments.c_str());
      mCurl->easy_setopt(mEasy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(mArguments.size()));
      // No "Expect: 100-continue" round trip for larger bodies.
      mHeaders = mCurl->slist_append(mHeaders, "Expect:");
      mCurl->easy_setopt(mEasy, CURLOPT_HTTPHEADER, mHeaders);
    } else {
      mCurl->easy_setopt(mEasy, CURLOPT_HTTPGET, 1L);
    }
    return ok;
  }

  static size_t OnData(char* bytes, size_t size, size_t count, void* self) {
    // libcurl calls a plain function, so the object comes back through the pointer given as
    // CURLOPT_WRITEDATA.
    return static_cast<THttpData*>(self)->Append(bytes, size * count);
  }

  size_t Append(const char* bytes, size_t n) {
    // With the default limit of 4194304 bytes and 4194000 received, a block of 304 still fits and
    // one of 305 ends the transfer.
    if (mReceived + n > mLimits.mMaxReplyBytes) {
      mTooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    mReceived += n;
    // Returning less than n after a short write makes libcurl fail the transfer.
    if (mFile) return vx_write(mFile, bytes, n) == n ? n : 0;
    mReply.append(bytes, n);
    return n;
  }

  // Must not run inside the data callback, where libcurl forbids cleaning up the handle; Append
  // therefore only sets a flag and lets Poll finish. The file is closed here, before the caller
  // sees the final status.
  void Finish(int status) {
    mStatus = status;
    if (mFile) {
      vx_close(mFile);
      mFile = nullptr;
    }
    if (mMulti && mEasy) mCurl->multi_remove_handle(mMulti, mEasy);
    if (mEasy) mCurl->easy_cleanup(mEasy);
    if (mMulti) mCurl->multi_cleanup(mMulti);
    mEasy = nullptr;
    mMulti = nullptr;
  }

  const TCurl* mCurl = Curl();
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
    // Unsigned, so that bytes from 0x80 up cannot give a negative index into the digits. An
    // ampersand, 0x26, becomes %26. A null value gives an empty string.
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
  // For a=1 and b=2, GET builds ?a=1&b=2 and POST a=1&b=2.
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
  // The arguments are kept, so another DoRequest without Init sends the same request again.
  mWorker.reset(new THttpData(mURL, mOutputFile, mArguments, mPost, mLimits));
  mWorker->Start();
}

int TSimpleHttp::GetStatus() { return mWorker ? mWorker->Poll() : kFailed; }

const char* TSimpleHttp::GetContents() const { return mWorker ? mWorker->GetContents() : nullptr; }

long TSimpleHttp::GetResponseCode() const { return mWorker ? mWorker->GetResponseCode() : 0; }

// The transfer is aborted at once: nothing of it is reachable afterwards.
void TSimpleHttp::Abandon() { mWorker.reset(); }
