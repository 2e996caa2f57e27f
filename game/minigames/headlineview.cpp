/*
 * Runs a typesetting puzzle on a grid of 56 cells, each either given or open to a loose block from
 * the tray. InitLetters aligns headline and clue to the same cells, turns the clue's marks into
 * blocks and deals these to tray slots. Presses go through PickABlock and DropABlock, which move
 * block indexes between slots and refresh mAnswer. EvolveStateNormal flies the sprites and ends
 * the game once mAnswer equals mHeadline with nothing moving. Hints and skip completion share the
 * same drop path through SolveOneLetter.
 */
#include "game/minigames/headlineview.h"

#include <cmath>

#include "core/base/debug.h"
#include "core/base/random.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "game/core/settings.h"
#include "game/core/statekeys.h"
#include "game/hud/actionsprite.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"
#include "game/minigames/utf8text.h"
#include "game/minigames/minigamefeedback.h"
#include "game/minigames/minigamestate.h"

VODAD_IMPLEMENT_WINDOW(HeadlineView)

namespace {

const str kBlank = " ";
const str kMissing = "#";

// The tray's rows of slots: first slot, first x, y.
struct TrayRun {
  int first;
  int x;
  int y;
};
// Runs must stay sorted by first slot, since GetInputSlotPos takes the last one that starts at or
// before the slot. Slot 5 falls in the run from 4, so its x is 410 + 39 = 449.
constexpr TrayRun kTray[] = {{0, 199, 350},  {4, 410, 350},  {6, 527, 350},  {9, 194, 409},  {13, 405, 409},
                             {15, 526, 409}, {18, 112, 464}, {22, 312, 464}, {25, 476, 464}, {26, 533, 464}};
constexpr int kSlotStep = 39;

double DrawUnit() {
  Settings* settings = Settings::mInstance__;
  return settings ? settings->GetRandom(true)->RandDouble() : 0.0;
}

TPoint PointAt(const TVec2& position) { return TPoint(int(position.x), int(position.y)); }

void Tint(ActionSprite& sprite, float grey) {
  sprite.mSpec.mColor = TColor(grey, grey, grey, 1);
  sprite.mSpec.mAlpha = 1;
}

}  // namespace

HeadlineView::HeadlineView() : MiniGameFrame(kSkipAware, kCongratulationLayer) {
  for (int i = 0; i < kNumOutputSlots; ++i) {
    OutputSlot& slot = mOutputSlots[size_t(i)];
    slot.mPosition = GetOutputSlotPos(i);
    // A fixed slot's mBlock indexes mClueBlocks; an open slot's indexes mBlocks, with -1 for
    // empty. Check mFixed before using it.
    slot.mBlock = i;
    slot.mFixed = true;
    Block& clue = mClueBlocks[size_t(i)];
    clue.mSprite = ActionSprite::Create(kRestingLayer, GetBlockTexture(kBlank));
    clue.mLetter = kBlank;
    clue.mSlot = i;
    clue.mSprite->SetPosition(slot.mPosition.x, slot.mPosition.y);
    Tint(*clue.mSprite, kGrey);
    mRoot->AddChild(clue.mSprite);
  }
  for (int i = 0; i < kNumInputSlots; ++i) mInputSlots[size_t(i)].mPosition = GetInputSlotPos(i);
  mHeadline.assign(kNumOutputSlots, kBlank);
  mClue = mHeadline;
  mAnswer = mHeadline;
}

HeadlineView::~HeadlineView() = default;

// ---- layout -------------------------------------------------------------------------------

TVec2 HeadlineView::GetOutputSlotPos(int slot) {
  // Slot 16 is column 2 of row 1, so it lies at x 148 + 39 * 2 = 226 and y 67 + 54 = 121.
  return TVec2(float(148 + kSlotStep * (slot % kWidth)), float(67 + 54 * (slot / kWidth)));
}

TVec2 HeadlineView::GetInputSlotPos(int slot) {
  const TrayRun* run = &kTray[0];
  for (const TrayRun& candidate : kTray)
    if (slot >= candidate.first) run = &candidate;
  return TVec2(float(run->x + kSlotStep * (slot - run->first)), float(run->y));
}

