// ctest-labels: hud;display
#include "game/hud/feedback.h"

#include "core/anim/animatedsprite.h"
#include "core/text/textsprite.h"
#include "game/hud/popup.h"
#include "game/hud/speechbubble.h"
#include "widgetstestsupport.h"

using widgetstest::Text;
using Sounds = std::vector<std::string>;

namespace {

// The layer with its fields in reach.
class TestFeedback : public Feedback {
 public:
  using Feedback::Feedback;
  using Feedback::mAnimFx;
  using Feedback::mArrows;
  using Feedback::mLevelTime;
  using Feedback::mPopup;
  using Feedback::mSentinels;
  using Feedback::mSparkle;
  using Feedback::mSpriteFx;
  using Feedback::mThoughtBubble;
  using Feedback::mThoughtCount;
  using Feedback::mThoughtCursor;
  using Feedback::mThoughtState;
  using Feedback::mTooltip;
};

// The tripled t in two of the names is part of the key; spelt otherwise here, the checks would
// read other entries than the ones the layer sets.
constexpr const char* kFlags[] = {"tut_silhouette_done", "tut_silhouettte_obj", "tut_silhouettte_started",
                                  "tut_inventory_done",  "tut_battery_done",    "tut_hint_done",
                                  "tut_ctd_done",        "tut_popup_yes",       "tut_popup_no"};

class FeedbackTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override {
    WidgetsFixture::SetUp();
    if (IsSkipped()) return;
    PutBubbleTiles("bubble", 32);
    PutBubbleTiles("tutbubble", 32);
    // The artwork is registered before the layer is made, because a layer already holds its arrows
    // and its sparkle once Init returns.
    Animation(Feedback::kArrowAnimation, 3, 16);
    Animation(Feedback::kSparkleAnimation, 2, 16);
    mLayer = Make();
  }
  std::shared_ptr<TestFeedback> Make() {
    auto layer = std::make_shared<TestFeedback>(5);
    layer->Init(7, false);
    return layer;
  }
  // One frame of play: the clock, the layer and the animations.
  void Frame(uint32_t ms = 16) {
    Step(ms);
    mLayer->Evolve();
  }
  std::shared_ptr<Popup> ShowPopup() {
    auto popup = Popup::Create(400, 160, 0);
    popup->SetPosition(400, 300);
    mLayer->AddCurrentPopup(popup);
    return popup;
  }
  static bool IsChild(const TSprite& parent, const TSprite* child) {
    for (const auto& c : parent.GetChildren())
      if (c.get() == child) return true;
    return false;
  }
  std::shared_ptr<TestFeedback> mLayer;
};

TEST_F(FeedbackTest, ANewLayerResetsTheTutorialFlagsAndInitStartsTheClock) {
  // The flags start at 5, a value the reset does not write, so the 0 or -1 read afterwards comes
  // from the new layer.
  for (const char* flag : kFlags) State().SetState(flag, 5);
  auto layer = Make();
  for (const char* flag : kFlags)
    EXPECT_EQ(Text(State().GetState(flag)), std::string(flag) == "tut_silhouettte_obj" ? "-1" : "0") << flag;
  EXPECT_EQ(layer->GetTutorialId(), 7);
  EXPECT_EQ(layer->GetLevelTime(), 0);
  EXPECT_TRUE(layer->IsKindOf(Feedback::ClassId()));
  EXPECT_TRUE(layer->IsKindOf(TSprite::ClassId()));
  for (const auto& arrow : layer->mArrows) {
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->GetLayer(), 100);
    EXPECT_FALSE(arrow->IsVisible());
    EXPECT_TRUE(IsChild(*layer, arrow.get()));
  }
  EXPECT_EQ(layer->mSparkle->GetNumFrames(), 2);

  // No opening thought without its text.
  Levels().mCurrent = "HOG_Test";
  layer->Init(3, true);
  EXPECT_EQ(layer->mThoughtCount, 0);
  EXPECT_EQ(Text(layer->GetCurrentThoughtKey()), "");
}

