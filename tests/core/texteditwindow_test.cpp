// ctest-labels: windows;display
#include "core/ui/texteditwindow.h"

#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/text/textgraphic.h"
#include "mvec_builder.h"
#include "widgettestsupport.h"

using namespace widgettest;
using Lines = std::vector<std::string>;

namespace {

// A field that records what its hooks are asked.
class TRecordingEdit : public TTextEdit {
 public:
  // Logs the kind and the character's byte value before anything is decided, so refused keys show
  // up too. The cast through uint8_t keeps bytes above 127 positive in the log. A kind equal to
  // mVeto is refused here without asking the base class.
  bool KeyHit(eKeyType kind, char c) override {
    mCalls.push_back("KeyHit " + std::to_string(kind) + " " + std::to_string(int(uint8_t(c))));
    return mVeto == kind ? false : TTextEdit::KeyHit(kind, c);
  }
  // Logs the whole code point and leaves the decision to the base class, whose answer to a refusal
  // also reaches KeyHit above.
  bool KeyHitUTF8(eKeyType kind, unsigned codePoint) override {
    mCalls.push_back("KeyHitUTF8 " + std::to_string(kind) + " " + std::to_string(codePoint));
    return TTextEdit::KeyHitUTF8(kind, codePoint);
  }
  void OnSetFocus(TWindow* previous) override {
    mCalls.push_back("focus");
    TTextEdit::OnSetFocus(previous);
  }
  // Empties the log as it returns it, so a test sees just the calls made since its previous Take.
  Lines Take() {
    Lines out;
    out.swap(mCalls);
    return out;
  }
  Lines mCalls;
  int mVeto = -1;
};

// Gives the listed codes one and the same 5 by 8 box. These tests depend on which characters a
// font holds, not on how they look.
std::unique_ptr<TMvecFont> FontOf(const std::vector<uint32_t>& codes) {
  std::vector<mvectest::TGlyphSpec> glyphs;
  for (uint32_t code : codes) glyphs.push_back(mvectest::BoxGlyph(code, 0, 0, 5, 8));
  return std::make_unique<TMvecFont>(mvectest::BuildFont(glyphs), "test");
}

// The reader is installed as the address of a free function, so its text lives at namespace scope,
// where a test can change it between pastes.
str sClipboard;
str ReadTestClipboard() { return sClipboard; }

class TextEditTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // A skip in the base SetUp ends that function alone. Without this return the font and
    // clipboard setup would still run for a skipped test.
    if (IsSkipped()) return;
    std::vector<uint32_t> ascii;
    for (uint32_t c = 32; c < 127; ++c) ascii.push_back(c);
    std::vector<uint32_t> own = ascii;
    // The two fonts share printable ASCII and differ beyond it: é and € are in the field's own
    // font, ü in the fallback. A test can therefore tell which font made a character acceptable.
    own.push_back(0xE9);    // é
    own.push_back(0x20AC);  // €
    std::vector<uint32_t> fallback = ascii;
    fallback.push_back(0xFC);  // ü
    TFontData::GetInstance()->Insert("edit.mvec", FontOf(own));
    TFontData::GetInstance()->Insert("fonts/default.mvec", FontOf(fallback));
    // The variable outlives a test, so text left by an earlier paste has to be cleared here.
    sClipboard = str();
    TTextEdit::SetClipboardReader(&ReadTestClipboard);
  }
  void TearDown() override {
    TTextEdit::SetClipboardReader(nullptr);
    WidgetFixture::TearDown();
    // Comes last so that the inserted fonts still exist while the base fixture tears down.
    TFontData::DestroyInstance();
  }
  // Builds a 200 by 30 field under the layer or the given parent. The extra text is spliced in
  // behind the font entry of the style table, so it has to start with a comma.
  TRecordingEdit* MakeEdit(const std::string& extra, const char* name = "field", TWindow* parent = nullptr) {
    auto* edit = new TRecordingEdit();
    (parent ? parent : mLayer)->AdoptChild(edit, true);
    edit->Init(Style(std::string("{ name = '") + name + "', w = 200, h = 30, font = { 'edit.mvec', 16 }" + extra +
                     " }"));
    // Drops whatever the hooks recorded during Init, so that tests compare their own calls alone.
    edit->Take();
    return edit;
  }
  // Sends one character per call, cut by the length its lead byte announces: "a€" goes as one
  // byte, then three. The result is ignored, so a refused character is dropped and typing carries
  // on with the next.
  static void Type(TTextEdit* edit, const std::string& text) {
    for (size_t i = 0; i < text.size();) {
      const int n = TTextEdit::CharLength(uint8_t(text[i]));
      edit->OnUTF8Char(str(text.c_str() + i, unsigned(n)));
      i += size_t(n);
    }
  }
  static std::string Content(TTextEdit* edit) { return Text(edit->GetText()); }
  // The qualified call reaches the base class text, which is what gets displayed: asterisks for a
  // password, escaped markup and the cursor tag. Content above gives the text as the user entered
  // it.
  static std::string Shown(TTextEdit* edit) { return Text(edit->TText::GetText()); }
};

