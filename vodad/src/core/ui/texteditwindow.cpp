/*
 * Edits one line of text, held in mText with the caret mCaret as a byte offset into it. Characters
 * arrive through OnUTF8Char and other keys through OnKeyDown; both consult KeyHit or KeyHitUTF8,
 * which accept or refuse a key. UpdateText then rebuilds the displayed markup from mText, masked
 * for passwords and with the caret tag when the field has the focus. Fields under the same modal
 * window share one list, mGroup, through which Tab moves the focus; CheckRegistration joins it and
 * Unregister leaves it.
 */
#include "core/ui/texteditwindow.h"

#include <algorithm>

#include "core/base/event.h"
#include "core/base/platformservices.h"
#include "core/online/hiscore.h"
#include "core/text/fontdata.h"
#include "core/text/mvecfont.h"
#include "core/text/textgraphic.h"
#include "core/text/textmarkup.h"
#include "core/ui/layervisibility.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowmessage.h"
#include "core/ui/windowstyle.h"

VODAD_IMPLEMENT_WINDOW(TTextEdit)

namespace {

str ReadPlatformClipboard() {
  TPlatformServices* platform = TPlatformServices::Current();
  return platform ? platform->StringFromClipboard() : str();
}

TTextEdit::TClipboardReader sClipboardReader = &ReadPlatformClipboard;

void Invalidate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}

}  // namespace

// The lead byte tells the length: 0xC3 gives 2, 0xE2 gives 3. A stray continuation byte such as
// 0xA9 counts as 1, so a walk over malformed text still moves forward.
int TTextEdit::CharLength(unsigned char first) {
  if (first >= 0xF0) return 4;
  if (first >= 0xE0) return 3;
  if (first >= 0xC0) return 2;
  return 1;
}

int TTextEdit::CountChars(const str& text) {
  int count = 0;
  for (unsigned i = 0; i < text.length(); i += unsigned(CharLength(uint8_t(text[i])))) ++count;
  return count;
}

// Null brings back the platform reader, so Paste can call the pointer without a check.
void TTextEdit::SetClipboardReader(TClipboardReader reader) {
  sClipboardReader = reader ? reader : &ReadPlatformClipboard;
}

TTextEdit::TTextEdit() : TText(false) {
  mCaretClock.Reset();
  mCaretClock.Start();
  RawSetFlags(GetFlags() | kWindowFocusable);
}

// The group holds plain pointers, so the field has to leave it before it is destroyed.
TTextEdit::~TTextEdit() { Unregister(); }

bool TTextEdit::OnNewParent() {
  CheckRegistration();
  return true;
}

void TTextEdit::Init(TWindowStyle& style) {
  CheckRegistration();
  const bool password = style.GetBool("password", false);
  const int length = style.GetInt("length", 10);
  const str ignore = style.GetString("ignore", "");
  mUTF8 = style.GetBool("utf8", false);
  TWindowManager* manager = TWindowManager::GetInstance();
  // String table lookup is off only while the base class reads the style; the earlier setting is
  // put back afterwards.
  const bool lookUp = manager ? manager->EnableStringTable(false) : false;
  if (password) {
    mPassword = true;
    UpdateText();
  }
  TText::Init(style);
  if (manager) manager->EnableStringTable(lookUp);
  mMaxLength = length;
  mIgnore = ignore;
}

void TTextEdit::Draw() {
  CheckRegistration();
  TText::Draw();
}

// The animation started in CheckRegistration leads here; this repeated update makes the caret
// blink without any input.
bool TTextEdit::OnTaskAnimate() {
  UpdateText();
  return true;
}

// Neither the length limit nor the ignored characters are applied here; Paste filters its text
// before the call.
void TTextEdit::SetText(str text) {
  mText = text;
  mCaret = int(mText.length());
  UpdateText();
}

void TTextEdit::UpdateText() {
  str masked = mText;
  if (mPassword) {
    masked = str();
    // One star for each byte, not each character, so that mCaret is also a valid offset into the
    // masked text.
    for (unsigned i = 0; i < mText.length(); ++i) masked += '*';
  }
  // The content is the player's: escaped, so that it cannot open tags.
  str shown = EscapeTextMarkup(masked);
  TWindowManager* manager = TWindowManager::GetInstance();
  if (manager && manager->GetFocus() == this) {
    const unsigned caret = std::min(unsigned(mCaret), masked.length());
    // The text is cut before it is escaped, because mCaret counts bytes of the unescaped text and
    // escaping can change the length.
    const str withCaret =
        EscapeTextMarkup(masked.substr(0, int(caret))) + "<cursor>" + EscapeTextMarkup(masked.substr(caret));
    // The caret shows in the second half of each 800 unit period: a clock of 1300 leaves 500 and
    // shows it, 1000 leaves 200 and hides it.
    const bool caretOn = mCaretClock.GetTime() % 800 > 400;
    if (caretOn != mCaretShown) {
      mCaretShown = caretOn;
      TTextGraphic* graphic = GetTextGraphic();
      // The graphic still holding the same text in the opposite caret phase proves that nothing
      // but the caret changed. If the text differs as well, the whole screen is invalidated
      // instead.
      if (graphic && graphic->GetText() == (caretOn ? shown : withCaret)) {
        // Only the caret blinked: everything this window draws lies inside
        // its rectangle, so that is all the next frame needs to draw again.
        graphic->SetText(caretOn ? withCaret : shown);
        TRect rect;
        GetWindowRect(&rect);
        manager->InvalidateRegion(rect);
        return;
      }
      Invalidate();
    }
    if (caretOn) shown = withCaret;
  }
  TText::SetText(shown);
}