bool HeadlineView::HitsSlot(const TPoint& point, const TVec2& slot) {
  // Boxes are 41 pixels wide but slots stand 39 apart, so neighbours share two pixel columns: x
  // 167 and 168 hit both of the first two grid slots. The displacement chain in DropABlock depends
  // on this overlap.
  const int dx = point.x - int(slot.x), dy = point.y - int(slot.y);
  return dx >= -kHitHalfWidth && dx <= kHitHalfWidth && dy >= -kHitHalfHeight && dy <= kHitHalfHeight;
}

std::vector<str> HeadlineView::ExtractWord(const std::vector<str>& text, size_t& pos) {
  std::vector<str> word;
  while (pos < text.size()) {
    const str& c = text[pos++];
    if (c == kBlank) break;
    word.push_back(c);
  }
  return word;
}

// Fills rows greedily, then pads each to full width. Headline and clue are wrapped separately, so
// they match cell for cell only if their words have the same lengths. A leading blank gives an
// empty first word and so an empty grid.
std::vector<str> HeadlineView::AlignText(const str& text, int width, int lines) {
  const std::vector<str> letters = utf8text::Split(text);
  std::vector<std::vector<str>> rows(size_t(std::max(lines, 0)));
  const size_t wide = size_t(std::max(width, 0));
  size_t line = 0, used = 0, pos = 0;
  for (std::vector<str> word = ExtractWord(letters, pos); !word.empty() && !rows.empty();
       word = ExtractWord(letters, pos)) {
    if (word.size() > wide) {
      WriteDbg("HeadlineView: the word \"%s\" is longer than %d letters and is cut", utf8text::Join(word).c_str(),
               width);
      word.resize(wide);
    }
    if (used + word.size() > wide) {
      if (++line >= rows.size()) break;
      used = 0;
    }
    rows[line].insert(rows[line].end(), word.begin(), word.end());
    used += word.size();
    if (used + 1 < wide) {
      rows[line].push_back(kBlank);
      ++used;
    }
  }
  std::vector<str> aligned;
  for (std::vector<str>& row : rows) {
    // Blanks go in front and behind in turn, front first. "BIG NEWS" with its trailing blank takes
    // 9 of 14 cells; the other 5 split 3 in front and 2 behind, leaving 3 blanks on either side of
    // the words.
    for (int n = 0; row.size() < wide; ++n) {
      if (n % 2 == 0)
        row.insert(row.begin(), kBlank);
      else
        row.push_back(kBlank);
    }
    aligned.insert(aligned.end(), row.begin(), row.end());
  }
  return aligned;
}

str HeadlineView::BlockTextureName(const str& letter) {
  str suffix = "space";
  if (letter.length() == 1) {
    char c = letter[0];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z')
      suffix = str(&c, 1);
    else if (c == ':')
      suffix = "collen";
    else if (c == '\'')
      suffix = "apostrophe";
  }
  return str(kBlockPrefix) + suffix;
}

std::shared_ptr<TTexture> HeadlineView::GetBlockTexture(const str& letter) {
  return TTexture::Get(BlockTextureName(letter), 0);
}

// ---- load ---------------------------------------------------------------------------------

void HeadlineView::Load(TLuaTable& level) {
  LoadBackground(level);
  // Under the clue blocks, which the constructor added on the same layer.
  mBackground->SetLayer(kBackgroundLayer);
  LoadHud(level, kHudLayer);
  LoadFeedback(HeadlineFeedback::Create(kFeedbackLayer), level);
  InitLetters(hud::Text(level.GetString("headline", "")), hud::Text(level.GetString("clue", "")));
  FinishLoad();
}

void HeadlineView::ResetSlots() {
  // Must come before mBlocks is cleared, as SetDrag looks up the held block there to reset its
  // layer.
  if (mHeldBlock != -1) SetDrag(-1);
  for (const Block& block : mBlocks) mRoot->RemoveChild(block.mSprite);
  mBlocks.clear();
  for (size_t i = 0; i < mOutputSlots.size(); ++i) {
    mOutputSlots[i].mBlock = int(i);
    mOutputSlots[i].mFixed = true;
    Block& clue = mClueBlocks[i];
    clue.mLetter = kBlank;
    clue.mSprite->SetTexture(GetBlockTexture(kBlank));
    clue.mSprite->SetVisible(true);
  }
  for (InputSlot& slot : mInputSlots) {
    slot.mBlock = -1;
    slot.mInactive = true;
  }
}