TEST_F(FeedbackTest, TheLevelTimeStopsForPopupsAndAfterADay) {
  Frame(16);
  Frame(16);
  EXPECT_EQ(mLayer->GetLevelTime(), 32);
  Prefs().mFreezeTime = true;
  Frame(16);
  EXPECT_EQ(mLayer->GetLevelTime(), 32);
  Prefs().mFreezeTime = false;
  ShowPopup();
  Frame(16);
  EXPECT_EQ(mLayer->GetLevelTime(), 32) << "not while a popup shows";
  mLayer->RemoveCurrentPopup();
  Frame(16);
  EXPECT_EQ(mLayer->GetLevelTime(), 48);
  // One millisecond below a day of 24 x 60 x 60 x 1000 = 86400000. The limit is tested before a
  // frame is added, so the next frame overshoots to 86400015 and the one after it adds nothing.
  mLayer->mLevelTime = 86399999;
  Frame(16);
  EXPECT_EQ(mLayer->GetLevelTime(), 86400015);
  Frame(16);
  EXPECT_EQ(mLayer->GetLevelTime(), 86400015);
}

TEST_F(FeedbackTest, ShowLastThoughtWalksBackThroughTheHistory) {
  mLayer->ShowLastThought();
  EXPECT_EQ(Text(mLayer->GetCurrentThoughtKey()), "") << "nothing remembered yet";
  for (const char* key : {"A", "B", "C"}) mLayer->AddCurrentThought(key, true, false);
  mLayer->AddCurrentThought("unremembered", false, false);
  EXPECT_EQ(mLayer->mThoughtCount, 3);
  EXPECT_EQ(mLayer->mThoughtCursor, 2);
  // Takes "unremembered" off the screen, so the first press finds no bubble showing and brings up
  // C, the newest one kept. Past A, the oldest, the walk wraps round to C again.
  mLayer->mThoughtBubble->SetVisible(false);
  std::vector<std::string> shown;
  for (int press = 0; press < 4; ++press) {
    mLayer->ShowLastThought();
    shown.push_back(Text(mLayer->GetCurrentThoughtKey()));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"C", "A", "C", "B"}));

  // 3 kept thoughts and 30 more are too many for the history: it stops at kMaxThoughts, and the
  // cursor rests on the last slot.
  for (int i = 0; i < 30; ++i) mLayer->AddCurrentThought("more", true, false);
  EXPECT_EQ(mLayer->mThoughtCount, Feedback::kMaxThoughts) << "later ones are shown, not kept";
  EXPECT_EQ(mLayer->mThoughtCursor, Feedback::kMaxThoughts - 1);
}

TEST_F(FeedbackTest, AThoughtFadesInUnlessInstantAndAPressFadesItOut) {
  mLayer->AddCurrentThought("thought_a", true, false);
  // A copy of the pointer and not a reference, so it still means this first bubble once
  // mThoughtBubble has been replaced.
  const auto bubble = mLayer->mThoughtBubble;
  EXPECT_TRUE(IsChild(*mLayer, bubble.get()));
  EXPECT_EQ(bubble->GetAlpha(), 0.0f);
  EXPECT_EQ(bubble->GetText()->GetFlags(), 5u) << "a thought's text is centred";
  EXPECT_TRUE(bubble->IsDone()) << "shown whole, not typed";
  TPoint expected;
  mLayer->ComputeThoughtPos(expected, bubble->GetColumns(), bubble->GetRows());
  EXPECT_EQ(bubble->mSpec.mMatrix[2].x, float(expected.x));
  EXPECT_EQ(bubble->mSpec.mMatrix[2].y, float(expected.y));
  Prefs().mFreezeTime = true;
  Frame(16);
  EXPECT_EQ(bubble->GetAlpha(), 1.0f) << "fades run on interface time";
  Prefs().mFreezeTime = false;

  EXPECT_FALSE(mLayer->OnMouseDown(TPoint(20, 20))) << "a press elsewhere is not taken...";
  EXPECT_EQ(mLayer->mThoughtState, 2) << "...but starts the fade-out";
  Frame(16);
  EXPECT_FALSE(bubble->IsVisible());

  mLayer->AddCurrentThought("thought_b", false, true);
  EXPECT_FALSE(IsChild(*mLayer, bubble.get())) << "the old bubble is replaced";
  EXPECT_EQ(mLayer->mThoughtBubble->GetAlpha(), 1.0f) << "instant";
  EXPECT_TRUE(mLayer->OnMouseDown(expected)) << "a press on the bubble is taken";
}

