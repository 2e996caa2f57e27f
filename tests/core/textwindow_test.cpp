// ctest-labels: windows;display
#include "core/ui/textwindow.h"

#include "core/ui/button.h"
#include "core/render/renderer.h"
#include "core/text/textgraphic.h"
#include "widgettestsupport.h"

using namespace widgettest;

namespace {

// Drives a text window the way its layer and the mouse would, and checks it against the text
// graphic it holds. Windows are made from property strings, and a window without an area gets no
// graphic, so its methods have to work without one. For links, a press picks the link under the
// mouse, and a release on it looks up the window of that name and runs its button command. Drawing
// the stack clears the invalid state, which is why tests do so before checking what invalidates.
class TextWindowTest : public WidgetFixture {
 protected:
  // The extra properties go in before the closing brace, so a non-empty string has to begin with a
  // comma.
  TText* MakeText(const std::string& extra) {
    return Make<TText>(mLayer, "{ name = 'caption', x = 10, y = 20, w = 200, h = 100" + extra + " }");
  }
};

TEST(TextLabelTest, LabelsAreLookedUpUnlessMarkedOrNumbers) {
  struct Case {
    const char* label;
    bool lookUp;
    const char* shown;
  } cases[] = {
      {"#menu.title", true, "menu.title"}, {"12.50", true, "12.50"},      {"", true, ""},
      {"#menu.title", false, "#menu.title"}, {"menu.title", false, "menu.title"},
      // No string table in the process: the id stays.
      {"menu.title", true, "menu.title"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(TText::ResolveLabel(c.label, c.lookUp)), c.shown) << c.label;
}

TEST_F(TextWindowTest, FontDefaultsAndSizeZero) {
  // Without a script host the string table is off: labels show as written.
  TText* plain = MakeText(", label = 'hello'");
  ASSERT_NE(plain->GetTextGraphic(), nullptr);
  EXPECT_EQ(plain->GetTextGraphic()->GetLineHeight(), 16u);
  EXPECT_EQ(Text(plain->GetText()), "hello");
  TText* small = MakeText(", font = { '__DEFAULT', 0 }");
  // A size of zero selects 12, which differs from the 16 used when no font is given.
  EXPECT_EQ(small->GetTextGraphic()->GetLineHeight(), 12u);
  EXPECT_EQ(MakeText(", font = { '__DEFAULT', 22.7 }, flags = 5")->GetTextGraphic()->GetFlags(), 5u);
}

TEST_F(TextWindowTest, ZeroSizedWindowReportsAndHasNoText) {
  testing::internal::CaptureStderr();
  TText* empty = Make<TText>(mLayer, "{ name = 'flat', label = 'x', w = 0, h = 10 }");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ERROR: Attempting to create text window of size(0,0): named 'flat', label 'x'"),
            std::string::npos)
      << err;
  EXPECT_EQ(empty->GetTextGraphic(), nullptr);
  // There is no graphic to pass these calls on to, so they must do nothing and the press must go
  // unhandled.
  empty->SetText("ignored");
  empty->SetScroll(1, 0);
  EXPECT_FALSE(empty->OnMouseDown(TPoint{1, 1}));
}

TEST_F(TextWindowTest, SetTextInvalidatesOnlyWhenReplacingAText) {
  TText* text = MakeText("");
  struct Step {
    const char* text;
    bool invalidates;
  } steps[] = {{"", false}, {"first", false}, {"first", false}, {"second", true}};
  // The steps build on each other. Filling an empty text and setting the same text again leave the
  // manager valid; replacing "first" with "second" does not.
  for (const Step& s : steps) {
    mManager->DrawStack();
    ASSERT_FALSE(mManager->IsInvalid());
    text->SetText(s.text);
    EXPECT_EQ(mManager->IsInvalid(), s.invalidates) << s.text;
    EXPECT_EQ(Text(text->GetText()), s.text);
  }
}

TEST_F(TextWindowTest, ScrollRunsFromTheFirstLineToHalfALinePastTheLast) {
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "line " + std::to_string(i) + "<br>";
  // The "#" keeps the label from being looked up as a string id.
  TText* text = MakeText(", label = '#" + lines + "'");
  TTextGraphic* graphic = text->GetTextGraphic();
  const int max = graphic->GetMaxScroll(1.0f, 0);
  // Thirty lines at the default height of 16 need about 480 pixels, well over the window's 100, so
  // there must be something to scroll.
  ASSERT_GT(max, 0);
  text->SetScroll(1, 123);
  // With 1 as the first argument the text goes to its end, and the 123 plays no part in the
  // result.
  EXPECT_FLOAT_EQ(graphic->mScroll, float(max) + 0.5f);
  text->SetScroll(0, 0);
  EXPECT_EQ(graphic->mScroll, 0.0f);
}

TEST_F(TextWindowTest, DrawsInsideTheCallersTwoDBlockAndLeavesItOpen) {
  TText* text = MakeText(", label = 'WWWW', font = { '__DEFAULT', 40 }");
  mRender.BeginFrame();
  text->Draw();
  EXPECT_TRUE(TRenderer::GetInstance()->In2d());
  int lit = 0;
  // Covers the top left of the window, which starts at (10, 20). Every second row is enough to
  // meet letters 40 pixels high.
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 50; y += 2) lit += (mRender.Pixel(x, y) & 0x00ff00u) != 0;
  mRender.EndFrame();
  EXPECT_GT(lit, 0) << "green text in the default colour";
}