void TTextEdit::PostChanged() {
  if (TWindowManager* manager = TWindowManager::GetInstance())
    manager->PostWindowMessage(CreateNamedMessage(TMessage::kTextEditChanged, GetName()));
}

// Tab, Enter and refusals end in the default case and answer false: Tab then moves the focus in
// OnUTF8Char, and reporting a refusal does not recurse further. With mUTF8 set the limit counts
// characters, which KeyHitUTF8 has already tested.
bool TTextEdit::KeyHit(eKeyType kind, char c) {
  switch (kind) {
    case kKeyEdit:
    case kKeyPaste:
      return true;
    case kKeyCharacter:
      if (mUTF8 || int(mText.length()) + 1 < mMaxLength) return true;
      KeyHit(kKeyRefused, c);
      return false;
    default:
      return false;
  }
}

bool TTextEdit::KeyHitUTF8(eKeyType kind, unsigned codePoint) {
  // KeyHit takes a single char, so code points above 127 are passed to it as a blank.
  const char c = codePoint > 127 ? ' ' : char(codePoint);
  if (kind != kKeyCharacter) return KeyHit(kind, c);
  bool refused = mUTF8 && CountChars(mText) >= mMaxLength;
  if (!refused) {
    TFontData* fonts = TFontData::GetInstance();
    TMvecFont* own = GetTextGraphic() && fonts ? fonts->GetMvec(GetTextGraphic()->GetFont()) : nullptr;
    TMvecFont* fallback = fonts ? fonts->GetMvec("fonts/default.mvec") : nullptr;
    // A character is refused for its glyph only if the field's own font is found and lacks it, and
    // the default font is absent or lacks it too.
    refused = own && own->GetGlyphIndex(codePoint) == -1 && (!fallback || fallback->GetGlyphIndex(codePoint) == -1);
  }
  if (refused) {
    if (codePoint <= 127)
      KeyHit(kKeyRefused, c);
    else
      KeyHitUTF8(kKeyRefused, codePoint);
    return false;
  }
  return KeyHit(kKeyCharacter, c);
}

bool TTextEdit::OnChar(char c) { return OnUTF8Char(str(&c, 1)); }

bool TTextEdit::OnUTF8Char(str character) {
  if (!character.length()) return false;
  const unsigned char c = uint8_t(character[0]);
  const unsigned codePoint = str::to_utf32(character.c_str());
  if (c == 9) {
    if (KeyHitUTF8(kKeyTab, codePoint)) {
      PostChanged();
      return true;
    }
    MoveFocusInGroup();
    return false;
  }
  if (c == 13) {
    if (!KeyHitUTF8(kKeyEnter, codePoint)) return false;
    PostChanged();
    return true;
  }
  if (c == 8) {
    if (mCaret == 0) {
      if (!KeyHitUTF8(kKeyRefused, codePoint)) return false;
      PostChanged();
      return true;
    }
    if (!KeyHit(kKeyEdit, 8)) return false;
    Backspace();
    PostChanged();
    return true;
  }
  if (c < 32) return false;
  if (c >= 0x80 && !mPassword && !mUTF8) return false;
  // Only the one character; a longer text is cut at its first.
  const str one = character.substr(0, std::min(unsigned(CharLength(c)), character.length()));
  // An ignored character is swallowed: it counts as handled and posts the change message, but
  // mText stays as it was.
  if (mIgnore.find(one) >= 0) {
    PostChanged();
    return true;
  }
  if (!KeyHitUTF8(kKeyCharacter, codePoint)) return false;
  mText = mText.substr(0, mCaret) + one + mText.substr(unsigned(mCaret));
  // The caret advances by bytes: a two-byte character typed at offset 3 leaves it at 5.
  mCaret += int(one.length());
  UpdateText();
  PostChanged();
  return true;
}

void TTextEdit::MoveFocusInGroup() {
  if (!mGroup) return;
  auto self = std::find(mGroup->begin(), mGroup->end(), this);
  TTextEdit* chosen = this;
  if (self != mGroup->end()) {
    auto it = self;
    // Goes once round the group, starting after this field and wrapping at the end. With A, B and
    // C in the group and A hidden, Tab in C reaches B; if no other field is visible, the focus
    // stays here.
    for (size_t n = 1; n < mGroup->size(); ++n) {
      if (++it == mGroup->end()) it = mGroup->begin();
      if (IsVisibleInLayer(*it)) {
        chosen = *it;
        break;
      }
    }
  }
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetFocus(chosen);
}