TEST_F(FeedbackTest, ThoughtPositionsAndConditions) {
  TPoint at;
  mLayer->ComputeThoughtPos(at, 7, 3);
  // The offsets fit half of a bubble two tiles larger than 7 by 3, at 32 pixels a tile: 9 x 32 / 2
  // = 144 and 5 x 32 / 2 = 80.
  EXPECT_EQ(at.x, 744 - 144);
  EXPECT_EQ(at.y, 528 - 80);

  State().SetState("num_found", 1);
  mLayer->EvolveThoughtConditions("later", 4, 100, "", 0, true);
  EXPECT_EQ(mLayer->mThoughtCount, 0) << "before its time";
  // Reaching the time is enough: at 100 the thought due at 100 is shown, while "found" is still
  // refused because num_found is 1 and it asks for 2.
  mLayer->mLevelTime = 100;
  mLayer->EvolveThoughtConditions("found", 5, 0, "num_found", 2, true);
  EXPECT_EQ(mLayer->mThoughtCount, 0) << "the state value is below the minimum";
  mLayer->EvolveThoughtConditions("later", 4, 100, "", 0, true);
  EXPECT_EQ(mLayer->mThoughtCount, 1);
  EXPECT_EQ(mLayer->mSentinels[4], 1);
  // With the old bubble hidden, a bubble still on the screen cannot be what holds the repeat back;
  // the sentinel set to 1 is.
  mLayer->mThoughtBubble->SetVisible(false);
  mLayer->EvolveThoughtConditions("later", 4, 100, "", 0, true);
  EXPECT_EQ(mLayer->mThoughtCount, 1) << "once only";
  // The step is an index into mSentinels, whose slots run from 0 to 19, so 20 and -1 are the
  // nearest values outside on either side.
  mLayer->EvolveThoughtConditions("out", 20, 0, "", 0, true);
  mLayer->EvolveThoughtConditions("out", -1, 0, "", 0, true);
  EXPECT_EQ(mLayer->mThoughtCount, 1) << "steps outside 0 to 19 are ignored";
}

TEST_F(FeedbackTest, TooltipsAreKeptOnTheScreenAndLast2500Ms) {
  // "A quick look" fits one line in three columns, not in two.
  ASSERT_EQ(SpeechBubble::ComputeNumLine(2, "A quick look", 16, 5), 2);
  ASSERT_EQ(SpeechBubble::ComputeNumLine(3, "A quick look", 16, 5), 1);
  // A tooltip of this width stays 64 pixels away from both sides of the 800 pixel wide screen: 10
  // is moved to 64 and 790 to 800 - 64 = 736, while 400 is left alone.
  struct Case {
    int x, shownX;
  } cases[] = {{10, 64}, {790, 736}, {400, 400}};
  for (const Case& c : cases) {
    mLayer->AddCurrentTooltip(TPoint(c.x, 200), "A quick look", "");
    const auto& bubble = mLayer->mTooltip.mBubble;
    EXPECT_EQ(bubble->GetColumns(), 3);
    EXPECT_EQ(bubble->GetRows(), 1);
    EXPECT_EQ(bubble->mSpec.mMatrix[2].x, float(c.shownX)) << c.x;
    EXPECT_EQ(Text(bubble->GetInput()), "A quick look") << "no line break without a second line";
  }
  mLayer->AddCurrentTooltip(TPoint(400, 200), "Hi", "A quick look");
  EXPECT_EQ(mLayer->mTooltip.mBubble->GetColumns(), 3) << "sized for the longer line";
  EXPECT_EQ(mLayer->mTooltip.mBubble->GetRows(), 1) << "two lines in one row of tiles";
  EXPECT_EQ(Text(mLayer->mTooltip.mBubble->GetInput()), "Hi<br>A quick look");

  const auto bubble = mLayer->mTooltip.mBubble;
  Frame(16);
  EXPECT_EQ(bubble->GetAlpha(), 1.0f);
  int shownFor = 0;
  // Counts how long the bubble stays at full alpha, in steps of 100 ms. The bound of 5000 ends the
  // loop for a tooltip that does not fade, which then fails the check on shownFor.
  while (bubble->GetAlpha() == 1.0f && shownFor < 5000) {
    Frame(100);
    shownFor += 100;
    if (shownFor == 1000) mLayer->RefreshCurrentTooltip();
  }
  // The refresh at 1000 ms runs out at 3500; the next frame starts the
  // fade-out and the one after it (a fade takes one frame) ends it.
  EXPECT_EQ(shownFor, 3700);
  Frame(16);
  EXPECT_FALSE(bubble->IsVisible());
}

