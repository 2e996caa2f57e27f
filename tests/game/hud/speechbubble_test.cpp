// ctest-labels: hud;display
#include "game/hud/speechbubble.h"

#include "core/text/textgraphic.h"
#include "core/text/textsprite.h"
#include "game/hud/hudbutton.h"
#include "widgetstestsupport.h"

using widgetstest::Text;
using Sounds = std::vector<std::string>;

namespace {

// Checks the speech bubble's frame, its typed text, the choice of its size and its behaviour as a
// button. SetUp writes 32 pixel tiles, so the expected sizes are multiples of 32 plus the frame's
// edges. Typing advances when Step moves the clock and Evolve then runs, and both are needed for
// each frame. Mouse tests set the state to normal first, because a new bubble is inactive and does
// not react, and TakeSounds returns what was played since its last call.
class SpeechBubbleTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override {
    WidgetsFixture::SetUp();
    if (IsSkipped()) return;
    PutBubbleTiles("bubble", 32);
  }
  // Lines of the text in the dialog font, centred, line height 16.
  static int Lines(const char* text, unsigned width) {
    // Create hands over a raw layout that must be given back with Destroy, so the line count is
    // read before that.
    TTextGraphic* layout = TTextGraphic::Create(text, width, 320, 5, SpeechBubble::kFont, 16, TColor(0, 0, 0, 1));
    int lines = layout->GetLineCount();
    TTextGraphic::Destroy(layout);
    return lines;
  }
  static std::string Shown(const SpeechBubble& bubble) { return Text(bubble.GetText()->GetText()); }
  // A clickable 2 x 2 bubble at (400, 300): its tiles cover 336..463 by 236..363.
  std::shared_ptr<SpeechBubble> Button() {
    auto bubble = SpeechBubble::Create(0, 2, 2, 0, "", "", "", 0);
    bubble->SetPosition(400, 300);
    bubble->SetState(SpeechBubble::kNormal);
    return bubble;
  }
  // The horizontal scale of the frame, read from the first row of its matrix. Hovering raises it
  // to 1.1.
  static float Scale(const SpeechBubble& bubble) { return bubble.GetFrame()->mSpec.mMatrix[0].x; }
};

TEST_F(SpeechBubbleTest, TheFrameIsHeldTo16By12Tiles) {
  auto bubble = SpeechBubble::Create(0, 20, 15, 0, "", "", "", 0);
  EXPECT_EQ(bubble->GetColumns(), 16);
  EXPECT_EQ(bubble->GetRows(), 12);
  // 16 tiles of 32 pixels are 512, and the width counts 8 more. The three-column bubble below
  // follows the same sum: 96 + 8 is 104.
  EXPECT_EQ(bubble->GetWidth(), 520);
  EXPECT_EQ(bubble->GetState(), SpeechBubble::kInactive);
  // The centre, 16 tiles on the top and bottom edges, 12 on the sides and
  // four corners, each with its shadow.
  EXPECT_EQ(bubble->GetFrame()->GetChildren().size(), 2u * (1 + 2 * 16 + 2 * 12 + 4));
  const auto& text = bubble->GetText();
  EXPECT_EQ(text->GetTextWidth(), 512u);
  EXPECT_EQ(text->GetTextHeight(), 384u);
  EXPECT_EQ(text->GetLayer(), 2);
  EXPECT_EQ(text->GetFlags(), 0u);
  // Half of the 512 by 384 text box, taken to the left and up from the bubble's centre.
  EXPECT_EQ(text->mSpec.mMatrix[2].x, -256.0f) << "the box is the centre area, text from its top-left";
  EXPECT_EQ(text->mSpec.mMatrix[2].y, -192.0f);
  EXPECT_FALSE(bubble->GetInnerButton()->IsVisible());

  auto centred = SpeechBubble::Create(0, 3, 2, 0, "", "", "", 1);
  // The last argument of 1 centres the text: its flags become 5 and its origin moves to the middle
  // of the bubble.
  EXPECT_EQ(centred->GetText()->GetFlags(), 5u);
  EXPECT_EQ(centred->GetText()->mSpec.mMatrix[2].x, 0.0f);
  EXPECT_EQ(centred->GetWidth(), 104);
}

