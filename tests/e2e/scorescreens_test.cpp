// ctest-labels: game;display
// The score screens in the real program: the score tally of a first and a
// second visit (what it draws, plays, saves and logs to the hi-score file),
// the summary, the achievements hub and the hi-score table, and submissions
// against a hi-score service on the loopback interface.
//
// Texts are read back by their ink: a screen draws a text whose string the
// test sets in the data copy's string table (or a probe text of the test's)
// in the same font and size as the value to check, and the two crops of
// dark pixels must agree.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/config.h"
#include "core/files/file.h"
#include "core/online/hiscore.h"
#include "game/core/identity.h"
#include "hiscorefile.h"
#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/loopback_http.h"
#include "support/test_support.h"

namespace {

using testsupport::TFrame;
using testsupport::THttpReply;
using testsupport::THttpRequest;
using testsupport::TInputScript;
using testsupport::TLoopbackHttpServer;
using testsupport::TProfileSet;

constexpr int kInk = 110;  // every channel at most this: a dark pixel

// The pixels of an area at most half as bright as its brightest (its
// paper), so that the same text reads the same on a lighter or a darker
// part of a gradient, cut to their extent.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> dots;
  int Count() const {
    int n = 0;
    for (bool dot : dots) n += dot;
    return n;
  }
};

Ink InkOf(const TFrame& frame, const TRect& area) {
  auto brightness = [&frame](int x, int y) {
    testsupport::TRgb c = frame.At(x, y);
    return c.r + c.g + c.b;
  };
  int paper = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) paper = std::max(paper, brightness(x, y));
  TRect extent(area.right, area.bottom, area.left, area.top);
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      if (brightness(x, y) * 2 >= paper) continue;
      extent = TRect(std::min(extent.left, x), std::min(extent.top, y), std::max(extent.right, x + 1),
                     std::max(extent.bottom, y + 1));
    }
  Ink ink;
  if (extent.IsEmpty()) return ink;
  ink.width = extent.Width();
  ink.height = extent.Height();
  for (int y = extent.top; y < extent.bottom; ++y)
    for (int x = extent.left; x < extent.right; ++x) ink.dots.push_back(brightness(x, y) * 2 < paper);
  return ink;
}

// Both areas show the same text: the same extent, give or take a pixel, and
// the same dots but for one in fifty (the same text in the same font draws
// the same pixels; one glyph more or less changes far more).
::testing::AssertionResult SameText(const TFrame& frame, const TRect& a, const TRect& b) {
  Ink first = InkOf(frame, a), second = InkOf(frame, b);
  if (first.Count() == 0) return ::testing::AssertionFailure() << "no ink in the first area";
  if (std::abs(first.width - second.width) > 1 || std::abs(first.height - second.height) > 1)
    return ::testing::AssertionFailure() << "extents " << first.width << "x" << first.height << " and "
                                         << second.width << "x" << second.height;
  int w = std::min(first.width, second.width), h = std::min(first.height, second.height), differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      differ += first.dots[size_t(y * first.width + x)] != second.dots[size_t(y * second.width + x)];
  if (differ * 50 > first.Count())
    return ::testing::AssertionFailure() << differ << " of " << first.Count() << " dots differ";
  return ::testing::AssertionSuccess();
}

// The box of a text sprite at (x, y) by its flags' anchor: 4 its left
// edge, 5 its centre, 6 its right edge (each at half its height).
TRect Box(float x, float y, int w, int h, int flags = 5) {
  int left = flags == 4 ? int(x) : flags == 6 ? int(x) - w : int(x) - w / 2, top = int(y) - h / 2;
  return TRect(left, top, left + w, top + h);
}