TEST_F(TextEditTest, LengthLimitDiffersBetweenPlainAndUTF8) {
  TRecordingEdit* plain = MakeEdit(", length = 10");
  Type(plain, "abcdefghij");
  // A plain field with length 10 stops typing at nine characters, while the utf8 field below takes
  // ten.
  EXPECT_EQ(Content(plain), "abcdefghi");
  const Lines calls = plain->Take();
  // 106 is 'j', the tenth character: the hook hears of the one that no longer fitted. For the utf8
  // field it is 107, 'k', the eleventh.
  EXPECT_EQ(calls.back(), "KeyHit 5 106");
  TRecordingEdit* wide = MakeEdit(", length = 10, utf8 = true", "wide");
  Type(wide, "abcdefghijk");
  EXPECT_EQ(Content(wide), "abcdefghij");
  EXPECT_EQ(wide->Take().back(), "KeyHit 5 107");

  // A paste keeps the first ten characters in both modes, posting nothing.
  sClipboard = "123456789012345";
  size_t queued = mManager->GetQueuedMessageCount();
  for (TTextEdit* edit : {static_cast<TTextEdit*>(plain), static_cast<TTextEdit*>(wide)}) {
    EXPECT_TRUE(edit->OnKeyDown('V', 2));
    EXPECT_EQ(Content(edit), "1234567890");
    EXPECT_EQ(edit->GetCaret(), 10);
  }
  EXPECT_EQ(mManager->GetQueuedMessageCount(), queued);

  // SetText passes every limit; typing is then refused.
  plain->SetText("abcdefghijklmnopqrst");
  EXPECT_EQ(Shown(plain), "abcdefghijklmnopqrst");
  // The field now holds 20 characters against a length of 10, and the text set by the program is
  // left uncut.
  EXPECT_FALSE(plain->OnUTF8Char("x"));
}

TEST_F(TextEditTest, NonAsciiNeedsPasswordOrUTF8AndAGlyph) {
  TRecordingEdit* plain = MakeEdit("");
  // These bytes are é, which the field's own font has, so the refusal comes from the plain mode
  // and not from a missing glyph.
  EXPECT_FALSE(plain->OnUTF8Char("\xC3\xA9"));
  EXPECT_EQ(Content(plain), "");

  TRecordingEdit* secret = MakeEdit(", password = true", "secret");
  EXPECT_TRUE(secret->OnUTF8Char("\xC3\xA9"));
  // The caret counts bytes: the one typed character takes two, which also gives two asterisks.
  EXPECT_EQ(secret->GetCaret(), 2);
  EXPECT_EQ(Shown(secret), "**");

  TRecordingEdit* wide = MakeEdit(", utf8 = true", "wide");
  EXPECT_TRUE(wide->OnUTF8Char("\xC3\xBC")) << "the fallback font has it";
  wide->Take();
  EXPECT_FALSE(wide->OnUTF8Char("\xE4\xB8\x80")) << "neither font has it";
  // 19968 is U+4E00, the character typed. It is offered to the hook as a key first, then reported
  // again as refused, and that report also arrives at KeyHit with a space (32) in place of the
  // character.
  EXPECT_EQ(wide->Take(), (Lines{"KeyHitUTF8 0 19968", "KeyHitUTF8 5 19968", "KeyHit 5 32"}));
  EXPECT_EQ(Content(wide), "\xC3\xBC");
}