class TCountAction : public TButton::Action {
 public:
  explicit TCountAction(int* count) : mCount(count) {}
  void DoAction(TButton*) override { ++*mCount; }
  // Points at a counter in the test, which must outlive the action.
  int* mCount;
};

TEST_F(TextWindowTest, ClickOnALinkRunsTheNamedButtonsCommand) {
  auto* button = new TButton();
  button->SetName("ok");
  mLayer->AdoptChild(button, true);
  // Well away from the text, so the link must reach the button by its name and not by its place.
  Place(button, 500, 500, 10, 10);
  int runs = 0;
  button->SetCommand(new TCountAction(&runs));
  TText* text = MakeText(", label = \"#<a id='ok'>OK OK OK OK</a> plain words here\"");
  TTextGraphic* graphic = text->GetTextGraphic();
  // Find a point on the link and one off it.
  TPoint on{-1, -1}, off{-1, -1};
  for (int x = 0; x < 200 && (on.x < 0 || off.x < 0); ++x)
    for (int y = 0; y < 30; ++y) {
      // Pick gives an empty id off the link. The points found are passed unchanged to the mouse
      // methods, so both count from the window's own corner and not from (10, 20).
      const str id = graphic->Pick(TPoint{x, y}, 0);
      if (on.x < 0 && Text(id) == "ok") on = TPoint{x, y};
      if (off.x < 0 && Text(id).empty() && x > 10) off = TPoint{x, y};
    }
  ASSERT_GE(on.x, 0) << "no link found";
  EXPECT_TRUE(text->OnMouseDown(on));
  EXPECT_TRUE(text->OnMouseUp(on));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(text->OnMouseDown(on));
  // A release away from the link is still handled and ends the press, but runs nothing. The next
  // release therefore has no press to complete.
  EXPECT_TRUE(text->OnMouseUp(TPoint{500, 500}));
  EXPECT_FALSE(text->OnMouseUp(on)) << "the press was used up";
  EXPECT_EQ(runs, 1);
  if (off.x >= 0) {
    EXPECT_FALSE(text->OnMouseDown(off));
  }

  // Hovering: a change of link invalidates and listens; staying does not.
  mManager->DrawStack();
  EXPECT_TRUE(text->OnMouseMove(on));
  EXPECT_TRUE(mManager->IsMouseListener(text));
  // The same link as before, so there is no change to report, although the window goes on
  // listening until the mouse leaves.
  EXPECT_FALSE(text->OnMouseMove(on));
  EXPECT_TRUE(text->OnMouseLeave());
  EXPECT_FALSE(mManager->IsMouseListener(text));
}

TEST_F(TextWindowTest, LinkToAMissingOrWrongWindowIsReported) {
  Add(mLayer, "notbutton", 0, 0, 5, 5);
  struct Case {
    const char* id;
    const char* error;
  } cases[] = {{"nowhere", "ERROR: Command window nowhere not found"},
               {"notbutton", "ERROR: Command window notbutton not a derived class of TButton"}};
  for (const Case& c : cases) {
    TText* text = MakeText(std::string(", label = \"#<a id='") + c.id + "'>LINK LINK LINK</a>\"");
    TPoint on{-1, -1};
    for (int x = 0; x < 100 && on.x < 0; ++x)
      for (int y = 0; y < 30 && on.x < 0; ++y)
        if (Text(text->GetTextGraphic()->Pick(TPoint{x, y}, 0)) == c.id) on = TPoint{x, y};
    ASSERT_GE(on.x, 0);
    text->OnMouseDown(on);
    // Capturing starts after the press, so the message has to come from the release, when the name
    // is looked up.
    testing::internal::CaptureStderr();
    text->OnMouseUp(on);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.error), std::string::npos) << c.id;
  }
}

}  // namespace