class ScoreScreensTest : public testsupport::TGameTest {
 protected:
  // The text of a row of the data copy's string table.
  void SetString(const std::string& label, const std::string& text) {
    std::string path = Asset("strings.xml");
    std::string table = testsupport::ReadFile(path);
    std::string cell = "<Data ss:Type=\"String\">" + label + "</Data>";
    size_t at = table.find(cell);
    ASSERT_NE(at, std::string::npos) << label;
    size_t from = table.find("<Data ss:Type=\"String\">", at + cell.size());
    from += std::string("<Data ss:Type=\"String\">").size();
    size_t to = table.find("</Data>", from);
    table.replace(from, to - from, text);
    ASSERT_TRUE(testsupport::WriteFile(path, table));
  }
  void AppendToScript(const std::string& script, const std::string& lines) {
    std::string path = Asset(script);
    ASSERT_TRUE(testsupport::WriteFile(path, testsupport::ReadFile(path) + lines));
  }
  // Ann, the current player, in chapter 1 of the score tally's profile.
  std::vector<TProfileSet> Ann(const std::string& level) {
    return {{"curuser", "0"}, {"name", "Ann", 0}, {"curgame", level, 0}};
  }
  // The main menu's Play resumes the seeded level.
  static TInputScript& Play(TInputScript& input) {
    return input.Until("scripts/mainmenu.lua shown").Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y);
  }
  static TInputScript& Quit(TInputScript& input) { return input.Close().Wait(500).Click(310, 330); }
  TFrame ShowSummary(const std::vector<TProfileSet>& profile);

  // The run's hi-score file, read (or written) in this process with the
  // game's key, for the current player Ann.
  template <class Use>
  void WithHiscores(bool write, Use use) {
    e2etest::WithHiscores(UserFolder(), write, use);
  }
  void SeedLocalScore(int score) {
    WithHiscores(true, [score](TVxHiscores& scores) { scores.KeepScore(score, true, nullptr); });
  }
};

// ---- the score tally --------------------------------------------------------------

// The chapter total's label and value, and the game tab's chapters label
// and value: the same boxes, one above the other.
const TRect kTotalLabel = Box(520, 550, 180, 30), kTotalValue = Box(520, 580, 180, 30);
const TRect kChaptersLabel = Box(330, 550, 193, 25), kChaptersValue = Box(330, 575, 193, 25);
// The middle of the top bar's chapters and bells counters (the bar is 48
// high, slid down), inside its frame.
const TRect kTopBarChapters = Box(400, 24, 120, 30), kTopBarBells = Box(625, 24, 120, 30);

std::vector<TProfileSet> TallyProfile(std::vector<TProfileSet> sets) {
  for (TProfileSet set : std::vector<TProfileSet>{{"curchapter", "1", 0},
                                                  {"time_chapter_1", "61500", 0},
                                                  {"combo_chapter_1", "3", 0},
                                                  {"num_battery", "1", 0},
                                                  {"skipped_chapter_1", "1", 0}})
    sets.push_back(set);
  return sets;
}

class TallyTest : public ScoreScreensTest {
 protected:
  // Ann's chapter 1 (with the profile keys given on top), the total's label
  // reading "196,900", and the input from the main menu to the tally,
  // marked "built" when it is built (its loop starts then).
  TInputScript Tally(const std::vector<TProfileSet>& more = {}) {
    mCaptureSound = true;
    SetString("scoretally_chapter_total", "196,900");
    EXPECT_TRUE(SeedProfile(TallyProfile(Ann("sco_chapter01"))));
    if (!more.empty()) { EXPECT_TRUE(SeedProfile(more)); }
    TInputScript input = Input();
    Play(input).Until("launching sco_chapter01").Mark("built");
    return input;
  }
  void ExpectAnnsKeys(const std::vector<std::pair<std::string, std::string>>& keys) {
    auto profile = ReadProfile();
    ASSERT_TRUE(profile);
    for (const auto& key : keys) EXPECT_EQ(profile->Get(key.first, 0), key.second) << key.first;
  }
  // The counting loop's tone (523 Hz in the sample data) from..to seconds
  // after the build, whatever else plays.
  double LoopAfterBuilt(double from, double to) {
    auto built = WaitForMark("built");
    EXPECT_TRUE(built && built->soundSeconds >= 0);
    return built ? Sound().ToneRms(kLoopHz, built->soundSeconds + from, built->soundSeconds + to) : 0;
  }
  static constexpr double kLoopHz = 523;
};

