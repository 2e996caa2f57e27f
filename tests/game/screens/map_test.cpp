// ctest-labels: game;display
// The city map: its locations by the greying rule and the profile, a click
// on an offered location, a location without icon left out, the heads-up
// display as the map sets it, Escape, and the way back to the main menu.
#include "game/screens/map.h"

#include <gtest/gtest.h>

#include "core/base/event.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "storytestsupport.h"

namespace {

// Builds the Lua text of one location. All four icon states use the same picture, and the label
// sits 50 above the icon at the same x, so a test clicks the location at (x, 300).
std::string Location(const std::string& fields, int x) {
  return "{ " + fields + ", icon = { up = 'icon', down = 'icon', over = 'icon', disabled = 'icon', x = " +
         std::to_string(x) + ", y = 300, labelX = " + std::to_string(x) + ", labelY = 250, name = 'place' } }";
}

// Location A (available until the hub is done) and B (the fallback).
const std::string kCity = "{ instruction = 'go', " +
                          Location("state = 1, destlevels = { 'rss_hub' }, requires = { 'rss_hub' }", 200) + ", " +
                          Location("state = 2, destlevels = { 'sco_end', 'cut_end' }", 500) + " }";

// Each Make builds the map anew from the profile as it stands, so a test changes the profile first
// and then makes the map again to see the effect.
class MapTest : public storytest::StoryScreenFixture {
 protected:
  void SetUp() override {
    StoryScreenFixture::SetUp();
    if (IsSkipped()) return;
    AddPlayer("Ann");
    Picture("icon", 60, 60);
  }
  // The table is registered under the same name that is passed as the current level, "map_city".
  Map* Make(const std::string& table = kCity) {
    Screen("{ { name = 'map_city', table = " + table + " } }", "map_city",
           "Map{ name = 'map', x = 0, y = 0, w = 800, h = 600, MapView{ name = 'view', x = 0, y = 0, w = 800,"
           " h = 600 } }");
    return Find<Map>("map");
  }
  MapView& View() { return *Find<MapView>("view"); }
  // Counts the locations the view kept, not the entries of the table: once an entry is left out,
  // those after it move down by one.
  int State(size_t location) { return View().GetLocations()[location].button->GetState(); }
  // Moves first so that the button is hovered, then presses. The result is that of the release,
  // which is false over a greyed location.
  bool Click(const TPoint& at) {
    View().OnMouseMove(at);
    View().OnMouseDown(at);
    return View().OnMouseUp(at);
  }
};

TEST_F(MapTest, AIsOfferedUntilItsHubIsDoneThenBTheFallback) {
  ASSERT_TRUE(Make());
  ASSERT_EQ(View().GetLocations().size(), 2u);
  EXPECT_EQ(State(0), HudButton::kUp);
  EXPECT_EQ(State(1), HudButton::kDisabled);
  EXPECT_EQ(View().GetLocations()[0].destination, str("rss_hub"));
  EXPECT_EQ(View().GetLabels().size(), 2u);
  // B is greyed while A is offered, so the click is refused and the level stays the map.
  EXPECT_FALSE(Click(TPoint(500, 300)));
  EXPECT_EQ(Levels().mCurrent, str("map_city"));
  EXPECT_TRUE(Click(TPoint(200, 300)));
  EXPECT_EQ(Levels().mCurrent, str("rss_hub"));
  FinishTransition();

  Profile().CompleteLevel("rss_hub");
  // With rss_hub done A is greyed. B then leads past its finished first level, sco_end, to the
  // next one, cut_end.
  Profile().CompleteLevel("sco_end");
  ASSERT_TRUE(Make());
  EXPECT_EQ(State(0), HudButton::kDisabled);
  EXPECT_EQ(State(1), HudButton::kUp);
  EXPECT_EQ(View().GetLocations()[1].destination, str("cut_end"));
  EXPECT_TRUE(Click(TPoint(500, 300)));
  EXPECT_EQ(Levels().mCurrent, str("cut_end"));
}

TEST_F(MapTest, ALocationWithoutIconIsLeftOutAndSaidOnce) {
  const std::string table = "{ { state = 1 }, " + Location("state = 1", 300) + " }";
  // Capturing starts before both maps are made, so a message repeated by the second one would be
  // in the same log.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Make(table));
  ASSERT_TRUE(Make(table));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(View().GetLocations().size(), 1u);
  EXPECT_EQ(State(0), HudButton::kUp);
  // The message counts entries from 1, so the entry without an icon, first in the table, is
  // location 1.
  size_t first = log.find("location 1 has no \"icon\"");
  ASSERT_NE(first, std::string::npos) << log;
  // Searches again from just behind the first hit; finding nothing proves that the message came
  // once.
  EXPECT_EQ(log.find("location 1 has no \"icon\"", first + 1), std::string::npos) << log;
}

TEST_F(MapTest, TheHeadsUpDisplayOffersOnlyTheMenuAndTheJournal) {
  ASSERT_TRUE(Make());
  GameHud& hud = *View().GetHud();
  EXPECT_EQ(hud.GetButton(GameHud::kListTab)->GetState(), HudButton::kHidden);
  EXPECT_EQ(hud.GetButton(GameHud::kInventoryTab)->GetState(), HudButton::kHidden);
  // The map button stays visible but can't be pressed, whereas the two tabs above are hidden
  // altogether.
  EXPECT_EQ(hud.GetButton(GameHud::kMap)->GetState(), HudButton::kDisabled);
  EXPECT_EQ(hud.GetButton(GameHud::kMenu)->GetState(), HudButton::kUp);
  EXPECT_NE(hud.GetButton(GameHud::kJournal)->GetState(), HudButton::kHidden);
  EXPECT_TRUE(View().GetFeedback());
}

TEST_F(MapTest, EscapeIsTakenAndTheQuitGlobalLeavesTheGameForTheMainMenu) {
  Map* map = Make();
  ASSERT_TRUE(map);
  EXPECT_TRUE(Levels().IsInsideGame());
  EXPECT_TRUE(map->OnChar(char(TEvent::kEscape)));
  // Other keys are left to the caller.
  EXPECT_FALSE(map->OnChar('a'));
  Run("MapOnBtnQuitClick()");
  EXPECT_EQ(Levels().mCurrent, str(LevelManager::kMainMenuScript));
  EXPECT_FALSE(Levels().IsInsideGame());
}

TEST_F(MapTest, TheMapIsTheResumePointAndUpdatesTheFrameClock) {
  Map* map = Make();
  ASSERT_TRUE(map);
  // Merely opening the map stores it under "curgame" for the current user, the key from which the
  // main menu's Play resumes.
  EXPECT_EQ(Database().GetStr("curgame", "", Prefs().GetCurrentUser()), str("map_city"));
  // One tick of 40 ms must appear as the elapsed time, so the map's own tick is what feeds the
  // clock.
  Tick(*map, 40);
  EXPECT_EQ(Prefs().GetTimeElapsed(true), 40);
}

}  // namespace