TEST_F(FeedbackTest, APopupIsDismissedByAnyPressAndStaysAChildUntilReplaced) {
  // This arrow is held, so it does not vanish by itself after its last frame: when it is gone
  // below, the popup has hidden it.
  mLayer->StartArrowPointer(TPoint(100, 100), 0, true, 2);
  TakeSounds();
  auto popup = ShowPopup();
  EXPECT_TRUE(mLayer->IsPopup());
  EXPECT_TRUE(IsChild(*mLayer, popup.get()));
  EXPECT_FALSE(mLayer->mArrows[2]->IsVisible()) << "a new popup stops the arrows";
  EXPECT_EQ(TakeSounds(), Sounds{Feedback::kPopupSound});
  // The caption: "tut_click_anywhere" at the popup's right, above its bottom.
  std::shared_ptr<TTextSprite> caption;
  for (const auto& child : popup->GetChildren())
    if (child->IsKindOf(TTextSprite::ClassId())) caption = std::static_pointer_cast<TTextSprite>(child);
  ASSERT_TRUE(caption);
  // 400 by 160 pixels take 12 by 5 whole tiles of 32. Half of that less 6 puts the caption at 192
  // - 6 = 186 and 80 - 6 = 74, counted from the popup's centre.
  EXPECT_EQ(caption->mSpec.mMatrix[2].x, 12 * 32 * 0.5f - 6);
  EXPECT_EQ(caption->mSpec.mMatrix[2].y, 5 * 32 * 0.5f - 6);
  EXPECT_EQ(caption->GetTextWidth(), 400u);
  EXPECT_EQ(caption->GetFlags(), 6u);
  Frame(16);
  EXPECT_EQ(popup->mSpec.mAlpha, 1.0f);

  EXPECT_TRUE(mLayer->OnMouseDown(TPoint(400, 300))) << "on the popup";
  EXPECT_FALSE(mLayer->IsPopup());
  Frame(16);
  EXPECT_EQ(popup->mSpec.mAlpha, 0.0f);
  EXPECT_TRUE(IsChild(*mLayer, popup.get()));
  EXPECT_TRUE(mLayer->OnMouseMove(TPoint(400, 300))) << "its rectangle still takes moves";
  EXPECT_FALSE(mLayer->OnMouseDown(TPoint(400, 300))) << "but not presses";
  EXPECT_FALSE(mLayer->OnMouseUp(TPoint(400, 300)));

  auto second = ShowPopup();
  EXPECT_FALSE(IsChild(*mLayer, popup.get()));
  // The press has to come first, and && guarantees that order: it is not taken, yet by the time
  // IsPopup is asked the popup is gone.
  EXPECT_TRUE(mLayer->OnMouseDown(TPoint(5, 5)) == false && !mLayer->IsPopup()) << "a press anywhere dismisses";
}

TEST_F(FeedbackTest, RemovingWithoutAPopupLeavesTheArrowsPlaying) {
  mLayer->StartArrowPointer(TPoint(100, 100), 0, true, 0);
  // With no popup to remove, the call must leave the arrows alone, although showing a popup stops
  // them.
  mLayer->RemoveCurrentPopup();
  EXPECT_TRUE(mLayer->mArrows[0]->IsVisible());
}

