// ctest-labels: game
// The hidden-object result screen: the figures its script wrote into the
// game-state store fill the text children, and the total picks the medal.
#include "game/hidden/hiddengameover.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/base/gamestate.h"
#include "core/ui/textwindow.h"

namespace {

// A text child that keeps what it was given.
class TextProbe : public TText {
 public:
  explicit TextProbe(const char* name) { SetName(name); }
  void SetText(str text) override { mShown = text.c_str(); }
  // The start value differs from an empty string so that a child the view never wrote to can be
  // told from one it was given "" (the case of "bellscore" below).
  std::string mShown = "(untouched)";
};

// Both helpers are static, so no view or store is needed. Padding goes by length and not by
// number: one character gets a zero in front ("7" gives "07", even "x" gives "0x"), two stay as
// they are, and an empty part becomes a single "0".
TEST(HiddenGameOverTest, TimeTextAndMedalTable) {
  struct {
    const char* minutes;
    const char* seconds;
    const char* text;
  } const times[] = {
      {"3", "7", "03 : 07"}, {"12", "45", "12 : 45"}, {"9", "10", "09 : 10"}, {"", "", "0 : 0"}, {"x", "0", "0x : 00"},
  };
  for (const auto& t : times)
    EXPECT_EQ(std::string(HiddenGameOverView::TimeText(t.minutes, t.seconds).c_str()), t.text) << t.minutes;

  // Each threshold is tried from both sides: 40000 is the least gold and 39999 is silver, 25000
  // the least silver and 24999 bronze. Zero and negative totals are bronze too.
  struct {
    int total;
    const char* medal;
  } const medals[] = {{40000, "gold"}, {99999, "gold"}, {39999, "silver"}, {25000, "silver"}, {24999, "bronze"},
                      {0, "bronze"}, {-5, "bronze"}};
  for (const auto& m : medals) EXPECT_STREQ(HiddenGameOverView::MedalFor(m.total), m.medal) << m.total;
}

TEST(HiddenGameOverTest, LoadFillsTheTextChildrenAndShowsOneMedal) {
  TGameState store;
  const std::map<std::string, std::string> keys = {
      {"HiddenGameBaseScore", "5000"},   {"HiddenGameMinutePassed", "3"},  {"HiddenGameSecondPassed", "7"},
      {"HiddenGameTimeScore", "1200"},   {"HiddenGameHintUsed", "2"},      {"HiddenGameHintScore", "-200"},
      {"HiddenGameComboMax", "3"},       {"HiddenGameBellFound", "4"},     {"HiddenGameBellTotal", "6"},
      {"HiddenGameClickMissed", "11"},   {"HiddenGameMissedPenalty", "-110"}, {"HiddenGameTotalScore", "40000"}};
  // The view is never handed the store, so the keys must be in place before Load() reads them.
  for (const auto& [key, value] : keys) store.SetState(key.c_str(), value.c_str());

  HiddenGameOverView view;
  std::map<std::string, TextProbe*> texts;
  for (const char* name : {"basescore", "timeinfo", "timescore", "hintinfo", "hintscore", "combohigh", "bellinfo",
                           "bellscore", "missinfo", "missscore", "totalscore"}) {
    texts[name] = new TextProbe(name);
    view.AdoptChild(texts[name], false);
  }
  std::map<std::string, TWindow*> medals;
  for (const char* name : {"gold", "silver"}) {  // no bronze: a missing medal is skipped
    medals[name] = new TWindow();
    medals[name]->SetName(name);
    view.AdoptChild(medals[name], false);
  }

  view.Load();
  // Two children combine two keys each: minutes 3 and seconds 7 give "03 : 07", bells 4 of 6 give
  // "4/6". No key above holds a bell score, so that child must be emptied.
  const std::map<std::string, std::string> shown = {
      {"basescore", "5000"}, {"timeinfo", "03 : 07"}, {"timescore", "1200"}, {"hintinfo", "2"},
      {"hintscore", "-200"}, {"combohigh", "3"},      {"bellinfo", "4/6"},   {"bellscore", ""},
      {"missinfo", "11"},    {"missscore", "-110"},   {"totalscore", "40000"}};
  for (const auto& [name, text] : shown) EXPECT_EQ(texts[name]->mShown, text) << name;
  EXPECT_TRUE(medals["gold"]->HasFlag(TWindow::kWindowVisible));
  EXPECT_FALSE(medals["silver"]->HasFlag(TWindow::kWindowVisible));

  // One below the silver threshold earns bronze, which has no child here. Gold was visible after
  // the first Load(), so the second must also hide medals that were not won.
  store.SetState("HiddenGameTotalScore", "24999");
  view.Load();
  EXPECT_FALSE(medals["gold"]->HasFlag(TWindow::kWindowVisible));
  EXPECT_FALSE(medals["silver"]->HasFlag(TWindow::kWindowVisible));
}

}  // namespace
