#pragma once
// One word of the story-writing game: a row of the notebook and, once the
// player picks it, the word a blank of the story (WriteStory) takes. Its
// word is the text last given to SetText. The text box is 200 pixels wide,
// its left edge at the position and its middle on it. The underline is
// made hidden and stays so. Fillers are shared: the notebook owns them as
// rows, the story holds a second handle to each one it has used. Main
// thread only.
#include <memory>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "game/hud/extendedtext.h"

class TTexture;

class WriteFiller : public ExtendedText {
 public:
  static constexpr unsigned kBoxWidth = 200;
  // Vertically centred on the position, left edge at it.
  static constexpr unsigned kRowFlags = 4;
  static constexpr const char* kFont = "fonts/newsroom_font01.mvec";
  static constexpr const char* kUnderlineImage = "minigames/write/writestoryblackline";

  static int ClassId();
  str GetTypeName() const override { return "WriteFiller"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || ExtendedText::IsKindOf(classId); }

  explicit WriteFiller(int flags);
  ~WriteFiller() override;
  static std::shared_ptr<WriteFiller> Create(int flags, std::shared_ptr<TTexture> background, unsigned lineHeight,
                                             unsigned boxHeight, str text, int index);

  void SetPosition(int x, int y);
  void SetDefaultPosition(int x, int y) { mDefaultPosition = TVec2(float(x), float(y)); }
  // The text box again at its size, so that its origin follows the flags.
  void UpdateSprite();

  const str& GetWord() const { return GetRememberedText(); }
  bool HasWord() const { return GetWord().length() > 0; }
  int GetIndex() const { return mIndex; }
  const TVec2& GetDefaultPosition() const { return mDefaultPosition; }
  const std::shared_ptr<TSprite>& GetUnderline() const { return mUnderline; }

 private:
  std::shared_ptr<TSprite> mBackdrop;
  TVec2 mDefaultPosition;
  int mIndex = 0;
  std::shared_ptr<TSprite> mUnderline;
};
