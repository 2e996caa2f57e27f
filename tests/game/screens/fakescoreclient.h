/*
 * Stands in for the hi-score client so that screens can be tested without a server. A test fills
 * the public fields, the screens read them back through the ScoreClient overrides, and whatever
 * they ask to send is appended as text to mRequests in call order. Nothing advances by itself: the
 * status and message stay as the test last set them. The object must outlive any use the screens
 * make of the current client.
 */
#pragma once
// A hi-score client that answers from its fields and logs what the screens
// ask it to send, installed as the screens' client while it lives.
#include <cstring>
#include <string>
#include <vector>

#include "game/screens/scoreclient.h"

namespace screentest {

class FakeScoreClient : public ScoreClient {
 public:
  struct Row {
    std::string name;
    int score;
    bool anonymous;
  };

  // Only one should live at a time: a second would replace the first, and destroying either leaves
  // no client installed.
  FakeScoreClient() { ScoreClient::SetCurrent(this); }
  ~FakeScoreClient() override { ScoreClient::SetCurrent(nullptr); }

  // Rows ranked 1, 2, ... with falling scores.
  void FillGlobal(int count) {
    // Replaces earlier rows and leaves the local table alone. A count of 3 gives player1 1000,
    // player2 999 and player3 998.
    mGlobal.clear();
    for (int i = 0; i < count; ++i) mGlobal.push_back({"player" + std::to_string(i + 1), 1000 - i, false});
  }

  int GetScoreCount(bool local) override { return int(Table(local).size()); }
  bool GetScore(bool local, int row, int* rank, char* name, unsigned nameSize, bool* anonymous, int* score) override {
    const std::vector<Row>& table = Table(local);
    // Rows count from 0 and ranks from 1. A row outside the table leaves the outputs untouched.
    if (row < 0 || row >= int(table.size())) return false;
    *rank = row + 1;
    std::strncpy(name, table[size_t(row)].name.c_str(), nameSize);
    // strncpy writes no terminator when the name fills the buffer, so the last byte is set by
    // hand; nameSize must be at least 1.
    name[nameSize - 1] = '\0';
    *anonymous = table[size_t(row)].anonymous;
    *score = table[size_t(row)].score;
    return true;
  }
  bool GetUserBestScore(TVxHiscores::EUserScore kind, int* score, int* rank) override {
    // The one number found serves as both score and rank, so mBest = 500 reports score 500 and
    // rank 500. Zero still counts as a score.
    int found = kind == TVxHiscores::kBestUnsubmitted ? mUnsubmitted : kind == TVxHiscores::kBestLocal ? mBest : mGlobalRank;
    if (found < 0) return false;
    *score = found;
    *rank = found;
    return true;
  }
  int GetCategoryCount() override { return int(mCategories.size()); }
  bool GetCategoryName(int index, char* buffer, unsigned size) override {
    if (index < 0 || index >= int(mCategories.size())) return false;
    std::strncpy(buffer, mCategories[size_t(index)].c_str(), size);
    buffer[size - 1] = '\0';
    return true;
  }
  bool GetRememberedUserInfo(str* account, str* password) override {
    // An empty account means nobody is remembered; an empty password does not.
    if (mAccount.empty()) return false;
    *account = mAccount.c_str();
    *password = mPassword.c_str();
    return true;
  }
  void RequestCategoryInformation() override { mRequests.push_back("tables"); }
  void RequestScores(int category) override { mRequests.push_back("get " + std::to_string(category)); }
  bool SubmitData(str user, str password, bool remember, int mode) override {
    // Logged even when mSubmitAccepted makes the call fail, for example as "submit
    // Ann|pw|remember|0".
    mRequests.push_back(std::string("submit ") + user.c_str() + "|" + password.c_str() + "|" +
                        (remember ? "remember" : "forget") + "|" + std::to_string(mode));
    return mSubmitAccepted;
  }
  int GetServerRequestStatus(char* message, unsigned size, bool* scoreListed) override {
    // Counted so that a test can tell whether a screen is still polling.
    ++mPolls;
    std::strncpy(message, mMessage.c_str(), size);
    message[size - 1] = '\0';
    *scoreListed = mListed;
    return mStatus;
  }
  void AbandonRequest() override { mRequests.push_back("abandon"); }

  std::vector<Row> mLocal, mGlobal;
  std::vector<std::string> mCategories;
  // A score of each kind, or -1 for none (the global one is the rank).
  int mUnsubmitted = -1, mBest = -1, mGlobalRank = -1;
  std::string mAccount, mPassword;
  bool mSubmitAccepted = true;
  int mStatus = TVxHiscores::kStatusBusy;
  std::string mMessage;
  bool mListed = false;
  int mPolls = 0;
  std::vector<std::string> mRequests;

 private:
  const std::vector<Row>& Table(bool local) const { return local ? mLocal : mGlobal; }
};

}  // namespace screentest