void HeadlineView::InitLetters(const str& headline, const str& clue) {
  // The order matters: ResetSlots makes each slot fixed and blank, PlotClues opens those of
  // missing letters and creates their blocks, and PlaceLetters deals these blocks.
  ResetSlots();
  mHeadline = AlignText(headline, kWidth, kLines);
  mClue = AlignText(clue, kWidth, kLines);
  mAnswer = mClue;
  PlotClues();
  UpdateAnswer();
  PlaceLetters();
}

void HeadlineView::PlotClues() {
  for (const Block& block : mBlocks) mRoot->RemoveChild(block.mSprite);
  mBlocks.clear();
  bool trayFull = false;
  for (size_t i = 0; i < mClue.size(); ++i) {
    const str& c = mClue[i];
    Block& clue = mClueBlocks[i];
    if (c == kBlank) continue;
    // One tray slot per missing letter: the rest show as given letters.
    const bool missing = c == kMissing && mBlocks.size() < size_t(kNumInputSlots);
    if (c == kMissing && !missing && !trayFull) {
      WriteDbg("HeadlineView: more than %d missing letters; the rest are shown", kNumInputSlots);
      trayFull = true;
    }
    if (!missing) {
      // Past the tray's limit the true letter comes from the headline, so the cell counts as right
      // without a block.
      const str& letter = c == kMissing ? mHeadline[i] : c;
      clue.mSprite->SetTexture(GetBlockTexture(letter));
      clue.mLetter = letter;
      continue;
    }
    OutputSlot& slot = mOutputSlots[i];
    slot.mFixed = false;
    slot.mBlock = -1;
    clue.mSprite->SetVisible(false);
    Block block;
    block.mLetter = mHeadline[i];
    block.mSprite = ActionSprite::Create(kRestingLayer, GetBlockTexture(block.mLetter));
    mRoot->AddChild(block.mSprite);
    mBlocks.push_back(std::move(block));
  }
}

// Refreshes mCorrect only for blocks lying in the grid; PickABlock clears it for one taken from
// the tray. Call this after a grid slot changes, since completion and tinting read its results.
void HeadlineView::UpdateAnswer() {
  for (size_t i = 0; i < mOutputSlots.size(); ++i) {
    const OutputSlot& slot = mOutputSlots[i];
    if (slot.mFixed) {
      mAnswer[i] = mClueBlocks[i].mLetter;
    } else if (slot.mBlock < 0) {
      mAnswer[i] = kEmpty;
    } else {
      Block& block = mBlocks[size_t(slot.mBlock)];
      mAnswer[i] = block.mLetter;
      block.mCorrect = mAnswer[i] == mHeadline[i];
    }
  }
}

void HeadlineView::PlaceLetters() {
  for (size_t b = 0; b < mBlocks.size(); ++b) {
    // The remainder turns a draw of exactly 1 from 30 back to slot 0. Probing up to 29 further
    // slots then finds a free one if there is any: a draw of 0.5 starts at 15 and tries 16 next.
    int j = int(std::trunc(DrawUnit() * kNumInputSlots)) % kNumInputSlots;
    for (int tries = 0; tries < kNumInputSlots - 1 && mInputSlots[size_t(j)].mBlock != -1; ++tries)
      j = (j + 1) % kNumInputSlots;
    InputSlot& slot = mInputSlots[size_t(j)];
    if (slot.mBlock != -1) {
      WriteDbg("HeadlineView: no tray slot left for the letter \"%s\"", mBlocks[b].mLetter.c_str());
      mBlocks[b].mSprite->SetVisible(false);
      continue;
    }
    slot.mBlock = int(b);
    slot.mInactive = false;
    // This stays the block's home until the next deal, and no two blocks share one, so SendHome
    // can fill the slot without looking for an occupant.
    mBlocks[b].mSlot = j;
    mBlocks[b].mSprite->SetPosition(slot.mPosition.x, slot.mPosition.y);
  }
}

str HeadlineView::GetAnswer() const { return utf8text::Join(mAnswer); }
str HeadlineView::GetHeadline() const { return utf8text::Join(mHeadline); }
str HeadlineView::GetClue() const { return utf8text::Join(mClue); }

// ---- blocks -------------------------------------------------------------------------------

bool HeadlineView::CheckCompletion() const {
  for (size_t i = 0; i < mHeadline.size(); ++i)
    if (!(mAnswer[i] == mHeadline[i])) return false;
  return true;
}

