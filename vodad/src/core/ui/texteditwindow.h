#pragma once
// The one-line text entry: a text window that shows the typed content with a
// blinking caret (stars for passwords). Typing is filtered by a length limit,
// a set of ignored characters, plain or UTF-8 input and the glyphs of the
// font; the hooks KeyHit and KeyHitUTF8 are asked before every action so that
// subclasses can veto keys. Each accepted edit posts a text-changed message.
// The fields of one modal layer form a group that Tab walks through.
#include <list>
#include <memory>

#include "core/base/clock.h"
#include "core/ui/textwindow.h"

class TTextEdit : public TText {
  VODAD_WINDOW_CLASS(TTextEdit, TText)
 public:
  enum eKeyType { kKeyCharacter = 0, kKeyEdit = 1, kKeyEnter = 2, kKeyTab = 3, kKeyPaste = 4, kKeyRefused = 5 };
  using TGroup = std::list<TTextEdit*>;

  TTextEdit();
  ~TTextEdit() override;

  bool OnNewParent() override;
  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnTaskAnimate() override;
  bool OnChar(char c) override;
  bool OnUTF8Char(str character) override;
  bool OnKeyDown(char key, unsigned modifiers) override;
  // Replaces the content whole, past every limit and filter, without message.
  void SetText(str text) override;
  str GetText() override { return mText; }
  virtual bool KeyHit(eKeyType kind, char c);
  virtual bool KeyHitUTF8(eKeyType kind, unsigned codePoint);

  void UpdateText();
  void Backspace();
  void CheckRegistration();
  void Unregister();

  int GetCaret() const { return mCaret; }
  int GetMaxLength() const { return mMaxLength; }
  bool IsPassword() const { return mPassword; }
  bool IsUTF8() const { return mUTF8; }
  const std::shared_ptr<TGroup>& GetGroup() const { return mGroup; }
  TClock& GetCaretClock() { return mCaretClock; }

  // Where pastes come from; the platform's clipboard unless replaced.
  using TClipboardReader = str (*)();
  static void SetClipboardReader(TClipboardReader reader);

  // Byte length of the UTF-8 character that starts with this byte.
  static int CharLength(unsigned char first);
  // Number of characters, walking with the lengths of their first bytes.
  static int CountChars(const str& text);

 private:
  friend class TextSpider;
  void PostChanged();
  int PreviousCharLength() const;
  bool Paste();
  void MoveFocusInGroup();

  int mMaxLength = 10;
  std::shared_ptr<TGroup> mGroup;
  str mText;
  int mCaret = 0;
  bool mUTF8 = false;
  bool mPassword = false;
  bool mCaretShown = false;
  str mIgnore;
  TClock mCaretClock;
};

TWindow* TTextEditDynamicCreate();

// Finds the text-edit group of a modal layer for a field that joins it.
class TextSpider : public TWindowSpider {
 public:
  explicit TextSpider(TTextEdit* field) : mField(field) {}
  bool Process(TWindow* window) override;
  bool mJoined = false;

 private:
  TTextEdit* mField;
};
