#pragma once
// The comic-style bubble of the game: a frame of tiles (a stretched centre,
// edge tiles, four corners and a drop shadow 3 pixels right and down) around
// a text that is typed out one character per 16 ms of play time. It can also
// act as a button (hover enlarges the frame, press and release play their
// sounds); a new bubble is inactive and takes no mouse event until its owner
// sets state 0. Points are in the coordinates of the sprite tree's root; the
// hit tests need the configuration "hittestchildren" (the game sets it).
// At most 16 columns and 12 rows of tiles. Main thread only.
#include <array>
#include <memory>
#include <vector>

#include "core/anim/animatedsprite.h"
#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"

class HudButton;
class TTextSprite;

class SpeechBubble : public TAnimatedSprite {
 public:
  enum EState : int { kNormal = 0, kPressed = 1, kHover = 2, kInactive = 3 };
  static constexpr int kMaxColumns = 16;
  static constexpr int kMaxRows = 12;
  // The tile size of a frame whose middle or side image is missing.
  static constexpr int kDefaultTileSize = 32;
  static constexpr int kTypingStepMs = 16;
  static constexpr float kHoverScale = 1.1f;
  static constexpr const char* kFont = "fonts/dialogfont.mvec";
  static constexpr unsigned kLineHeight = 16;

  static int ClassId();
  str GetTypeName() const override { return "SpeechBubble"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TAnimatedSprite::IsKindOf(classId); }

  explicit SpeechBubble(int layer);
  ~SpeechBubble() override;
  // Empty image names keep the default bubble tiles; spare has no effect.
  // A centred value other than 0 centres the text both ways, 0 sets it from
  // the top-left of the centre area.
  static std::shared_ptr<SpeechBubble> Create(int layer, int columns, int rows, int spare, str middle, str corner,
                                              str side, unsigned centred);
  void Init(int columns, int rows, int spare, str middle, str corner, str side, unsigned centred);
  // Builds the frame; columns and rows are held to the maximum.
  void SetSize(int columns, int rows);
  void CreateButtons();

  // The text to type; what is shown so far stays.
  void SetInput(str text);
  // One frame of typing: a whole character per 16 ms of play time, so that
  // half a multi-byte character is never laid out.
  void Evolve();
  void Skip();
  bool IsDone() const;
  void SetTextParams(str font, unsigned lineHeight, const TColor& colour);

  // The tiles a bubble needs for the text, at most maxColumns across; a text
  // that fits one row of tiles gets the narrowest width that keeps it there.
  static void ComputeTileDimensions(int& columns, int& rows, str text, str font, unsigned lineHeight,
                                    unsigned tileSize, unsigned maxColumns);
  // Lines of the text in the dialog font in a box columns x 32 pixels wide.
  static int ComputeNumLine(int columns, str text, unsigned lineHeight, int flags);
  int GetWidth() const;
  void SetPosition(float x, float y);

  // The tiles in use and their shadows; the text stays as it is.
  void ShowBubble(bool show);
  void ShowShadow(bool show);
  // The tiles, their shadows and the text.
  void ShowSpeech(bool show);

  bool OnMouseDown(const TPoint& point);
  bool OnMouseMove(const TPoint& point);
  bool OnMouseUp(const TPoint& point);
  // 1, 2 and 3 as named; any other value is normal.
  void SetState(int state);
  int GetState() const { return mState; }
  // An empty path plays nothing.
  void SetSound(str press, str hover, str release);
  void PlaySoundA(str path);

  int GetColumns() const { return mColumns; }
  int GetRows() const { return mRows; }
  const str& GetInput() const { return mInput; }
  int GetTypedBytes() const { return mTyped; }
  const std::shared_ptr<TTextSprite>& GetText() const { return mText; }
  const std::shared_ptr<TSprite>& GetFrame() const { return mFrame; }
  const std::shared_ptr<HudButton>& GetInnerButton() const { return mButton; }

 private:
  // A tile and its shadow.
  struct TPiece {
    std::shared_ptr<TSprite> mTile;
    std::shared_ptr<TSprite> mShadow;
  };
  void AddPiece(std::vector<TPiece>& into, const std::shared_ptr<TTexture>& tile,
                const std::shared_ptr<TTexture>& shadow, float x, float y, unsigned flags, float angle);
  void ForEachPiece(bool tiles, bool shadows, bool show);
  // True when the point hits the drawn bubble (alpha -1: its rectangle).
  bool Hits(const TPoint& point, int alpha);

  std::shared_ptr<TSprite> mFrame;
  std::shared_ptr<TTextSprite> mText;
  std::shared_ptr<HudButton> mButton;
  // The centre, the four corners and the edges, with their shadows.
  std::vector<TPiece> mPieces;
  str mInput;
  int mTyped = 0;
  int mTypingClock = 0;
  int mColumns = 0;
  int mRows = 0;
  str mMiddleImage = "ui/common/bubbles/bubble_middle";
  str mCornerImage = "ui/common/bubbles/bubble_corner";
  str mSideImage = "ui/common/bubbles/bubble_side";
  str mMiddleShadowImage = "ui/common/bubbles/bubble_middle_shadow";
  str mCornerShadowImage = "ui/common/bubbles/bubble_corner_shadow";
  str mSideShadowImage = "ui/common/bubbles/bubble_side_shadow";
  int mState = kNormal;
  str mPressSound = "audio/sound/click_generic.ogg";
  str mHoverSound = "audio/sound/mouseover.ogg";
  str mReleaseSound = "audio/sound/click_select1.ogg";
};