TEST_F(FeedbackTest, PopupTileDimensions) {
  // The columns fit bytes / 8 + 1, held at 10: 7 bytes give 1, 8 give 2, 79 give 10. The rows stay
  // at 1 until the columns run out; from 80 bytes on there are at least 2, and 240 bytes make 3.
  struct Case {
    int bytes, columns, rows;
  } cases[] = {{0, 1, 1}, {7, 1, 1}, {8, 2, 1}, {79, 10, 1}, {80, 10, 2}, {100, 10, 2}, {200, 10, 2}, {240, 10, 3}};
  for (const Case& c : cases) {
    int columns = -1, rows = -1;
    mLayer->ComputePopupTileDim(std::string(size_t(c.bytes), 'x').c_str(), columns, rows);
    EXPECT_EQ(columns, c.columns) << c.bytes;
    EXPECT_EQ(rows, c.rows) << c.bytes;
  }
}

TEST_F(FeedbackTest, ArrowsTurnAndHideAfterTheirLastFrameUnlessHeld) {
  mLayer->StartArrowPointer(TPoint(120, 80), 90, false, 0);
  const auto& arrow = mLayer->mArrows[0];
  EXPECT_TRUE(arrow->IsVisible());
  EXPECT_EQ(arrow->mSpec.mMatrix[2].x, 120.0f);
  // The first matrix row holds the cosine and sine of the angle, (0, 1) for 90 degrees. The
  // tolerance is needed because the cosine of a rounded angle is not exactly 0.
  EXPECT_NEAR(arrow->mSpec.mMatrix[0].x, 0.0f, 1e-6);
  EXPECT_NEAR(arrow->mSpec.mMatrix[0].y, 1.0f, 1e-6) << "a quarter turn";
  EXPECT_TRUE(arrow->IsPlaying(-1));
  for (int i = 0; i < 100 && arrow->IsVisible(); ++i) Frame(16);
  EXPECT_FALSE(arrow->IsVisible());
  EXPECT_EQ(arrow->GetCurrentFrame(), 0);

  mLayer->StartArrowPointer(TPoint(120, 80), 0, true, 1);
  for (int i = 0; i < 100; ++i) Frame(16);
  EXPECT_TRUE(mLayer->mArrows[1]->IsVisible()) << "held";
  mLayer->StopArrowPointer();
  EXPECT_FALSE(mLayer->mArrows[1]->IsVisible());

  // All arrows are hidden at this point, so one started by the index 7 or -1 would show up in the
  // loop below.
  for (int index : {7, -1}) mLayer->StartArrowPointer(TPoint(1, 1), 0, true, index);
  for (const auto& a : mLayer->mArrows) EXPECT_FALSE(a->IsVisible());

  mLayer->StartSparkle(TPoint(300, 200), false);
  // The sparkle is placed 100 pixels left of and above the point asked for: 300 - 100 = 200 and
  // 200 - 100 = 100.
  EXPECT_EQ(mLayer->mSparkle->mSpec.mMatrix[2].x, 200.0f);
  EXPECT_EQ(mLayer->mSparkle->mSpec.mMatrix[2].y, 100.0f);
  for (int i = 0; i < 100 && mLayer->mSparkle->IsVisible(); ++i) Frame(16);
  EXPECT_FALSE(mLayer->mSparkle->IsVisible());
}

TEST_F(FeedbackTest, TheEleventhEffectReplacesTheOneNearestItsEnd) {
  // Ten effects fill the slots in order. The least time left is 300, in slots 2 and 4, so the
  // eleventh effect has to choose between these two. No frame runs in this test, so mRemaining
  // still equals the duration given.
  const int durations[] = {900, 500, 300, 700, 300, 800, 1000, 600, 400, 950};
  for (int d : durations) mLayer->AddSpriteFx("fx/none", d, TPoint(10, 10));
  // Held, so that the replaced sprite stays alive: a freed one's address
  // may come back as the new sprite's.
  const std::shared_ptr<TSprite> lower = mLayer->mSpriteFx[2].mSprite;
  const std::shared_ptr<TSprite> upper = mLayer->mSpriteFx[4].mSprite;
  mLayer->AddSpriteFx("fx/new", 2000, TPoint(50, 60));
  EXPECT_FALSE(IsChild(*mLayer, lower.get())) << "a tie replaces the lower slot";
  EXPECT_TRUE(IsChild(*mLayer, upper.get()));
  EXPECT_EQ(mLayer->mSpriteFx[4].mSprite, upper);
  EXPECT_EQ(mLayer->mSpriteFx[4].mRemaining, 300);
  EXPECT_EQ(mLayer->mSpriteFx[2].mRemaining, 2000);
  EXPECT_EQ(mLayer->mSpriteFx[2].mSprite->mSpec.mMatrix[2].y, 60.0f);
  EXPECT_EQ(mLayer->mSpriteFx[2].mSprite->mSpec.mAlpha, 0.5f);

  // Animated effects have slots of their own, so this one goes to slot 0 although the sprite slots
  // are full. Its scale of (2, 3) lands on the diagonal of the matrix.
  mLayer->AddAnimFx(Feedback::kSparkleAnimation, 100, TPoint(5, 5), TVec2(2, 3));
  const auto& anim = mLayer->mAnimFx[0].mSprite;
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim->mSpec.mMatrix[0].x, 2.0f);
  EXPECT_EQ(anim->mSpec.mMatrix[1].y, 3.0f);
  EXPECT_TRUE(anim->IsPlaying(-1));
}

