#pragma once
// The playfield of the headline typesetting game (window type
// "HeadlineView", the child "view" of a HeadlineGame): a newspaper headline
// of up to four lines of fourteen letters as a grid of blocks. The letters
// the clue marks with '#' lie as loose blocks in the tray below; a click
// picks one up and the next click puts it down. A block put on an open slot
// that already holds one displaces it (onwards to a neighbouring slot the
// point also hits, else home to the tray); a block put anywhere else flies
// home. A block that sits where it belongs is greyed and stays put. The game
// is won when the grid reads the headline and no block flies. A hint flies
// one right letter into the first wrong or empty slot; a skipped game does
// so letter by letter itself.
//
// Level table: "bgimage", "instruction", "tutorialid", "headline" and
// "clue" (string ids; the clue is the headline with '#' for each missing
// letter). Text is taken by UTF-8 code point. Writes "HintsUsed" besides
// the frame's keys; reads "minigame_skip". Main thread only.
#include <array>
#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "game/minigames/minigameframe.h"

class ActionSprite;
class TTexture;

class HeadlineView : public MiniGameFrame {
  VODAD_WINDOW_CLASS(HeadlineView, MiniGameFrame)

 public:
  static constexpr int kWidth = 14;
  static constexpr int kLines = 4;
  static constexpr int kNumOutputSlots = kWidth * kLines;
  static constexpr int kNumInputSlots = 30;
  static constexpr int kHudLayer = 99;
  static constexpr int kFeedbackLayer = 100;
  static constexpr int kCongratulationLayer = 1000;
  static constexpr int kBackgroundLayer = -1;
  static constexpr int kRestingLayer = 0;
  static constexpr int kFlyingLayer = 100;
  static constexpr float kFlySpeed = 800;
  static constexpr float kGrey = 0.7f;
  static constexpr int kHitHalfWidth = 20;
  static constexpr int kHitHalfHeight = 26;
  static constexpr const char* kBlockPrefix = "minigames/headline/block_";
  static constexpr const char* kPickupSound = "audio/sound/typesetblock_pickup.ogg";
  static constexpr const char* kPlaceSound = "audio/sound/typesetblock_place.ogg";
  static constexpr const char* kResetSound = "audio/sound/typesetblock_reset.ogg";
  // The answer's mark for an empty slot.
  static constexpr const char* kEmpty = "+";

  struct OutputSlot {
    TVec2 mPosition;
    int mBlock = -1;
    bool mFixed = true;
  };
  struct InputSlot {
    TVec2 mPosition;
    int mBlock = -1;
    bool mInactive = true;
  };
  struct Block {
    std::shared_ptr<ActionSprite> mSprite;
    // Letter block: its home tray slot; clue block: its grid slot.
    int mSlot = 0;
    str mLetter;
    bool mCorrect = false;
  };

  HeadlineView();
  ~HeadlineView() override;

  void Load(TLuaTable& level) override;

  static TVec2 GetOutputSlotPos(int slot);
  static TVec2 GetInputSlotPos(int slot);
  // The words laid out centred on lines of width characters, lines of them
  // joined: lines x width code points. A word longer than width is cut (and
  // logged); words that find no line are dropped; a second blank in a row
  // ends the text.
  static std::vector<str> AlignText(const str& text, int width, int lines);
  // The code points from pos up to the next blank or the end; pos passes
  // every code point looked at, the blank included.
  static std::vector<str> ExtractWord(const std::vector<str>& text, size_t& pos);
  // "minigames/headline/block_" and a lower-case letter, "collen",
  // "apostrophe" or "space".
  static str BlockTextureName(const str& letter);
  static std::shared_ptr<TTexture> GetBlockTexture(const str& letter);
  // Whether the point lies in the slot's box (integer pixels).
  static bool HitsSlot(const TPoint& point, const TVec2& slot);

  // The letters of the two texts (the headline and its clue), aligned,
  // plotted and dealt to the tray, in place of any before.
  void InitLetters(const str& headline, const str& clue);
  void PlotClues();
  void PlaceLetters();
  void UpdateAnswer();
  bool CheckCompletion() const;
  bool IsAnyBlockMoving() const;
  bool IsPuzzleSolved() const;
  void PickABlock(const TPoint& point);
  void DropABlock(const TPoint& point, int block);
  void SetDrag(int block);
  // Whether a letter was set on its way.
  bool SolveOneLetter();

  // The answer as the grid reads it.
  str GetAnswer() const;
  str GetHeadline() const;
  str GetClue() const;
  int GetNumBlocks() const { return int(mBlocks.size()); }
  const Block& GetBlock(int index) const { return mBlocks[size_t(index)]; }
  const Block& GetClueBlock(int index) const { return mClueBlocks[size_t(index)]; }
  const OutputSlot& GetOutputSlot(int index) const { return mOutputSlots[size_t(index)]; }
  const InputSlot& GetInputSlot(int index) const { return mInputSlots[size_t(index)]; }
  int GetHeldBlock() const { return mHeldBlock; }
  // Every flight ends where it was going.
  void LandAll();

 protected:
  void EvolveStateNormal() override;
  void ActivateGameHint() override;
  bool ShowsFullCongratulation() override;
  bool OnNormalMouseDown(const TPoint& point) override;
  bool OnNormalMouseUp(const TPoint& point) override;
  bool OnNormalMouseMove(const TPoint& point) override;
  bool OnNormalMouseLeave() override;

 private:
  // Every slot as the constructor leaves it, no letter blocks.
  void ResetSlots();
  // The held or dropped block goes back to its tray slot.
  void SendHome(int block);
  void TintIfCorrect(int block);
  void EvolveBlocks();
  // Skip completion: the held block goes down, then one more letter.
  void EvolveSkipCompletion();

  int mHeldBlock = -1;
  std::vector<str> mHeadline;
  std::vector<str> mClue;
  std::vector<str> mAnswer;
  std::array<OutputSlot, kNumOutputSlots> mOutputSlots;
  std::array<InputSlot, kNumInputSlots> mInputSlots;
  std::vector<Block> mBlocks;
  std::array<Block, kNumOutputSlots> mClueBlocks;
};
