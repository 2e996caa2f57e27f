#pragma once
// The hi-score client's state, shared by its local, protocol and file code.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/base/encrypt.h"
#include "core/online/hiscore.h"
#include "core/online/httpclient.h"

constexpr long kHttpOk = 200;

class TVxHiscoresData {
 public:
  TVxHiscoresData(str key, bool persist) : mKey(key), mCipher(key), mPersist(persist) {}

  str mGameHandle;
  str mKey;
  str mLanguage = HISORE_DEFAULT_LANGUAGE;
  str mVersion;
  str mCurrentPlayer;
  str mGameMode;
  int mPendingRequest = TVxHiscores::kRequestSubmission;
  TSimpleHttp mTransport;
  std::vector<std::pair<str, str>> mCategories;  // table id, display name
  str mServiceAddress;
  str mUserMessage;
  str mReplyText;
  // The HTTP status of the reply being read; texts parsed directly count as
  // answered with 200.
  long mReplyHttpStatus = kHttpOk;
  str mLastSubmittedUserName;
  TVxHiscoreTable mGlobalTable;
  int mAccountRow = -1;
  TVxLocalTables mLocalTables;
  std::map<str, std::unique_ptr<TVxMedalsTable>> mMedalTables;
  std::map<str, std::unique_ptr<TVxHiscoreUserInfo>> mLogins;
  // The pending submission, by name rather than by pointer, so that tables
  // and medal lists changed or removed meanwhile are never touched.
  bool mSubmittedScore = false;
  str mSubmittedMode;
  str mSubmittedPlayer;
  bool mSubmittedMedals = false;
  bool mLanguageFixed = false;
  str mDefaultError;
  TEncrypt mCipher;
  bool mPersist;
};

// Copy at most len bytes with the last one always zero, cut after a whole
// UTF-8 character; the second escapes the text's mark-up characters first,
// so that it shows as plain text, and never cuts an escape off.
void CopyTruncated(char* out, unsigned len, str const& text);
void CopyShownText(char* out, unsigned len, str const& text);
