// ctest-labels: audio
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/base/encrypt.h"
#include "core/online/hiscore.h"
#include "core/online/httpclient.h"
#include "hiscoretestsupport.h"
#include "support/loopback_http.h"

namespace {

using testsupport::THttpReply;
using testsupport::THttpRequest;
using testsupport::TLoopbackHttpServer;

// Every deciphered payload in these tests starts with this line, so the expected texts are built
// on it.
const char kHeader[] = "<?xml version=\"1.0\"?>\n";

class HiscoreProtocolTest : public HiscoreFolderTest {
 protected:
  void SetUp() override {
    HiscoreFolderTest::SetUp();
    // The server calls this while the test thread may be setting the next answer, hence the lock.
    // It returns a copy of the reply, so one answer serves every request until another is set.
    mServer.reset(new TLoopbackHttpServer([this](THttpRequest const&) {
      std::lock_guard<std::mutex> lock(mMutex);
      return mReply;
    }));
    // Sends the store to the loopback server. It has to be written before the store is
    // constructed, since the port is only known once the server exists.
    testsupport::WriteFile(mFolder + "/hiscoreserver.txt", mServer->Url("/go/hiscore") + "\n");
    mScores.reset(new TVxHiscores(true));
    mScores->SetProperty(TVxHiscores::kCurrentPlayer, "ann");
    mScores->SetProperty(TVxHiscores::kGameMode, "story");
  }

  void TearDown() override {
    // The client goes before the server it may still be talking to, and the folder goes last
    // because the store saves into it.
    mScores.reset();
    mServer.reset();
    HiscoreFolderTest::TearDown();
  }

  void Answer(std::string body, int status = 200) {
    std::lock_guard<std::mutex> lock(mMutex);
    mReply = THttpReply{status, std::move(body)};
  }

  // Only sets the flag on the current reply, so the server takes the request and stays silent. The
  // client then has to end the wait by itself.
  void NeverAnswer() {
    std::lock_guard<std::mutex> lock(mMutex);
    mReply.mNeverAnswer = true;
  }

