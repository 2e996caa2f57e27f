/*
 * Draws a grid of letters and lets the player mark words with straight highlight bands. Touch and
 * Drag turn pointer positions into cells and stretch the current band through
 * AddCurHighlightPoint. Release reads the letters under it and looks them up in the word list: a
 * match leaves the band on screen and opens the next, anything else clears it. mCurrentBand ties
 * these steps together, and without a word list no band is open, so input does nothing.
 */
#include "game/minigames/lettergrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/audio/sound.h"
#include "core/base/random.h"
#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/core/settings.h"
#include "game/hud/spritetree.h"
#include "game/minigames/utf8text.h"

namespace {

constexpr unsigned kCentredBothWays = 5;
constexpr int kLetterCount = 26;

int Sign(int value) { return (value > 0) - (value < 0); }

// Truncated toward zero, held inside what an int can take.
int TruncatedCell(float offset, int size) {
  // Truncation makes offsets less than one cell before the edge count as cell 0: with size 30, -10
  // gives 0 and -45 gives -1. The clamp keeps the conversion to int defined for huge offsets.
  const float cell = std::trunc(offset / float(size));
  return int(std::clamp(cell, -1e6f, 1e6f));
}

}  // namespace

// ---- the band's picture -------------------------------------------------------------------

int CircleHighlight::ClassId() {
  // The function's own address serves as the class id, masked to 31 bits so that it is never
  // negative.
  return int(reinterpret_cast<intptr_t>(&CircleHighlight::ClassId) & 0x7fffffff);
}

CircleHighlight::CircleHighlight(int layer)
    : TSprite(layer),
      mCapTexture(TTexture::Get(kCapImage, 0)),
      mBodyTexture(TTexture::Get(kBodyImage, 0)),
      mStartCap(TSprite::Create(0, mCapTexture)),
      mBody(TSprite::Create(0, mBodyTexture)),
      mEndCap(TSprite::Create(0, mCapTexture)) {
  // Mirroring lets one cap image serve both ends.
  mEndCap->mSpec.mFlags |= kDrawMirrorX;
  AddChild(mStartCap);
  AddChild(mEndCap);
  AddChild(mBody);
}

CircleHighlight::~CircleHighlight() = default;

std::shared_ptr<CircleHighlight> CircleHighlight::Create(int layer) { return std::make_shared<CircleHighlight>(layer); }

