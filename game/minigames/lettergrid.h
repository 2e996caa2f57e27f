#pragma once
// The letter grid of the word search: a sprite holding a grid of one-letter
// text cells (at most 15 columns of 20 rows), and the rubber bands the
// player draws over it. A press on a cell starts a band, moves stretch it
// to any cell in one of the eight straight directions (others are
// refused), and the release reads the letters under it: when they spell a
// word of the word list, forwards or backwards and exactly, the band stays
// on screen and the next band becomes current; otherwise it disappears.
// The band sound plays each time the band's end moves to another cell.
//
// An empty cell holds "*". Cells are stored column by column; the grid's
// position is the centre of cell (0, 0), and points given to it are in the
// coordinates of its parent sprite. Once every word has a band (or while no
// word list is set) the pointer operations do nothing; the band index never
// passes the 20 slots. Letters are UTF-8 code points. Main thread only.
//
// CircleHighlight is one band's picture: a stretched body between two end
// caps, laid between two points at any angle.
#include <array>
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "core/render/sprite.h"

class TRandom;
class TSound;
class TTextSprite;
class TTexture;

class CircleHighlight : public TSprite {
 public:
  static constexpr const char* kCapImage = "ui/common/misc/rubberband_end";
  static constexpr const char* kBodyImage = "ui/common/misc/rubberband_body";

  static int ClassId();
  str GetTypeName() const override { return "CircleHighlight"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || classId == TSprite::ClassId(); }

  explicit CircleHighlight(int layer);
  ~CircleHighlight() override;
  static std::shared_ptr<CircleHighlight> Create(int layer);

  // Caps centred on the two points, the body stretched between them.
  void SetPosition(TVec2 from, TVec2 to);

  const TSpriteRef& GetStartCap() const { return mStartCap; }
  const TSpriteRef& GetEndCap() const { return mEndCap; }
  const TSpriteRef& GetBody() const { return mBody; }

 private:
  std::shared_ptr<TTexture> mCapTexture;
  std::shared_ptr<TTexture> mBodyTexture;
  TSpriteRef mStartCap;
  TSpriteRef mBody;
  TSpriteRef mEndCap;
};

class LetterGrid : public TSprite {
 public:
  static constexpr int kMaxColumns = 15;
  static constexpr int kMaxRows = 20;
  static constexpr int kMaxBands = 20;
  static constexpr int kCellLayer = 0;
  static constexpr int kBandLayer = 1;
  static constexpr const char* kEmpty = "*";
  static constexpr const char* kFont = "fonts/dialogfont.mvec";
  static constexpr const char* kBandSound = "audio/sound/circleword.ogg";

  struct Highlight {
    int mStartColumn = 0, mStartRow = 0;
    int mEndColumn = 0, mEndRow = 0;
    std::shared_ptr<CircleHighlight> mCapsule;
  };

  static int ClassId();
  str GetTypeName() const override { return "LetterGrid"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || classId == TSprite::ClassId(); }

  explicit LetterGrid(int layer);
  ~LetterGrid() override;
  // Columns and rows held to 0 .. 15 and 0 .. 20, cell sizes to 1 or more.
  static std::shared_ptr<LetterGrid> Create(int layer, int columns, int rows, int cellWidth, int cellHeight);
  void CreateInitialGrid();

  int GetNumCol() const { return mNumColumns; }
  int GetNumRow() const { return mNumRows; }
  int GetCellWidth() const { return mCellWidth; }
  int GetCellHeight() const { return mCellHeight; }
  // The centre of cell (0, 0), in the parent's coordinates.
  void SetPositionTL(float x, float y);
  int QueryColumn(int x) const;
  int QueryRow(int y) const;

  bool IsGridIndexValid(TPoint cell) const;
  bool IsAvailable(TPoint cell) const;
  void SetContent(int column, int row, str text);
  str GetContent(int column, int row) const;
  // A random letter A to Z in every empty cell, column by column, one draw
  // each: from the game's shared generator (not reseeded), or the one given.
  void RandomFill();
  void RandomFill(TRandom& random);

  // The caller keeps the words alive while the grid uses them.
  void SetWordList(const str* words, int count);
  bool WordInList(const str& word) const;

  void Touch(TPoint point);
  void Drag(TPoint point);
  // The word under the band ("" for none); the band stays only when listed.
  str Release();

  void AddCurHighlightPoint(int column, int row);
  void AdvanceCurHighlight();
  void ResetCurHighlight();
  str ExtractWordFromCurHighlight() const;

  int GetCurrentBand() const { return mCurrentBand; }
  const Highlight& GetBand(int index) const { return mBands[size_t(index)]; }
  const std::shared_ptr<TTextSprite>& GetCell(int column, int row) const;
  // Where the band sound last came from: how often it played.
  int GetBandSoundPlays() const { return mBandSoundPlays; }

 private:
  // Whether the current band index is a slot that can still take a word.
  bool HasOpenBand() const;
  // The centre of the cell in grid coordinates, lifted by a pixel.
  TVec2 BandPoint(int column, int row) const;
  void PlayBandSound();

  std::array<std::shared_ptr<TTextSprite>, kMaxColumns * kMaxRows> mCells;
  int mNumColumns = 0;
  int mNumRows = 0;
  int mCellWidth = 8;
  int mCellHeight = 8;
  std::array<Highlight, kMaxBands> mBands;
  int mCurrentBand = 0;
  const str* mWords = nullptr;
  int mWordCount = 0;
  int mLastColumn = -1, mLastRow = -1;
  std::shared_ptr<TSound> mBandSound;
  int mBandSoundPlays = 0;
};
