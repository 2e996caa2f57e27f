// ctest-labels: game;display
// The game's text edit field: a prompt that the first click or key empties,
// and a window of the dialog shown only while the field holds text.
#include "game/hud/customtextedit.h"

#include "core/mvec_builder.h"
#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/widgettestsupport.h"

using namespace widgettest;

namespace {

class CustomTextEditTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    if (IsSkipped()) return;
    std::vector<mvectest::TGlyphSpec> glyphs;
    for (uint32_t c = 32; c < 127; ++c) glyphs.push_back(mvectest::BoxGlyph(c, 0, 0, 5, 8));
    glyphs.push_back(mvectest::BoxGlyph(0xE9, 0, 0, 5, 8));  // e acute
    TFontData::GetInstance()->Insert("edit.mvec", std::make_unique<TMvecFont>(mvectest::BuildFont(glyphs), "test"));
    mOk = Add(mLayer, "ok", 0, 100, 50, 20);
    mOk->SetFlags(mOk->GetFlags() & ~unsigned(TWindow::kWindowVisible));
  }
  void TearDown() override {
    WidgetFixture::TearDown();
    TFontData::DestroyInstance();
  }
  CustomTextEdit* MakeField(const std::string& extra) {
    return Make<CustomTextEdit>(mLayer, "{ name = 'field', w = 200, h = 30, length = 4, font = { 'edit.mvec', 16 }" +
                                            extra + " }");
  }
  bool OkShown() const { return (mOk->GetFlags() & TWindow::kWindowVisible) != 0; }
  static std::string Content(CustomTextEdit* field) { return Text(field->GetText()); }

  TProbe* mOk = nullptr;
};

TEST_F(CustomTextEditTest, ThePromptGoesAtTheFirstClickWhichGoesNoFurther) {
  CustomTextEdit* field = MakeField(", label = '#Your name', clearinitial = true");
  EXPECT_FALSE(field->IsCleared());
  EXPECT_TRUE(field->OnMouseUp(TPoint{5, 5}));
  EXPECT_TRUE(field->IsCleared());
  EXPECT_EQ(Content(field), "");
  // Without a prompt, or once it is gone, a click is the text window's.
  CustomTextEdit* plain = MakeField("");
  EXPECT_TRUE(plain->IsCleared());
  EXPECT_EQ(field->OnMouseUp(TPoint{5, 5}), field->TText::OnMouseUp(TPoint{5, 5}));
}

TEST_F(CustomTextEditTest, TypingReplacesThePromptAndTheEnableWindowFollowsTheText) {
  CustomTextEdit* field = MakeField(", label = '#Your name', clearinitial = true, enablewindow = 'ok'");
  struct Step {
    char key;
    const char* text;
    bool shown;
  } const steps[] = {
      {'A', "A", true}, {8, "", false},  {8, "", false},  // a backspace on nothing keeps it hidden
      {'b', "b", true}, {'c', "bc", true}, {'d', "bcd", true},
      {'e', "bcd", true},  // refused at the length limit: nothing changes
      {8, "bc", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(int(step.key));
    field->OnChar(step.key);
    EXPECT_EQ(Content(field), step.text);
    EXPECT_EQ(OkShown(), step.shown);
  }
}

TEST_F(CustomTextEditTest, AnEnableWindowTheDialogLacksIsIgnored) {
  CustomTextEdit* field = MakeField(", enablewindow = 'nowhere'");
  field->OnChar('x');
  EXPECT_EQ(Content(field), "x");
  EXPECT_FALSE(OkShown());
}

TEST_F(CustomTextEditTest, APromptAtTheLengthLimitDoesNotSwallowTheFirstCharacter) {
  // In UTF-8 mode the engine's field refuses a character once the text holds
  // its limit: the prompt must be gone before it counts.
  CustomTextEdit* field = MakeField(", label = 'Name', utf8 = true, clearinitial = true, enablewindow = 'ok'");
  ASSERT_EQ(Content(field), "Name");
  EXPECT_TRUE(field->OnUTF8Char("a"));
  EXPECT_EQ(Content(field), "a");
  EXPECT_TRUE(OkShown());
}

TEST_F(CustomTextEditTest, AWideCharacterReplacesThePromptLikeAnyOther) {
  // The engine's field asks the hook about it as a blank.
  CustomTextEdit* field = MakeField(", label = 'Name', utf8 = true, clearinitial = true, enablewindow = 'ok'");
  EXPECT_TRUE(field->OnUTF8Char("\xC3\xA9"));
  EXPECT_EQ(Content(field), "\xC3\xA9");
  EXPECT_TRUE(OkShown());
}

TEST_F(CustomTextEditTest, TheEnableWindowCountsCharactersNotBytes) {
  CustomTextEdit* field = MakeField(", label = 'Name', utf8 = true, clearinitial = true, enablewindow = 'ok'");
  // A lone two-byte letter, then a backspace over it: the field is empty.
  field->OnUTF8Char("\xC3\xA9");
  ASSERT_TRUE(OkShown());
  field->OnUTF8Char("\b");
  EXPECT_EQ(Content(field), "");
  EXPECT_FALSE(OkShown());
  // "aé", backspace: one letter is left.
  field->OnUTF8Char("a");
  field->OnUTF8Char("\xC3\xA9");
  field->OnUTF8Char("\b");
  EXPECT_EQ(Content(field), "a");
  EXPECT_TRUE(OkShown());
  // The forward delete of the last letter empties the field too.
  field->OnKeyDown(TEvent::kLeft, 0);
  field->OnKeyDown(TEvent::kDelete, 0);
  EXPECT_EQ(Content(field), "");
  EXPECT_FALSE(OkShown());
}

TEST_F(CustomTextEditTest, AnIgnoredCharacterNeverReachesTheHook) {
  CustomTextEdit* field = MakeField(", label = '#Your name', clearinitial = true, enablewindow = 'ok', ignore = '-'");
  EXPECT_TRUE(field->OnUTF8Char("-"));
  EXPECT_FALSE(field->IsCleared());
  EXPECT_FALSE(OkShown());
}

}  // namespace
