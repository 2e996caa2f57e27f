#pragma once
// One category of the word search on the notepad: a title ("4 Fruit": the
// word count, a blank, the name; "1 Apple" when a name for one word is
// given) over the category's words in two columns,
// each word with a tick box. Words start hidden and fade in over 500 ms of
// play once shown: the view shows the first word at creation, a found word
// (ticked) and, for a hint, all of them. A word the puzzle could not place
// is taken out (RemoveWord). Holds at most six words; Init keeps the first
// six. Words compare without regard to ASCII case, forwards or backwards.
// Writes "wordsearch_num_word" (the count, read back as the title's
// number). Main thread only.
#include <array>
#include <memory>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "core/render/sprite.h"

class TTextSprite;

class WordSearchCategory : public TSprite {
 public:
  static constexpr int kMaxWords = 6;
  static constexpr const char* kFont = "fonts/dialogfont.mvec";
  static constexpr const char* kTickUp = "ui/common/buttons/ws_up";
  static constexpr const char* kTickDown = "ui/common/buttons/ws_down";
  static constexpr float kFadePerMs = 0.002f;

  static int ClassId();
  str GetTypeName() const override { return "WordSearchCategory"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || classId == TSprite::ClassId(); }

  explicit WordSearchCategory(int layer);
  ~WordSearchCategory() override;
  static std::shared_ptr<WordSearchCategory> Create(int layer, str name, const str* words, int count, int width,
                                                    int height);

  void Init(str name, const str* words, int count);
  // The name the title shows while the category holds one word (empty: the
  // name); the title follows at once.
  void SetNameForOne(str name);
  static str ReverseWord(const str& word);
  bool RemoveWord(const str& word);
  void FadeWord(int index, bool show);
  bool ShowAWord();
  void ShowAllWords();
  // The fade-in of the shown words, by the frame's play time.
  void Evolve();
  void MarkFound(const str& word);

  int GetNumWords() const { return mNumWords; }
  const str& GetWord(int index) const { return mWords[size_t(index)]; }
  const std::shared_ptr<TTextSprite>& GetWordText(int index) const { return mWordTexts[size_t(index)]; }
  const TSpriteRef& GetTickBox(int index) const { return mTickBoxes[size_t(index)]; }
  const std::shared_ptr<TTextSprite>& GetTitle() const { return mTitle; }

 private:
  void SetTitle();

  std::array<TSpriteRef, kMaxWords> mTickBoxes;
  int mNumWords = 0;
  std::array<str, kMaxWords> mWords;
  std::array<std::shared_ptr<TTextSprite>, kMaxWords> mWordTexts;
  std::shared_ptr<TTextSprite> mTitle;
  TVec2 mSize = TVec2(220, 70);
  str mName;
  str mNameForOne;
};
