// ctest-labels: game;display
// The HUD-click router: each click runs its own action and no other, a
// click without an action does nothing, and the common answers open the
// pause screen, the journal and the level's parent.
#include "game/hud/hudclicks.h"

#include <gtest/gtest.h>

#include <string>

#include "game/hud/gamehud.h"
#include "game/minigames/minigamestestsupport.h"

namespace {

// Uses the mini-game fixture for its windows, levels and script globals, which the common answers
// act on.
class HudClicksTest : public minigametest::MiniGameFixture {};

TEST_F(HudClicksTest, EachClickRunsItsOwnActionOnly) {
  std::string ran;
  HudClicks clicks;
  // Each setter returns the router, so the actions can be chained.
  clicks.Menu([&] { ran += "menu;"; })
      .Map([&] { ran += "map;"; })
      .Journal([&] { ran += "journal;"; })
      .Portrait([&] { ran += "portrait;"; })
      .Hint([&] { ran += "hint;"; })
      .Battery([&] { ran += "battery;"; });
  // The tabs have click codes but no action to attach, and 42 is no code at all; all of them must
  // run nothing.
  const struct {
    int click;
    const char* runs;
  } kCases[] = {
      {GameHud::kMenu, "menu;"},           {GameHud::kMap, "map;"},
      {GameHud::kJournal, "journal;"},     {GameHud::kClickPortrait, "portrait;"},
      {GameHud::kClickHint, "hint;"},      {GameHud::kClickBattery, "battery;"},
      {GameHud::kClickNone, ""},           {GameHud::kListTab, ""},
      {GameHud::kInventoryTab, ""},        {GameHud::kChapterTab, ""},
      {GameHud::kGameTab, ""},             {42, ""},
  };
  for (const auto& c : kCases) {
    ran.clear();
    // Route returns true exactly when an action ran; an empty string in the table stands for a
    // click that runs none.
    EXPECT_EQ(clicks.Route(c.click), *c.runs != '\0') << c.click;
    EXPECT_EQ(ran, c.runs) << c.click;
  }
}

TEST_F(HudClicksTest, AClickWithoutAnActionDoesNothing) {
  int runs = 0;
  HudClicks clicks;
  clicks.Hint([&] { ++runs; });
  for (int click : {int(GameHud::kMenu), int(GameHud::kMap), int(GameHud::kJournal), int(GameHud::kClickBattery)})
    EXPECT_FALSE(clicks.Route(click)) << click;
  EXPECT_EQ(runs, 0);
  // Passing null is allowed and leaves the click unanswered, instead of calling an empty function.
  EXPECT_FALSE(clicks.Menu(nullptr).Route(GameHud::kMenu)) << "an empty action is none";
}

TEST_F(HudClicksTest, TheCommonAnswersPauseOpenTheJournalAndLeaveForTheParent) {
  TModalWindow* screen = Build("Window{ name = 'screen', x = 0, y = 0, w = 800, h = 600 }");
  // The map click takes its destination from here, so it must be set before the click is routed.
  Levels().mParent = "map_city";
  const int depth = Depth();
  HudClicks clicks;
  clicks.MenuPauses(screen).JournalOpens().MapToParent();

  EXPECT_TRUE(clicks.Route(GameHud::kMenu));
  EXPECT_EQ(Global("lastModal"), "scripts/pause.lua");
  EXPECT_TRUE(clicks.Route(GameHud::kJournal));
  EXPECT_EQ(Global("recapOpened"), "1");
  // The pause and the journal have both been asked for by now, yet the depth grew by one: the
  // pause shows only as the script name in lastModal.
  EXPECT_EQ(Depth(), depth + 1) << "the journal opens over the screen";
  EXPECT_TRUE(clicks.Route(GameHud::kMap));
  EXPECT_EQ(std::string(Levels().mCurrent.c_str()), "map_city");
}

}  // namespace
