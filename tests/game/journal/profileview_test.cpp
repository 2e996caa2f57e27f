// ctest-labels: game;display
// The dossier: who is listed at which chapter, their line counts and pages,
// the chapter rule, the person opened on, the grid, page turning and the
// selectors' clicks.
#include "game/journal/profileview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/gamestate.h"
#include "core/text/textsprite.h"
#include "game/hud/hudbutton.h"
#include "game/journal/dossierpeople.h"
#include "game/journal/profile.h"
#include "journaltestsupport.h"

namespace {

// Builds the dossier for a player at a chosen chapter and checks who is listed, what their pages
// hold and how clicks move between them. Seed sets the chapter, Open assembles the screen, the
// view and the two page buttons, and the tests then read the selectors and the shared page back.
// The person to open on travels through the game state key "recapprofile_id", read when the view
// loads. Tests that loop over cases close the dossier at the end of each and restart the services
// before the next, so nothing carries over.
class ProfileViewTest : public journaltest::JournalFixture {
 protected:
  void SetUp() override {
    JournalFixture::SetUp();
    if (IsSkipped()) return;
    Picture("ui/recapscreen/profile/frame_up", 100, 100);
    Picture("ui/recapscreen/profile/frame_over", 100, 100);
  }
  // The dossier as profile.lua builds it: the screen, its view and the page
  // buttons.
  ProfileView* Open() {
    // The leading :: is needed because the fixture has a function Profile() for the player's data,
    // which hides the class name.
    mProfile = Make<::Profile>(mScreen, "{}");
    ProfileView* view = Make<ProfileView>(mProfile, "{ name = 'view' }");
    view->SetName("view");
    mLeft = Button(view, "buttonleft");
    mRight = Button(view, "buttonright");
    // The view comes first, once its buttons exist, and the screen around it last.
    Complete(view);
    Complete(mProfile);
    return view;
  }
  static std::vector<std::string> Names(const ProfileView& view) {
    std::vector<std::string> names;
    for (int i = 0; i < view.GetNumSelectors(); ++i) names.push_back(view.GetSelector(i).mName.c_str());
    return names;
  }
  // With no string table a filled box reads "#####" and an unused one is empty, so this tells how
  // many lines a page holds, not which ones.
  static std::vector<std::string> Boxes(const ProfileView& view) {
    std::vector<std::string> texts;
    for (const auto& box : view.GetPage().mTextBoxes) texts.push_back(box->GetText().c_str());
    return texts;
  }

