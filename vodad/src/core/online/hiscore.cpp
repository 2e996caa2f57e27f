/*
 * Keeps local score tables per game mode, medals and logins per player, and reads the server's
 * replies to score, category and submission requests. Shared state sits in mData: the current
 * player and mode choose which table and list a call works on, and new scores and medals are
 * stored through SavePreferences. Score rows stay sorted from high to low, and several lookups
 * rely on that. The game polls GetServerRequestStatus until it is no longer busy; the reply is
 * then read by the kind of the pending request, and an accepted submission marks what was sent.
 */
#include "core/online/hiscore.h"

#include <cstdio>
#include <cstring>

#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/base/machineid.h"
#include "core/files/xml.h"
#include "core/online/hiscoredata.h"
#include "core/text/textmarkup.h"

const char* const kHiscoreServerKey = "hiscoreserver";

namespace {

const char kConnectMessage[] = "Unable to connect to server. Please try again later.";

bool StartsWith(str const& text, const char* prefix) {
  return std::strncmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

str TrimLineEnd(str text) {
  unsigned n = text.length();
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) --n;
  return text.substr(0, static_cast<int>(n));
}

}  // namespace

namespace {

// Bytes of the UTF-8 sequence that c leads, as far as the text goes (a byte
// that leads none counts alone).
unsigned SequenceLength(unsigned char c, unsigned left) {
  unsigned n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  return n < left ? n : left;
}

// Whole characters of text while they fit in len - 1 bytes, each one
// mark-up escaped when asked, so that a cut splits neither a character nor
// an escape from what it escapes.
void CopyCharacters(char* out, unsigned len, str const& text, bool escape) {
  if (!out || len == 0) return;
  unsigned used = 0;
  for (unsigned i = 0; i < text.length();) {
    unsigned bytes = SequenceLength(static_cast<unsigned char>(text[i]), text.length() - i);
    str character(text.c_str() + i, bytes);
    // Escaping comes before measuring, so the room is counted in escaped bytes, while i moves on
    // by the bytes of the source.
    if (escape) character = EscapeTextMarkup(character);
    // With len 5 there is room for 4 bytes: 'café' has 5, its last character needs two after
    // 'caf', so 'caf' is the result.
    if (used + character.length() > len - 1) break;
    std::memcpy(out + used, character.c_str(), character.length());
    used += character.length();
    i += bytes;
  }
  out[used] = '\0';
}

}  // namespace

void CopyTruncated(char* out, unsigned len, str const& text) { CopyCharacters(out, len, text, false); }

void CopyShownText(char* out, unsigned len, str const& text) { CopyCharacters(out, len, text, true); }

