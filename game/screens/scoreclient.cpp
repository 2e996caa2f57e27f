/*
 * A stateless adapter stands between the screens and TVxHiscores: each call fetches the client
 * afresh and forwards to it, or gives a neutral answer when there is none. As it keeps no pointer,
 * the one shared adapter can outlast the settings service. Setting another client affects later
 * calls of Current, not pointers already handed out.
 */
#include "game/screens/scoreclient.h"

#include "game/core/settings.h"

namespace {

class SettingsScoreClient : public ScoreClient {
 public:
  int GetScoreCount(bool local) override {
    TVxHiscores* client = Client();
    return client ? client->GetScoreCount(local) : 0;
  }
  bool GetScore(bool local, int row, int* rank, char* name, unsigned nameSize, bool* anonymous,
                int* score) override {
    TVxHiscores* client = Client();
    // The client also returns game data, which this interface does not offer; the buffer only
    // receives it and is dropped.
    char gameData[64];
    return client && client->GetScore(local, row, rank, name, nameSize, anonymous, score, gameData, sizeof gameData);
  }
  bool GetUserBestScore(TVxHiscores::EUserScore kind, int* score, int* rank) override {
    TVxHiscores* client = Client();
    return client && client->GetUserBestScore(kind, score, rank, nullptr, 0);
  }
  int GetCategoryCount() override {
    TVxHiscores* client = Client();
    return client ? client->GetCategoryCount() : 0;
  }
  bool GetCategoryName(int index, char* buffer, unsigned size) override {
    TVxHiscores* client = Client();
    return client && client->GetCategoryName(index, buffer, size);
  }
  bool GetRememberedUserInfo(str* account, str* password) override {
    TVxHiscores* client = Client();
    return client && client->GetRememberedUserInfo(account, password);
  }
  void RequestCategoryInformation() override {
    if (TVxHiscores* client = Client()) client->RequestCategoryInformation();
  }
  void RequestScores(int category) override {
    if (TVxHiscores* client = Client()) client->RequestScores(category);
  }
  // A mode of -1 has every bit set, so the mask leaves score and medals together.
  bool SubmitData(str user, str password, bool remember, int mode) override {
    TVxHiscores* client = Client();
    // Only the two defined bits: the enumeration holds no other value.
    int bits = mode & (TVxHiscores::kSubmitScore | TVxHiscores::kSubmitMedals);
    return client && client->SubmitData(user, password, remember, static_cast<TVxHiscores::ESubmitMode>(bits));
  }
  int GetServerRequestStatus(char* message, unsigned size, bool* scoreListed) override {
    if (TVxHiscores* client = Client()) return client->GetServerRequestStatus(message, size, scoreListed);
    // With no client to write the message, it is filled in here; scoreListed is left untouched.
    // The error status tells a polling screen that no reply is pending.
    FillInErrorMessage(message, static_cast<int>(size), str(), str());
    return TVxHiscores::kStatusError;
  }
  void AbandonRequest() override {
    if (TVxHiscores* client = Client()) client->AbandonRequest();
  }

 private:
  static TVxHiscores* Client() { return Settings::mInstance__ ? Settings::mInstance__->mHiscores.get() : nullptr; }
};

// Not owned: whoever sets a client must keep it alive until it is replaced or reset to null.
ScoreClient* sCurrent = nullptr;

}  // namespace

ScoreClient* ScoreClient::Current() {
  static SettingsScoreClient sSettingsClient;
  return sCurrent ? sCurrent : &sSettingsClient;
}

void ScoreClient::SetCurrent(ScoreClient* client) { sCurrent = client; }
