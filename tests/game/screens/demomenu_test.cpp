// ctest-labels: game;display
// The developer menu: links in columns of eleven, a press launching the
// first link hit, an empty level going to the main menu.
#include "game/screens/demomenu.h"

#include <gtest/gtest.h>

#include "core/text/textsprite.h"
#include "storytestsupport.h"

namespace {

class DemoMenuTest : public storytest::StoryScreenFixture {
 protected:
  // The picture's size sets the grid that the tests rely on: 150 wide and 40 high puts the first
  // centre at 75, 20. Link 1 gets an empty level and link i otherwise gets hog_i. The instruction
  // entry sits in the same table but is not counted as a link.
  DemomenuView* Make(int count) {
    Picture(DemomenuView::kButtonImage, 150, 40);
    std::string links = "{ instruction = 'demo',";
    for (int i = 0; i < count; ++i)
      links += " { name = 'L" + std::to_string(i) + "', level = '" + (i == 1 ? "" : "hog_" + std::to_string(i)) + "' },";
    Screen("{}", "scripts/demomenu.lua",
           "DemoMenu{ name = 'demo', x = 0, y = 0, w = 800, h = 600, links = " + links +
               " }, DemomenuView{ name = 'view', x = 0, y = 0, w = 800, h = 600 } }");
    return Find<DemomenuView>("view");
  }
};

// Links run down a column before starting the next. Index 29 is column 2, row 7, so its centre is
// 75 + 2 * 150 = 375 across and 20 + 7 * 40 = 300 down. The sprite's matrix must agree with
// LinkPosition, since its third row holds the translation.
TEST_F(DemoMenuTest, ThirtyLinksMakeColumnsOfElevenElevenAndEight) {
  DemomenuView* view = Make(30);
  ASSERT_TRUE(view);
  ASSERT_EQ(view->GetLinks().size(), 30u);
  struct Case {
    int index;
    TPoint at;
  } const cases[] = {{0, TPoint(75, 20)}, {10, TPoint(75, 420)}, {11, TPoint(225, 20)}, {22, TPoint(375, 20)},
                     {29, TPoint(375, 300)}};
  for (const Case& c : cases) {
    TPoint at = DemomenuView::LinkPosition(c.index);
    EXPECT_EQ(at.x, c.at.x) << c.index;
    EXPECT_EQ(at.y, c.at.y) << c.index;
    const TSprite& sprite = *view->GetLinks()[size_t(c.index)].sprite;
    EXPECT_FLOAT_EQ(sprite.mSpec.mMatrix[2].x, float(c.at.x)) << c.index;
    EXPECT_FLOAT_EQ(sprite.mSpec.mMatrix[2].y, float(c.at.y)) << c.index;
  }
  EXPECT_EQ(view->GetLinks()[3].sprite->GetText(), str("L3"));
}

TEST_F(DemoMenuTest, APressLaunchesTheLinkItHits) {
  DemomenuView* view = Make(14);
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->OnMouseDown(TPoint(225, 20)));
  EXPECT_EQ(Levels().mCurrent, str("hog_11"));
  // The running transition has to end first, or the next launch would fail.
  FinishTransition();
  // Fourteen links fill only two columns, up to x = 300, so this point hits none.
  EXPECT_FALSE(view->OnMouseDown(TPoint(600, 500)));
  // An empty level is the main menu.
  EXPECT_TRUE(view->OnMouseDown(TPoint(75, 60)));
  EXPECT_EQ(Levels().mCurrent, str(""));
  // The current level is empty here, so only the transition's target shows which screen was
  // chosen.
  EXPECT_EQ(TransitionManager::mInstance__->GetWindow()->GetTarget(), str("scripts/mainmenu.lua"));
}

TEST_F(DemoMenuTest, WithoutLinksOrViewItSaysSoAndShowsNothing) {
  testing::internal::CaptureStderr();
  Screen("{}", "scripts/demomenu.lua", "DemoMenu{ name = 'demo' }");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("ERROR: the developer menu needs"), std::string::npos) << log;
}

}  // namespace
