#pragma once
// What the hi-score and submission screens ask of the hi-score client, as
// an interface so that their tests can answer in its place. Current() is
// the client a screen takes when it is made: the one set by SetCurrent, or
// else the client the settings service owns, looked up on every call
// (without the service there are no rows, no categories, no remembered
// login, and requests fail with the client's connection message).
#include "core/base/str.h"
#include "core/online/hiscore.h"

class ScoreClient {
 public:
  virtual ~ScoreClient() = default;

  virtual int GetScoreCount(bool local) = 0;
  // Rank, name (at most nameSize bytes with its end), anonymous flag and
  // score of one row; false when the row does not exist.
  virtual bool GetScore(bool local, int row, int* rank, char* name, unsigned nameSize, bool* anonymous,
                        int* score) = 0;
  virtual bool GetUserBestScore(TVxHiscores::EUserScore kind, int* score, int* rank) = 0;
  virtual int GetCategoryCount() = 0;
  virtual bool GetCategoryName(int index, char* buffer, unsigned size) = 0;
  virtual bool GetRememberedUserInfo(str* account, str* password) = 0;

  virtual void RequestCategoryInformation() = 0;
  virtual void RequestScores(int category) = 0;
  // mode: TVxHiscores::ESubmitMode bits; -1 for all of them.
  virtual bool SubmitData(str user, str password, bool remember, int mode) = 0;
  // TVxHiscores::EStatus of the pending request; scoreListed as the client
  // reports it after a submission.
  virtual int GetServerRequestStatus(char* message, unsigned size, bool* scoreListed) = 0;
  // Drops the pending request: its reply is never read.
  virtual void AbandonRequest() = 0;

  static ScoreClient* Current();
  // Null goes back to the settings service's client.
  static void SetCurrent(ScoreClient* client);
};