TEST_F(SpeechBubbleTest, TheFrameSurroundsTheCentreWithItsShadowBelowAndRight) {
  auto bubble = SpeechBubble::Create(0, 3, 2, 0, "", "", "", 0);
  const TRect box = bubble->GetRect(TDrawSpec(), -1);
  // 96 x 64 of centre and a 32 pixel edge all round; shadows 3 further.
  EXPECT_EQ(box.left, -80);
  EXPECT_EQ(box.top, -64);
  EXPECT_EQ(box.right, 83);
  EXPECT_EQ(box.bottom, 67);
  bubble->ShowShadow(false);
  // The first child of the frame is a shadow piece.
  EXPECT_EQ(bubble->GetFrame()->GetChildren().front()->IsVisible(), false);
  bubble->ShowSpeech(false);
  EXPECT_FALSE(bubble->GetText()->IsVisible());
  bubble->ShowBubble(true);
  EXPECT_FALSE(bubble->GetText()->IsVisible()) << "ShowBubble leaves the text";
  // ShowBubble(true) shows every piece of the frame, including the shadows hidden a few lines
  // above.
  for (const auto& piece : bubble->GetFrame()->GetChildren()) EXPECT_TRUE(piece->IsVisible());
}

TEST_F(SpeechBubbleTest, MissingTilesLayTheFrameOutAsDefaultTiles) {
  testing::internal::CaptureStderr();
  auto bubble = SpeechBubble::Create(0, 2, 2, 0, "ui/none/middle", "ui/none/corner", "ui/none/side", 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("SpeechBubble: tile image ui/none/middle missing"), std::string::npos) << log;
  // Two columns at the default tile size of 32 pixels.
  EXPECT_EQ(bubble->GetText()->GetTextWidth(), 64u);
  EXPECT_EQ(bubble->GetText()->GetTextHeight(), 64u);
}

TEST_F(SpeechBubbleTest, TypingShowsAWholeCharacterEvery16Ms) {
  auto bubble = SpeechBubble::Create(0, 4, 2, 0, "", "", "", 0);
  // The literal is split before the b because b is a hex digit and would otherwise be read as part
  // of the escape.
  bubble->SetInput("a\xC3\xA9" "b");  // a, e acute (two bytes), b
  // The first two frames show nothing, then one character appears per frame. The two-byte letter
  // arrives whole in frame 4, so the text is never cut inside a character.
  const char* expected[] = {"", "", "a", "a\xC3\xA9", "a\xC3\xA9" "b", "a\xC3\xA9" "b"};
  for (int frame = 0; frame < 6; ++frame) {
    Step(16);
    bubble->Evolve();
    EXPECT_EQ(Shown(*bubble), expected[frame]) << "frame " << frame + 1;
    EXPECT_EQ(bubble->IsDone(), frame >= 4) << "frame " << frame + 1;
  }

  auto frozen = SpeechBubble::Create(0, 4, 2, 0, "", "", "", 0);
  frozen->SetInput("abc");
  Prefs().mFreezeTime = true;
  for (int frame = 0; frame < 5; ++frame) {
    Step(16);
    frozen->Evolve();
  }
  EXPECT_EQ(Shown(*frozen), "");
  Prefs().mFreezeTime = false;

  // A long frame types several characters at once.
  Step(16);
  frozen->Evolve();
  Step(1000);
  frozen->Evolve();
  Step(16);
  frozen->Evolve();
  // Three frames are enough here, where frames of 16 ms would need five to show three characters.
  EXPECT_EQ(Shown(*frozen), "abc");
}

TEST_F(SpeechBubbleTest, SkipShowsTheRestAtOnceAndNewInputKeepsWhatIsShown) {
  auto bubble = SpeechBubble::Create(0, 4, 2, 0, "", "", "", 0);
  bubble->SetInput("hello");
  for (int frame = 0; frame < 4; ++frame) {
    Step(16);
    bubble->Evolve();
  }
  // Two frames pass before the first letter, so four frames show two letters.
  ASSERT_EQ(Shown(*bubble), "he");
  bubble->Skip();
  EXPECT_EQ(Shown(*bubble), "hello");
  EXPECT_TRUE(bubble->IsDone());
  // Text set from outside makes it visible whether a second Skip writes the input again.
  bubble->GetText()->SetText("changed");
  bubble->Skip();
  EXPECT_EQ(Shown(*bubble), "changed") << "a finished bubble is left alone";

  bubble->SetInput("hello world");
  EXPECT_EQ(Shown(*bubble), "changed");
  Step(16);
  bubble->Evolve();
  // Five characters were typed already, so the sixth of the new input, the space, is added to
  // whatever text is shown.
  EXPECT_EQ(Shown(*bubble), "changed ") << "typing goes on from the typed count";
}

