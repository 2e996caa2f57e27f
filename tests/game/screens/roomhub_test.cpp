// ctest-labels: game;display
// The room hub: each room leads to its first open level, rooms whose
// requirements are done are greyed, the exit shows only once every room
// is, and it completes the hub; the HUD's back button follows the parent.
#include "game/screens/roomhub.h"

#include <gtest/gtest.h>

#include "core/text/textsprite.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/speechbubble.h"
#include "storytestsupport.h"

namespace {

// Gives the Lua table of one room at the given x and a fixed y of 200, with one picture for all
// four button states. The fields are pasted in last, so they need no comma at either end.
std::string Room(const std::string& fields, int x) {
  return "{ x = " + std::to_string(x) + ", y = 200, btn_up = 'room', btn_down = 'room', btn_over = 'room',"
         " btn_disabled = 'room', " + fields + " }";
}

// Builds hubs from room tables written in Lua, on a profile whose completed levels decide which
// rooms are open. A test can build several hubs in a row, and completions carry over from one to
// the next.
class RoomHubTest : public storytest::StoryScreenFixture {
 protected:
  void SetUp() override {
    StoryScreenFixture::SetUp();
    // The base setup may skip the test. A skip does not leave this function by itself, so it
    // returns before using services that may not be there.
    if (IsSkipped()) return;
    AddPlayer("Ann");
    Picture("room", 100, 80);
  }
  // The table extra goes inside the level's own table, the entry extra beside that table, so each
  // must begin with a comma. The entry map_city follows the hub and is thus the level its exit
  // leads to.
  RoomHub* Make(const std::string& rooms, const std::string& entryExtra = "", const std::string& tableExtra = "") {
    Screen("{ { name = 'rss_hub', table = { rooms = " + rooms + tableExtra + " }" + entryExtra +
               " }, { name = 'map_city' } }",
           "rss_hub",
           "RoomHub{ name = 'hub', x = 0, y = 0, w = 800, h = 600, RoomHubView{ name = 'view', x = 0, y = 0,"
           " w = 800, h = 600, Window{ name = 'exit', x = 300, y = 500, w = 100, h = 40 } } }");
    return Find<RoomHub>("hub");
  }
  RoomHubView& View() { return *Find<RoomHubView>("view"); }
  bool ExitShown() { return Find<TWindow>("exit")->HasFlag(TWindow::kWindowVisible); }
  void Complete(const char* level) { Profile().CompleteLevel(level); }
};

// The third room has an empty requirement list, which counts as done, so it is grey in each case.
// The exit therefore waits for the first two rooms.
TEST_F(RoomHubTest, RoomsGreyOutWhenTheirRequirementsAreDoneAndTheExitWaitsForAll) {
  struct Case {
    const char* what;
    std::vector<std::string> completed;
    std::vector<int> states;
    bool exit;
  } const cases[] = {
      {"nothing done", {}, {HudButton::kUp, HudButton::kUp, HudButton::kDisabled}, false},
      {"one room done", {"hog_a"}, {HudButton::kDisabled, HudButton::kUp, HudButton::kDisabled}, false},
      {"every room done", {"hog_a", "hog_b", "hog_c"}, {HudButton::kDisabled, HudButton::kDisabled,
                                                        HudButton::kDisabled}, true},
  };
  for (const Case& c : cases) {
    // Completions add up over the cases, as the profile is shared. The second room needs both
    // hog_b and hog_c, which the last case supplies.
    for (const std::string& level : c.completed) Complete(level.c_str());
    ASSERT_TRUE(Make("{ " + Room("destlevels = { 'hog_a' }, requires = { 'hog_a' }", 100) + ", " +
                     Room("destlevels = { 'hog_b', 'hog_c' }, requires = { 'hog_b', 'hog_c' }", 300) + ", " +
                     Room("destlevels = { 'hog_d' }, requires = {}", 500) + " }"))
        << c.what;
    ASSERT_EQ(View().GetRooms().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(View().GetRooms()[i].button->GetState(), c.states[i]) << c.what << " " << i;
    EXPECT_EQ(ExitShown(), c.exit) << c.what;
  }
}

TEST_F(RoomHubTest, OnceEveryRoomIsDoneTheInstructionPointsToTheWayOut) {
  const std::string rooms = "{ " + Room("destlevels = { 'hog_a' }, requires = { 'hog_a' }", 100) + " }";
  const std::string instructions = ", instruction = 'Pick a room', instruction_done = 'Leave now'";
  auto instruction = [&] { return std::string(View().GetHud()->GetInstruction()->GetText().c_str()); };
  ASSERT_TRUE(Make(rooms, "", instructions));
  EXPECT_EQ(instruction(), "Pick a room");
  // The hub is built anew after the completion, so the check covers the instruction chosen when
  // the screen is set up, not a change while it is open.
  Complete("hog_a");
  ASSERT_TRUE(Make(rooms, "", instructions));
  EXPECT_EQ(instruction(), "Leave now");
  ASSERT_TRUE(Make(rooms, "", ", instruction = 'Pick a room'"));
  EXPECT_EQ(instruction(), "Pick a room") << "without a second line, the first stays";
}

TEST_F(RoomHubTest, EachRoomNamesItselfInATooltipWhileThePointerIsOverIt) {
  UseStrings({{"tip_archive", "The archive"}, {"tip_darkroom", "The darkroom"}});
  // Completing hog_b greys the second room before the hub is built, so the test can show that a
  // disabled room still names itself.
  Complete("hog_b");
  ASSERT_TRUE(Make("{ " + Room("destlevels = { 'hog_a' }, tooltip = 'tip_archive'", 100) + ", " +
                   Room("destlevels = { 'hog_b' }, requires = { 'hog_b' }, tooltip = 'tip_darkroom'", 300) + ", " +
                   Room("destlevels = { 'hog_c' }", 500) + " }"));
  Feedback& layer = *View().GetFeedback();
  auto shown = [&] { return std::string(layer.GetTooltip().mBubble->GetInput().c_str()); };
  View().OnMouseMove(TPoint(100, 200));
  EXPECT_EQ(View().GetTooltipRoom(), 0);
  EXPECT_EQ(shown(), "The archive");
  EXPECT_EQ(layer.GetTooltip().mState, 1) << "fading in";
  // The room picture is 80 high and 40 is half of that, so the bubble's y must be less than 160.
  EXPECT_LT(layer.GetTooltip().mBubble->mSpec.mMatrix[2].y, 200 - 40) << "above its room";
  View().OnMouseMove(TPoint(300, 200));
  EXPECT_EQ(shown(), "The darkroom") << "a done room too";
  // The third room has no tooltip text. Moving onto it must end the darkroom's tooltip, not leave
  // the old name standing over another room.
  View().OnMouseMove(TPoint(500, 200));
  EXPECT_EQ(View().GetTooltipRoom(), -1) << "a room without one";
  EXPECT_EQ(layer.GetTooltip().mState, 2) << "fading out";
  View().OnMouseMove(TPoint(700, 500));
  EXPECT_EQ(View().GetTooltipRoom(), -1);
}

// A missing requirement list differs from an empty one: such a room is never done and holds the
// exit back. With no rooms at all there is nothing to wait for.
TEST_F(RoomHubTest, ARoomWithoutRequirementsKeepsTheExitHiddenAndNoRoomsShowItAtOnce) {
  ASSERT_TRUE(Make("{ " + Room("destlevels = { 'hog_a' }", 100) + " }"));
  EXPECT_FALSE(ExitShown());
  ASSERT_TRUE(Make("{}"));
  EXPECT_TRUE(ExitShown());
}

// With hog_a done, the first room passes over it to hog_b, and the second room has no open level
// left, which gives an empty destination.
TEST_F(RoomHubTest, ARoomLeadsToItsFirstOpenLevel) {
  Complete("hog_a");
  ASSERT_TRUE(Make("{ " + Room("destlevels = { 'hog_a', 'hog_b', 'hog_c' }", 100) + ", " +
                   Room("destlevels = { 'hog_a' }", 300) + " }"));
  EXPECT_EQ(View().GetRooms()[0].destination, str("hog_b"));
  EXPECT_EQ(View().GetRooms()[1].destination, str(""));
  // The move, press and release all fall on the first room, as in a real click, and the release is
  // what launches its destination.
  View().OnMouseMove(TPoint(100, 200));
  View().OnMouseDown(TPoint(100, 200));
  EXPECT_TRUE(View().OnMouseUp(TPoint(100, 200)));
  EXPECT_EQ(Levels().mCurrent, str("hog_b"));
}

TEST_F(RoomHubTest, TheExitCompletesTheHubAndLaunchesTheNextLevel) {
  ASSERT_TRUE(Make("{}"));
  // The quit handler must leave the current level as it is. The exit handler after it is the one
  // that marks the hub completed and moves on.
  Run("RoomHubOnBtnQuitClick()");
  EXPECT_EQ(Levels().mCurrent, str("rss_hub"));
  Run("RoomHubViewOnBtnExitClick()");
  EXPECT_TRUE(Profile().IsLevelCompleted("rss_hub"));
  EXPECT_EQ(Levels().mCurrent, str("map_city"));
}

TEST_F(RoomHubTest, TheBackButtonIsEnabledOnlyWithAParent) {
  ASSERT_TRUE(Make("{}", ", parent = 'map_city'"));
  EXPECT_EQ(View().GetHud()->GetButton(GameHud::kMap)->GetState(), HudButton::kUp);
  EXPECT_EQ(View().GetHud()->GetButton(GameHud::kListTab)->GetState(), HudButton::kHidden);
  // Cleared by hand so that the second hub, whose entry names no parent, cannot show a back button
  // enabled by the first one's.
  Levels().mParent = "";
  ASSERT_TRUE(Make("{}"));
  EXPECT_NE(View().GetHud()->GetButton(GameHud::kMap)->GetState(), HudButton::kUp);
}

}  // namespace