TEST_F(TallyTest, AFirstVisitCountsUpToTheChapterScoreAndStoresIt) {
  SetString("scoretally_chapters_completed", "1 of 12");
  // The top bar's chapters place shows the bare count, its bells place the
  // count it must be.
  SetString("hud_chapters_completed", "%1%");
  SetString("hud_bells_found", "1");
  TInputScript input = Tally();
  input.Wait(2000).Shot("counting").Wait(4500).Shot("chapter").Click(397, 516).Move(700, 300).Wait(300).Shot("game");
  Quit(input);
  ASSERT_TRUE(Start(input));
  TFrame counting = WaitForFrame("counting"), chapter = WaitForFrame("chapter"), game = WaitForFrame("game");
  ASSERT_TRUE(counting.Ok() && chapter.Ok() && game.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();

  // The page has landed (its masthead) and the total still counts.
  EXPECT_TRUE(testsupport::IsNear(counting.At(400, 122), {60, 56, 52}));
  EXPECT_FALSE(SameText(counting, kTotalLabel, kTotalValue));
  EXPECT_TRUE(SameText(chapter, kTotalLabel, kTotalValue));
  // The game tab and the top bar: chapter 1 done is one of twelve.
  EXPECT_FALSE(SameText(chapter, kChaptersLabel, kChaptersValue));
  EXPECT_TRUE(SameText(game, kChaptersLabel, kChaptersValue));
  EXPECT_TRUE(SameText(game, kTopBarChapters, kTopBarBells));
  // The counting loop plays while the rows count.
  EXPECT_GT(LoopAfterBuilt(1.5, 3.0), testsupport::TWaveFile::kAudible);

  ExpectAnnsKeys({{"total_chapter_1", "196900"}, {"battery_chapter_1", "1"}, {"num_battery", "0"},
                  {"num_reserve", "0"}, {"chapter_done_1", "1"}});
  WithHiscores(false, [](TVxHiscores& scores) {
    int score = 0;
    EXPECT_TRUE(scores.GetScore(true, 0, nullptr, nullptr, 0, nullptr, &score, nullptr, 0));
    EXPECT_EQ(score, 196900);
    str medal;
    EXPECT_EQ(scores.GetNumMedalsEarned(), 1);
    EXPECT_TRUE(scores.GetEarnedMedalInfo(0, &medal, nullptr, nullptr, nullptr));
    EXPECT_EQ(std::string(medal.c_str()), "odette-hollis_chapter01");
  });
}

TEST_F(TallyTest, ARevisitShowsTheValuesAtOnceWithoutTheLoop) {
  TInputScript input = Tally({{"chapter_done_1", "1", 0}, {"battery_chapter_1", "1", 0}, {"num_battery", "3", 0}});
  input.Wait(1500).Shot("landed").Wait(2000);
  Quit(input);
  ASSERT_TRUE(Start(input));
  TFrame landed = WaitForFrame("landed");
  ASSERT_TRUE(landed.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_TRUE(SameText(landed, kTotalLabel, kTotalValue));
  EXPECT_LT(LoopAfterBuilt(0.5, 4.0), testsupport::TWaveFile::kAudible);
  ExpectAnnsKeys({{"battery_chapter_1", "1"}, {"num_battery", "0"}});
}

// ---- the summary ------------------------------------------------------------------

// The summary of the profile, shown from the main menu.
TFrame ScoreScreensTest::ShowSummary(const std::vector<TProfileSet>& profile) {
  EXPECT_TRUE(SeedProfile(profile));
  TInputScript input = Input();
  Play(input).Until("launching scripts/summary.lua").Wait(1000).Shot("summary");
  Quit(input);
  if (!Start(input)) return TFrame();
  TFrame summary = WaitForFrame("summary");
  EXPECT_TRUE(summary.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  return summary;
}

TEST_F(ScoreScreensTest, SummaryShowsEachChaptersScoresAndTheirTotal) {
  // Statistics labels of the same font and size as the values.
  SetString("summary_bells_found", "15000");
  SetString("summary_hints_used", "0");
  SetString("summary_puzzles_skipped", "10500");
  SetString("summary_total", "25500");
  std::vector<TProfileSet> profile = Ann("scripts/summary.lua");
  const char* totals[][3] = {{"1", "12000", "3000"}, {"2", "0", "-1"}, {"3", "8000", "2500"}};
  for (auto& chapter : totals) {
    profile.push_back({std::string("chapter_") + chapter[0] + "hogtotal", chapter[1], 0});
    profile.push_back({std::string("chapter_") + chapter[0] + "minigametotal", chapter[2], 0});
  }
  profile.push_back({"curchapter", "3", 0});
  TFrame summary = ShowSummary(profile);
  ASSERT_TRUE(summary.Ok());
  for (int row = 0; row < 3; ++row)
    EXPECT_TRUE(SameText(summary, Box(685, 130 + 20 * row, 132, 20, 6), Box(102, 150 + 20 * row, 135, 20, 4)))
        << row;
  EXPECT_TRUE(SameText(summary, Box(685, 230, 132, 24, 6), Box(420, 230, 132, 24, 4)));
}

TEST_F(ScoreScreensTest, SummaryWithoutAChapterShowsOnlyTheTitleAndZero) {
  SetString("summary_total", "0");
  TFrame summary = ShowSummary(Ann("scripts/summary.lua"));  // "curchapter" unset
  ASSERT_TRUE(summary.Ok());
  EXPECT_TRUE(SameText(summary, Box(685, 150, 132, 24, 6), Box(420, 150, 132, 24, 4)));
  EXPECT_EQ(summary.Count(TRect(420, 120, 685, 140), testsupport::Dark(kInk)), 0);
  EXPECT_GT(summary.Count(Box(552, 87, 265, 25), testsupport::Dark(kInk)), 0);
}

// ---- achievements, hi-scores and submissions --------------------------------------

// Texts of the test in the rows' font where the second row would be (on
// the same stretch of the background's gradient as the first), and the
// outcome of the submission dialog in the log.
const char kProbes[] = R"(
local dialog = SubmitDialog
SubmitDialog = function(medals)
  local outcome = dialog(medals)
  _ALERT("submission outcome " .. tostring(outcome))
  return outcome
end
local dx = IsEnabled("hiscorelocal") and 130 or 0
Window{ name = "probes", x = 30 + dx, y = 132 + 58, w = 420, h = 28,
  ScoreText("proberank", 28, 0, 40, 28, "#1.", kHAlignRight),
  ScoreText("probename", 76, 0, 210, 28, "#Ann"),
  ScoreText("probescore", 290, 0, 110, 28, "#196900", kHAlignRight),
}()
)";
// A text of the first row (left panel at (30, 132), moved 130 to the right
// when the scores are local only), or of the probes below it.
TRect Row(int row, int dx, int x, int w) {
  int top = 158 + 32 * row;
  return TRect(30 + dx + x, top, 30 + dx + x + w, top + 28);
}

TEST_F(ScoreScreensTest, TheHubLeadsToTheLocalTableWhichFollowsTheLocalOnlyRules) {
  struct Case {
    const char* localOnly;
    int shift;
  } const cases[] = {{"1", 130}, {"0", 0}};
  SeedLocalScore(196900);
  AppendToScript("scripts/hiscore.lua", kProbes);
  ASSERT_TRUE(SeedProfile(Ann("scripts/achievementmenu.lua")));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("hiscorelocal ") + c.localOnly);
    mSettings["hiscorelocal"] = c.localOnly;
    TInputScript input = Input();
    Play(input).Until("launching scripts/achievementmenu.lua").Wait(800).Click(400, 260);
    std::string shot = std::string("table") + c.localOnly;
    input.Until("launching scripts/hiscore.lua").Wait(800).Shot(shot);
    Quit(input);
    ASSERT_TRUE(Start(input));
    TFrame table = WaitForFrame(shot);
    ASSERT_TRUE(table.Ok()) << Run().Err();
    EXPECT_EQ(WaitForExit(), 0) << Run().Err();
    for (const TRect& text : {TRect(28, 0, 68, 0), TRect(76, 0, 286, 0), TRect(290, 0, 400, 0)})
      EXPECT_TRUE(SameText(table, Row(0, c.shift, text.left, text.Width()), Row(1, c.shift, text.left, text.Width())))
          << text.left;
    // The right panel shows only when the service may be asked.
    bool panel = !testsupport::Near(table.At(620, 300), table.At(20, 300), 8);
    EXPECT_EQ(panel, c.shift == 0);
  }
}

