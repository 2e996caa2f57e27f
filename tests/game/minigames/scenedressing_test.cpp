// ctest-labels: game;display
// The room behind the torn photo (and the persuasion and word-search
// screens): scene objects laid out by assets group, the lighting above
// them, ambient animations played at once or left waiting, found objects,
// the drawn wait held to its range, and the half-transparent image window.
#include "game/minigames/scenedressing.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/anim/animatedsprite.h"
#include "core/ui/imagewindow.h"
#include "game/hidden/hiddenobject.h"
#include "game/minigames/photolabgames.h"
#include "game/minigames/tornpictureview.h"
#include "minigamestestsupport.h"

namespace {

// Builds a whole game screen from a small level table and reads the room that was made behind it.
// The fixture registers the window types and makes the pictures and animations the table names;
// its Open then builds the screen and hands out the game's SceneDressing. Two tests read the room
// right after building and send it no input of their own. The last one calls the static DrawWait
// with fixed numbers, so it needs neither the fixture nor a screen.
const char* const kRoom =
    "{ assets = {\n"
    "    { folder = 'room/a/', objects = { { name = 'lamp', image = 'lamp' }, { name = 'cup', image = 'cup' },\n"
    "                                      { name = 'desk', image = 'desk' } } },\n"
    "    { folder = 'room/b/', objects = { { name = 'cup', image = 'cup' }, { name = 'eye', type = 'observe',\n"
    "                                        image = 'eye' }, { name = 'rug', image = 'rug' } } } },\n"
    "  lighting = 'room/light',\n"
    "  anims = { { path = 'room/fan', layer = 3, x = 100, y = 120, delaymax = 0 },\n"
    "            { path = 'room/clock', layer = 2, x = 200, y = 50, delaymin = 100, delaymax = 300 } },\n"
    "  found = { 'cup', 'eye', 'nobody' } }";

class SceneDressingTest : public minigametest::MiniGameFixture {
 protected:
  // A skip in the base SetUp ends only that function, so this one has to ask for it and leave as
  // well.
  void SetUp() override {
    MiniGameFixture::SetUp();
    if (IsSkipped()) return;
    mManager->AddWindowType("TornPictureGame", TornPictureGame::ClassId());
    mManager->AddWindowType("TornPictureView", TornPictureView::ClassId());
    for (const char* name : {"room/a/lamp", "room/a/cup", "room/a/desk", "room/b/cup", "room/b/eye", "room/b/rug",
                             "room/light"})
      Picture(name, 20, 20);
    Animation("room/fan", 3, 10);
    Animation("room/clock", 3, 10);
  }
  // Gives null when the screen was not built, so the tests assert the pointer before they use it.
  // It points at the game's own dressing and not at a copy.
  SceneDressing* Open(const std::string& level) {
    // The extra bitmap line gives the screen a window called backgroundimage, which the alpha
    // check later looks up by that name.
    auto* game = BuildScreen<TornPictureGame>(
        "TornPictureGame", "TornPictureView", level, "tpg_room01",
        "  Bitmap{ name = 'backgroundimage', x = 0, y = 0, image = 'room/light' },\n");
    return game ? &game->GetDressing() : nullptr;
  }
};

TEST_F(SceneDressingTest, ObjectsLightingAnimationsAndFoundObjects) {
  SceneDressing* room = Open(kRoom);
  ASSERT_TRUE(room);
  ASSERT_EQ(room->GetNumSceneObjects(), 6);
  // The layer starts again at 0 in each group while the scene index runs on: object 3, the first
  // of the second group, has scene index 3, group 1 and layer 0.
  const int layers[] = {0, 1, 2, 0, 1, 2};
  const int groups[] = {0, 0, 0, 1, 1, 1};
  for (int i = 0; i < 6; ++i) {
    const HiddenObject& object = *room->GetSceneObject(i);
    EXPECT_EQ(object.GetObjectIndex(), i) << "scene index";
    EXPECT_EQ(object.GetFolderIndex(), groups[i]) << "asset index of " << i;
    // By its place in the group the eye would have layer 1; its real layer is checked further
    // down.
    if (object.GetName() == "eye") continue;  // found objects of this type move to their scene index
    EXPECT_EQ(object.GetLayer(), layers[i]) << i;
  }
  ASSERT_TRUE(room->GetLighting());
  // Scene indices run from 0 to 5 and a found object can be moved to its index, so 6 stays above
  // even a moved last object.
  EXPECT_EQ(room->GetLighting()->GetLayer(), 6) << "above every object";

  // Both objects named "cup" are found and hidden; the observed one stays.
  EXPECT_FALSE(room->GetSceneObject(1)->IsVisible());
  // The name is matched across the groups: index 1 is the cup of room/a and index 3 the cup of
  // room/b. The name 'nobody' fits no object and must do no harm.
  EXPECT_FALSE(room->GetSceneObject(3)->IsVisible());
  EXPECT_TRUE(room->GetSceneObject(0)->IsVisible());
  EXPECT_TRUE(room->GetSceneObject(4)->IsVisible());
  // Scene index 4 is the three objects of the first group plus place 1 in the second.
  EXPECT_EQ(room->GetSceneObject(4)->GetLayer(), 4);
  EXPECT_TRUE(room->GetSceneObject(4)->GetEye());

  ASSERT_EQ(room->GetNumAnims(), 2);
  EXPECT_TRUE(room->GetAnim(0)->IsPlaying(-1)) << "delay max 0 plays at once";
  EXPECT_FALSE(room->GetAnim(1)->IsPlaying(-1));
  EXPECT_EQ(room->GetAnim(1)->GetLayer(), 2);
  // The wait is drawn by chance, so only its bounds, the delaymin and delaymax of the clock, can
  // be checked.
  const int wait = room->GetAnimParam(1).mWait;
  EXPECT_GE(wait, 100);
  EXPECT_LE(wait, 300);

  auto* image = TWindow::GetCast<TImage>(mScreen->GetChildWindow("backgroundimage", -1));
  ASSERT_TRUE(image);
  // The script line gives the image no alpha, so the half comes from the game and not from the
  // test's own markup.
  EXPECT_FLOAT_EQ(image->GetAlpha(), 0.5f);
}

// The group has a folder but no objects, the lighting is an empty name, and anims and found are
// absent; the room must still exist, with nothing in it.
TEST_F(SceneDressingTest, MissingPartsGiveAnEmptyRoom) {
  SceneDressing* room = Open("{ assets = { { folder = 'room/a/' } }, lighting = '' }");
  ASSERT_TRUE(room);
  EXPECT_EQ(room->GetNumSceneObjects(), 0);
  EXPECT_FALSE(room->GetLighting());
  EXPECT_EQ(room->GetNumAnims(), 0);
}

// The expected waits agree with min plus r * (max - min + 1), the product cut toward zero. For
// 100, 300 and 0.9999 that is 100 + 200 = 300, so the upper delay can be reached. With the delays
// reversed, 300, 100 and 0.5 give 300 - 99 = 201. Results too large for int32_t are held at its
// maximum.
TEST(SceneDressingWait, DrawnBetweenTheDelaysAndHeldToItsRange) {
  const uint32_t kMax = std::numeric_limits<uint32_t>::max();
  struct Case {
    uint32_t min, max;
    double r;
    int32_t wait;
  } const kCases[] = {
      {0, 0, 0.9, 0},          {100, 300, 0, 100},     {100, 300, 0.9999, 300},
      {300, 100, 0.5, 201},    {0, kMax, 0.9, std::numeric_limits<int32_t>::max()},
      {kMax, 0, 0.0, std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(SceneDressing::DrawWait(c.min, c.max, c.r), c.wait) << c.min << " " << c.max << " " << c.r;
}

}  // namespace
