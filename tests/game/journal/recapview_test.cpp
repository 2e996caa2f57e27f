// ctest-labels: game;display
// The journal's pages: the icons of each chapter and their grid places,
// what the profile unlocks (completed levels, evidence found, people by
// chapter progress), the page, evidence and people buttons, the score
// panel of both tabs, and the hidden-object scene's hand-over.
#include "game/journal/recapview.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "core/ui/modalwindow.h"
#include "game/hud/battery.h"
#include "game/hud/gamehud.h"
#include "game/hud/hintbutton.h"
#include "game/hud/hudbutton.h"
#include "game/journal/recap.h"
#include "journaltestsupport.h"

namespace {

// Adds two readers to the shared journal fixture. Both read the view as it is at the call, so they
// must be called again after a page, tab or flag has changed.
class RecapViewTest : public journaltest::RecapFixture {
 protected:
  // Returns the texts in child order, which the tests rely on: entry 1 is the time, and entry 3,
  // the last, is the count. A text added to the panel would shift these places.
  std::vector<std::string> PanelTexts() const {
    std::vector<std::string> texts;
    // The cast below is unchecked, so each child of the tab root must be a TTextSprite; another
    // type there would be undefined behaviour, not a failed check.
    for (const auto& child : mView->GetTabRoot()->GetChildren())
      texts.push_back(static_cast<TTextSprite&>(*child).GetText().c_str());
    return texts;
  }
  static std::vector<TPoint> Places(const RecapView& view) {
    std::vector<TPoint> places;
    for (int i = 0; i < view.GetNumIcons(); ++i) places.push_back(view.GetIcon(i).mButton->GetPosition());
    return places;
  }
};

// The number at the end, with a letter after it if there is one, gives way to "01":
// "hog_wendellsoffice03a" loses "03a" and becomes "hog_wendellsoffice01". A first variant maps to
// itself. Codes too short to hold a number, "x" and the empty one, come out as plain "01".
TEST_F(RecapViewTest, MakeHogIconNameNamesEveryVariantAfterTheFirst) {
  struct Case {
    const char* code;
    const char* name;
  } const cases[] = {{"hog_editorsoffice02", "hog_editorsoffice01"},
                     {"hog_wendellsoffice03a", "hog_wendellsoffice01"},
                     {"hog_subwaycar10", "hog_subwaycar01"},
                     {"hog_subwaycar01", "hog_subwaycar01"},
                     {"hog_odettelivingroomclean00", "hog_odettelivingroomclean01"},
                     {"x", "01"},
                     {"", "01"}};
  for (const Case& c : cases) EXPECT_EQ(RecapView::MakeHogIconName(c.code), str(c.name)) << c.code;
}

// All pages are laid out in one view, so the exact counts also show that InitChapter drops the
// icons of the page before, such as 8 on chapter 3 after 12 on chapter 2.
TEST_F(RecapViewTest, EachChapterListsItsIconsInTheirGridPlaces) {
  Seed(0, false);
  RecapView* view = Open();
  // One entry for each page, in chapter order. If kChapters grew without a count here, the new
  // page would be expected to have 0 icons; if it shrank, the list would no longer compile.
  const int counts[RecapView::kChapters] = {3, 8, 12, 8, 11, 9, 13, 11, 11, 8, 7, 7};
  for (int chapter = 0; chapter < RecapView::kChapters; ++chapter) {
    view->InitChapter(chapter);
    EXPECT_EQ(view->GetNumIcons(), counts[chapter]) << chapter;
  }
  // Levels and places run in parallel, in icon order. Scenes fill two columns, x 100 and 215, row
  // by row in steps of 88 from y 150, so the fourth scene is at (215, 238). The subway car stands
  // at (100, 414) wherever it is listed and takes no slot: on chapter 8 it comes first, yet the
  // next scene still gets (100, 150). Games and papers go to the right, from x 350.
  struct Case {
    int chapter;
    std::vector<std::string> levels;
    std::vector<TPoint> places;
  } const cases[] = {
      {0, {"plg_ChiefPruitt", "hog_ginjointalley01", "tpg_NewspaperAffair"}, {{350, 150}, {100, 150}, {350, 310}}},
      {3,
       {"hog_archiveroom02", "hog_subwaycar03", "hog_lockerroom01", "wsg_Eddie", "hog_editorsoffice03", "pd3_01",
        "swg_FightforPride", "hlg_FightforPride"},
       {{100, 150}, {100, 414}, {215, 150}, {350, 150}, {100, 238}, {350, 310}, {425, 150}, {385, 404}}},
      // Seven scenes besides the subway car: the seventh sits between the columns.
      {7,
       {"hog_hotdogstand02", "hog_subwaycar07", "hog_penthouse02", "hog_vesperbedroom02", "hog_jail02", "plg_Hadley",
        "hog_ginjoint02", "hog_ginjointdressingroom01", "hog_ginjointstoreroom02", "swg_FinalShot", "hlg_FinalShot"},
       {{100, 150},
        {100, 414},
        {215, 150},
        {100, 238},
        {215, 238},
        {350, 150},
        {100, 326},
        {215, 326},
        {215, 414},
        {425, 150},
        {385, 404}}},
      {8,
       {"hog_subwaycar08", "hog_nadiasroom02", "hog_sanitariumoffice03", "mag_Projector", "hog_sanitariumoffice03a",
        "hog_mayorsoffice03", "tpg_NadiaLoveLetter", "hog_mayorssafe01", "hog_industriesmainoffice01", "pd3_05",
        "hog_odettelivingroomclean02"},
       {{100, 414},
        {100, 150},
        {215, 150},
        {350, 150},
        {100, 238},
        {215, 238},
        {350, 310},
        {100, 326},
        {215, 326},
        {425, 310},
        {215, 414}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    view->InitChapter(c.chapter);
    std::vector<std::string> levels;
    for (int i = 0; i < view->GetNumIcons(); ++i) levels.push_back(view->GetIcon(i).mLevel.c_str());
    EXPECT_EQ(levels, c.levels);
    EXPECT_EQ(Places(*view), c.places);
  }
}

// The index is the icon's place in its page's list, so an icon added before one of these shifts
// it. Evidence has a picture, a story newspaper also has text sprites over its picture, and
// chapter 0's first game has neither.
TEST_F(RecapViewTest, IconPicturesSubtitlesAndNewspaperTexts) {
  Seed(0, false);
  RecapView* view = Open();
  struct Case {
    int chapter;
    int index;
    const char* picture;
    const char* subtitle;
    int texts;
  } const cases[] = {
      {0, 2, "ui/hiddenobject/popup/newspaperaffair", "evidence_sub_newspaperaffair", 0},
      {0, 0, "", "", 0},
      {3, 5, "ui/hiddenobject/popup/photokellernanton", "", 0},
      {2, 11, "cutscenes/animations/newspaper/snc_familyman", "", 4},
      {4, 10, "cutscenes/animations/newspaper/snc_duvazazaffair", "", 2},
      {8, 9, "ui/hiddenobject/popup/rosiebaton", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chapter) + "/" + std::to_string(c.index));
    view->InitChapter(c.chapter);
    const RecapView::Icon& icon = view->GetIcon(c.index);
    EXPECT_EQ(icon.mPicture, str(c.picture));
    EXPECT_EQ(icon.mSubtitle, str(c.subtitle));
    EXPECT_EQ(icon.mNumTexts, c.texts);
  }
  // Chapter 2's newspaper: headline centred on its box, by-line from its left edge.
  view->InitChapter(2);
  const RecapView::Icon& paper = view->GetIcon(11);
  // The box runs from 135 to 681 across and from 135 to 248 down. Integer division gives 408 and
  // 191, not 191.5, so the view has to drop the half as well for this exact comparison to hold.
  EXPECT_EQ(paper.mTexts[0]->mSpec.mMatrix[2].x, (135 + 681) / 2);
  EXPECT_EQ(paper.mTexts[0]->mSpec.mMatrix[2].y, (135 + 248) / 2);
  EXPECT_EQ(paper.mTexts[0]->GetTextWidth(), 681u - 135u);
  EXPECT_EQ(paper.mTexts[1]->mSpec.mMatrix[2].x, 154);
  EXPECT_EQ(paper.mTexts[1]->GetFlags(), 4u);
  EXPECT_EQ(paper.mTexts[1]->GetLayer(), 1000);
  // The tooltip id of chapter 0's mini-games is in lower case; a missing text shows the id.
  view->InitChapter(0);
  EXPECT_EQ(view->GetIcon(0).mTooltip, str("recap_desc_plg_chiefpruitt"));
  EXPECT_EQ(view->GetIcon(1).mTooltip, str("recap_desc_hog_ginjointalley01"));
}

// The level code's prefix picks the frame, except that a subway car has a frame of its own
// although its code starts with hog_. Chapter 10's car shows the same picture as chapter 2's, the
// one named after the first variant.
TEST_F(RecapViewTest, FramesAndImagesByPrefix) {
  const char* const pictures[] = {
      "ui/recapscreen/hog/subway_frame_up",         "ui/recapscreen/hog/frame_up",
      "ui/recapscreen/minigames/frame_minigame_up", "ui/recapscreen/newspaper/frame_snc_up",
      "ui/recapscreen/minigames/frame_pd_up",       "ui/recapscreen/hog/hog_subwaycar01",
      "ui/recapscreen/minigames/plg_chiefpruitt",   "ui/recapscreen/hog/hog_ginjointalley01",
      "ui/recapscreen/newspaper/hlg_familyman"};
  for (const char* picture : pictures) Picture(picture, 40, 30);
  auto texture = [](const char* name) { return TTexture::Get(name, 0); };
  Seed(0, false);
  RecapView* view = Open();
  struct Case {
    int chapter;
    int index;
    const char* frame;
    const char* image;
  } const cases[] = {
      {0, 0, "ui/recapscreen/minigames/frame_minigame_up", "ui/recapscreen/minigames/plg_chiefpruitt"},
      {0, 1, "ui/recapscreen/hog/frame_up", "ui/recapscreen/hog/hog_ginjointalley01"},
      {0, 2, "ui/recapscreen/minigames/frame_pd_up", nullptr},
      {2, 4, "ui/recapscreen/hog/subway_frame_up", "ui/recapscreen/hog/hog_subwaycar01"},
      {10, 2, "ui/recapscreen/hog/subway_frame_up", "ui/recapscreen/hog/hog_subwaycar01"},
      {2, 11, "ui/recapscreen/newspaper/frame_snc_up", "ui/recapscreen/newspaper/hlg_familyman"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chapter) + "/" + std::to_string(c.index));
    view->InitChapter(c.chapter);
    const RecapView::Icon& icon = view->GetIcon(c.index);
    EXPECT_EQ(icon.mButton->GetTexture(), texture(c.frame));
    if (c.image) { EXPECT_EQ(icon.mImage->GetTexture(), texture(c.image)); }
  }
}

TEST_F(RecapViewTest, OnlyCompletedLevelsShowAndThePanelCountsThem) {
  Seed(0, false);
  Profile().CompleteLevel("plg_ChiefPruitt");
  Profile().CompleteLevel("tpg_NewspaperAffair");
  // The time is in milliseconds: 3723000 is 3723 seconds, or 1 hour, 2 minutes and 3 seconds,
  // shown as 01:02:03.
  Profile().SetChapterTimeSpent(0, 3723000);
  RecapView* view = Open();
  ASSERT_EQ(view->GetChapter(), 0);
  const bool completed[] = {true, false, true};
  for (int i = 0; i < 3; ++i) {
    const RecapView::Icon& icon = view->GetIcon(i);
    EXPECT_EQ(icon.mCompleted, completed[i]);
    EXPECT_EQ(icon.mButton->IsVisible(), completed[i]);
    // An uncompleted level keeps its image on the page, dimmed to alpha 0.2; it is the button that
    // is hidden.
    EXPECT_FLOAT_EQ(icon.mImage->mSpec.mAlpha, completed[i] ? 1.0f : 0.2f);
  }
  EXPECT_EQ(PanelTexts(), (std::vector<std::string>{"#####", "01:02:03", "#####", "2 ##### 3"}));
  // Values sit their box's height under the captions.
  const auto& texts = view->GetTabRoot()->GetChildren();
  EXPECT_EQ((*std::next(texts.begin(), 1))->mSpec.mMatrix[2], TVec3(520, 580, 1));
  EXPECT_EQ((*std::next(texts.begin(), 3))->mSpec.mMatrix[2], TVec3(330, 575, 1));

  // The next page's panel shows that page's time and icons.
  Profile().SetChapterTimeSpent(1, 61000);
  // 61000 ms is 61 seconds, hence 00:01:01. The time is stored before the page is turned, because
  // turning it builds the panel from the profile.
  view->OnBtnChapterNext();
  EXPECT_EQ(PanelTexts(), (std::vector<std::string>{"#####", "00:01:01", "#####", "0 ##### 8"}));
}

// The total is the number of the page's levels that the flow also holds, not the number of icons.
// hog_ginjointalley01 is absent from this flow, so page 0 counts 2 of 2, where the test above
// counts 2 of 3.
TEST_F(RecapViewTest, ThePanelCountsOnlyThePagesLevelsTheFlowHolds) {
  Seed(0, false);
  Profile().CompleteLevel("plg_ChiefPruitt");
  Profile().CompleteLevel("tpg_NewspaperAffair");
  // The flow plays two of the page's three levels, and one of another page.
  RecapView* view = Open(true, "{ flow = { { name = 'plg_ChiefPruitt' }, { name = 'tpg_NewspaperAffair' },"
                               " { name = 'wsg_Wendell' } } }");
  ASSERT_EQ(view->GetChapter(), 0);
  EXPECT_EQ(view->GetNumIcons(), 3) << "every icon of the page is still laid out";
  EXPECT_EQ(PanelTexts().back(), "2 ##### 2");
  view->OnBtnChapterNext();
  EXPECT_EQ(PanelTexts().back(), "0 ##### 1");
}

// The current level's icon starts as dim as the others and gains 0.25 for each step of 1000, in
// colour and alpha alike. One step takes 0.2 to 0.45; five would make 1.45, but the value is held
// at 1.
TEST_F(RecapViewTest, TheIconOfTheLevelBeingPlayedBrightens) {
  Seed(0, false);
  Levels().mCurrent = "hog_ginjointalley01";
  RecapView* view = Open();
  const auto& image = view->GetIcon(1).mImage;
  ASSERT_FLOAT_EQ(image->mSpec.mColor.r, 0.2f);
  Step(1000);
  view->Evolve();
  EXPECT_NEAR(image->mSpec.mColor.r, 0.45f, 1e-4);
  EXPECT_NEAR(image->mSpec.mAlpha, 0.45f, 1e-4);
  for (int i = 0; i < 4; ++i) {
    Step(1000);
    view->Evolve();
  }
  EXPECT_FLOAT_EQ(image->mSpec.mColor.b, 1.0f);
  EXPECT_FALSE(view->GetIcon(1).mButton->IsVisible()) << "still not completed";
  EXPECT_FLOAT_EQ(view->GetIcon(0).mImage->mSpec.mColor.r, 0.2f) << "another level stays dim";
}

// A step past either end leaves the page as it is, and the button that would lead there is hidden.
// The handlers are called directly, so the limits must hold in them too.
TEST_F(RecapViewTest, ChapterButtonsAndTitle) {
  Seed(0, false);
  RecapView* view = Open();
  EXPECT_FALSE(ButtonShown("chapter_prev"));
  EXPECT_TRUE(ButtonShown("chapter_next"));
  view->OnBtnChapterPrev();
  EXPECT_EQ(view->GetChapter(), 0);
  // Eleven steps lead from page 0 to the last page; the four left over must not move past it.
  for (int i = 0; i < 15; ++i) view->OnBtnChapterNext();
  EXPECT_EQ(view->GetChapter(), 11);
  EXPECT_TRUE(ButtonShown("chapter_prev"));
  EXPECT_FALSE(ButtonShown("chapter_next"));
  EXPECT_EQ(view->GetTitle()->mSpec.mMatrix[2], TVec3(407, 36, 1));
  EXPECT_EQ(view->GetTitle()->GetTextWidth(), 352u);
  view->OnBtnChapterPrev();
  EXPECT_EQ(view->GetChapter(), 10);
  EXPECT_TRUE(ButtonShown("chapter_next"));
}

// A new player has no current chapter, which the view holds as -1. Whatever is looked up by
// chapter has to cope with that value: here it gives no icons, no people and no time.
TEST_F(RecapViewTest, WithoutACurrentChapterThePageIsEmpty) {
  AddPlayer("Ann");
  RecapView* view = Open();
  EXPECT_EQ(view->GetChapter(), -1);
  EXPECT_EQ(view->GetNumIcons(), 0);
  EXPECT_EQ(view->GetNumProfiles(), 0);
  EXPECT_EQ(view->GetTitle()->GetText(), str("#####"));
  EXPECT_FALSE(ButtonShown("chapter_prev"));
  EXPECT_TRUE(ButtonShown("chapter_next"));
  // The game tab counts nothing completed, not -1.
  view->GetHud()->GetButton(GameHud::kChapterTab)->SetState(HudButton::kUp);
  // InitTabGameScore builds its panel when the game tab is the selected one, so both tabs get
  // their new states before the call.
  view->GetHud()->GetButton(GameHud::kGameTab)->SetState(HudButton::kDown);
  view->InitTabGameScore();
  EXPECT_EQ(PanelTexts(), (std::vector<std::string>{"#####", "00:00:00", "#####", "0 ##### 12"}));
}

// Goes from the chapter tab to the game tab, turns a page and then clears a flag, to show what
// rebuilds the game panel and what leaves it alone.
TEST_F(RecapViewTest, TheGameTabAddsUpTheChaptersAndKeepsItsPanelAcrossPages) {
  Seed(3, true);
  // Chapters 0 to 4 get a minute each, but the current chapter is 3, so the game tab adds up four
  // of them to 00:04:00. The fifth minute shows that a later chapter is left out.
  for (int chapter = 0; chapter <= 4; ++chapter) Profile().SetChapterTimeSpent(chapter, 60000);
  RecapView* view = Open();
  view->InitTabGameScore();
  EXPECT_EQ(PanelTexts()[1], "00:01:00") << "the chapter tab is selected: nothing rebuilt";
  view->GetHud()->GetButton(GameHud::kChapterTab)->SetState(HudButton::kUp);
  view->GetHud()->GetButton(GameHud::kGameTab)->SetState(HudButton::kDown);
  view->InitTabGameScore();
  std::vector<std::string> game = {"#####", "00:04:00", "#####", "3 ##### 12"};
  EXPECT_EQ(PanelTexts(), game);
  view->OnBtnChapterNext();
  EXPECT_EQ(PanelTexts(), game);
  // With chapter 3 current, the count is 3 while chapter_done_3 is set and 2 once it is 0. The
  // flag is read when the panel is built, so InitTabGameScore has to run again.
  Profile().SetInt("chapter_done_3", 0, true);
  view->InitTabGameScore();
  EXPECT_EQ(PanelTexts()[3], "2 ##### 12") << "chapter 3 counts once its tally has run";
}

// Evidence is shown six at a time in three columns of two, filled downwards: place i of the window
// is at x 552 + 81 * (i / 2), y 316 + 62 * (i % 2). The buttons move the window by a whole column,
// that is by two pieces.
TEST_F(RecapViewTest, EvidenceFoundExactlyOnceShowsAndPagesByColumns) {
  Seed(3, false);
  const char* const found[] = {"file_unitedindustries",
                               "file_victoranton",
                               "newspaperclippings01",
                               "newspaperclippings02",
                               "newspaperclippings03",
                               "cabaretinlockeroom",
                               "keytopd"};
  for (const char* name : found) Profile().SetInt(str("found_") + name, 1, true);
  RecapView* view = Open();
  ASSERT_EQ(view->GetNumEvidences(), 7);
  EXPECT_EQ(view->GetEvidence(0).mPicture, str("ui/hiddenobject/popup/file_unitedindustries"));
  EXPECT_EQ(view->GetEvidence(0).mSubtitle, str("evidence_sub_file_unitedindustries"));
  EXPECT_EQ(view->GetEvidence(0).mTooltip, str("evidence_desc_file_unitedindustries"));
  const TPoint places[] = {{552, 316}, {552, 378}, {633, 316}, {633, 378}, {714, 316}, {714, 378}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(view->GetEvidence(i).mButton->GetPosition(), places[i]) << i;
    EXPECT_TRUE(view->GetEvidence(i).mButton->IsVisible()) << i;
  }
  EXPECT_FALSE(view->GetEvidence(6).mButton->IsVisible());
  EXPECT_TRUE(ButtonShown("evidences_next"));
  EXPECT_FALSE(ButtonShown("evidences_prev"));

  // The window now starts at 2, so piece 6 has place 4 in it: column 2, row 0, hence (714, 316).
  // With the last piece in view, a further step forward changes nothing.
  view->OnBtnEvidencesNext();
  EXPECT_EQ(view->GetFirstEvidence(), 2);
  EXPECT_FALSE(view->GetEvidence(1).mButton->IsVisible());
  EXPECT_EQ(view->GetEvidence(6).mButton->GetPosition(), TPoint(714, 316));
  EXPECT_FALSE(ButtonShown("evidences_next"));
  EXPECT_TRUE(ButtonShown("evidences_prev"));
  view->OnBtnEvidencesNext();
  EXPECT_EQ(view->GetFirstEvidence(), 2);
  view->OnBtnEvidencesPrev();
  EXPECT_EQ(view->GetFirstEvidence(), 0);
  EXPECT_EQ(view->GetEvidence(0).mButton->GetPosition(), TPoint(552, 316));

  // A value of 2 is not "found"; the evidence window starts again on a new page.
  view->OnBtnEvidencesNext();
  Profile().SetInt("found_keytopd", 2, true);
  // Laying out the same page again reads the flags anew, drops the piece whose value is 2 and puts
  // the window back to 0. The six pieces left fill one window, so there is no next button.
  view->InitChapter(3);
  EXPECT_EQ(view->GetNumEvidences(), 6);
  EXPECT_EQ(view->GetFirstEvidence(), 0);
  EXPECT_FALSE(ButtonShown("evidences_next"));
}

// These two pieces break the rule that the ids repeat the piece's name. The cheque has the
// subtitle id of charityfoundation; envelopemoney has no subtitle, and its tooltip id is spelt
// envelopmoney, so the ids must be kept letter for letter.
TEST_F(RecapViewTest, EvidenceExceptionsOfTheirSubtitlesAndTooltips) {
  Seed(2, false);
  for (const char* name : {"antonwritingcheque", "envelopemoney"}) Profile().SetInt(str("found_") + name, 1, true);
  RecapView* view = Open();
  view->InitChapter(2);
  ASSERT_EQ(view->GetNumEvidences(), 2);
  EXPECT_EQ(view->GetEvidence(0).mSubtitle, str("evidence_sub_charityfoundation"));
  EXPECT_EQ(view->GetEvidence(1).mSubtitle, str(""));
  EXPECT_EQ(view->GetEvidence(1).mTooltip, str("evidence_desc_envelopmoney"));
}

// The list depends on the current chapter and its chapter_done flag. Finishing chapter 1 brings
// the first two people, and finishing chapter 4 adds duvazaz and nadia to six others. Finishing
// chapter 8 adds nobody, but changes nadia's portrait from unknown_up to nadia_up.
TEST_F(RecapViewTest, PeopleByChapterProgress) {
  struct Case {
    int chapter;
    bool done;
    std::vector<std::string> keys;
    const char* nadia;
  } const cases[] = {
      {-1, false, {}, nullptr},
      {1, false, {}, nullptr},
      {1, true, {"editor", "wendell"}, nullptr},
      {4, false, {"editor", "wendell", "mayor", "united", "anton", "keller"}, nullptr},
      {4,
       true,
       {"editor", "wendell", "mayor", "united", "anton", "keller", "duvazaz", "nadia"},
       "ui/recapscreen/profile/unknown_up"},
      {8,
       false,
       {"editor", "wendell", "mayor", "united", "anton", "keller", "duvazaz", "nadia", "director", "rosie", "chief"},
       "ui/recapscreen/profile/unknown_up"},
      {8,
       true,
       {"editor", "wendell", "mayor", "united", "anton", "keller", "duvazaz", "nadia", "director", "rosie", "chief"},
       "ui/recapscreen/profile/nadia_up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chapter) + (c.done ? " done" : ""));
    // Each case starts with fresh services and a new player, so that flags set for the case before
    // cannot add people to this one.
    RestartServices();
    AddPlayer("Ann");
    if (c.chapter >= 0) Profile().SetCurChapter(c.chapter);
    if (c.done) Profile().SetInt(str::getFormatted("chapter_done_%d", c.chapter), 1, true);
    // The journal never reads the flags the story scenes set.
    Profile().SetInt("met_editor", 1, true);
    RecapView* view = Open();
    std::vector<std::string> keys;
    for (int i = 0; i < view->GetNumProfiles(); ++i) {
      const RecapView::Profile& person = view->GetProfile(i);
      keys.push_back(person.mKey.c_str());
      EXPECT_EQ(person.mTooltip, str("profile_desc_met_") + person.mKey);
      if (person.mKey == "nadia") { EXPECT_EQ(person.mPortrait, str(c.nadia)); }
      if (person.mKey == "anton") { EXPECT_EQ(person.mPortrait, str("ui/recapscreen/profile/anton_up")); }
    }
    EXPECT_EQ(keys, c.keys);
    Close(mModal);
  }
}

// Two people are visible at a time, at x 570 and 695, and the buttons move the window by one
// person. With six people it can start at 4 at the latest, so the six steps forward stop there.
// Turning the page keeps the window, while the evidence window goes back to 0.
TEST_F(RecapViewTest, PeoplePageOneAtATimeAndKeepTheirPlaceAcrossPages) {
  Seed(3, true);
  RecapView* view = Open();
  ASSERT_EQ(view->GetNumProfiles(), 6);
  EXPECT_EQ(view->GetProfile(0).mButton->GetPosition(), TPoint(570, 172));
  EXPECT_EQ(view->GetProfile(1).mButton->GetPosition(), TPoint(695, 172));
  EXPECT_FALSE(view->GetProfile(2).mButton->IsVisible());
  EXPECT_FALSE(ButtonShown("profiles_prev"));
  EXPECT_TRUE(ButtonShown("profiles_next"));
  for (int i = 0; i < 6; ++i) view->OnBtnProfilesNext();
  EXPECT_EQ(view->GetFirstProfile(), 4);
  EXPECT_TRUE(view->GetProfile(5).mButton->IsVisible());
  EXPECT_EQ(view->GetProfile(5).mButton->GetPosition(), TPoint(695, 172));
  EXPECT_FALSE(ButtonShown("profiles_next"));
  EXPECT_TRUE(ButtonShown("profiles_prev"));
  view->OnBtnChapterNext();
  EXPECT_EQ(view->GetFirstProfile(), 4);
  EXPECT_TRUE(view->GetProfile(4).mButton->IsVisible());
  view->OnBtnProfilesPrev();
  EXPECT_EQ(view->GetFirstProfile(), 3);
}

// The journal uses the game's display with its own set of states: the chapter tab is selected on
// opening, the list and inventory tabs are hidden, and hint and battery are disabled.
TEST_F(RecapViewTest, TheDisplayServesOnlyTheJournal) {
  Seed(0, false);
  RecapView* view = Open();
  const GameHud& hud = *view->GetHud();
  struct Case {
    int button;
    int state;
  } const cases[] = {{GameHud::kMenu, HudButton::kUp},          {GameHud::kMap, HudButton::kDisabled},
                     {GameHud::kListTab, HudButton::kHidden},   {GameHud::kInventoryTab, HudButton::kHidden},
                     {GameHud::kJournal, HudButton::kDisabled}, {GameHud::kChapterTab, HudButton::kDown},
                     {GameHud::kGameTab, HudButton::kUp}};
  for (const Case& c : cases) EXPECT_EQ(hud.GetButton(c.button)->GetState(), c.state) << c.button;
  EXPECT_EQ(hud.GetHintButton()->GetState(), HudButton::kDisabled);
  EXPECT_EQ(hud.GetBattery()->GetState(), HudButton::kDisabled);
  EXPECT_FLOAT_EQ(hud.GetHintChargeMeter(), 0.0f);
  const auto& figure = view->GetLittleOde().mFigure;
  EXPECT_EQ(figure->mSpec.mMatrix[2], TVec3(764, 534, 1));
  EXPECT_NEAR(figure->mSpec.mMatrix[0].x, 0.7921f, 1e-5);
  EXPECT_EQ(view->GetLittleOde().mEyes->GetParent(), figure.get());
}

// The static call finds the open journal without being given its view, and its result tells
// whether a RecapView was found. The journal takes over the battery units, but its battery button
// stays disabled.
TEST_F(RecapViewTest, TheSceneHandsItsHintMeterAndBatteriesToTheJournalsView) {
  Seed(0, false);
  RecapView* view = Open();
  EXPECT_TRUE(RecapView::HandHintValueToJournal(nullptr, 0.5f, 3));
  EXPECT_EQ(view->GetHud()->GetBatteryUnit(), 3);
  EXPECT_EQ(view->GetHud()->GetBattery()->GetState(), HudButton::kDisabled);

  // A journal whose "view" is of another type is left alone, with a line.
  auto* other = new TModalWindow();
  // Pushed over the open journal, this window is now the one searched. Its child has the right
  // name but the wrong type, so the call returns false and does not fall back to the journal
  // beneath.
  mManager->PushModal(other);
  Button(other, "view");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(RecapView::HandHintValueToJournal(nullptr, 0.25f, 1));
  EXPECT_FALSE(RecapView::HandHintValueToJournal(mScreen, 0.25f, 1));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("no RecapView"), std::string::npos) << log;
  EXPECT_EQ(view->GetHud()->GetBatteryUnit(), 3);
}

}  // namespace
