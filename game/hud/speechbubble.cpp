/*
 * Builds the tiled bubble from sprites and runs its typing and its mouse states. Init creates the
 * text and the inner button that the other methods rely on, so it comes before typing or mouse
 * handling. The tiles hang under mFrame, with the text and button beside it, which lets SetState
 * scale the tiles alone. Evolve, called once a frame, moves characters of mInput into the text and
 * counts their bytes in mTyped. Mouse events go to the inner button first while it is visible,
 * then to the states in mState.
 */
#include "game/hud/speechbubble.h"

#include <algorithm>

#include "core/base/debug.h"
#include "core/render/texture.h"
#include "core/text/textgraphic.h"
#include "core/text/textsprite.h"
#include "core/ui/texteditwindow.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"

namespace {

constexpr float kHalfTurn = 3.14159265f;
constexpr unsigned kCentredBothWays = 5;
constexpr float kShadowOffset = 3;
// Text boxes of the line counts: as wide as asked, ten tiles (or 320 px) high.
constexpr unsigned kNumLineBoxHeight = 320;
constexpr unsigned kTileWidthOfNumLine = 32;

// Bytes of the UTF-8 character whose first byte is at text[at], never past
// the end of a cut sequence.
int CharacterBytes(const str& text, int at) {
  // If the first byte announces 3 bytes but the text ends after 2, the result is 2, so the typed
  // count cannot run past the length.
  const int bytes = TTextEdit::CharLength(static_cast<unsigned char>(text[unsigned(at)]));
  return std::min(bytes, int(text.length()) - at);
}

// Makes a throwaway layout just to read its line count; it has to be destroyed here, as nothing
// else holds it.
int CountLines(const str& text, unsigned width, unsigned height, unsigned flags, const str& font,
               unsigned lineHeight) {
  TTextGraphic* layout = TTextGraphic::Create(text, width, height, flags, font.c_str(), lineHeight, TColor(0, 0, 0, 1));
  const int lines = layout->GetLineCount();
  TTextGraphic::Destroy(layout);
  return lines;
}

// A missing texture or a side of 0 gives the default size, so the frame arithmetic never works
// with an empty tile.
int TileSide(const std::shared_ptr<TTexture>& texture, bool width) {
  if (!texture) return SpeechBubble::kDefaultTileSize;
  const int side = width ? texture->GetWidth() : texture->GetHeight();
  return side > 0 ? side : SpeechBubble::kDefaultTileSize;
}

}  // namespace

int SpeechBubble::ClassId() { return int(reinterpret_cast<intptr_t>(&SpeechBubble::ClassId) & 0x7fffffff); }

SpeechBubble::SpeechBubble(int layer) : TAnimatedSprite(layer) {
  mFrame = TSprite::Create(0);
  AddChild(mFrame);
}

SpeechBubble::~SpeechBubble() = default;

std::shared_ptr<SpeechBubble> SpeechBubble::Create(int layer, int columns, int rows, int spare, str middle,
                                                   str corner, str side, unsigned centred) {
  auto bubble = std::make_shared<SpeechBubble>(layer);
  bubble->Init(columns, rows, spare, middle, corner, side, centred);
  return bubble;
}

void SpeechBubble::Init(int columns, int rows, int, str middle, str corner, str side, unsigned centred) {
  // The tile images can be replaced here; the shadow images keep their defaults.
  if (middle.length()) mMiddleImage = middle;
  if (corner.length()) mCornerImage = corner;
  if (side.length()) mSideImage = side;
  mText = TTextSprite::Create(10, 10, 0, nullptr, 10, TColor(0, 0, 0, 1), 0);
  mText->SetLayer(2);
  mText->SetFont(kFont);
  mText->SetColor(TColor(0, 0, 0, 1));
  mText->SetLineHeight(kLineHeight);
  // The text has to exist by now, because SetSize gives it the size of the centre area.
  SetSize(columns, rows);
  if (centred != 0) {
    mText->SetFlags(kCentredBothWays);
  } else {
    mText->SetFlags(0);
    // Shifted left and up by half its size, the text is centred on the bubble's origin like the
    // tiles.
    hud::SetSpritePosition(*mText, -float(mText->GetTextWidth()) * 0.5f, -float(mText->GetTextHeight()) * 0.5f);
  }
  CreateButtons();
  AddChild(mText);
  SetState(kInactive);
}