TEST_F(FeedbackTest, EffectsFadeWithThePlayTime) {
  mLayer->AddSpriteFx("fx/none", 0, TPoint(10, 10));
  mLayer->AddSpriteFx("fx/none", 125, TPoint(10, 10));
  const auto& gone = mLayer->mSpriteFx[0];
  const auto& shown = mLayer->mSpriteFx[1];
  Prefs().mFreezeTime = true;
  Frame(16);
  EXPECT_EQ(gone.mSprite->mSpec.mAlpha, 0.5f) << "frozen: no change";
  Prefs().mFreezeTime = false;
  // Six frames make 120 ms of play. From its start at 0.5 alpha moves by 0.5 in 125 ms, or 0.004 a
  // millisecond: the effect with no time to show falls to 0.5 - 0.48 = 0.02, and the other rises
  // to 0.5 + 0.48 = 0.98.
  for (int ms = 0; ms < 120; ms += 20) Frame(20);
  ASSERT_TRUE(gone.mSprite);
  EXPECT_NEAR(gone.mSprite->mSpec.mAlpha, 0.02f, 1e-4);
  EXPECT_FLOAT_EQ(shown.mSprite->mSpec.mAlpha, 0.98f);
  // At 140 ms both are past their 125: the falling effect is removed from its slot, and the rising
  // one is held at 1.0 where the sum would give 1.06.
  Frame(20);
  EXPECT_FALSE(gone.mSprite) << "gone after 125 ms";
  EXPECT_EQ(shown.mSprite->mSpec.mAlpha, 1.0f);
}

TEST_F(FeedbackTest, ProgressIsSavedAndRestoredOnlyForASavedScene) {
  AddPlayer("Ada");
  // This entry marks the scene as saved. LoadProgress restores nothing for a prefix without one,
  // as "hog_other" shows below.
  Profile().SetInt("hog_test_progress", 1, true);
  // Slots 0 and 19 are the first and last of the sentinels, so a save or load that missed either
  // end would show.
  mLayer->mSentinels[0] = 3;
  mLayer->mSentinels[19] = 9;
  mLayer->mLevelTime = 4567;
  State().SetState("tut_hint_done", 1);
  State().SetState("tut_silhouettte_obj", 4);
  mLayer->SaveProgress("hog_test");

  // Making a layer resets the flags, so the 1 and the 4 read at the end come from the profile and
  // not from the state set above.
  auto fresh = Make();
  EXPECT_EQ(Text(State().GetState("tut_hint_done")), "0");
  fresh->LoadProgress("hog_other");
  EXPECT_EQ(fresh->mSentinels[0], 0) << "no scene saved under that prefix";
  fresh->LoadProgress("hog_test");
  EXPECT_EQ(fresh->mSentinels[0], 3);
  EXPECT_EQ(fresh->mSentinels[19], 9);
  EXPECT_EQ(fresh->mLevelTime, 4567);
  EXPECT_EQ(Text(State().GetState("tut_hint_done")), "1");
  EXPECT_EQ(Text(State().GetState("tut_silhouettte_obj")), "4");
  EXPECT_EQ(Profile().GetInt("hog_test_sentinel_19"), 9);
  EXPECT_EQ(Profile().GetInt("hog_test_time"), 4567);
}

}  // namespace