bool SafeString(str text) {
  for (unsigned i = 0; i < text.length(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Lead bytes of UTF-8 sequences lie from 0xC0 up, so a UTF-8 name with an accented letter is
    // refused. An empty text passes.
    if (c == 0 || c >= 0xC0) return false;
  }
  return true;
}

void FillInErrorMessage(char* out, int len, str defaultError, str message) {
  if (len <= 0) return;
  // The most specific text wins: the given message, then the configured default, then the built-in
  // one.
  str text = message.length() ? message : defaultError.length() ? defaultError : str(kConnectMessage);
  CopyTruncated(out, static_cast<unsigned>(len), text);
}

TVxHiscoreTable* GetCurrentLocalTable(TVxLocalTables& tables, const char* mode) {
  auto found = tables.find(str(mode ? mode : ""));
  return found == tables.end() ? nullptr : found->second.get();
}

bool IsAcceptedServiceAddress(str const& address) {
  // Blanks, line ends and control characters are refused anywhere; an empty address passes the
  // loop but matches no prefix below.
  for (unsigned i = 0; i < address.length(); ++i)
    if (static_cast<unsigned char>(address[i]) <= ' ') return false;
  str lower = address;
  lower.downcase();
  // The prefix is 8 long, so at least one character must follow it.
  if (StartsWith(lower, "https://")) return lower.length() > 8;
  for (const char* host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    if (!StartsWith(lower, host)) continue;
    char next = lower[static_cast<unsigned>(std::strlen(host))];
    // The host must end here. Otherwise a longer name that merely begins with localhost would be
    // taken as loopback.
    if (next == '\0' || next == ':' || next == '/') return true;
  }
  return false;
}

void TVxHiscoreTable::Rerank() {
  int previous = -1, rank = 0, tied = 0;
  for (TVxHiscoreRow& row : mRows) {
    if (row.mScore != previous) {
      // Equal scores share a rank and the next one skips: 50, 40, 40, 30 rank 1, 2, 2, 4, as 30
      // gets 2 + 1 + 1. The rows must already be sorted.
      rank = rank + tied + 1;
      tied = 0;
    } else {
      ++tied;
    }
    row.mRank = rank;
    previous = row.mScore;
  }
}

void TVxMedalsTable::MarkAsSubmitted() {
  for (TVxMedal& medal : mMedals) medal.mSubmitted = true;
}

TVxHiscores::TVxHiscores(bool persist) {
  str key = TConfig::GetConfig(TConfig::kEncryptionKey, "");
  if (key.length() == 0) WriteDbg("ERROR: No encryption key set before TVxHiscores construction!");
  mData.reset(new TVxHiscoresData(key, persist));
  mData->mServiceAddress = HISCORE_SERVER_URL;
  str configured = TConfig::GetConfig(kHiscoreServerKey, "");
  // The built-in address stays if the configured one is empty or not accepted.
  if (configured.length() && IsAcceptedServiceAddress(configured)) mData->mServiceAddress = configured;
  mData->mGameHandle = TConfig::GetConfig(TConfig::kVXGameHandle, "");
  if (mData->mGameHandle.length() == 0) mData->mGameHandle = TConfig::GetConfig(TConfig::kGameName, "");
  mData->mVersion = TConfig::GetConfig(TConfig::kGameVersion, "");
  // The order matters: the settings file can replace what was set before it, and the override file
  // has the last word on the address.
  LoadPreferences();
  ReadSettingsFile();
  ReadServerOverride();
}

TVxHiscores::~TVxHiscores() = default;

void TVxHiscores::ReadSettingsFile() {
  TXmlNode document;
  document.ParseFile("::" HISCORE_SETTINGS_FILE);
  TXmlNode* settings = document.GetChild("hiscore");
  // A missing file leaves the document empty, so it ends here too.
  if (!settings) return;
  if (TXmlNode* language = settings->GetChild("language")) {
    mData->mLanguage = language->GetContent();
    // From now on SetProperty ignores kLanguage.
    mData->mLanguageFixed = true;
  }
  if (TXmlNode* error = settings->GetChild("defaulterror")) mData->mDefaultError = error->GetContent();
}

// A developer's override of the address, from the working folder. Only https
// or the loopback interface are taken, so that a stray file cannot send
// logins in the clear.
void TVxHiscores::ReadServerOverride() {
  FILE* file = std::fopen(DEBUG_SERVER_FILE, "r");
  if (!file) return;
  char line[512];
  if (std::fgets(line, sizeof line, file)) {
    str address = TrimLineEnd(line);
    if (IsAcceptedServiceAddress(address)) mData->mServiceAddress = address;
    else WriteDbg("ERROR: " DEBUG_SERVER_FILE " names an address that is neither https nor loopback; ignored");
  }
  std::fclose(file);
}

str TVxHiscores::GetServiceAddress() const { return mData->mServiceAddress; }

TSimpleHttp& TVxHiscores::GetTransport() { return mData->mTransport; }

void TVxHiscores::SetProperty(EProperty property, str value) {
  switch (property) {
    case kLanguage:
      if (!mData->mLanguageFixed) mData->mLanguage = value;
      break;
    case kCurrentPlayer:
      mData->mCurrentPlayer = value;
      // That name belongs to the previous player, and GetUserGlobalScore would otherwise search
      // with it.
      mData->mLastSubmittedUserName = str();
      break;
    case kGameMode:
      mData->mGameMode = value;
      break;
  }
}

TVxHiscoreTable* TVxHiscores::CurrentTable() {
  return GetCurrentLocalTable(mData->mLocalTables, mData->mGameMode.c_str());
}

TVxMedalsTable* TVxHiscores::MedalsOf(str const& player) {
  auto found = mData->mMedalTables.find(player);
  return found == mData->mMedalTables.end() ? nullptr : found->second.get();
}

void TVxHiscores::KeepScore(int score, bool bestOnly, const char* gameData) {
  RecordScore(score, bestOnly, gameData, nullptr);
}

void TVxHiscores::RecordScore(int score, bool bestOnly, const char* gameData, const char* serverData) {
  TVxHiscoreRow row;
  row.mScore = score;
  row.mName = mData->mCurrentPlayer;
  row.mGameData = gameData ? gameData : "";
  row.mServerData = serverData ? serverData : "";
  row.mVersion = mData->mVersion;
  row.mAnonymous = true;
  row.mGuid = vxGenerateGUIDStr();

  TVxHiscoreTable* table = CurrentTable();
  if (!table) {
    std::unique_ptr<TVxHiscoreTable> created(new TVxHiscoreTable);
    created->mName = mData->mGameMode;
    row.mRank = 1;
    created->mRows.push_back(row);
    mData->mLocalTables[mData->mGameMode] = std::move(created);
    SavePreferences();
    return;
  }
  std::vector<TVxHiscoreRow>& rows = table->mRows;
  if (bestOnly) {
    for (size_t i = 0; i < rows.size(); ++i) {
      // Rows are sorted, so the first row of the player is the best one.
      if (!(rows[i].mName == mData->mCurrentPlayer)) continue;
      // An equal score keeps the older row with its submitted state.
      if (rows[i].mScore >= score) {
        SavePreferences();
        return;
      }
      // The better score takes over the id of the row it replaces; GetUserGlobalScore pairs local
      // and global rows by that id.
      row.mGuid = rows[i].mGuid;
      rows.erase(rows.begin() + static_cast<long>(i));
      break;
    }
  }
  // The new row goes below equal ones: 40 into 50, 40, 40, 30 lands at index 3. In a table of
  // kMaxLocalRows rows a score no better than the last is dropped.
  size_t at = 0;
  while (at < rows.size() && rows[at].mScore >= score) ++at;
  if (at < static_cast<size_t>(kMaxLocalRows)) {
    rows.insert(rows.begin() + static_cast<long>(at), row);
    if (rows.size() > static_cast<size_t>(kMaxLocalRows)) rows.resize(kMaxLocalRows);
  }
  table->Rerank();
  SavePreferences();
}

int TVxHiscores::GetScoreCount(bool local) {
  if (!local) return mData->mGlobalTable.GetRowCount();
  TVxHiscoreTable* table = CurrentTable();
  return table ? table->GetRowCount() : 0;
}

bool TVxHiscores::GetScore(bool local, int index, int* rank, char* name, unsigned nameLen, bool* anonymous,
                           int* score, char* gameData, unsigned gameDataLen) {
  TVxHiscoreTable* table = local ? CurrentTable() : &mData->mGlobalTable;
  if (!table || index < 0 || index >= table->GetRowCount()) return false;
  TVxHiscoreRow const& row = table->mRows[static_cast<size_t>(index)];
  if (rank) *rank = row.mRank;
  // The name is for display and is escaped as mark-up, while the game data goes back unescaped,
  // cut only between whole characters.
  CopyShownText(name, nameLen, row.mName);
  if (anonymous) *anonymous = row.mAnonymous;
  if (score) *score = row.mScore;
  CopyTruncated(gameData, gameDataLen, row.mGameData);
  return true;
}

bool TVxHiscores::GetUserScore(bool unsubmittedOnly, int* score, int* rank, char* gameData, unsigned len) {
  TVxHiscoreTable* table = CurrentTable();
  if (!table) return false;
  for (TVxHiscoreRow const& row : table->mRows) {
    // The first match is the best of the rows asked for, because they run from high to low.
    if (!(row.mName == mData->mCurrentPlayer) || (unsubmittedOnly && row.mSubmitted)) continue;
    if (score) *score = row.mScore;
    if (rank) *rank = row.mRank;
    CopyTruncated(gameData, len, row.mGameData);
    return true;
  }
  return false;
}

bool TVxHiscores::GetUserBestScore(EUserScore which, int* score, int* rank, char* gameData, unsigned len) {
  switch (which) {
    case kBestUnsubmitted: return GetUserScore(true, score, rank, gameData, len);
    case kGlobalScore: return GetUserGlobalScore(score, rank, gameData, len);
    case kBestLocal: return GetUserScore(false, score, rank, gameData, len);
  }
  return false;
}

bool TVxHiscores::GetUserGlobalScore(int* score, int* rank, char* gameData, unsigned len) {
  std::vector<TVxHiscoreRow> const& global = mData->mGlobalTable.mRows;
  if (global.empty()) return false;
  auto give = [&](TVxHiscoreRow const& row) {
    if (score) *score = row.mScore;
    if (rank) *rank = row.mRank;
    CopyTruncated(gameData, len, row.mGameData);
    return true;
  };
  // A valid account row settles it at once; an index outside the table falls through to the search
  // by name.
  if (mData->mAccountRow >= 0 && mData->mAccountRow < static_cast<int>(global.size()))
    return give(global[static_cast<size_t>(mData->mAccountRow)]);

  // The name to look for is the remembered login, else the name last submitted, else the player's
  // own.
  str userName = mData->mCurrentPlayer;
  auto login = mData->mLogins.find(mData->mCurrentPlayer);
  if (login != mData->mLogins.end()) userName = login->second->mUserName;
  else if (mData->mLastSubmittedUserName.length()) userName = mData->mLastSubmittedUserName;

  TVxHiscoreTable* table = CurrentTable();
  if (!table) return false;
  for (TVxHiscoreRow const& globalRow : global) {
    // The name alone is not enough: the row must also share its id with a local row.
    if (!(globalRow.mName == userName)) continue;
    for (TVxHiscoreRow const& localRow : table->mRows) {
      // Local rows only get lower from here. For a global 500 against 900, 500, 300 the search
      // stops at 300.
      if (localRow.mScore < globalRow.mScore) break;
      if (localRow.mGuid == globalRow.mGuid) return give(globalRow);
    }
  }
  return false;
}

void TVxHiscores::KeepMedal(const char* name, EMedalType type, str gameData) {
  str medalName = name ? name : "";
  str per = type == kMedalPerGame ? "game" : "type";
  // The brackets create the entry for a new player, and the reference fills it in place.
  std::unique_ptr<TVxMedalsTable>& list = mData->mMedalTables[mData->mCurrentPlayer];
  if (!list) list.reset(new TVxMedalsTable);
  for (TVxMedal const& medal : list->mMedals) {
    // A medal per game is kept once over all modes; one per mode can be earned again in another.
    // The same name earned in 'easy' and 'hard' gives one entry in the first case, two in the
    // second.
    if (medal.mName == medalName && medal.mPer == per && (type == kMedalPerGame || medal.mMode == mData->mGameMode))
      return;
  }
  TVxMedal medal;
  medal.mName = medalName;
  medal.mPer = per;
  medal.mMode = mData->mGameMode;
  medal.mGameData = gameData;
  list->mMedals.push_back(medal);
  SavePreferences();
}

int TVxHiscores::GetNumMedalsEarned() {
  TVxMedalsTable* list = MedalsOf(mData->mCurrentPlayer);
  return list ? static_cast<int>(list->mMedals.size()) : 0;
}

int TVxHiscores::GetNumMedalsToSubmit() {
  TVxMedalsTable* list = MedalsOf(mData->mCurrentPlayer);
  int count = 0;
  if (list)
    for (TVxMedal const& medal : list->mMedals) count += medal.mSubmitted ? 0 : 1;
  return count;
}

bool TVxHiscores::GetEarnedMedalInfo(int index, str* name, EMedalType* type, str* mode, str* gameData) {
  TVxMedalsTable* list = MedalsOf(mData->mCurrentPlayer);
  if (!list || index < 0 || index >= static_cast<int>(list->mMedals.size())) return false;
  TVxMedal const& medal = list->mMedals[static_cast<size_t>(index)];
  if (name) *name = medal.mName;
  // The type is stored as text, and anything but 'game' reads as per mode.
  if (type) *type = medal.mPer == str("game") ? kMedalPerGame : kMedalPerMode;
  if (mode) *mode = medal.mMode;
  if (gameData) *gameData = medal.mGameData;
  return true;
}

bool TVxHiscores::GetRememberedUserInfo(str* userName, str* password) {
  auto found = mData->mLogins.find(mData->mCurrentPlayer);
  if (found == mData->mLogins.end()) return false;
  if (userName) *userName = found->second->mUserName;
  if (password) *password = found->second->mPassword;
  return true;
}

void TVxHiscores::ClearPlayerData(str player) {
  for (auto& entry : mData->mLocalTables) {
    std::vector<TVxHiscoreRow>& rows = entry.second->mRows;
    // Going backwards, an erased row shifts only rows already visited.
    for (size_t i = rows.size(); i-- > 0;)
      if (rows[i].mName == player) rows.erase(rows.begin() + static_cast<long>(i));
    entry.second->Rerank();
  }
  mData->mMedalTables.erase(player);
  mData->mLogins.erase(player);
  SavePreferences();
}

int TVxHiscores::GetCategoryCount() { return static_cast<int>(mData->mCategories.size()); }

bool TVxHiscores::GetCategoryName(int index, char* out, unsigned len) {
  if (!out || index < 0 || index >= GetCategoryCount()) return false;
  CopyShownText(out, len, mData->mCategories[static_cast<size_t>(index)].second);
  return true;
}

bool TVxHiscores::SubmitData(str userName, str password, bool remember, ESubmitMode mode) {
  if (!SafeString(userName)) {
    WriteDbg("ERROR -------- ERROR -------- Invalid User name %s", LogSafe(userName.c_str()).c_str());
    return false;
  }
  // A score submission passes the medal bit on, so the medals-only path below is reached only
  // without kSubmitScore.
  if (mode & kSubmitScore) return SubmitDataToServer(userName.c_str(), password.c_str(), remember, mode & kSubmitMedals);
  TVxMedalsTable* list = MedalsOf(mData->mCurrentPlayer);
  // A player who has earned no medal gets false, and no request is started.
  if ((mode & kSubmitMedals) && GetNumMedalsEarned() > 0 && list)
    return SubmitMedalsToServer(list->GenerateServerString(true).c_str(), userName.c_str(), password.c_str(), remember);
  return false;
}

void TVxHiscores::RememberLogin(const char* userName, const char* password, bool remember) {
  // Not remembering also forgets a login kept earlier. Only the map changes here; SavePreferences
  // is left to the caller.
  if (!remember) {
    mData->mLogins.erase(mData->mCurrentPlayer);
    return;
  }
  std::unique_ptr<TVxHiscoreUserInfo>& login = mData->mLogins[mData->mCurrentPlayer];
  if (!login) login.reset(new TVxHiscoreUserInfo);
  login->mPlayer = mData->mCurrentPlayer;
  login->mUserName = userName ? userName : "";
  login->mPassword = password ? password : "";
}

void TVxHiscores::FailMessage(char* message, unsigned messageLen) {
  FillInErrorMessage(message, static_cast<int>(messageLen), mData->mDefaultError, mData->mUserMessage);
}

int TVxHiscores::GetServerRequestStatus(char* message, unsigned messageLen, bool* scoreInReply) {
  int status = mData->mTransport.GetStatus();
  if (status == TSimpleHttp::kRunning) return kStatusBusy;
  if (status != TSimpleHttp::kDone) {
    // The kept server message is passed over here, as it could stem from an earlier reply.
    FillInErrorMessage(message, static_cast<int>(messageLen), mData->mDefaultError, str());
    return kStatusError;
  }
  const char* contents = mData->mTransport.GetContents();
  mData->mReplyText = contents ? contents : "";
  // The status is kept only while ReadReply runs and is set back to kHttpOk after it. Another
  // status is logged, but the body is still read.
  mData->mReplyHttpStatus = mData->mTransport.GetResponseCode();
  if (mData->mReplyHttpStatus != kHttpOk) WriteDbg("HiScore reply with HTTP status %ld", mData->mReplyHttpStatus);
  int result = ReadReply(message, messageLen, scoreInReply);
  mData->mReplyHttpStatus = kHttpOk;
  return result;
}

int TVxHiscores::ReadReply(char* message, unsigned messageLen, bool* scoreInReply) {
  const char* reply = mData->mReplyText.c_str();
  switch (mData->mPendingRequest) {
    case kRequestScores:
      if (ParseScoreData(reply)) return kStatusDone;
      // find gives a position, so 0 counts as a hit. If neither cause fits, mUserMessage stays as
      // it was.
      if (mData->mReplyText.find("Missing required parameter: type") >= 0)
        mData->mUserMessage = "Score request failed because game mode is not valid";
      else if (mData->mCategories.empty())
        mData->mUserMessage = "Score request failed because no category information has been received yet";
      FailMessage(message, messageLen);
      return kStatusError;
    case kRequestCategories:
      if (ParseCategoryData(reply)) return kStatusDone;
      FailMessage(message, messageLen);
      return kStatusError;
    default:
      return PollSubmission(message, messageLen, scoreInReply);
  }
}

void TVxHiscores::AbandonRequest() {
  mData->mTransport.Init(mData->mServiceAddress.c_str(), true, nullptr);
  // Without these resets a later submission reply could mark the abandoned rows or medals as
  // submitted.
  mData->mSubmittedScore = false;
  mData->mSubmittedMedals = false;
}

int TVxHiscores::PollSubmission(char* message, unsigned messageLen, bool* scoreInReply) {
  if (!ParseReturnForErrors(mData->mReplyText.c_str())) {
    FailMessage(message, messageLen);
    // The server refused the login, so the remembered one is dropped and GetRememberedUserInfo
    // gives false until a new one is stored.
    if (mData->mReplyText.find("hiscore.error.invalidUsernameOrPassword") >= 0) {
      mData->mLogins.erase(mData->mCurrentPlayer);
      SavePreferences();
    }
    return kStatusError;
  }
  TXmlNode document;
  document.ParseString(mData->mReplyText.c_str());
  TXmlNode* root = document.GetChild("hiscore");
  // A reply with a medals element leaves the score rows alone and reports no score.
  bool medalsReply = root && root->GetChild("medals");
  if (!medalsReply) {
    if (mData->mSubmittedScore) {
      // The mode and player noted for the submission are used, as the current ones may have
      // changed while the request ran.
      TVxHiscoreTable* table = GetCurrentLocalTable(mData->mLocalTables, mData->mSubmittedMode.c_str());
      if (table)
        for (TVxHiscoreRow& row : table->mRows)
          if (row.mName == mData->mSubmittedPlayer) row.mSubmitted = true;
    }
    SavePreferences();
    if (scoreInReply) *scoreInReply = root && root->GetChild("score");
  } else if (scoreInReply) {
    *scoreInReply = false;
  }
  // Medals are marked for either kind of reply, as a score submission can carry them.
  if (mData->mSubmittedMedals) {
    if (TVxMedalsTable* list = MedalsOf(mData->mSubmittedPlayer)) list->MarkAsSubmitted();
    mData->mSubmittedMedals = false;
    SavePreferences();
  }
  mData->mSubmittedScore = false;
  return kStatusDone;
}