TEST_F(TextEditTest, IgnoredCharactersAreSwallowedButStillReported) {
  TRecordingEdit* edit = MakeEdit(", ignore = '-'");
  // True means the key counts as handled although nothing was inserted, and a message is queued as
  // for a real change.
  EXPECT_TRUE(edit->OnUTF8Char("-"));
  EXPECT_EQ(Content(edit), "");
  EXPECT_EQ(mManager->GetQueuedMessageCount(), 1u);
  mLayer->mHandleMessages = true;
  mManager->DispatchMessages();
  EXPECT_EQ(TakeLog(), Lines{"layer:message 7 field"});
}

TEST_F(TextEditTest, CaretMovesOverWholeCharacters) {
  TRecordingEdit* edit = MakeEdit(", utf8 = true");
  Type(edit, "a\xE2\x82\xAC");  // a€
  // One byte for 'a' and three for the euro sign. Left has to go from 4 to 1, since 2 and 3 lie
  // inside the character.
  EXPECT_EQ(edit->GetCaret(), 4);
  EXPECT_TRUE(edit->OnKeyDown(TEvent::kLeft, 0));
  EXPECT_EQ(edit->GetCaret(), 1);
  EXPECT_TRUE(edit->OnKeyDown(TEvent::kRight, 0));
  EXPECT_EQ(edit->GetCaret(), 4);
  // Backspace arrives as a character and Delete further down as a key, and both have to remove the
  // three bytes together.
  EXPECT_TRUE(edit->OnUTF8Char("\b"));
  EXPECT_EQ(Content(edit), "a");
  Type(edit, "\xE2\x82\xAC");
  edit->OnKeyDown(TEvent::kLeft, 0);
  EXPECT_TRUE(edit->OnKeyDown(TEvent::kDelete, 0));
  EXPECT_EQ(Content(edit), "a");

  // At the ends the hook hears of the refusal and the key is swallowed.
  edit->OnKeyDown(TEvent::kLeft, 0);
  edit->Take();
  EXPECT_TRUE(edit->OnKeyDown(TEvent::kLeft, 0));
  EXPECT_EQ(edit->GetCaret(), 0);
  edit->SetText("ab");
  // SetText has put the caret behind "ab", so Right is refused at 2. A caret left at 0 would have
  // moved to 1 and reported nothing.
  EXPECT_TRUE(edit->OnKeyDown(TEvent::kRight, 0));
  EXPECT_EQ(edit->GetCaret(), 2);
  // 28 comes from the Left at the start and 29 from the Right at the end. The Take before them
  // discarded the calls of the earlier moves.
  EXPECT_EQ(edit->Take(), (Lines{"KeyHit 5 28", "KeyHit 5 29"}));
  // Backspace at the start is passed on unless the hook accepts it.
  edit->SetText("");
  EXPECT_FALSE(edit->OnUTF8Char("\b"));
}

TEST_F(TextEditTest, KeysThatReachTheLayer) {
  TRecordingEdit* edit = MakeEdit("");
  struct Case {
    char key;
    unsigned modifiers;
    bool handled;
  } cases[] = {{'a', 0, false}, {'A', 0, true}, {'A', 2, false}, {'A', 4, false}, {'A', 8, false},
               {'V', 0, true},  {'V', 2, false} /* empty clipboard */, {'V', 1, true}};
  // Upper-case keys with modifiers 0 or 1 are claimed by the field, while 2, 4 and 8 let them
  // pass. The exception is 'V' with 2, which is a paste and is handled once the clipboard has
  // text.
  for (const Case& c : cases)
    EXPECT_EQ(edit->OnKeyDown(c.key, c.modifiers), c.handled) << c.key << " " << c.modifiers;
  // Enter and Tab are refused by default: not handled, so the layer sees them.
  EXPECT_FALSE(edit->OnUTF8Char("\r"));
}