// Walks from the start, since only a lead byte tells a character's length. For a one-byte and a
// two-byte character with the caret at 3, the steps are 1 and 2, so the answer is 2. The final
// minimum keeps the caret from going below 0.
int TTextEdit::PreviousCharLength() const {
  int sum = 0, last = 0;
  while (sum < mCaret && unsigned(sum) < mText.length()) {
    last = CharLength(uint8_t(mText[unsigned(sum)]));
    sum += last;
  }
  return std::min(last, mCaret);
}

void TTextEdit::Backspace() {
  if (mCaret == 0) return;
  const int length = PreviousCharLength();
  mText.erase(unsigned(mCaret - length), length);
  mCaret -= length;
  UpdateText();
}

bool TTextEdit::OnKeyDown(char key, unsigned modifiers) {
  CheckRegistration();
  if (key == TEvent::kLeft) {
    if (mCaret == 0) {
      KeyHit(kKeyRefused, key);
      return true;
    }
    if (KeyHit(kKeyEdit, key)) {
      mCaret -= PreviousCharLength();
      UpdateText();
      return true;
    }
  } else if (key == TEvent::kRight) {
    if (unsigned(mCaret) >= mText.length()) {
      KeyHit(kKeyRefused, key);
      return true;
    }
    if (KeyHit(kKeyEdit, key)) {
      mCaret = std::min(int(mText.length()), mCaret + CharLength(uint8_t(mText[unsigned(mCaret)])));
      UpdateText();
      return true;
    }
  } else if (key == TEvent::kDelete) {
    if (unsigned(mCaret) < mText.length()) {
      mText.erase(unsigned(mCaret), CharLength(uint8_t(mText[unsigned(mCaret)])));
      UpdateText();
    } else {
      KeyHit(kKeyRefused, key);
    }
    return true;
  } else if (key > 'Z') {
    return false;
  } else if ((key == 'V' && (modifiers & 2)) || key == TEvent::kPaste) {
    if (Paste()) return true;
  }
  // Keys not used above are claimed as handled unless one of the modifier bits 2, 4 or 8 is set;
  // such combinations are left to others.
  return (modifiers & (2 | 4 | 8)) == 0;
}

bool TTextEdit::Paste() {
  if (!KeyHitUTF8(kKeyPaste, 0)) return false;
  str text = sClipboardReader();
  if (!text.length()) return false;
  if (!mUTF8 && !SafeString(text)) return false;
  // The first mMaxLength characters.
  unsigned end = 0;
  // The cut comes before the filter, so dropped characters use up the limit: with a limit of 5 and
  // "-" ignored, "12-345" is cut to "12-34" and becomes "1234".
  for (int n = 0; n < mMaxLength && end < text.length(); ++n) end += unsigned(CharLength(uint8_t(text[end])));
  text = text.substr(0, int(std::min(end, text.length())));
  // Whole characters go, never single bytes of one: the field stays UTF-8.
  str kept;
  for (unsigned i = 0; i < text.length();) {
    const unsigned n = std::min(unsigned(CharLength(uint8_t(text[i]))), text.length() - i);
    const str one = text.substr(i, int(n));
    i += n;
    if (uint8_t(one[0]) < 32 || mIgnore.find(one) >= 0) continue;
    kept += one;
  }
  // A paste replaces the whole content, and one in which every character was dropped leaves the
  // field empty.
  SetText("");
  if (kept.length()) {
    KeyHitUTF8(kKeyCharacter, 32);
    SetText(kept);
  }
  return true;
}

void TTextEdit::CheckRegistration() {
  // Runs from several entry points because the field may not be under a modal window yet; until it
  // is, each call tries again, and once a group is set the call costs nothing.
  if (mGroup) return;
  TModalWindow* modal = FindParentModal();
  if (!modal) return;
  StartWindowAnimation(200, true, true, false);
  TextSpider spider(this);
  modal->ForEachChild(&spider, false);
  // No other field had a group to join, so this one starts a list that later fields will find.
  if (!spider.mJoined) mGroup = std::make_shared<TGroup>(TGroup{this});
}

void TTextEdit::Unregister() {
  if (mGroup) {
    mGroup->remove(this);
    mGroup.reset();
  }
  StopWindowAnimation();
}

// True lets the walk go on and false ends it. A field without a group is passed over, as it has no
// list to share. The last line hands a find in a nested window up through the outer walks, so the
// field joins only one group.
bool TextSpider::Process(TWindow* window) {
  TTextEdit* edit = TWindow::GetCast<TTextEdit>(window);
  if (edit && edit != mField) {
    if (edit->mGroup && std::find(edit->mGroup->begin(), edit->mGroup->end(), mField) != edit->mGroup->end())
      return true;
    if (!edit->mGroup) return true;
    mField->mGroup = edit->mGroup;
    mField->mGroup->push_back(mField);
    mJoined = true;
    return false;
  }
  window->ForEachChild(this, false);
  return !mJoined;
}
