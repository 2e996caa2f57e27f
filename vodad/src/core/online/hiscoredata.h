#pragma once
// The hi-score client's state, shared by its local, protocol and file code.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/base/encrypt.h"
#include "core/online/hiscore.h"
#include "core/online/httpclient.h"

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

// Copies at most len bytes with the last one always zero.
void CopyTruncated(char* out, unsigned len, str const& text);
