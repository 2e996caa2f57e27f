// ctest-labels: game;display
// Evidence popups and rooms of the hidden-object view: the popup's close
// table, what a fired trigger does to the scene and the profile, triggers
// that only speak, rooms shown by their folders, portals and the door
// cursor, and the hint in another room.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/anim/animatedsprite.h"
#include "game/core/particlemanager.h"
#include "game/hidden/hiddenfeedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudpopup.h"
#include "game/hud/triggerpopups.h"
#include "hiddentestsupport.h"

namespace {

using Sounds = std::vector<std::string>;

class HiddenRoomsTest : public hiddentest::HiddenFixture {
 protected:
  bool Played(const Sounds& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
  }
  // A scene of two rooms: room 0 holds Cup and the door to room 1, room 1
  // holds Lamp and the door back.
  HiddenGame* BuildRooms(const std::string& keys) {
    return BuildScene("{ " + keys + ", assets = {\n"
                      "  { folder = 'scene/', objects = { " + Object("Cup", 100, 100) +
                      Object("Door", 700, 300, "type = 'scenery'") + " } },\n"
                      "  { folder = 'scene/', objects = { " + Object("Lamp", 200, 200) +
                      Object("Back", 50, 300, "type = 'scenery'") + " } } } }");
  }
  static constexpr const char* kPortals =
      "portals = { { doorname = 'Door', level = 1 }, { doorname = 'Back', level = 0 }, { doorname = 'None', level = 2 } }";
};

TEST_F(HiddenRoomsTest, ThePopupClosesAtTwoSecondsOrHalfASecondAfterAPress) {
  struct {
    int pressedAt;
    int delay;
  } const cases[] = {{0, 2000}, {500, 1500}, {1999, 1}, {2000, 500}, {2500, 500}};
  for (const auto& c : cases) EXPECT_EQ(HiddenRoomsAndTriggers::TriggerCloseDelay(c.pressedAt), c.delay) << c.pressedAt;
}

TEST_F(HiddenRoomsTest, AFiredTriggerShowsTheEvidenceUntilItsCloseDelayRunsOut) {
  Picture("ev/pics/letter", 100, 80, 255, 255);
  ASSERT_TRUE(BuildObjects(Object("Letter", 100, 100) + Object("Cup", 300, 100),
                           "num = 2, objects = { 'Letter', 'Cup' }, triggers = { { object = 'Letter', "
                           "bg = 'ev/pics/letter', speech = 'letter_thought', x = 400, y = 300 } }"));
  Tick();
  TakeSounds();
  EXPECT_TRUE(Press(100, 100));
  EXPECT_EQ(mView->GetState(), HiddenView::kTrigger);
  EXPECT_TRUE(Played(TakeSounds(), "audio/sound/evidencepopup.ogg"));
  EXPECT_EQ(Get("hog_trigger"), "1");
  EXPECT_TRUE(ParticleManager::mInstance__->IsPaused());
  EXPECT_EQ(Profile().GetInt("found_letter"), 1);
  EXPECT_EQ(mView->GetRoomsAndTriggers().GetActiveTrigger(), 0);
  EXPECT_EQ(std::string(mView->GetFeedback()->GetCurrentThoughtKey().c_str()), "letter_thought");
  const TriggerPopups& popups = *mView->GetRoomsAndTriggers().GetTriggerPopups();
  ASSERT_TRUE(popups.GetPopup());
  // The game time stands still; a press at 500 ms closes it at 2000 ms,
  // and a second press changes nothing.
  const int elapsed = mGame->GetTimeElapsed();
  Ticks(25, 20);
  EXPECT_TRUE(Press(300, 100));
  EXPECT_EQ(ObjectAt(1).GetState(), HiddenObject::kListed);  // the scene did not get it
  EXPECT_EQ(popups.GetCloseTimer(), 1500);
  Ticks(25, 20);
  EXPECT_FALSE(Press(300, 100));
  EXPECT_EQ(popups.GetCloseTimer(), 1000);
  Ticks(49, 20);
  EXPECT_EQ(mView->GetState(), HiddenView::kTrigger);
  Tick(20);
  EXPECT_EQ(mView->GetState(), HiddenView::kNormal);
  EXPECT_EQ(mGame->GetTimeElapsed(), elapsed + 20);  // only the frame it closed in counts
  EXPECT_EQ(Get("hog_trigger"), "0");
  EXPECT_FALSE(ParticleManager::mInstance__->IsPaused());
  EXPECT_FALSE(popups.GetPopup()->GetParent());
  EXPECT_TRUE(Press(300, 100));
  EXPECT_EQ(ObjectAt(1).GetState(), HiddenObject::kFoundAnim);
}

TEST_F(HiddenRoomsTest, TriggersWithoutAFolderOrAPictureRecordNothing) {
  Picture("letter", 100, 80, 255, 255);
  Picture("a/letter", 100, 80, 255, 255);
  struct {
    const char* bg;
    bool popup;
    const char* key;  // the profile key it sets, "" for none
  } const cases[] = {{"letter", true, ""}, {"a/letter", true, ""}, {"", false, ""}, {"ab/letter", true, "found_letter"}};
  for (const auto& c : cases) {
    Profile().SetInt("found_letter", 0, true);
    Picture(c.bg[0] ? c.bg : "none", 100, 80, 255, 255);
    ASSERT_TRUE(BuildObjects(Object("Letter", 100, 100) + Object("Cup", 300, 100),
                             std::string("num = 2, objects = { 'Letter', 'Cup' }, triggers = { { object = 'Cup' }, "
                                         "{ object = 'Letter', speech = 'said', bg = '") + c.bg + "' } }"));
    Tick();
    TakeSounds();
    Press(100, 100);
    EXPECT_EQ(mView->GetState() == HiddenView::kTrigger, c.popup) << c.bg;
    EXPECT_EQ(Played(TakeSounds(), "audio/sound/evidencepopup.ogg"), c.popup) << c.bg;
    EXPECT_EQ(std::string(mView->GetFeedback()->GetCurrentThoughtKey().c_str()), "said") << c.bg;
    EXPECT_EQ(Profile().GetInt("found_letter"), c.key[0] ? 1 : 0) << c.bg;
  }
}

TEST_F(HiddenRoomsTest, PortalsSwitchRoomsAndShowTheDoorCursor) {
  Animation("ui/hiddenobject/doorcursoranim/doorcursoranim", 2, 16);
  ASSERT_TRUE(BuildRooms("num = 2, objects = { 'Cup', 'Lamp' }, " + std::string(kPortals)));
  ASSERT_EQ(mView->GetRoomsAndTriggers().GetPortals().size(), 3u);
  EXPECT_EQ(mView->GetRoomsAndTriggers().GetPortals()[2].mObject, -1);  // its door is no object
  EXPECT_EQ(mView->GetRoomsAndTriggers().GetPortals()[0].mRoom, 1);
  Tick();
  EXPECT_EQ(Get("room_id"), "0");
  EXPECT_TRUE(ObjectAt(0).IsVisible());
  EXPECT_FALSE(ObjectAt(2).IsVisible());
  // Over the door the cursor plays, 24 pixels above the pointer; off it, it goes.
  const TAnimatedSprite& cursor = *mView->GetRoomsAndTriggers().GetDoorCursor().mSprite;
  Drag(700, 300);
  EXPECT_TRUE(cursor.IsVisible());
  EXPECT_EQ(cursor.mSpec.mMatrix[2].y, 276);
  Drag(400, 400);
  EXPECT_FALSE(cursor.IsVisible());
  TakeSounds();
  EXPECT_TRUE(Press(700, 300));
  EXPECT_EQ(mView->GetRoom(), 1);
  EXPECT_EQ(Get("room_id"), "1");
  EXPECT_EQ(Get("portal_used"), "1");
  EXPECT_EQ(Get("num_missclick"), "0");
  EXPECT_TRUE(Played(TakeSounds(), "audio/sound/odeapt_clicktoenter_bathroom.ogg"));
  EXPECT_FALSE(ObjectAt(0).IsVisible());
  EXPECT_FALSE(ObjectAt(1).IsVisible());
  EXPECT_TRUE(ObjectAt(2).IsVisible());
  // The other room's objects are out of reach; its own are found.
  EXPECT_FALSE(Press(100, 100));
  EXPECT_TRUE(Press(200, 200));
  EXPECT_EQ(ObjectAt(2).GetState(), HiddenObject::kFoundAnim);
  EXPECT_TRUE(Press(50, 300));
  EXPECT_EQ(Get("room_id"), "0");
  EXPECT_TRUE(Played(TakeSounds(), "audio/sound/odeapt_clicktoexit_bathroom.ogg"));
  EXPECT_TRUE(ObjectAt(0).IsVisible());
  EXPECT_FALSE(ObjectAt(3).IsVisible());
}

TEST_F(HiddenRoomsTest, AHintForAnObjectInAnotherRoomShowsNoMagnifier) {
  ASSERT_TRUE(BuildRooms("num = 2, objects = { 'Cup', 'Lamp' }"));
  Tick();
  mList->SetFocus(1);  // Lamp, in room 1
  ASSERT_EQ(mGame->GetMagnifiedObject(), 2);
  TakeSounds();
  mView->ActivateHint();
  EXPECT_EQ(TakeSounds(), Sounds{"audio/sound/click_hint.ogg"});
  EXPECT_FALSE(mView->GetClicksAndCombos().IsHintShowing());
  EXPECT_EQ(mView->GetHintsUsed(), 0);
  EXPECT_EQ(mView->GetHud()->GetHintChargeMeter(), 1.0f);
}

}  // namespace
