// ctest-labels: game;display
// The journal under the mouse: tooltips of icons, evidence and people, the
// picture popup of a torn photo, evidence or newspaper with its closing
// times, the score tabs, and what the display's buttons do.
#include <gtest/gtest.h>

#include <string>

#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudpopup.h"
#include "game/hud/popup.h"
#include "game/hud/speechbubble.h"
#include "game/journal/recapfeedback.h"
#include "journaltestsupport.h"

namespace {

// Frame pictures: 60 x 40, so a tooltip sits 40 (a portrait's 30) above its button.
const char* const kFrames[] = {"ui/recapscreen/minigames/frame_minigame_up",
                               "ui/recapscreen/minigames/frame_pd_up",
                               "ui/recapscreen/minigames/frame_pd_over",
                               "ui/recapscreen/minigames/frame_minigame_over",
                               "ui/recapscreen/evidence/frame_up",
                               "ui/recapscreen/evidence/frame_over",
                               "ui/recapscreen/profile/frame_up",
                               "ui/recapscreen/profile/frame_over",
                               "ui/recapscreen/newspaper/frame_snc_up",
                               "ui/recapscreen/newspaper/frame_snc_over",
                               "ui/common/buttons/tabup",
                               "ui/common/buttons/tabdown",
                               "ui/common/buttons/tabrollover"};

// Plays the mouse and the clock against an open journal. Click and Frame are the two ways the
// tests move it on: input first, then time in steps. Pictures must be registered before the
// journal opens, and those for the torn photo, the evidence and the newspaper are there so that
// each has something to show.
class RecapInputTest : public journaltest::RecapFixture {
 protected:
  void SetUp() override {
    RecapFixture::SetUp();
    if (IsSkipped()) return;
    for (const char* frame : kFrames) Picture(frame, 60, 40);
    Picture("ui/hiddenobject/popup/newspaperaffair", 200, 150);
    Picture("ui/hiddenobject/popup/corbin", 100, 100);
    Picture("cutscenes/animations/newspaper/snc_familyman", 300, 200);
  }
  // Chapter 0 with every level done, and, from chapter 2 on, one piece of evidence.
  RecapView* OpenChapter(int chapter) {
    // Marked as done in the same way as for the dossier; the chapter decides which icons, evidence
    // and people are listed.
    Seed(chapter, true);
    for (const char* level : {"plg_ChiefPruitt", "hog_ginjointalley01", "tpg_NewspaperAffair", "hlg_FamilyMan"})
      Profile().CompleteLevel(level);
    Profile().SetInt("found_corbin", 1, true);
    return Open();
  }
  // Sends the whole gesture, since the view remembers what is hovered from the move and treats
  // press and release as separate events.
  void Click(const TPoint& at) {
    mView->OnMouseMove(at);
    mView->OnMouseDown(at);
    mView->OnMouseUp(at);
  }
  // One frame of ms for the journal.
  void Frame(uint32_t ms) {
    // The clock has to advance before Evolve, or the journal would see no time pass.
    Step(ms);
    mView->Evolve();
  }
  const Feedback::Tooltip& Tooltip() const { return mView->GetFeedback()->GetTooltip(); }
  // Returns the text's key, not the displayed text, which would read "#####" for every tooltip.
  // Without a bubble it is empty.
  std::string TooltipText() const { return Tooltip().mBubble ? Tooltip().mBubble->GetInput().c_str() : ""; }
};

TEST_F(RecapInputTest, HoveringShowsTheTooltipAboveTheButtonAndMovesItToTheNext) {
  RecapView* view = OpenChapter(2);
  // Fatal, because evidence 0 is read just below.
  ASSERT_EQ(view->GetNumEvidences(), 1);
  const TPoint icon = view->GetIcon(1).mButton->GetPosition();  // plg_HotDogGuy, not completed: no tooltip
  const TPoint paper = view->GetIcon(11).mButton->GetPosition();
  const TPoint evidence = view->GetEvidence(0).mButton->GetPosition();
  const TPoint person = view->GetProfile(0).mButton->GetPosition();
  EXPECT_FALSE(view->OnMouseMove(icon));
  EXPECT_EQ(view->GetHoveredIcon(), -1);

  struct Case {
    TPoint at;
    std::string text;
    int raised;
  } const cases[] = {
      {paper, "recap_desc_hlg_FamilyMan", 40},
      {evidence, "evidence_desc_corbin", 40},
      {person, "profile_desc_met_editor", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(view->OnMouseMove(c.at));
    EXPECT_EQ(TooltipText(), c.text);
    // Row 2 of the matrix holds the position, so this is the bubble's height on screen: the
    // button's y less the raise.
    EXPECT_EQ(Tooltip().mBubble->mSpec.mMatrix[2].y, float(c.at.y - c.raised));
  }
  EXPECT_EQ(view->GetHoveredProfile(), 0);
  // Staying on it keeps the same tooltip alive; leaving everything clears the hovered indices.
  auto bubble = Tooltip().mBubble;
  // Lets a second run off the tooltip's timer, so that the full value afterwards can only come
  // from the new move.
  Frame(1000);
  view->OnMouseMove(person);
  EXPECT_EQ(Tooltip().mBubble, bubble);
  EXPECT_EQ(Tooltip().mTimer, Feedback::kTooltipMs);
  // An empty spot on the page: nothing takes the move.
  EXPECT_FALSE(view->OnMouseMove(TPoint(5, 300)));
  EXPECT_EQ(view->GetHoveredIcon(), -1);
  EXPECT_EQ(view->GetHoveredEvidence(), -1);
  EXPECT_EQ(view->GetHoveredProfile(), -1);
}

TEST_F(RecapInputTest, ThePicturePopupStaysTwoSecondsInAllAndHalfASecondAfterTheRelease) {
  // The same timing as the story popups. A release at 0 or 1500 ms still waits for the 2000 ms
  // mark, while one at 5000 closes at 5500. That the popup is still open at 5000 also shows it
  // waits for a release.
  struct Case {
    int waitBeforeRelease;  // ms the popup is open before the dismissing release
    int closesAfter;        // ms from opening
  } const cases[] = {{0, 2000}, {1500, 2000}, {5000, 5500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waitBeforeRelease);
    RestartServices();
    RecapView* view = OpenChapter(0);
    const TPoint photo = view->GetIcon(2).mButton->GetPosition();
    ASSERT_EQ(photo, TPoint(350, 310));
    // This click's own release opens the picture and must not count as the one that dismisses it.
    Click(photo);
    ASSERT_TRUE(view->IsPictureOpen());
    // A reference to the view's own pointer, which is emptied when the popup closes, so the checks
    // after that ask the view again.
    const auto& popup = view->GetPicturePopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->GetPicture()->mSpec.mMatrix[2], TVec3(400, 250, 1));
    EXPECT_EQ(popup->GetLayer(), 3);
    EXPECT_TRUE(popup->GetFrame()->IsVisible());
    int open = 0;
    // The count of ms since opening runs on through both loops. For the last case, 50 frames lead
    // to the release, 4 more reach 5400 with the popup still open, and the next frame closes it at
    // 5500.
    for (; open < c.waitBeforeRelease; open += 100) Frame(100);
    EXPECT_TRUE(view->OnMouseUp(TPoint(5, 5)));
    EXPECT_TRUE(view->OnMouseUp(TPoint(5, 5))) << "later releases go to the popup";
    for (; open < c.closesAfter - 100; open += 100) Frame(100);
    EXPECT_TRUE(view->IsPictureOpen()) << open;
    Frame(100);
    EXPECT_FALSE(view->IsPictureOpen());
    EXPECT_FALSE(view->GetPicturePopup());
    // Taken down before the next round restarts the services.
    Close(mModal);
  }
}

TEST_F(RecapInputTest, WhileThePopupIsOpenNothingElseReacts) {
  RecapView* view = OpenChapter(0);
  Click(view->GetIcon(2).mButton->GetPosition());
  ASSERT_TRUE(view->IsPictureOpen());
  const TPoint chiefPruitt = view->GetIcon(0).mButton->GetPosition();
  // The popup takes the move and reports it handled, but the button underneath does not light up.
  EXPECT_TRUE(view->OnMouseMove(chiefPruitt));
  EXPECT_EQ(view->GetIcon(0).mButton->GetState(), HudButton::kUp);
  EXPECT_EQ(view->GetHoveredIcon(), 2) << "still the photo's";
  const TPoint gameTab(397, 516);
  EXPECT_TRUE(view->OnMouseMove(gameTab));
  // True again although the tab stays up: the press is swallowed, not passed on.
  EXPECT_TRUE(view->OnMouseDown(gameTab));
  EXPECT_EQ(view->GetHud()->GetButton(GameHud::kGameTab)->GetState(), HudButton::kUp);
}

TEST_F(RecapInputTest, ThePressThatClosesATutorialPopupOpensNothing) {
  RecapView* view = OpenChapter(0);
  // Handed straight to the prompt, standing over the photo's icon as a tutorial popup would.
  view->GetFeedback()->AddCurrentPopup(Popup::Create(200, 100, 0));
  ASSERT_TRUE(view->GetFeedback()->IsPopup());
  const TPoint photo = view->GetIcon(2).mButton->GetPosition();
  // The press closes the popup and the release that follows lands on the photo; it must not open
  // it, or one click would do two things.
  Click(photo);
  EXPECT_FALSE(view->GetFeedback()->IsPopup());
  EXPECT_FALSE(view->IsPictureOpen()) << "the click only closed the popup";
  Click(photo);
  EXPECT_TRUE(view->IsPictureOpen()) << "the next click opens the photo";
}

TEST_F(RecapInputTest, EvidenceAndNewspapersOpenTheirPictures) {
  RecapView* view = OpenChapter(2);
  Click(view->GetEvidence(0).mButton->GetPosition());
  ASSERT_TRUE(view->IsPictureOpen());
  EXPECT_TRUE(view->GetPicturePopup()->GetFrame()->IsVisible());
  // Closes at once, without the two seconds a release would have to wait for.
  view->ClosePicturePopup();

  // The newspaper shows its headline and by-lines over the page, without the frame.
  Click(view->GetIcon(11).mButton->GetPosition());
  ASSERT_TRUE(view->IsPictureOpen());
  const auto& popup = view->GetPicturePopup();
  EXPECT_FALSE(popup->GetFrame()->IsVisible());
  int texts = 0;
  // Counts only text sprites, as the popup's picture and frame are children of other kinds.
  for (const auto& child : popup->GetChildren()) texts += child->IsKindOf(TTextSprite::ClassId()) ? 1 : 0;
  EXPECT_EQ(texts, 4);
  view->ClosePicturePopup();

  // A completed icon without a picture opens nothing.
  Click(view->GetIcon(1).mButton->GetPosition());
  EXPECT_FALSE(view->IsPictureOpen());
}

TEST_F(RecapInputTest, TheTabsSwitchThePanel) {
  RecapView* view = OpenChapter(0);
  Profile().SetChapterTimeSpent(0, 5000);
  // The time was changed after the journal had opened, so the chapter is set up again to bring it
  // in.
  view->InitChapter(0);
  // Reads the fourth child of the tab's root and casts it without a check, so it depends on the
  // order in which the panel adds its children. The list is fetched anew on each call because
  // switching tabs rebuilds the panel.
  auto panelValue = [&] {
    auto children = view->GetTabRoot()->GetChildren();
    return std::string(static_cast<TTextSprite&>(**std::next(children.begin(), 3)).GetText().c_str());
  };
  EXPECT_EQ(panelValue(), "3 ##### 3");
  const TPoint gameTab(397, 516);
  const TPoint chapterTab(285, 516);
  Click(gameTab);
  EXPECT_EQ(view->GetHud()->GetButton(GameHud::kGameTab)->GetState(), HudButton::kDown);
  EXPECT_EQ(view->GetHud()->GetButton(GameHud::kChapterTab)->GetState(), HudButton::kUp);
  // The two panels show different values, which is how the test tells which one is up.
  EXPECT_EQ(panelValue(), "0 ##### 12");
  // A press on an icon while the game tab is selected leaves the panel.
  const TPoint icon = view->GetIcon(0).mButton->GetPosition();
  // Hovered first, then pressed and released separately, so the panel can be checked while the
  // button is held.
  view->OnMouseMove(icon);
  EXPECT_TRUE(view->OnMouseDown(icon));
  EXPECT_EQ(panelValue(), "0 ##### 12");
  view->OnMouseUp(icon);
  Click(chapterTab);
  EXPECT_EQ(view->GetHud()->GetButton(GameHud::kChapterTab)->GetState(), HudButton::kDown);
  EXPECT_EQ(panelValue(), "3 ##### 3");
  // The selected tab takes a release again, and rebuilds the same panel.
  EXPECT_TRUE(view->OnMouseUp(chapterTab));
  EXPECT_EQ(panelValue(), "3 ##### 3");
}

TEST_F(RecapInputTest, ThePromptIsTheJournalsOwnWithoutTutorial) {
  RecapView* view = OpenChapter(0);
  const auto& prompt = view->GetFeedback();
  ASSERT_TRUE(prompt);
  EXPECT_TRUE(prompt->IsKindOf(RecapFeedback::ClassId()));
  EXPECT_TRUE(prompt->IsKindOf(Feedback::ClassId()));
  EXPECT_EQ(prompt->GetTutorialId(), 0);
  // One layer below the picture popup, which sits on 3.
  EXPECT_EQ(prompt->GetLayer(), 2);
  EXPECT_EQ(prompt->GetParent(), view->GetRoot().get());
  EXPECT_EQ(prompt->GetCurrentThoughtKey(), str()) << "no opening thought";
  Frame(100);
  EXPECT_EQ(prompt->GetLevelTime(), 200) << "each frame counts twice";
}

TEST_F(RecapInputTest, TheDisplaysPortraitBringsBackTheLastThought) {
  Picture("ui/hiddenobject/char_ode", 40, 60);
  RecapView* view = OpenChapter(0);
  const auto& prompt = view->GetFeedback();
  // The second argument decides whether a thought is remembered. The passing one is shown later
  // but not kept, so the portrait brings back the first.
  prompt->AddCurrentThought("thought_remembered", true, false);
  prompt->AddCurrentThought("thought_passing", false, false);
  // The release does its work and still returns false, so the result does not tell whether the
  // portrait was hit.
  EXPECT_FALSE(view->OnMouseUp(TPoint(754, 506)));
  EXPECT_EQ(prompt->GetCurrentThoughtKey(), str("thought_remembered"));
}

}  // namespace