// Can be called again: the previous button is taken out of the tree before the new one goes in.
void SpeechBubble::CreateButtons() {
  if (mButton) RemoveChild(mButton);
  mButton = HudButton::Create(2, HudButton::kButton);
  mButton->Init(nullptr, nullptr, nullptr, nullptr);
  AddChild(mButton);
  // While hidden, the button is passed over by the mouse handlers, which check its visibility
  // first.
  mButton->SetVisible(false);
}

void SpeechBubble::SetSize(int columns, int rows) {
  columns = std::max(0, std::min(columns, kMaxColumns));
  rows = std::max(0, std::min(rows, kMaxRows));
  mColumns = columns;
  mRows = rows;
  // The sprites are held both by the frame and by mPieces, so both are emptied before rebuilding.
  mFrame->RemoveChildren();
  mPieces.clear();

  const std::shared_ptr<TTexture> middle = TTexture::Get(mMiddleImage, 0);
  const std::shared_ptr<TTexture> side = TTexture::Get(mSideImage, 0);
  const std::shared_ptr<TTexture> corner = TTexture::Get(mCornerImage, 0);
  const std::shared_ptr<TTexture> middleShadow = TTexture::Get(mMiddleShadowImage, 0);
  const std::shared_ptr<TTexture> sideShadow = TTexture::Get(mSideShadowImage, 0);
  const std::shared_ptr<TTexture> cornerShadow = TTexture::Get(mCornerShadowImage, 0);
  // Their sizes lay the frame out; without them the frame still has a size.
  if (!middle || !side)
    WriteDbg("SpeechBubble: tile image %s missing, laid out as %d pixel tiles",
             (!middle ? mMiddleImage : mSideImage).c_str(), kDefaultTileSize);

  const float W = float(TileSide(middle, true) * columns), H = float(TileSide(middle, false) * rows);
  const float sw = float(TileSide(side, true)), sh = float(TileSide(side, false));
  if (mText) mText->SetTextRect(unsigned(W), unsigned(H));

  AddPiece(mPieces, middle, middleShadow, 0, 0, 0, 0);
  // One sprite stretched over the whole centre replaces a grid: 4 columns by 2 rows scale it 4
  // times across and 2 times down. It is the piece just added, hence back().
  mPieces.back().mTile->mSpec.mMatrix.Scale(float(columns), float(rows));
  mPieces.back().mShadow->mSpec.mMatrix.Scale(float(columns), float(rows));

  // Positions are piece centres around the bubble's origin. With 4 columns and 2 rows of 32-pixel
  // tiles W is 128 and H is 64, so the top edge has pieces at x -48, -16, 16 and 48, all at y -48,
  // half a tile outside the centre area.
  const float x0 = -W / 2 + sw / 2, y0 = -H / 2 + sh / 2;
  const float top = -H / 2 - sh / 2, bottom = H / 2 + sh / 2;
  const float left = -W / 2 - sw / 2, right = W / 2 + sw / 2;
  for (int i = 0; i < columns; ++i) {
    AddPiece(mPieces, side, sideShadow, x0 + float(i) * sw, top, 0, 0);
    AddPiece(mPieces, side, sideShadow, x0 + float(i) * sw, bottom, kDrawMirrorY, 0);
  }
  for (int j = 0; j < rows; ++j) {
    // The upright edges use the same side image, turned a quarter one way on the left and the
    // other way on the right.
    AddPiece(mPieces, side, sideShadow, left, y0 + float(j) * sh, 0, -kHalfTurn / 2);
    AddPiece(mPieces, side, sideShadow, right, y0 + float(j) * sh, 0, kHalfTurn / 2);
  }
  // One corner image serves all four corners through the mirror flags.
  AddPiece(mPieces, corner, cornerShadow, left, top, 0, 0);
  AddPiece(mPieces, corner, cornerShadow, right, top, kDrawMirrorX, 0);
  AddPiece(mPieces, corner, cornerShadow, left, bottom, kDrawMirrorY, 0);
  AddPiece(mPieces, corner, cornerShadow, right, bottom, kDrawMirrorX | kDrawMirrorY, 0);
}