bool HeadlineView::IsAnyBlockMoving() const {
  for (const Block& block : mBlocks)
    if (block.mSprite->IsMoving()) return true;
  return false;
}

bool HeadlineView::IsPuzzleSolved() const { return !IsAnyBlockMoving() && CheckCompletion(); }

void HeadlineView::SetDrag(int block) {
  if (mHeldBlock != -1) mBlocks[size_t(mHeldBlock)].mSprite->SetLayer(kRestingLayer);
  if (block != -1) {
    mBlocks[size_t(block)].mSprite->SetLayer(kFlyingLayer);
    SetCursorHand();
  } else {
    SetCursorGeneric();
  }
  mHeldBlock = block;
  FollowMouse(block != -1);
}

// The two loops can't both hit: the grid's boxes end at y 229 + 26 = 255 and the tray's begin at
// 350 - 26 = 324. An open but empty slot passes -1 to SetDrag, so nothing is held.
void HeadlineView::PickABlock(const TPoint& point) {
  for (OutputSlot& slot : mOutputSlots) {
    if (slot.mFixed || !HitsSlot(point, slot.mPosition)) continue;
    if (slot.mBlock != -1 && mBlocks[size_t(slot.mBlock)].mCorrect) continue;
    if (slot.mBlock != -1) hud::PlaySound(kPickupSound);
    SetDrag(slot.mBlock);
    slot.mBlock = -1;
    break;
  }
  for (InputSlot& slot : mInputSlots) {
    if (slot.mInactive || !HitsSlot(point, slot.mPosition)) continue;
    if (slot.mBlock != -1) {
      mBlocks[size_t(slot.mBlock)].mCorrect = false;
      hud::PlaySound(kPickupSound);
    }
    SetDrag(slot.mBlock);
    slot.mBlock = -1;
    break;
  }
  UpdateAnswer();
}

// Reads mCorrect, so UpdateAnswer must have run since the block went into its slot.
void HeadlineView::TintIfCorrect(int block) {
  Block& dropped = mBlocks[size_t(block)];
  if (dropped.mCorrect) {
    Tint(*dropped.mSprite, kGrey);
    hud::PlaySound(kPlaceSound);
  } else {
    hud::PlaySound(kResetSound);
  }
}

// Puts the block in the first open slot hit, and a displaced block carries on with the slots after
// it. At x 167 in the top row, a drop on slot 0 pushes its occupant to slot 1 if that is open. An
// empty slot ends the chain; a block left over goes home.
void HeadlineView::DropABlock(const TPoint& point, int block) {
  int dropping = block;
  for (OutputSlot& slot : mOutputSlots) {
    if (slot.mFixed || !HitsSlot(point, slot.mPosition)) continue;
    mBlocks[size_t(dropping)].mSprite->FlyTo(slot.mPosition, kFlySpeed);
    const int displaced = slot.mBlock;
    slot.mBlock = dropping;
    UpdateAnswer();
    TintIfCorrect(dropping);
    if (displaced == -1) {
      SetDrag(-1);
      return;
    }
    dropping = displaced;
  }
  SetDrag(-1);
  SendHome(dropping);
}

void HeadlineView::SendHome(int block) {
  Block& home = mBlocks[size_t(block)];
  InputSlot& slot = mInputSlots[size_t(home.mSlot)];
  home.mSprite->FlyTo(slot.mPosition, kFlySpeed);
  slot.mBlock = block;
  hud::PlaySound(kResetSound);
}

// Takes the first open cell that is wrong and looks for its letter in the tray, then among
// misplaced blocks in later cells. Blocks are matched by letter, so equal ones are
// interchangeable. With no usable block it tries the next wrong cell.
bool HeadlineView::SolveOneLetter() {
  for (size_t i = 0; i < mHeadline.size(); ++i) {
    const str& h = mHeadline[i];
    // A given letter cannot be changed, right or not.
    if (mAnswer[i] == h || mOutputSlots[i].mFixed) continue;
    const TPoint target = PointAt(mOutputSlots[i].mPosition);
    for (InputSlot& slot : mInputSlots) {
      const int b = slot.mBlock;
      if (b == -1 || b == mHeldBlock || mBlocks[size_t(b)].mSprite->IsMoving() || !(mBlocks[size_t(b)].mLetter == h))
        continue;
      slot.mBlock = -1;
      DropABlock(target, b);
      return true;
    }
    for (size_t s = i + 1; s < mOutputSlots.size(); ++s) {
      const OutputSlot& slot = mOutputSlots[s];
      if (slot.mFixed || slot.mBlock == -1 || slot.mBlock == mHeldBlock) continue;
      const Block& candidate = mBlocks[size_t(slot.mBlock)];
      // A block that already reads right in its own cell isn't taken, or filling one cell would
      // spoil another.
      if (candidate.mSprite->IsMoving() || candidate.mLetter == mHeadline[s] || !(candidate.mLetter == h)) continue;
      // Copied first, since PickABlock sets the slot's mBlock to -1. Both calls aim at slot
      // centres, and the next centre is 39 pixels off while a box reaches 20, so no neighbour is
      // hit.
      const int b = slot.mBlock;
      PickABlock(PointAt(slot.mPosition));
      DropABlock(target, b);
      return true;
    }
  }
  return false;
}