TEST_F(TextEditTest, TabWalksTheVisibleFieldsOfTheLayer) {
  TRecordingEdit* first = MakeEdit("", "first");
  TRecordingEdit* second = MakeEdit("", "second");
  TRecordingEdit* third = MakeEdit("", "third");
  ASSERT_EQ(first->GetGroup(), third->GetGroup());
  ASSERT_EQ(first->GetGroup()->size(), 3u);
  second->SetFlags(second->GetFlags() & ~unsigned(TWindow::kWindowVisible));
  // The result is false even though the focus moves: Tab skips the hidden second field, and the
  // key is still passed on.
  EXPECT_FALSE(first->OnUTF8Char("\t"));
  EXPECT_EQ(mManager->GetFocus(), third);
  third->OnUTF8Char("\t");
  EXPECT_EQ(mManager->GetFocus(), first);
  third->SetFlags(third->GetFlags() & ~unsigned(TWindow::kWindowVisible));
  first->Take();
  first->OnUTF8Char("\t");
  EXPECT_EQ(mManager->GetFocus(), first);
  // With the other two hidden, the walk comes back to its starting field, which is given the focus
  // anew. The recorded hook call shows this, as the focus pointer alone would look unchanged.
  EXPECT_EQ(first->Take().back(), "focus");
  // A field inside a panel of the layer joins the same group.
  TProbe* panel = Add(mLayer, "panel", 0, 0, 300, 300);
  EXPECT_EQ(MakeEdit("", "inner", panel)->GetGroup(), first->GetGroup());
}

TEST_F(TextEditTest, PasswordCaretShowsOnlyInTheFocusFieldsOnPhase) {
  TRecordingEdit* edit = MakeEdit(", password = true, label = 'abc'");
  EXPECT_EQ(Content(edit), "abc");
  edit->OnKeyDown(TEvent::kLeft, 0);
  // The caret stands between the second and third character, but without the focus no cursor is
  // shown.
  EXPECT_EQ(Shown(edit), "***");
  mManager->SetFocus(edit);
  edit->GetCaretClock().SetTime(100);
  edit->UpdateText();
  EXPECT_EQ(Shown(edit), "***");
  mManager->DrawStack();
  edit->GetCaretClock().SetTime(500);
  edit->UpdateText();
  // At 100 the cursor was in its off phase, at 500 it is in its on phase, and it appears at caret
  // position 2.
  EXPECT_EQ(Shown(edit), "**<cursor>*");
  EXPECT_TRUE(mManager->IsInvalid()) << "the blink flipped";
}

// A blink changes nothing outside the field: the frame it asks for is of
// the field's rectangle alone. A typed character asks for the screen.
TEST_F(TextEditTest, ABlinkAsksForTheFieldsRectangleAndTypingForTheScreen) {
  TRecordingEdit* edit = MakeEdit(", label = 'abc'");
  edit->SetWindowPos(40, 50);
  mManager->SetFocus(edit);
  edit->GetCaretClock().SetTime(100);
  edit->UpdateText();
  mTimer.Advance(20);
  mManager->DrawStack();
  // Nothing may be pending before the first blink, or the region read in the loop could stem from
  // an older request.
  ASSERT_FALSE(mManager->IsInvalid());
  for (uint32_t time : {500u, 900u}) {
    edit->GetCaretClock().SetTime(time);
    edit->UpdateText();
    const TRect* region = mManager->GetInvalidRegion();
    ASSERT_NE(region, nullptr) << time;
    // Position (40, 50) plus the size of 200 by 30 gives the right edge 240 and the bottom edge
    // 80.
    EXPECT_EQ(*region, TRect(40, 50, 240, 80)) << time;
    mTimer.Advance(20);
    mManager->DrawStack();
    EXPECT_FALSE(mManager->IsInvalid()) << time;
  }
  Type(edit, "d");
  EXPECT_TRUE(mManager->IsInvalid());
  // Invalid together with a null region stands for the whole screen.
  EXPECT_EQ(mManager->GetInvalidRegion(), nullptr);
}