void SpeechBubble::AddPiece(std::vector<TPiece>& into, const std::shared_ptr<TTexture>& tile,
                            const std::shared_ptr<TTexture>& shadow, float x, float y, unsigned flags, float angle) {
  // Shadows go in layer 0 and tiles in layer 1, so that a shadow does not cover a neighbouring
  // tile.
  TPiece piece{TSprite::Create(1, tile), TSprite::Create(0, shadow)};
  hud::SetSpritePosition(*piece.mTile, x, y);
  hud::SetSpritePosition(*piece.mShadow, x + kShadowOffset, y + kShadowOffset);
  for (TSprite* sprite : {piece.mTile.get(), piece.mShadow.get()}) {
    sprite->mSpec.mFlags |= flags;
    if (angle != 0) sprite->mSpec.mMatrix.Rotate(angle);
    mFrame->AddChild(sprite->shared_from_this());
  }
  into.push_back(std::move(piece));
}

// ---- text ------------------------------------------------------------------------

void SpeechBubble::SetInput(str text) { mInput = text; }

// Compared in bytes, so an empty input is done at once, as is one no longer than what was already
// typed.
bool SpeechBubble::IsDone() const { return mTyped >= int(mInput.length()); }

void SpeechBubble::Evolve() {
  if (IsDone()) return;
  // The frame's time is added after the loop and spent on the next call. With 40 ms frames the
  // first call types nothing, the second types two characters and keeps 8 ms, and the third starts
  // from 48 and stops at 16, since the clock must exceed a step.
  while (mTypingClock > kTypingStepMs && !IsDone()) {
    mTypingClock -= kTypingStepMs;
    const int bytes = CharacterBytes(mInput, mTyped);
    mText->SetText(mText->GetText() + mInput.substr(unsigned(mTyped), bytes));
    mTyped += bytes;
  }
  mTypingClock += hud::FrameTime();
}

void SpeechBubble::Skip() {
  if (IsDone()) return;
  mText->SetText(mInput);
  mTyped = int(mInput.length());
}

void SpeechBubble::SetTextParams(str font, unsigned lineHeight, const TColor& colour) {
  mText->SetFont(font.c_str());
  mText->SetLineHeight(lineHeight);
  mText->SetColor(colour);
}

// ---- size and placement --------------------------------------------------------------

void SpeechBubble::ComputeTileDimensions(int& columns, int& rows, str text, str font, unsigned lineHeight,
                                         unsigned tileSize, unsigned maxColumns) {
  // Held to sizes that lay out: a tile holds at least one line.
  const int tile = int(std::max(tileSize, 1u));
  // A 32-pixel tile with 16-pixel lines holds 2 lines; 5 lines then round up to 3 rows.
  const int linesPerTile = std::max(1, tile / int(std::max(lineHeight, 1u)));
  const unsigned boxHeight = unsigned(tile) * 10;
  int width = int(std::max(maxColumns, 1u)) * tile;
  columns = width / tile;
  const int lines = CountLines(text, unsigned(width), boxHeight, kCentredBothWays, font, lineHeight);
  rows = std::max(1, lines / linesPerTile + (lines % linesPerTile ? 1 : 0));
  // Text of several rows keeps the full width; narrowing would only add lines.
  if (rows != 1) return;
  int count = 0;
  // Drops one tile of width at a time until the text no longer fits one row or a single tile is
  // left. If it fits 96 pixels but not 64, the loop ends at 64 and the 1 added below brings back
  // the 3 columns that held it.
  do {
    width -= tile;
    count = CountLines(text, unsigned(std::max(width, 0)), boxHeight, kCentredBothWays, font, lineHeight);
  } while (count <= linesPerTile && width > tile);
  columns = std::max(1, width / tile + 1);
}