  // Polls once per "frame" until the request settles, bounded in time.
  int Poll(bool* scoreInReply = nullptr) {
    // Bounds the wait so that a request that never settles can't hang the test. When the time is
    // up the result is still kStatusBusy, which the caller's check then reports.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status;
    while ((status = mScores->GetServerRequestStatus(mMessage, sizeof mMessage, scoreInReply)) ==
               TVxHiscores::kStatusBusy &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return status;
  }

  // An EXPECT does not stop the test, so with no request seen an empty one is returned and the
  // comparisons that follow fail instead of reading past the end.
  THttpRequest LastRequest() {
    std::vector<THttpRequest> seen = mServer->Requests();
    EXPECT_FALSE(seen.empty());
    return seen.empty() ? THttpRequest() : seen.back();
  }

  // The exact body a submission of this payload must carry.
  static std::string Body(std::string const& prefix, std::string const& payload) {
    // Enciphers in two steps: the first call has no output buffer and returns the size needed, and
    // the second fills a buffer of that size. The result is then URL-encoded, as a form value has
    // to be.
    TEncrypt cipher{str(kTestHiscoreKey)};
    std::vector<char> text(cipher.EncryptBinary(payload.data(), payload.size(), nullptr, 0, true));
    cipher.EncryptBinary(payload.data(), payload.size(), text.data(), text.size(), true);
    return prefix + TSimpleHttp::EncodeValue(text.data()).c_str();
  }

  // Undoes Body for a request that the server received. A submission has five form fields, with
  // the enciphered payload as the last, at index 4. Any other number gives an empty string, which
  // matches no expected payload.
  static std::string DecryptedPayload(THttpRequest const& request) {
    auto fields = testsupport::ParseForm(request.mBody);
    if (fields.size() != 5) return "";
    std::string text = fields[4].second;
    TEncrypt cipher{str(kTestHiscoreKey)};
    // One byte longer than the text and filled with zeros, so the result is terminated when it is
    // turned into a string.
    std::vector<char> plain(text.size() + 1, 0);
    cipher.DecryptBinary(text.data(), text.size(), plain.data(), plain.size(), true);
    return plain.data();
  }

  // Finds the guid of the first row in the saved file. A test has to call it after the score was
  // kept, and with one row only, to know which guid it gets.
  std::string SavedGuid() {
    std::string text = SavedText();
    size_t at = text.find("guid=\"");
    return at == std::string::npos ? "" : text.substr(at + 6, 32);
  }

  // Guards mReply, which the server's handler reads. Both are declared before mServer and
  // therefore destroyed after it, so the handler can't outlive what it uses.
  std::mutex mMutex;
  THttpReply mReply;
  std::unique_ptr<TLoopbackHttpServer> mServer;
  std::unique_ptr<TVxHiscores> mScores;
  char mMessage[256] = {};
};

TEST_F(HiscoreProtocolTest, CategoriesThenScoresWithAnAccountRow) {
  mScores->RequestScores(0);
  Answer("<hiscore><scores/></hiscore>");
  ASSERT_EQ(Poll(), TVxHiscores::kStatusDone);
  // With no categories received yet there is no table to name, so the request goes out without
  // that field. Compare the request further down, which has one.
  EXPECT_EQ(LastRequest().mBody, "lang=en&ver=1.0&action=get&game=odette&type=story&numScores=500");

  // The unknown element between the tables has to be skipped, not counted. The space in the second
  // table's id shows later whether the id is encoded in a request.
  Answer("<?xml version=\"1.0\"?><hiscore><tables><table table=\"t1\" name=\"All time\"/><note/>"
         "<table table=\"t 2\" name=\"&lt;i&gt;This week\"/></tables></hiscore>");
  mScores->RequestCategoryInformation();
  ASSERT_EQ(Poll(), TVxHiscores::kStatusDone);
  THttpRequest categories = LastRequest();
  EXPECT_EQ(categories.mMethod, "POST");
  EXPECT_EQ(categories.mTarget, "/go/hiscore");
  EXPECT_EQ(categories.mHeaders["user-agent"], "vodad/Mac");
  EXPECT_EQ(categories.mBody, "lang=en&ver=1.0&action=tables&game=odette");
  ASSERT_EQ(mScores->GetCategoryCount(), 2);
  // Nine bytes hold exactly the eight characters of "\<i>This": the escape added for showing the
  // name counts towards the size.
  char name[9];
  EXPECT_TRUE(mScores->GetCategoryName(1, name, sizeof name));
  EXPECT_STREQ(name, "\\<i>This");
  EXPECT_FALSE(mScores->GetCategoryName(2, name, sizeof name));

  Answer("<hiscore><scores>"
         "<score name=\"&lt;b&gt;zed\" score=\"900\" rank=\"1\" anonymous=\"true\" guid=\"g1\"/>"
         "<other/>"
         "<score name=\"ann99\" score=\"500\" rank=\"7\" data=\"d\" account=\"true\"/>"
         "<score name=\"x\" score=\"abc\" rank=\"8\" account=\"true\"/>"
         "</scores></hiscore>");
  mScores->RequestScores(1);
  ASSERT_EQ(Poll(), TVxHiscores::kStatusDone);
  // Index 1 selects the second category, and its id "t 2" is sent with the space written as %20.
  EXPECT_EQ(LastRequest().mBody, "lang=en&ver=1.0&action=get&game=odette&type=story&table=t%202&numScores=500");
  ASSERT_EQ(mScores->GetScoreCount(false), 3);
  char rowName[32];
  bool anonymous = false;
  int score = -1, rank = 0;
  ASSERT_TRUE(mScores->GetScore(false, 0, &rank, rowName, sizeof rowName, &anonymous, &score, nullptr, 0));
  EXPECT_STREQ(rowName, "\\<b>zed");  // shown as plain text, not as mark-up
  EXPECT_TRUE(anonymous);
  ASSERT_TRUE(mScores->GetScore(false, 2, nullptr, nullptr, 0, nullptr, &score, nullptr, 0));
  // A score that is not a number is read as 0, and the row is kept.
  EXPECT_EQ(score, 0);
  char data[8];
  // The service marks the player's own row with the account attribute. It is found by that mark
  // and not by name, since the current player is "ann" and the row says "ann99". Of the two marked
  // rows the one with 500 is returned.
  ASSERT_TRUE(mScores->GetUserBestScore(TVxHiscores::kGlobalScore, &score, &rank, data, sizeof data));
  EXPECT_EQ(score, 500);
  EXPECT_EQ(rank, 7);
  EXPECT_STREQ(data, "d");
}

TEST_F(HiscoreProtocolTest, LanguageComesFromTheGameUnlessTheSettingsFixIt) {
  Answer("<hiscore><tables/></hiscore>");
  mScores->SetProperty(TVxHiscores::kLanguage, "de");
  mScores->RequestCategoryInformation();
  ASSERT_EQ(Poll(), TVxHiscores::kStatusDone);
  EXPECT_EQ(LastRequest().mBody, "lang=de&ver=1.0&action=tables&game=odette");

  // A language in the settings file wins over the one the game sets afterwards. The store is
  // constructed anew so that it sees the file.
  testsupport::WriteFile(mFolder + "/hiscore.xml", "<hiscore><language>fr</language></hiscore>");
  mScores.reset(new TVxHiscores(false));
  mScores->SetProperty(TVxHiscores::kLanguage, "de");
  mScores->RequestCategoryInformation();
  ASSERT_EQ(Poll(), TVxHiscores::kStatusDone);
  EXPECT_EQ(LastRequest().mBody, "lang=fr&ver=1.0&action=tables&game=odette");
}

TEST_F(HiscoreProtocolTest, EmptyScoreListIsASuccess) {
  Answer("<hiscore><scores></scores></hiscore>");
  mScores->RequestScores(0);
  ASSERT_EQ(Poll(), TVxHiscores::kStatusDone);
  EXPECT_EQ(mScores->GetScoreCount(false), 0);
  // An empty list is a valid answer, but it leaves the player without a row of their own. The call
  // says so by returning false, and accepts null for every result.
  EXPECT_FALSE(mScores->GetUserGlobalScore(nullptr, nullptr, nullptr, 0));
}

TEST_F(HiscoreProtocolTest, NamedScoreSubmissionCarriesServerDataAndMedals) {
  // The last argument is a piece of XML for the service. It goes into the payload as it stands,
  // unlike the name, password and game data, which are escaped.
  mScores->RecordScore(120, true, "lvl3", "<extra a=\"1\"/>");
  std::string guid = SavedGuid();
  ASSERT_EQ(guid.size(), 32u);
  mScores->KeepMedal("gold", TVxHiscores::kMedalPerGame, "");
  mScores->KeepMedal("fast", TVxHiscores::kMedalPerMode, "");

  Answer("<hiscore><score rank=\"3\"/></hiscore>");
  // The two modes are combined as bits. That yields an int, so it has to be cast back to the enum.
  ASSERT_TRUE(mScores->SubmitData("ann99", "p&ss w", true,
                                  static_cast<TVxHiscores::ESubmitMode>(TVxHiscores::kSubmitScore |
                                                                        TVxHiscores::kSubmitMedals)));
  bool scoreInReply = false;
  ASSERT_EQ(Poll(&scoreInReply), TVxHiscores::kStatusDone);
  // Tells the caller that the reply held a score element, as opposed to a reply that merely
  // reports no error.
  EXPECT_TRUE(scoreInReply);

  // The password's "&" is escaped as an attribute, while the server data and the medals follow the
  // start tag as child elements. The name sent is the account's, "ann99", and not the current
  // player's. A medal per mode is written as per="type", and its mode is the type already given on
  // the score element.
  std::string payload = std::string(kHeader) + "<score\n    guid=\"" + guid +
                        "\"\n    name=\"ann99\"\n    password=\"p&amp;ss w\"\n    type=\"story\"\n"
                        "    game=\"odette\"\n    score=\"120\"\n    data=\"lvl3\"\n    ver=\"1.2\">\n"
                        "<extra a=\"1\"/><medal name=\"gold\" per=\"game\"/><medal name=\"fast\" per=\"type\"/>"
                        "</score>";
  THttpRequest request = LastRequest();
  EXPECT_EQ(DecryptedPayload(request), payload);
  EXPECT_EQ(request.mBody, Body("lang=en&ver=1.0&game=odette&action=submit&score=", payload));
  EXPECT_EQ(request.mBody.find("p&ss"), std::string::npos);  // the password only travels enciphered

  // Only after the reply are the score and both medals marked as sent, and the login is kept
  // because the third argument of SubmitData asked for that.
  EXPECT_FALSE(mScores->GetUserBestScore(TVxHiscores::kBestUnsubmitted, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(mScores->GetNumMedalsToSubmit(), 0);
  str user, password;
  ASSERT_TRUE(mScores->GetRememberedUserInfo(&user, &password));
  EXPECT_STREQ(user.c_str(), "ann99");
  EXPECT_STREQ(password.c_str(), "p&ss w");
  // The mark also reaches the file, so the same score is not offered again after a restart.
  EXPECT_NE(SavedText().find("submit=\"1\""), std::string::npos);
}

TEST_F(HiscoreProtocolTest, AnonymousSubmissionSendsNoPasswordAndNoMedals) {
  mScores->KeepScore(40, false, nullptr);
  mScores->KeepMedal("gold", TVxHiscores::kMedalPerGame, "");
  std::string guid = SavedGuid();
  Answer("<hiscore></hiscore>");
  ASSERT_TRUE(mScores->SubmitDataToServer("guest", "", false, true));
  // Starts out as true, so the check below proves that the poll itself sets it to false.
  bool scoreInReply = true;
  ASSERT_EQ(Poll(&scoreInReply), TVxHiscores::kStatusDone);
  EXPECT_FALSE(scoreInReply);
  // There is no password attribute at all, rather than an empty one. With no server data and no
  // medals the element is closed directly.
  EXPECT_EQ(DecryptedPayload(LastRequest()),
            std::string(kHeader) + "<score\n    guid=\"" + guid +
                "\"\n    name=\"guest\"\n    type=\"story\"\n    game=\"odette\"\n    score=\"40\"\n"
                "    ver=\"1.2\">\n</score>\n");
  // An anonymous player can't claim medals, so the medal was left out of the payload and is still
  // waiting to be sent.
  EXPECT_EQ(mScores->GetNumMedalsToSubmit(), 1);
}

TEST_F(HiscoreProtocolTest, MedalsOnlySubmission) {
  mScores->KeepMedal("gold", TVxHiscores::kMedalPerGame, "");
  mScores->KeepMedal("fast", TVxHiscores::kMedalPerMode, "");
  Answer("<hiscore><medals/></hiscore>");
  // No score row: asking for score and medals falls back to the medals.
  ASSERT_TRUE(mScores->SubmitData("ann99", "pw", false,
                                  static_cast<TVxHiscores::ESubmitMode>(TVxHiscores::kSubmitScore |
                                                                        TVxHiscores::kSubmitMedals)));
  // Preset to the opposite of the expected result, so a poll that leaves it alone is noticed.
  bool scoreInReply = true;
  ASSERT_EQ(Poll(&scoreInReply), TVxHiscores::kStatusDone);
  EXPECT_FALSE(scoreInReply);
  // There is no score element to carry the mode here, so a medal per mode names it itself with
  // type="story". A medal per game has no need of it.
  std::string payload = std::string(kHeader) +
                        "<medals\n    name=\"ann99\"\n    password=\"pw\"\n    game=\"odette\">\n"
                        "<medal name=\"gold\" per=\"game\"/><medal name=\"fast\" per=\"type\" type=\"story\"/>"
                        "</medals>";
  THttpRequest request = LastRequest();
  EXPECT_EQ(DecryptedPayload(request), payload);
  EXPECT_EQ(request.mBody, Body("lang=en&ver=1.0&game=odette&action=medals&medals=", payload));
  EXPECT_EQ(mScores->GetNumMedalsToSubmit(), 0);
  // The same submission with false as third argument leaves no login behind, even though it was
  // taken.
  EXPECT_FALSE(mScores->GetRememberedUserInfo(nullptr, nullptr));
}

TEST_F(HiscoreProtocolTest, NothingIsSentWithoutDataOrWithABadName) {
  // No score has been kept at this point, and no medal either, so each of the two modes finds
  // nothing to send.
  EXPECT_FALSE(mScores->SubmitData("ann99", "pw", true, TVxHiscores::kSubmitScore));
  EXPECT_FALSE(mScores->SubmitData("ann99", "pw", true, TVxHiscores::kSubmitMedals));
  mScores->KeepScore(10, false, nullptr);
  // There is a score now, so it is the name alone that stops this one: it contains a byte that
  // SafeString refuses.
  EXPECT_FALSE(mScores->SubmitData("Ren\xc3\xa9", "pw", true, TVxHiscores::kSubmitScore));
  EXPECT_TRUE(mServer->Requests().empty());
}

TEST_F(HiscoreProtocolTest, RejectedLoginIsForgotten) {
  mScores->KeepScore(10, false, nullptr);
  Answer("<hiscore><score/></hiscore>");
  ASSERT_TRUE(mScores->SubmitData("ann99", "secret-pw", true, TVxHiscores::kSubmitScore));
  ASSERT_EQ(Poll(), TVxHiscores::kStatusDone);
  ASSERT_TRUE(mScores->GetRememberedUserInfo(nullptr, nullptr));
  // Makes sure that the password was in the file to begin with. Without this the check for its
  // absence at the end would prove nothing.
  ASSERT_NE(SavedText().find("secret-pw"), std::string::npos);

  // The first score was marked as sent, so a new one is needed before SubmitData has anything to
  // send.
  mScores->KeepScore(20, false, nullptr);
  Answer("<hiscore><message>hiscore.error.invalidUsernameOrPassword</message></hiscore>");
  ASSERT_TRUE(mScores->SubmitData("ann99", "secret-pw", true, TVxHiscores::kSubmitScore));
  EXPECT_EQ(Poll(), TVxHiscores::kStatusError);
  EXPECT_STREQ(mMessage, "hiscore.error.invalidUsernameOrPassword");
  // This one message from the service also deletes the remembered login, in memory and in the
  // file, so a password that was turned down is not offered again. The score stays unsent for
  // another try.
  EXPECT_FALSE(mScores->GetRememberedUserInfo(nullptr, nullptr));
  EXPECT_EQ(SavedText().find("secret-pw"), std::string::npos);
  EXPECT_TRUE(mScores->GetUserBestScore(TVxHiscores::kBestUnsubmitted, nullptr, nullptr, nullptr, 0));
}

TEST_F(HiscoreProtocolTest, FailedRepliesChooseTheirMessage) {
  struct Case {
    const char* reply;
    bool categoriesFirst;
    const char* verbose;
    const char* message;
  } const cases[] = {
      {"<hiscore><protocolError>Missing required parameter: type</protocolError></hiscore>", false, "0",
       "Score request failed because game mode is not valid"},
      {"this is not xml", false, "0", "Score request failed because no category information has been received yet"},
      {"<hiscore><message>Try later</message></hiscore>", true, "0", "Try later"},
      {"<hiscore><message></message><protocolError>bad table</protocolError></hiscore>", true, "1", "bad table"},
      {"<hiscore><protocolError>bad table</protocolError></hiscore>", true, "0",
       "Unable to connect to server. Please try again later."},
      {"<hiscore><table/></hiscore>", true, "0", "Unable to connect to server. Please try again later."},
  };
  // One store runs through all the cases and keeps its categories, so the cases that need it to
  // have none must come first.
  for (Case const& c : cases) {
    // With "1" the service's protocol error is shown to the player, and with "0" the general
    // message takes its place. A message element that is not empty is shown even with "0".
    TPlatform::SetConfig("hiscoreverbose", c.verbose);
    if (c.categoriesFirst) {
      Answer("<hiscore><tables><table table=\"t\" name=\"n\"/></tables></hiscore>");
      mScores->RequestCategoryInformation();
      ASSERT_EQ(Poll(), TVxHiscores::kStatusDone);
    }
    Answer(c.reply);
    mScores->RequestScores(0);
    EXPECT_EQ(Poll(), TVxHiscores::kStatusError) << c.reply;
    EXPECT_STREQ(mMessage, c.message) << c.reply;
    EXPECT_EQ(mScores->GetScoreCount(false), 0);
  }
  Answer("not xml either");
  mScores->RequestCategoryInformation();
  EXPECT_EQ(Poll(), TVxHiscores::kStatusError);
  // A failed answer also drops the category that the earlier cases had received.
  EXPECT_EQ(mScores->GetCategoryCount(), 0);
}

// A reply or a rejected name cannot forge log lines or reach the terminal
// with escape sequences.
TEST_F(HiscoreProtocolTest, OutsideTextsReachTheLogWithoutControlCharacters) {
  // The &#10; becomes a line feed when the XML is parsed, so the text tries to start a log line of
  // its own. The byte 0x1B begins a terminal sequence.
  Answer("<hiscore><message>Try&#10;HiScore User Message: forged\x1B[2J</message>"
         "<protocolError>bad&#10;table</protocolError></hiscore>");
  // Capturing begins before the request, so that whatever is logged from there to the end of the
  // poll is caught.
  testing::internal::CaptureStderr();
  mScores->RequestCategoryInformation();
  EXPECT_EQ(Poll(), TVxHiscores::kStatusError);
  std::string log = testing::internal::GetCapturedStderr();
  // Both control characters are written out as \x0A and \x1B, so the forged part stays on the line
  // of the real message.
  EXPECT_NE(log.find("HiScore User Message: Try\\x0AHiScore User Message: forged\\x1B[2J\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("HiScore Protocol Error: bad\\x0Atable\n"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1B'), std::string::npos) << log;

  mScores->KeepScore(10, false, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(mScores->SubmitData("Ren\xC3\xA9\nERROR: forged\x1B", "pw", true, TVxHiscores::kSubmitScore));
  // Only the control characters are replaced. The two bytes of the accented letter are logged
  // unchanged, so a name remains readable.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR -------- ERROR -------- Invalid User name Ren\xC3\xA9\\x0AERROR: forged\\x1B\n");
}

TEST_F(HiscoreProtocolTest, SilentServerFailsWithinItsTimeout) {
  testsupport::WriteFile(mFolder + "/hiscore.xml", "<hiscore><defaulterror>Offline</defaulterror></hiscore>");
  mScores.reset(new TVxHiscores(false));
  TSimpleHttp::TLimits limits;
  // Far shorter than the three seconds allowed below and the ten in Poll, so the end must come
  // from the transport's own limit. It is set before the request is made.
  limits.mTotalTimeoutMs = 300;
  mScores->GetTransport().SetLimits(limits);
  NeverAnswer();
  auto start = std::chrono::steady_clock::now();
  mScores->RequestCategoryInformation();
  EXPECT_EQ(Poll(), TVxHiscores::kStatusError);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_STREQ(mMessage, "Offline");
}

TEST_F(HiscoreProtocolTest, ClosedPortGivesTheDefaultMessage) {
  // Replaces the address written in SetUp. Nothing listens on this port, so the connection fails
  // without any reply to read a message from.
  testsupport::WriteFile(mFolder + "/hiscoreserver.txt",
                         "http://127.0.0.1:" + std::to_string(TLoopbackHttpServer::ClosedPort()) + "/go/hiscore\n");
  mScores.reset(new TVxHiscores(false));
  mScores->RequestCategoryInformation();
  EXPECT_EQ(Poll(), TVxHiscores::kStatusError);
  EXPECT_STREQ(mMessage, "Unable to connect to server. Please try again later.");
}

// A submission is marked sent only when a whole reply with status 200 says
// that it was taken; a service's message still shows whatever the status.
TEST_F(HiscoreProtocolTest, ASubmissionIsTakenOnlyByAWholeReplyWithStatus200) {
  const char* const connect = "Unable to connect to server. Please try again later.";
  struct Case {
    const char* reply;
    int status;
    const char* message;
  } const cases[] = {
      {"<hiscore><score rank=\"1\"/>", 200, connect},              // cut off before the root's end
      {"<hiscore><score rank=", 200, connect},                      // cut off inside a tag
      {"<hiscore><score/></hiscore></hiscore>", 200, connect},      // an end tag that closes nothing
      {"<hiscore><score/></hiscore>", 500, connect},                // taken, says the body alone
      {"<html><body>Bad gateway</body></html>", 502, connect},
      {"<hiscore><message>Down for upkeep</message></hiscore>", 503, "Down for upkeep"},
  };
  mScores->KeepScore(10, false, nullptr);
  // All cases send the same row. That only works because a failed submission leaves it unsent:
  // were one of them marked as sent, the next SubmitData would find nothing and return false.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.reply);
    Answer(c.reply, c.status);
    ASSERT_TRUE(mScores->SubmitData("ann99", "", false, TVxHiscores::kSubmitScore));
    EXPECT_EQ(Poll(), TVxHiscores::kStatusError);
    EXPECT_STREQ(mMessage, c.message);
    EXPECT_TRUE(mScores->GetUserBestScore(TVxHiscores::kBestUnsubmitted, nullptr, nullptr, nullptr, 0));
  }
  // After all six failures the file has no row marked as sent either.
  EXPECT_EQ(SavedText().find("submit=\"1\""), std::string::npos);
  // The first case's reply, now with its end tag. It shows that the missing end alone made the
  // difference, and that the row can still be sent after the failures.
  Answer("<hiscore><score rank=\"1\"/></hiscore>");
  ASSERT_TRUE(mScores->SubmitData("ann99", "", false, TVxHiscores::kSubmitScore));
  EXPECT_EQ(Poll(), TVxHiscores::kStatusDone);
  EXPECT_FALSE(mScores->GetUserBestScore(TVxHiscores::kBestUnsubmitted, nullptr, nullptr, nullptr, 0));
}

// The submission dialog's Cancel: the request is dropped unread.
TEST_F(HiscoreProtocolTest, AnAbandonedSubmissionMarksNothingSent) {
  mScores->KeepScore(10, false, nullptr);
  mScores->KeepMedal("gold", TVxHiscores::kMedalPerGame, "");
  // Keeps the request open, so the first poll is sure to find it busy.
  NeverAnswer();
  ASSERT_TRUE(mScores->SubmitData("ann99", "pw", false,
                                  static_cast<TVxHiscores::ESubmitMode>(TVxHiscores::kSubmitScore |
                                                                        TVxHiscores::kSubmitMedals)));
  EXPECT_EQ(mScores->GetServerRequestStatus(mMessage, sizeof mMessage, nullptr), TVxHiscores::kStatusBusy);
  mScores->AbandonRequest();
  // Once abandoned, the request is no longer busy but reports an error, so a caller that goes on
  // polling comes to an end. The score and the medal remain to be sent.
  EXPECT_EQ(mScores->GetServerRequestStatus(mMessage, sizeof mMessage, nullptr), TVxHiscores::kStatusError);
  EXPECT_TRUE(mScores->GetUserBestScore(TVxHiscores::kBestUnsubmitted, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(mScores->GetNumMedalsToSubmit(), 1);
}

TEST_F(HiscoreProtocolTest, HttpErrorStatusIsAFailure) {
  // With status 200 this body is a valid empty list, so the 503 alone makes the request fail.
  Answer("<hiscore><scores/></hiscore>", 503);
  mScores->RequestScores(0);
  EXPECT_EQ(Poll(), TVxHiscores::kStatusError);
}

}  // namespace