class SubmissionTest : public ScoreScreensTest {
 protected:
  void SetUp() override {
    ScoreScreensTest::SetUp();
    mServer.reset(new TLoopbackHttpServer([this](const THttpRequest& request) { return Answer(request); }));
    ASSERT_TRUE(testsupport::WriteFile(DataPath("hiscoreserver.txt"), mServer->Url("/go/hiscore") + "\n"));
    mSettings["hiscorelocal"] = "0";
    SeedLocalScore(196900);
    AppendToScript("scripts/hiscore.lua", kProbes);
  }
  void TearDown() override {
    mServer.reset();
    ScoreScreensTest::TearDown();
  }

  THttpReply Answer(const THttpRequest& request) {
    std::lock_guard<std::mutex> lock(mMutex);
    std::string action;
    for (auto& field : testsupport::ParseForm(request.mBody))
      if (field.first == "action") action = field.second;
    mActions.push_back(action);
    if (action == "tables") return {200, "<hiscore><tables><table table=\"t1\" name=\"All time\"/></tables></hiscore>"};
    if (action == "get")
      return {200, std::string("<hiscore><scores><score name=\"Ann\" score=\"196900\" rank=\"1\" anonymous=\"true\"") +
                       (mAccountRow ? " account=\"true\"" : "") + "/></scores></hiscore>"};
    if (action == "medals") return {200, "<hiscore><medals/></hiscore>"};
    THttpReply reply{200, mListed ? "<hiscore><score rank=\"1\"/></hiscore>" : "<hiscore><ok/></hiscore>"};
    reply.mNeverAnswer = mSilent;
    return reply;
  }
  std::vector<std::string> Actions() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mActions;
  }
  // From the hub to the table, its Send button, the name, Send; then the
  // steps given, and the way out.
  TInputScript Submit(const std::string& name, void (*then)(TInputScript&) = nullptr) {
    TInputScript input = Input();
    Play(input).Until("launching scripts/achievementmenu.lua").Wait(800).Click(400, 260);
    input.Until("launching scripts/hiscore.lua").Wait(800).Click(620, 360).Wait(800).Type(name).Wait(200);
    input.Click(310, 420);
    if (then) then(input);
    else input.Wait(2000).Shot("after");
    return Quit(input);
  }
  bool ScoreStillUnsent() {
    bool unsent = false;
    WithHiscores(false, [&unsent](TVxHiscores& scores) {
      unsent = scores.GetUserBestScore(TVxHiscores::kBestUnsubmitted, nullptr, nullptr, nullptr, 0);
    });
    return unsent;
  }

  // The outcome reaches the table, which asks for the categories and the
  // category's scores: SubmissionDone led to the global list.
  void SubmitAndExpect(bool listed, const char* outcome) {
    mListed = listed;
    ASSERT_TRUE(SeedProfile(Ann("scripts/achievementmenu.lua")));
    ASSERT_TRUE(Start(Submit("Ann")));
    ASSERT_TRUE(WaitForFrame("after").Ok()) << Run().Err();
    EXPECT_EQ(WaitForExit(), 0) << Run().Err();
    EXPECT_TRUE(WaitForLine(std::string("submission outcome ") + outcome)) << Run().Err();
    EXPECT_EQ(Actions(), (std::vector<std::string>{"submit", "tables", "get"}));
  }

  std::mutex mMutex;
  bool mListed = false;
  bool mAccountRow = false;  // the table marks Ann's row as the account's
  bool mSilent = false;      // a submission is never answered
  std::vector<std::string> mActions;
  std::unique_ptr<TLoopbackHttpServer> mServer;
};