TEST_F(SpeechBubbleTest, TileDimensionsFitTheTextAndNarrowOneRowBubbles) {
  const char* notebook = "Where did I put my notebook";
  // The expected sizes rest on how the font breaks these lines, so the breaks are asserted first.
  // The widths are 7, 3 and 2 tiles of 32 pixels.
  ASSERT_EQ(Lines(notebook, 224), 1);
  ASSERT_EQ(Lines(notebook, 96), 2);
  ASSERT_EQ(Lines(notebook, 64), 3);
  const char* story =
      "The porter said the camera was left in the lobby, but the clerk at the desk never saw it, and the night "
      "guard swears that nobody came in after midnight.";
  ASSERT_EQ(Lines(story, 224), 5);
  struct Case {
    const char* text;
    int columns, rows;
  } cases[] = {{notebook, 3, 1}, {"Hello", 2, 1}, {story, 7, 3}};
  for (const Case& c : cases) {
    // Starting at -1 shows that both results are written.
    int columns = -1, rows = -1;
    SpeechBubble::ComputeTileDimensions(columns, rows, c.text, SpeechBubble::kFont, 16, 32, 7);
    EXPECT_EQ(columns, c.columns) << c.text;
    EXPECT_EQ(rows, c.rows) << c.text;
  }
  // Sizes that cannot lay out are held to one tile of one line.
  int columns = -1, rows = -1;
  SpeechBubble::ComputeTileDimensions(columns, rows, "Hello", SpeechBubble::kFont, 0, 0, 0);
  EXPECT_GE(columns, 1);
  EXPECT_GE(rows, 1);
  // Three tiles are the 96 pixels measured above, where the text takes two lines.
  EXPECT_EQ(SpeechBubble::ComputeNumLine(3, notebook, 16, 5), 2);
}

TEST_F(SpeechBubbleTest, AnActiveBubbleHoversPressesAndReleases) {
  auto bubble = Button();
  bubble->SetState(SpeechBubble::kInactive);
  EXPECT_FALSE(bubble->OnMouseMove(TPoint(400, 300))) << "inactive: no mouse reaction";
  EXPECT_TRUE(TakeSounds().empty());

  bubble->SetState(SpeechBubble::kNormal);
  EXPECT_FALSE(bubble->OnMouseDown(TPoint(400, 300))) << "a press needs the hover first";
  EXPECT_TRUE(bubble->OnMouseMove(TPoint(400, 300)));
  EXPECT_EQ(bubble->GetState(), SpeechBubble::kHover);
  EXPECT_FLOAT_EQ(Scale(*bubble), 1.1f);
  EXPECT_EQ(TakeSounds(), Sounds{"audio/sound/mouseover.ogg"});
  EXPECT_TRUE(bubble->OnMouseMove(TPoint(410, 310)));
  EXPECT_TRUE(TakeSounds().empty()) << "once on entering";
  EXPECT_FALSE(bubble->OnMouseMove(TPoint(100, 100)));
  EXPECT_EQ(bubble->GetState(), SpeechBubble::kNormal);
  EXPECT_FLOAT_EQ(Scale(*bubble), 1.0f);

  bubble->OnMouseMove(TPoint(400, 300));
  // Drops the hover sound, so the next check sees the click alone.
  TakeSounds();
  EXPECT_TRUE(bubble->OnMouseDown(TPoint(400, 300)));
  EXPECT_EQ(bubble->GetState(), SpeechBubble::kPressed);
  EXPECT_FLOAT_EQ(Scale(*bubble), 1.0f);
  EXPECT_EQ(TakeSounds(), Sounds{"audio/sound/click_generic.ogg"});
  EXPECT_TRUE(bubble->OnMouseMove(TPoint(460, 360))) << "pressed: the drawn rectangle counts";
  EXPECT_FALSE(bubble->OnMouseUp(TPoint(100, 100)));
  EXPECT_EQ(bubble->GetState(), SpeechBubble::kNormal);
  // Releasing outside returns false, yet it still plays the release sound and ends the press.
  EXPECT_EQ(TakeSounds(), Sounds{"audio/sound/click_select1.ogg"});
}

TEST_F(SpeechBubbleTest, HiddenBubblesAreNeverHitAndEmptySoundsAreSilent) {
  auto bubble = Button();
  bubble->SetSound("", "", "");
  EXPECT_TRUE(bubble->OnMouseMove(TPoint(400, 300)));
  EXPECT_TRUE(bubble->OnMouseDown(TPoint(400, 300)));
  EXPECT_TRUE(bubble->OnMouseUp(TPoint(400, 300)));
  EXPECT_TRUE(TakeSounds().empty());

  bubble->SetVisible(false);
  EXPECT_FALSE(bubble->OnMouseMove(TPoint(400, 300)));
  // The hidden bubble has not entered the hover state either.
  EXPECT_EQ(bubble->GetState(), SpeechBubble::kNormal);

  // Placed under a parent: points are the tree's root coordinates.
  auto parent = TSprite::Create(0);
  parent->mSpec.mMatrix[2] = TVec3(100, 0, 1);
  auto child = Button();
  parent->AddChild(child);
  // The parent moves the child 100 to the right, to 436..563 across, so 400 now misses and 500 is
  // its centre.
  EXPECT_FALSE(child->OnMouseMove(TPoint(400, 300)));
  EXPECT_TRUE(child->OnMouseMove(TPoint(500, 300)));
}

}  // namespace