int SpeechBubble::ComputeNumLine(int columns, str text, unsigned lineHeight, int flags) {
  return CountLines(text, unsigned(std::max(columns, 0)) * kTileWidthOfNumLine, kNumLineBoxHeight, unsigned(flags),
                    kFont, lineHeight);
}

// Reckoned from the column count, not from the images: 4 columns give 136.
int SpeechBubble::GetWidth() const { return mColumns * 32 + 8; }

void SpeechBubble::SetPosition(float x, float y) { hud::SetSpritePosition(*this, x, y); }

// ---- visibility -----------------------------------------------------------------------

void SpeechBubble::ForEachPiece(bool tiles, bool shadows, bool show) {
  for (TPiece& piece : mPieces) {
    if (tiles) piece.mTile->SetVisible(show);
    if (shadows) piece.mShadow->SetVisible(show);
  }
}

void SpeechBubble::ShowBubble(bool show) { ForEachPiece(true, true, show); }

void SpeechBubble::ShowShadow(bool show) { ForEachPiece(false, true, show); }

void SpeechBubble::ShowSpeech(bool show) {
  ShowBubble(show);
  mText->SetVisible(show);
}

// ---- button behaviour -----------------------------------------------------------------

bool SpeechBubble::Hits(const TPoint& point, int alpha) { return hud::HitsSprite(*this, point, alpha); }

bool SpeechBubble::OnMouseDown(const TPoint& point) {
  if (mButton->IsVisible() && mButton->OnMouseDown(point)) return true;
  // A press counts only from the hover state, so a mouse move over the bubble must come first.
  if (mState != kHover || !Hits(point, 1)) return false;
  SetState(kPressed);
  PlaySoundA(mPressSound);
  return true;
}

bool SpeechBubble::OnMouseUp(const TPoint& point) {
  if (mButton->IsVisible() && mButton->OnMouseUp(point)) return true;
  if (mState != kPressed) return false;
  // Letting go ends the press and plays the sound wherever the mouse is; the result alone tells
  // whether it was still over the bubble.
  SetState(kNormal);
  PlaySoundA(mReleaseSound);
  return Hits(point, 1);
}

bool SpeechBubble::OnMouseMove(const TPoint& point) {
  if (mButton->IsVisible() && mButton->OnMouseMove(point)) return true;
  switch (mState) {
    case kNormal:
      if (!Hits(point, 1)) return false;
      // Played on entering only, as later moves are handled by the hover case.
      PlaySoundA(mHoverSound);
      SetState(kHover);
      return true;
    case kHover:
      if (Hits(point, 1)) return true;
      SetState(kNormal);
      return false;
    case kPressed:
      return Hits(point, -1);
    default:
      return false;
  }
}

void SpeechBubble::SetState(int state) {
  mState = state == kPressed || state == kHover || state == kInactive ? state : kNormal;
  const float scale = mState == kHover ? kHoverScale : 1.0f;
  // Starts from a fresh matrix, so repeated hovers do not multiply the scale.
  mFrame->mSpec.mMatrix = TMat3().Scale(scale);
}

void SpeechBubble::SetSound(str press, str hover, str release) {
  mPressSound = press;
  mHoverSound = hover;
  mReleaseSound = release;
}

void SpeechBubble::PlaySoundA(str path) {
  if (path.length()) hud::PlaySound(path);
}