TEST_F(TextEditTest, TypedMarkupIsShownAsWritten) {
  TRecordingEdit* edit = MakeEdit(", length = 40");
  Type(edit, "<a id='ok'>x</a>\\");
  EXPECT_EQ(Content(edit), "<a id='ok'>x</a>\\");
  // A backslash goes before '<' and before a backslash, in the displayed text alone. The content
  // keeps the 17 characters as typed.
  EXPECT_EQ(Shown(edit), "\\<a id='ok'>x\\</a>\\\\");
  mManager->SetFocus(edit);
  edit->GetCaretClock().SetTime(500);
  edit->OnKeyDown(TEvent::kLeft, 0);
  // Left steps over the one typed backslash, so the cursor stands before its escaped pair and does
  // not split it.
  EXPECT_EQ(Shown(edit), "\\<a id='ok'>x\\</a><cursor>\\\\");
  // The point lies on the first letters, where a real link would have been found.
  EXPECT_TRUE(Text(edit->GetTextGraphic()->Pick(TPoint{2, 5}, 0)).empty());
}

TEST_F(TextEditTest, PasteIsFilteredAndReplacesTheContent) {
  TRecordingEdit* edit = MakeEdit(", ignore = 'x', length = 20");
  Type(edit, "old");
  struct Case {
    const char* clipboard;
    bool handled;
    const char* content;
  } cases[] = {
      {"axbxc", true, "abc"},
      {"a\tb", true, "ab"},
      {"caf\xC3\xA9", false, "ab"},  // unsafe bytes in plain mode: passed on
      {"", false, "ab"},
  };
  for (const Case& c : cases) {
    sClipboard = c.clipboard;
    // Ignored characters and the tab are dropped from the paste. The é makes the plain field turn
    // down the whole text, so "ab" from the row before stays.
    EXPECT_EQ(edit->OnKeyDown(TEvent::kPaste, 2), c.handled) << c.clipboard;
    EXPECT_EQ(Content(edit), c.content) << c.clipboard;
  }
  edit->mVeto = TTextEdit::kKeyPaste;
  sClipboard = "new";
  EXPECT_TRUE(edit->OnKeyDown(TEvent::kPaste, 0)) << "refused paste: an ordinary key";
  EXPECT_EQ(Content(edit), "ab");

  // An ignored character of several bytes goes whole; its neighbours stay.
  TRecordingEdit* wide = MakeEdit(", ignore = '\xC3\xA9', length = 20, utf8 = true", "wide");
  // The literals are split because 'b' and 'c' are hex digits and would otherwise be read as part
  // of the escape before them.
  sClipboard = "a\xC3\xBC" "b\xC3\xA9" "c";
  EXPECT_TRUE(wide->OnKeyDown(TEvent::kPaste, 2));
  EXPECT_EQ(Content(wide), "a\xC3\xBC" "bc");
}

TEST_F(TextEditTest, TypedCharacterEventsPostChangesAndRefusalsAreOfferedTwice) {
  TRecordingEdit* edit = MakeEdit(", length = 2");
  mManager->SetFocus(edit);
  mLayer->mHandleMessages = true;
  Send(MakeEvent(TEvent::kUnicodeChar, 0, 0, 'a'));
  // The message about the change is looked for after this idle event has been sent.
  Send(MakeEvent(TEvent::kIdle));
  EXPECT_EQ(Content(edit), "a");
  Lines messages;
  // The layer's log can hold other events besides messages, so the lines are filtered first.
  for (const std::string& line : TakeLog())
    if (line.find("message") != std::string::npos) messages.push_back(line);
  EXPECT_EQ(messages, Lines{"layer:message 7 field"});
  edit->Take();
  Send(MakeEvent(TEvent::kUnicodeChar, 0, 0, 'b'));
  int refusals = 0;
  // Length 2 leaves room for one typed character, so 'b' (98) is refused. Sent as an event through
  // the manager, it comes to the hook twice.
  for (const std::string& call : edit->Take()) refusals += call == "KeyHit 5 98";
  EXPECT_EQ(refusals, 2);
}

}  // namespace