void HeadlineView::LandAll() {
  for (const Block& block : mBlocks)
    if (block.mSprite->IsMoving()) block.mSprite->SetPosition(block.mSprite->GetTarget().x, block.mSprite->GetTarget().y);
}

// ---- frames -------------------------------------------------------------------------------

void HeadlineView::ActivateGameHint() { SolveOneLetter(); }

bool HeadlineView::ShowsFullCongratulation() { return gamestate::GetInt("minigame_skip") != 1; }

void HeadlineView::EvolveBlocks() {
  for (size_t b = 0; b < mBlocks.size(); ++b) {
    ActionSprite& sprite = *mBlocks[b].mSprite;
    sprite.Evolve();
    if (int(b) != mHeldBlock) sprite.SetLayer(sprite.IsMoving() ? kFlyingLayer : kRestingLayer);
  }
}

// Waits for flights to land, so letters go in one after another. A complete grid is left for
// EvolveStateNormal to end.
void HeadlineView::EvolveSkipCompletion() {
  if (CheckCompletion() || IsAnyBlockMoving()) return;
  if (mHeldBlock != -1) {
    const int held = mHeldBlock;
    DropABlock(PointAt(mBlocks[size_t(held)].mSprite->GetPosition()), held);
    SetDrag(-1);
  }
  if (SolveOneLetter()) return;
  // Reached, for example, when a given letter differs from the headline: no move can change it, so
  // the state ends instead of trying again each frame.
  WriteDbg("HeadlineView: nothing left to place, the headline stays incomplete");
  EnterStateOver();
}

void HeadlineView::EvolveStateNormal() {
  // Tested before the blocks move, so a win is taken on the frame after the last block lands.
  if (IsPuzzleSolved()) {
    EnterStateOver();
    return;
  }
  EvolveBlocks();
  if (IsSkipCompleting()) {
    EvolveSkipCompletion();
    return;
  }
  EvolveIdleTime();
  if (mFeedback) mFeedback->Evolve();
  EvolveHud();
}

// ---- input --------------------------------------------------------------------------------

bool HeadlineView::OnNormalMouseDown(const TPoint& point) {
  if (IsSkipCompleting()) return true;
  minigame::ResetIdleTime();
  if (FeedbackTakesPress(point)) return true;
  // Comes before the pick, so one press can't both drop a block and lift another, and the HUD
  // isn't asked while a block is carried.
  if (mHeldBlock != -1) {
    DropABlock(point, mHeldBlock);
    SetDrag(-1);
    return true;
  }
  PickABlock(point);
  return HudTakesPress(point);
}

bool HeadlineView::OnNormalMouseMove(const TPoint& point) {
  if (IsSkipCompleting() || FeedbackShowsPopup()) return true;
  if (mHeldBlock != -1) {
    mBlocks[size_t(mHeldBlock)].mSprite->SetPosition(point.x, point.y);
    return true;
  }
  if (mHud) mHud->OnMouseMove(point);
  return false;
}

bool HeadlineView::OnNormalMouseUp(const TPoint& point) {
  // The release that follows a pick is swallowed, as only the next press puts the block down.
  if (IsSkipCompleting() || FeedbackShowsPopup() || mHeldBlock != -1) return true;
  return HudRelease(point);
}

bool HeadlineView::OnNormalMouseLeave() {
  if (IsSkipCompleting()) return true;
  if (mHeldBlock == -1) return false;
  const int held = mHeldBlock;
  SetDrag(-1);
  SendHome(held);
  return true;
}