  ::Profile* mProfile = nullptr;
  TWindow* mLeft = nullptr;
  TWindow* mRight = nullptr;
};

TEST_F(ProfileViewTest, RosterLinesAndPagesByChapter) {
  const std::vector<std::string> kEveryone = {"editor", "wendell",  "mayor", "united", "keller", "duvazaz",
                                              "nadia",  "director", "anton", "rosie",  "chief"};
  // The lines run parallel to the people. At chapter 1 the editor has 5: name, age, job and two
  // facts.
  struct Case {
    int chapter;
    std::vector<std::string> people;
    std::vector<int> lines;
  } const cases[] = {
      {1, {"editor", "wendell"}, {5, 5}},
      {3, {"editor", "wendell", "mayor", "united", "keller", "anton"}, {6, 7, 6, 7, 5, 5}},
      {7, kEveryone, {7, 11, 10, 9, 13, 15, 5, 12, 6, 10, 7}},
      {8, kEveryone, {8, 13, 11, 11, 13, 15, 9, 12, 6, 12, 7}},
      {10, kEveryone, {9, 15, 12, 12, 15, 15, 14, 12, 8, 12, 7}},
      {11, kEveryone, {9, 15, 14, 12, 15, 15, 14, 12, 10, 12, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    RestartServices();
    // Marked as done, so the dossier counts this chapter itself and not the one before.
    Seed(c.chapter, true);
    ProfileView* view = Open();
    EXPECT_EQ(view->GetChapter(), c.chapter);
    // Fatal on a mismatch, since the loop below uses the selector index to read the expected
    // lines.
    ASSERT_EQ(Names(*view), c.people);
    for (int i = 0; i < view->GetNumSelectors(); ++i) {
      const ProfileView::Selector& selector = view->GetSelector(i);
      EXPECT_EQ(selector.mNumLines, c.lines[size_t(i)]) << selector.mName.c_str();
      // A page takes ten lines: the mayor's 10 at chapter 7 fit on one, Wendell's 11 need two. The
      // largest count here is 15, so two pages are enough.
      EXPECT_EQ(selector.mNumPages, c.lines[size_t(i)] > 10 ? 2 : 1) << selector.mName.c_str();
      // The grid: three columns 100 apart, filled row by row.
      EXPECT_EQ(selector.mButton->GetPosition(), TPoint(120 + 100 * (i % 3), 130 + 100 * (i / 3)));
    }
    // The windows go before the next round restarts the services under them.
    Close(mProfile);
  }
}

TEST_F(ProfileViewTest, LineIdsHeadsFactsAndPortraits) {
  // The id in the list and the name in the text ids can differ: "editor" has lines called
  // profile_bertram_..., and looking up "bertram" finds nobody.
  const dossier::Person& editor = *dossier::FindPerson("editor");
  EXPECT_EQ(dossier::LineIds(editor, 1),
            (std::vector<str>{"profile_bertram_name", "profile_bertram_age", "profile_bertram_job",
                              "profile_bertram_1_1", "profile_bertram_1_2"}));
  const dossier::Person& anton = *dossier::FindPerson("anton");
  EXPECT_EQ(dossier::LineIds(anton, 3),
            (std::vector<str>{"profile_anton_name", "profile_anton_age", "profile_anton_job", "profile_anton_3_1",
                              "profile_anton_3_2"}));
  std::vector<str> wendell = dossier::LineIds(*dossier::FindPerson("wendell"), 6);
  ASSERT_EQ(wendell.size(), 11u);
  // Facts follow in chapter order after the three head lines, so index 10 is the newest, and the
  // only one to fall on the second page.
  EXPECT_EQ(wendell[10], str("profile_wendell_6_2"));
  const dossier::Person& nadia = *dossier::FindPerson("nadia");
  // Being listed does not reveal the face: Nadia is in the list at chapter 7 but has the unknown
  // portrait until 8.
  EXPECT_EQ(dossier::PortraitName(nadia, 7), str("ui/recapscreen/profile/unknown_up"));
  EXPECT_EQ(dossier::PortraitName(nadia, 8), str("ui/recapscreen/profile/nadia_up"));
  EXPECT_EQ(dossier::PortraitName(anton, 3), str("ui/recapscreen/profile/anton_up"));
  EXPECT_EQ(dossier::FindPerson("bertram"), nullptr);
}

TEST_F(ProfileViewTest, TheChapterRuleCountsTheCurrentChapterOnlyOnceDone) {
  // The dossier shows the current chapter when its done value is exactly 1, otherwise the one
  // before. Chapter 3 unfinished gives 2, a value of 2 counts as unfinished, and no chapter at all
  // starts from -1, giving -2.
  struct Case {
    int chapter;    // -1: no current chapter
    int doneValue;  // 0: unset
    int expected;
    int people;
  } const cases[] = {
      {-1, 0, -2, 0}, {-1, 1, -1, 0}, {0, 0, -1, 0}, {0, 1, 0, 0},
      {1, 0, 0, 0},   {1, 1, 1, 2},   {1, 2, 0, 0},  {3, 0, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chapter) + " done " + std::to_string(c.doneValue));
    RestartServices();
    AddPlayer("Ann");
    if (c.chapter >= 0) Profile().SetCurChapter(c.chapter);
    // A zero is not written, so the key stays unset. Without a chapter the key becomes
    // "chapter_done_-1", which is what lifts that case from -2 to -1.
    if (c.doneValue) Profile().SetInt(str::getFormatted("chapter_done_%d", c.chapter), c.doneValue, true);
    ProfileView* view = Open();
    EXPECT_EQ(view->GetChapter(), c.expected);
    EXPECT_EQ(view->GetNumSelectors(), c.people);
    // Below chapter 1 nobody is listed, and the page must come up blank without a selected person
    // to read from.
    if (c.people == 0) {
      EXPECT_FALSE(Shown(mLeft));
      EXPECT_FALSE(Shown(mRight));
      EXPECT_EQ(Boxes(*view), std::vector<std::string>(10, ""));
      EXPECT_FALSE(view->GetPage().mPortraitSprite->GetTexture());
      EXPECT_FALSE(view->OnMouseDown(TPoint(120, 130))) << "nobody to press";
      view->OnBtnRightClick();  // nothing to turn
    }
    Close(mProfile);
  }
}

TEST_F(ProfileViewTest, OpensOnTheNamedPersonElseTheFirst) {
  // "rosie" is a real person but not yet listed at chapter 3, and "bertram" is no id at all; both
  // fall back to index 0 just as an empty id does.
  struct Case {
    const char* id;
    int selected;
  } const cases[] = {{"wendell", 1}, {"anton", 5}, {"bertram", 0}, {"", 0}, {"rosie", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    RestartServices();
    Seed(3, true);
    // Has to be in the state before Open, because the view picks its person while it is being
    // completed.
    State().SetState("recapprofile_id", c.id);
    ProfileView* view = Open();
    EXPECT_EQ(view->GetCurSelector(), c.selected);
    // The down state marks the person shown, so one button is down and the rest are up.
    for (int i = 0; i < view->GetNumSelectors(); ++i)
      EXPECT_EQ(view->GetSelector(i).mButton->GetState(), i == c.selected ? HudButton::kDown : HudButton::kUp);
    Close(mProfile);
  }
}

TEST_F(ProfileViewTest, PagesOfAPersonWithMoreThanTenLines) {
  // Chapter 6 gives Wendell 11 lines, the smallest count that needs a second page.
  Seed(6, true);
  State().SetState("recapprofile_id", "wendell");
  ProfileView* view = Open();
  ASSERT_EQ(view->GetSelector(1).mNumLines, 11);
  const auto& portrait = view->GetPage().mPortraitSprite;
  EXPECT_TRUE(portrait->IsVisible());
  EXPECT_FALSE(Shown(mLeft));
  EXPECT_TRUE(Shown(mRight));
  EXPECT_EQ(Boxes(*view), std::vector<std::string>(10, "#####"));

  view->OnBtnRightClick();
  // The portrait belongs to the first page only; turning back brings it out again.
  EXPECT_FALSE(portrait->IsVisible());
  std::vector<std::string> second(10, "");
  second[0] = "#####";  // line 10, the chapter-6 fact
  EXPECT_EQ(Boxes(*view), second);
  EXPECT_TRUE(Shown(mLeft));
  EXPECT_FALSE(Shown(mRight));
  view->OnBtnRightClick();
  EXPECT_EQ(view->GetSelector(1).mCurPage, 1) << "no third page";

  view->OnBtnLeftClick();
  EXPECT_TRUE(portrait->IsVisible());
  EXPECT_FALSE(Shown(mLeft));
  // Already on the first page, so the click changes nothing.
  view->OnBtnLeftClick();
  EXPECT_EQ(view->GetSelector(1).mCurPage, 0);

  // Anyone with ten lines or fewer has one page and no page buttons.
  State().SetState("recapprofile_id", "editor");
  // Load reads the id again, so the same view switches person without being rebuilt by the test.
  view->Load();
  EXPECT_FALSE(Shown(mLeft));
  EXPECT_FALSE(Shown(mRight));
}

TEST_F(ProfileViewTest, ClickingASelectorShowsItsPageAndKeepsEachPersonsPage) {
  Seed(6, true);
  State().SetState("recapprofile_id", "wendell");
  ProfileView* view = Open();
  view->OnBtnRightClick();  // Wendell's second page
  const TPoint editor(120, 130);
  const TPoint wendell(220, 130);

  EXPECT_TRUE(view->OnMouseMove(editor));
  EXPECT_EQ(view->GetSelector(0).mButton->GetState(), HudButton::kOver);
  EXPECT_TRUE(view->OnMouseDown(editor));
  EXPECT_EQ(view->GetCurSelector(), 0);
  EXPECT_EQ(view->GetSelector(0).mButton->GetState(), HudButton::kDown);
  // Selecting one person lets go of the last, whose button would otherwise stay down and refuse
  // presses.
  EXPECT_EQ(view->GetSelector(1).mButton->GetState(), HudButton::kUp);
  EXPECT_TRUE(view->GetPage().mPortraitSprite->IsVisible());
  EXPECT_TRUE(view->OnMouseUp(editor));

  // The person shown refuses a second press: its button stays down.
  EXPECT_FALSE(view->OnMouseDown(editor));

  // Moves off the editor first, so that Wendell's button is entered from empty space.
  view->OnMouseMove(TPoint(700, 500));
  view->OnMouseMove(wendell);
  EXPECT_TRUE(view->OnMouseDown(wendell));
  EXPECT_EQ(view->GetCurSelector(), 1);
  // The page number lives in the selector, not in the view, so visiting the editor did not reset
  // it.
  EXPECT_EQ(view->GetSelector(1).mCurPage, 1) << "the page last shown";
  EXPECT_FALSE(view->GetPage().mPortraitSprite->IsVisible());
  EXPECT_FALSE(view->OnMouseDown(TPoint(700, 500)));
}

TEST_F(ProfileViewTest, SelectorsAreScaledFramesWithTheSmallPortrait) {
  // Put in place before the dossier opens, when the portraits are looked up.
  Picture("ui/recapscreen/profile/anton_up", 60, 80);
  Seed(3, true);
  ProfileView* view = Open();
  const ProfileView::Selector& anton = view->GetSelector(5);
  ASSERT_EQ(anton.mName, str("anton"));
  // Index 5 is column 5 % 3 = 2 and row 5 / 3 = 1, hence 120 + 200 and 130 + 100.
  EXPECT_EQ(anton.mButton->GetPosition(), TPoint(320, 230));
  // The 100 pixel frames shrink to 70, which leaves 30 between neighbours 100 apart.
  EXPECT_FLOAT_EQ(anton.mButton->mSpec.mMatrix[0].x, 0.7f);
  EXPECT_FLOAT_EQ(anton.mButton->mSpec.mMatrix[1].y, 0.7f);
  ASSERT_TRUE(anton.mPortrait);
  EXPECT_EQ(anton.mButton->GetType(), HudButton::kTab);
  bool portraitChild = false;
  for (const auto& child : anton.mButton->GetChildren()) portraitChild |= child->GetTexture() == anton.mPortrait;
  EXPECT_TRUE(portraitChild);
  State().SetState("recapprofile_id", "anton");
  view->Load();
  // The large portrait on the page uses the very same texture as the small one on the button.
  EXPECT_EQ(view->GetPage().mPortraitSprite->GetTexture(), anton.mPortrait);
}

}  // namespace
