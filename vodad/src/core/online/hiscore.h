#pragma once
// The client of the online hi-score and medal service: local score tables per
// game mode, medals per player, remembered logins, and the requests for
// categories, global tables and submissions. Main thread only; requests are
// started here and polled with GetServerRequestStatus once per frame.
#include <map>
#include <memory>
#include <vector>

#include "core/base/str.h"

class TEncrypt;
class TSimpleHttp;
class TXmlNode;

#define HISCORE_PREF_FILE "user:hiscore.dat"
#define HISCORE_SETTINGS_FILE "hiscore.xml"
#define DEBUG_SERVER_FILE "hiscoreserver.txt"
#define HISORE_DEFAULT_LANGUAGE "en"
#define HISCORE_SERVER_URL "https://hiscores.odette-hollis.invalid/go/hiscore"

// Configuration key that may name another https service address.
extern const char* const kHiscoreServerKey;
constexpr int kMaxLocalRows = 500;

struct TVxHiscoreRow {
  int mRank = 0;
  int mScore = 0;
  str mName;
  str mGameData;
  str mServerData;
  str mVersion;
  bool mAnonymous = false;
  bool mSubmitted = false;
  str mGuid;
};

struct TVxHiscoreTable {
  str mName;
  std::vector<TVxHiscoreRow> mRows;
  int GetRowCount() const { return static_cast<int>(mRows.size()); }
  // Competition ranking: 100, 90, 90, 80 rank 1, 2, 2, 4.
  void Rerank();
};

struct TVxMedal {
  str mName;
  str mPer;  // "game" or "type"
  str mMode;
  str mGameData;
  bool mSubmitted = false;
};

class TVxMedalsTable {
 public:
  std::vector<TVxMedal> mMedals;  // in the order they were earned
  void MarkAsSubmitted();
  // "<medal name=".." per=".."/>" per entry, with type=".." for per-mode
  // medals when withType is set.
  str GenerateServerString(bool withType) const;
};

struct TVxHiscoreUserInfo {
  str mPlayer;
  str mUserName;
  str mPassword;
};

class TVxHiscoresData;

class TVxHiscores {
 public:
  enum EProperty { kLanguage = 0, kCurrentPlayer = 1, kGameMode = 2 };
  enum EMedalType { kMedalPerGame = 0, kMedalPerMode = 1 };
  enum EUserScore { kBestUnsubmitted = 0, kGlobalScore = 1, kBestLocal = 2 };
  enum ESubmitMode { kSubmitScore = 1, kSubmitMedals = 2 };
  enum ERequest { kRequestSubmission = 0, kRequestScores = 1, kRequestCategories = 2 };
  enum EStatus { kStatusDone = 0, kStatusBusy = 1, kStatusError = 2 };

  // With persist false the local file is read but never written.
  explicit TVxHiscores(bool persist);
  ~TVxHiscores();
  TVxHiscores(TVxHiscores const&) = delete;
  TVxHiscores& operator=(TVxHiscores const&) = delete;

  void SetProperty(EProperty property, str value);

  // Local scores of the current player in the current game mode.
  void KeepScore(int score, bool bestOnly, const char* gameData);
  void RecordScore(int score, bool bestOnly, const char* gameData, const char* serverData);
  int GetScoreCount(bool local);
  // Names (local or from the service) are returned with their mark-up
  // characters escaped, so that they show as plain text, and cut after a
  // whole character and a whole escape.
  bool GetScore(bool local, int index, int* rank, char* name, unsigned nameLen, bool* anonymous, int* score,
                char* gameData, unsigned gameDataLen);
  bool GetUserScore(bool unsubmittedOnly, int* score, int* rank, char* gameData, unsigned len);
  bool GetUserBestScore(EUserScore which, int* score, int* rank, char* gameData, unsigned len);
  bool GetUserGlobalScore(int* score, int* rank, char* gameData, unsigned len);

  // Medals of the current player.
  void KeepMedal(const char* name, EMedalType type, str gameData);
  int GetNumMedalsEarned();
  int GetNumMedalsToSubmit();
  bool GetEarnedMedalInfo(int index, str* name, EMedalType* type, str* mode, str* gameData);

  bool GetRememberedUserInfo(str* userName, str* password);
  // Forgets the player's scores, medals and remembered login, and saves.
  void ClearPlayerData(str player);

  // Service requests.
  void RequestCategoryInformation();
  int GetCategoryCount();
  // The display name, mark-up escaped and cut like the names of the tables.
  bool GetCategoryName(int index, char* out, unsigned len);
  void RequestScores(int category);
  bool SubmitData(str userName, str password, bool remember, ESubmitMode mode);
  bool SubmitDataToServer(const char* userName, const char* password, bool remember, bool withMedals);
  bool SubmitMedalsToServer(const char* medalElements, const char* userName, const char* password, bool remember);
  int GetServerRequestStatus(char* message, unsigned messageLen, bool* scoreInReply);
  // Drops the running request unread: a submission abandoned so marks
  // nothing sent, and polling reports an error until the next request.
  void AbandonRequest();

  // Reply parsers; each takes the whole reply text.
  bool ParseReturnForErrors(const char* reply);
  bool ParseCategoryData(const char* reply);
  bool ParseScoreData(const char* reply);

  // The local file.
  void SavePreferences();
  void LoadPreferences();
  // Loads the tables, medals and logins of a file image; false (after one
  // debug line) when it is damaged, leaving everything empty.
  bool LoadPreferencesFromBytes(const unsigned char* bytes, size_t size);
  // The enciphered file image of the current state.
  std::vector<unsigned char> BuildPreferencesFile();
  void ParseRememberedUserPreferences(const char* text);
  void ParseSavedLocalScores(const char* text);
  void ParseSavedMedals(const char* text);

  // The address requests go to.
  str GetServiceAddress() const;
  // Lets tests bound the requests' waiting.
  TSimpleHttp& GetTransport();

 private:
  void ReadSettingsFile();
  void ReadServerOverride();
  void StartRequest(const char* action, bool actionBeforeGame);
  str EncryptPayload(str const& payload);
  void RememberLogin(const char* userName, const char* password, bool remember);
  TVxHiscoreTable* CurrentTable();
  TVxMedalsTable* MedalsOf(str const& player);
  int ReadReply(char* message, unsigned messageLen, bool* scoreInReply);
  int PollSubmission(char* message, unsigned messageLen, bool* scoreInReply);
  void FailMessage(char* message, unsigned messageLen);

  std::unique_ptr<TVxHiscoresData> mData;
};

// True when no byte is 0 or 0xC0 and above; an empty text passes.
bool SafeString(str text);
void FillInErrorMessage(char* out, int len, str defaultError, str message);
using TVxLocalTables = std::map<str, std::unique_ptr<TVxHiscoreTable>>;
TVxHiscoreTable* GetCurrentLocalTable(TVxLocalTables& tables, const char* mode);
// Whether an address may replace the default service address: https, or
// plain http to the loopback interface.
bool IsAcceptedServiceAddress(str const& address);