TEST_F(SubmissionTest, AReplyWithoutTheScoreIsSuccessAndTheGlobalListFollows) { SubmitAndExpect(false, "success"); }

TEST_F(SubmissionTest, AReplyListingTheScoreIsQualifiedAndTheGlobalListFollows) { SubmitAndExpect(true, "qualified"); }

// The dialog's area above its buttons, where the input view's white field
// frames would be.
const TRect kDialogFace(172, 132, 628, 395);

TEST_F(SubmissionTest, TheCongratulationsAndTheRankShowOneBelowTheOther) {
  mListed = true;
  mAccountRow = true;
  ASSERT_TRUE(SeedProfile(Ann("scripts/achievementmenu.lua")));
  ASSERT_TRUE(Start(Submit("Ann")));
  TFrame after = WaitForFrame("after");
  ASSERT_TRUE(after.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  ASSERT_TRUE(WaitForLine("submission outcome qualified")) << Run().Err();
  // Inside the small right panel: the congratulations, and the rank below.
  EXPECT_GT(after.Count(TRect(480, 170, 760, 230), testsupport::Dark(kInk)), 100);
  EXPECT_GT(after.Count(TRect(480, 240, 760, 270), testsupport::Dark(kInk)), 100);
}

TEST_F(SubmissionTest, CancelWhileConnectingClosesTheDialogAndLeavesTheScoreUnsent) {
  mSilent = true;
  ASSERT_TRUE(SeedProfile(Ann("scripts/achievementmenu.lua")));
  ASSERT_TRUE(Start(Submit("Ann", [](TInputScript& input) {
    // The notice's Cancel sits where the error view's OK does.
    input.Wait(800).Shot("connecting").Click(400, 420).Wait(800);
  })));
  TFrame connecting = WaitForFrame("connecting");
  ASSERT_TRUE(connecting.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_EQ(connecting.Count(kDialogFace, testsupport::Bright(250)), 0) << "a field frame shows through";
  EXPECT_GT(connecting.Count(TRect(190, 260, 610, 310), testsupport::Dark(kInk)), 50);  // "Connecting..."
  EXPECT_TRUE(testsupport::IsNear(connecting.At(340, 420), {70, 60, 50}));               // its Cancel
  EXPECT_TRUE(WaitForLine("submission outcome nil")) << Run().Err();
  EXPECT_EQ(Actions(), (std::vector<std::string>{"submit"}));
  EXPECT_TRUE(ScoreStillUnsent());
}

TEST_F(SubmissionTest, ARefusedNameShowsTheErrorAndSendsNothing) {
  ASSERT_TRUE(SeedProfile(Ann("scripts/achievementmenu.lua")));
  ASSERT_TRUE(Start(Submit("Jos\xC3\xA9")));
  TFrame after = WaitForFrame("after");
  ASSERT_TRUE(after.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  EXPECT_TRUE(Actions().empty());
  // The dialog at (170, 130) in its error view: the error text in the
  // middle and its OK button; the name's label and the Send button gone.
  EXPECT_GT(after.Count(TRect(200, 240, 600, 320), testsupport::Dark(kInk)), 100);
  EXPECT_EQ(after.Count(TRect(190, 194, 340, 218), testsupport::Dark(kInk)), 0);
  EXPECT_EQ(after.Count(kDialogFace, testsupport::Bright(250)), 0) << "a field frame shows through";
  EXPECT_TRUE(testsupport::IsNear(after.At(340, 420), {70, 60, 50}));  // OK, in the middle
  EXPECT_FALSE(testsupport::IsNear(after.At(240, 420), {70, 60, 50}));  // no Send on the left
  EXPECT_EQ(Run().Err().find("submission outcome"), std::string::npos);
}

TEST_F(SubmissionTest, TheMedalsScreenListsAndSendsTheMedalsAndEscapeLeadsBack) {
  WithHiscores(true, [](TVxHiscores& scores) {
    scores.KeepMedal("odette-hollis_chapter01", TVxHiscores::kMedalPerGame, "");
    scores.KeepMedal("odette-hollis_halfbells", TVxHiscores::kMedalPerGame, "");
  });
  ASSERT_TRUE(SeedProfile(Ann("scripts/achievementmenu.lua")));
  TInputScript input = Input();
  Play(input).Until("launching scripts/achievementmenu.lua").Wait(800).Click(400, 320);
  input.Until("launching scripts/medals.lua").Wait(800).Shot("medals");
  // Send medals, the name, Send; then Escape, for Back.
  input.Click(280, 540).Wait(800).Type("Ann").Wait(200).Click(310, 420).Wait(2000).Shot("sent");
  input.Key("Escape").Until("launching scripts/achievementmenu.lua").Wait(500);
  ASSERT_TRUE(Start(Quit(input)));
  TFrame medals = WaitForFrame("medals"), sent = WaitForFrame("sent");
  ASSERT_TRUE(medals.Ok() && sent.Ok()) << Run().Err();
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  const TRect list(120, 90, 680, 470), toSend(120, 480, 680, 504);
  EXPECT_GT(medals.Count(list, testsupport::Dark(kInk)), 200);  // the two medals' names
  EXPECT_GT(medals.Count(toSend, testsupport::Dark(kInk)), 50);
  EXPECT_EQ(Actions(), (std::vector<std::string>{"medals"}));
  int toSubmit = -1;
  WithHiscores(false, [&toSubmit](TVxHiscores& scores) { toSubmit = scores.GetNumMedalsToSubmit(); });
  EXPECT_EQ(toSubmit, 0);
  // The count to send was written again after the dialog: 2 became 0.
  EXPECT_NE(InkOf(sent, toSend).dots, InkOf(medals, toSend).dots);
  ASSERT_TRUE(WaitForLine("launching scripts/achievementmenu.lua")) << Run().Err();
  EXPECT_TRUE(WaitForLine("launching scripts/achievementmenu.lua")) << "Escape did not lead back";
}

TEST_F(ScoreScreensTest, AfterTheTableAScriptsGetStateReadsTheStoreAgain) {
  AppendToScript("scripts/achievementmenu.lua",
                 "_ALERT('hub pause state ' .. tostring(GetState('pause')) .. ':' .. type(GetState('pause')))\n");
  ASSERT_TRUE(SeedProfile(Ann("scripts/achievementmenu.lua")));
  TInputScript input = Input();
  Play(input).Until("launching scripts/achievementmenu.lua").Wait(800).Click(400, 260);
  input.Until("launching scripts/hiscore.lua").Wait(800).Click(620, 540);
  input.Until("launching scripts/achievementmenu.lua").Wait(800);
  Quit(input);
  ASSERT_TRUE(Start(input));
  EXPECT_EQ(WaitForExit(), 0) << Run().Err();
  // Before and after the table's visit alike: the store's text.
  std::optional<std::string> before = WaitForLine("hub pause state ");
  std::optional<std::string> after = WaitForLine("hub pause state ");
  ASSERT_TRUE(before && after) << Run().Err();
  EXPECT_NE(before->find(":string"), std::string::npos) << *before;
  EXPECT_EQ(after->substr(after->find("hub pause state ")), before->substr(before->find("hub pause state ")));
}

}  // namespace