void CircleHighlight::SetPosition(TVec2 from, TVec2 to) {
  const TVec2 middle((from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f);
  const float dx = to.x - from.x, dy = to.y - from.y;
  const int bodyWidth = mBodyTexture ? mBodyTexture->GetWidth() : 0;
  // The body spans the distance between the two points: from 0,0 to 60,80 is 100 pixels, so a body
  // 50 wide is stretched by 2. Without a texture the stretch is 0.
  const float stretch = bodyWidth > 0 ? std::sqrt(dx * dx + dy * dy) / float(bodyWidth) : 0.0f;
  const float angle = std::atan2(dy, dx);
  const struct {
    TSprite* sprite;
    TVec2 at;
  } parts[] = {{mStartCap.get(), from}, {mEndCap.get(), to}, {mBody.get(), middle}};
  for (const auto& part : parts) {
    // Each matrix starts afresh, or scale and rotation would build up as the band is dragged.
    part.sprite->mSpec.mMatrix.Identity();
    hud::SetSpritePosition(*part.sprite, part.at.x, part.at.y);
    if (part.sprite == mBody.get()) part.sprite->mSpec.mMatrix.Scale(stretch, 1);
    part.sprite->mSpec.mMatrix.Rotate(angle);
  }
}

// ---- the grid -----------------------------------------------------------------------------

int LetterGrid::ClassId() { return int(reinterpret_cast<intptr_t>(&LetterGrid::ClassId) & 0x7fffffff); }

LetterGrid::LetterGrid(int layer) : TSprite(layer) {
  // -1 marks a band with no cell yet. Only the first band gets its capsule here;
  // AdvanceCurHighlight makes each later one as it opens.
  for (Highlight& band : mBands) band.mStartColumn = band.mStartRow = band.mEndColumn = band.mEndRow = -1;
  mBands[0].mCapsule = CircleHighlight::Create(kBandLayer);
  mBands[0].mCapsule->SetVisible(false);
  AddChild(mBands[0].mCapsule);
}

LetterGrid::~LetterGrid() = default;

std::shared_ptr<LetterGrid> LetterGrid::Create(int layer, int columns, int rows, int cellWidth, int cellHeight) {
  auto grid = std::make_shared<LetterGrid>(layer);
  grid->mNumColumns = std::clamp(columns, 0, kMaxColumns);
  grid->mNumRows = std::clamp(rows, 0, kMaxRows);
  // At least 1, because the cell queries divide by these sizes. They must be set before
  // CreateInitialGrid, which places the cells by them.
  grid->mCellWidth = std::max(1, cellWidth);
  grid->mCellHeight = std::max(1, cellHeight);
  grid->CreateInitialGrid();
  return grid;
}

void LetterGrid::CreateInitialGrid() {
  const unsigned lineHeight = unsigned(4 * mCellHeight / 5);
  for (int column = 0; column < mNumColumns; ++column) {
    for (int row = 0; row < mNumRows; ++row) {
      auto cell = TTextSprite::Create(unsigned(mCellWidth), unsigned(mCellHeight), kCentredBothWays, kFont, lineHeight,
                                      TColor(0, 0, 0, 1), kCellLayer);
      hud::SetSpritePosition(*cell, float(column * mCellWidth), float(row * mCellHeight));
      cell->SetText(kEmpty);
      AddChild(cell);
      // The stride is kMaxRows whatever the real row count, and GetCell must use the same formula.
      mCells[size_t(column * kMaxRows + row)] = cell;
    }
  }
}

void LetterGrid::SetPositionTL(float x, float y) { hud::SetSpritePosition(*this, x, y); }

int LetterGrid::QueryColumn(int x) const {
  // The grid's position is the centre of cell 0,0, so its left edge is half a cell back. With the
  // grid at 100 and cells 30 wide, left is 85, and x 130 gives 45 / 30 = 1.5, column 1.
  const float left = mSpec.mMatrix[2].x - float(mCellWidth) * 0.5f;
  return TruncatedCell(float(x) - left, mCellWidth);
}

int LetterGrid::QueryRow(int y) const {
  const float top = mSpec.mMatrix[2].y - float(mCellHeight) * 0.5f;
  return TruncatedCell(float(y) - top, mCellHeight);
}

bool LetterGrid::IsGridIndexValid(TPoint cell) const {
  return cell.x >= 0 && cell.x < mNumColumns && cell.y >= 0 && cell.y < mNumRows;
}

bool LetterGrid::IsAvailable(TPoint cell) const {
  return IsGridIndexValid(cell) && GetContent(cell.x, cell.y) == str(kEmpty);
}

const std::shared_ptr<TTextSprite>& LetterGrid::GetCell(int column, int row) const {
  // Static, so that a reference can be returned for a cell outside the grid.
  static const std::shared_ptr<TTextSprite> kNone;
  if (!IsGridIndexValid(TPoint(column, row))) return kNone;
  return mCells[size_t(column * kMaxRows + row)];
}

void LetterGrid::SetContent(int column, int row, str text) {
  if (const auto& cell = GetCell(column, row)) cell->SetText(text);
}

str LetterGrid::GetContent(int column, int row) const {
  const auto& cell = GetCell(column, row);
  return cell ? cell->GetText() : str();
}

void LetterGrid::RandomFill() {
  if (Settings* settings = Settings::mInstance__) RandomFill(*settings->GetRandom(false));
}

void LetterGrid::RandomFill(TRandom& random) {
  for (int column = 0; column < mNumColumns; ++column) {
    for (int row = 0; row < mNumRows; ++row) {
      // Only cells still empty are filled, so letters set beforehand survive.
      if (!(GetContent(column, row) == str(kEmpty))) continue;
      // A draw of 0.5 gives 13, the letter N; the minimum keeps a draw of 1 from running past Z.
      const int letter = std::min(kLetterCount - 1, int(random.RandDouble() * kLetterCount));
      SetContent(column, row, str() + char('A' + letter));
    }
  }
}

void LetterGrid::SetWordList(const str* words, int count) {
  // Only the pointer is kept, so the caller's array must outlive its use here. A null list counts
  // as no words.
  mWords = words;
  mWordCount = words ? std::max(0, count) : 0;
}

bool LetterGrid::WordInList(const str& word) const {
  // An empty band reads "", which no entry may match.
  if (word.length() == 0) return false;
  // A band may be dragged from either end: "CAT" marked backwards reads "TAC", which matches once
  // reversed.
  const str reversed = utf8text::Reverse(word);
  for (int i = 0; i < mWordCount; ++i)
    if (mWords[i] == word || mWords[i] == reversed) return true;
  return false;
}

// ---- bands --------------------------------------------------------------------------------

bool LetterGrid::HasOpenBand() const { return mCurrentBand < kMaxBands && mCurrentBand < mWordCount; }

void LetterGrid::Touch(TPoint point) {
  if (!HasOpenBand()) return;
  const int column = QueryColumn(point.x), row = QueryRow(point.y);
  if (column != -1 && row != -1) AddCurHighlightPoint(column, row);
}

void LetterGrid::Drag(TPoint point) {
  if (!HasOpenBand()) return;
  const Highlight& band = mBands[size_t(mCurrentBand)];
  // A drag only extends a band that a touch has started; entering the grid from outside starts
  // none.
  if (IsGridIndexValid(TPoint(band.mStartColumn, band.mStartRow))) Touch(point);
}

str LetterGrid::Release() {
  // Forgotten so that the next press sounds even on the same cell.
  mLastColumn = mLastRow = -1;
  if (!HasOpenBand()) return str();
  const str word = ExtractWordFromCurHighlight();
  if (WordInList(word))
    AdvanceCurHighlight();
  else
    ResetCurHighlight();
  return word;
}

TVec2 LetterGrid::BandPoint(int column, int row) const {
  // The cell must be valid, since GetCell's result is dereferenced unchecked; AddCurHighlightPoint
  // tests it first.
  const TVec2 at = hud::GetSpritePosition(*GetCell(column, row));
  return TVec2(at.x, at.y - 1);
}

void LetterGrid::PlayBandSound() {
  if (!mBandSound) mBandSound = TSound::Get(kBandSound, true, 1);
  if (mBandSound) mBandSound->Play(false);
  ++mBandSoundPlays;
}

void LetterGrid::AddCurHighlightPoint(int column, int row) {
  if (!HasOpenBand() || !IsGridIndexValid(TPoint(column, row))) return;
  Highlight& band = mBands[size_t(mCurrentBand)];
  if (!IsGridIndexValid(TPoint(band.mStartColumn, band.mStartRow))) {
    band.mStartColumn = column;
    band.mStartRow = row;
  }
  const int dx = std::abs(column - band.mStartColumn), dy = std::abs(row - band.mStartRow);
  // Only rows, columns and exact diagonals pass: 3 across and 3 down is taken, 3 across and 1 down
  // leaves the band at its previous end.
  if (dx != 0 && dy != 0 && dx != dy) return;
  band.mEndColumn = column;
  band.mEndRow = row;
  band.mCapsule->SetPosition(BandPoint(band.mStartColumn, band.mStartRow), BandPoint(column, row));
  band.mCapsule->SetVisible(true);
  // Plays once per cell entered, not for each move within it.
  if (column != mLastColumn || row != mLastRow) PlayBandSound();
  mLastColumn = column;
  mLastRow = row;
}

void LetterGrid::AdvanceCurHighlight() {
  if (!HasOpenBand()) return;
  ++mCurrentBand;
  // After the last slot the index rests at 20, which takes no more input.
  if (mCurrentBand >= kMaxBands) return;
  Highlight& next = mBands[size_t(mCurrentBand)];
  // The finished band's capsule stays a visible child; the new one is hidden until its first
  // point.
  next.mCapsule = CircleHighlight::Create(kBandLayer);
  next.mCapsule->SetVisible(false);
  AddChild(next.mCapsule);
}

void LetterGrid::ResetCurHighlight() {
  if (!HasOpenBand()) return;
  Highlight& band = mBands[size_t(mCurrentBand)];
  band.mStartColumn = band.mStartRow = band.mEndColumn = band.mEndRow = -1;
  if (band.mCapsule) band.mCapsule->SetVisible(false);
}

str LetterGrid::ExtractWordFromCurHighlight() const {
  if (mCurrentBand >= kMaxBands) return str();
  const Highlight& band = mBands[size_t(mCurrentBand)];
  if (!IsGridIndexValid(TPoint(band.mStartColumn, band.mStartRow)) ||
      !IsGridIndexValid(TPoint(band.mEndColumn, band.mEndRow)))
    return str();
  const int stepX = Sign(band.mEndColumn - band.mStartColumn), stepY = Sign(band.mEndRow - band.mStartRow);
  const int steps = std::max(std::abs(band.mEndColumn - band.mStartColumn), std::abs(band.mEndRow - band.mStartRow));
  str word;
  // Steps from the start and adds the end cell separately, so a one-cell band reads one letter.
  // From 2,1 to 5,4 there are 3 steps: 2,1, then 3,2 and 4,3, with 5,4 added last.
  for (int i = 0; i < steps; ++i) word += GetContent(band.mStartColumn + i * stepX, band.mStartRow + i * stepY);
  word += GetContent(band.mEndColumn, band.mEndRow);
  return word;
}
