// ctest-labels: game;display
// The headline typesetting game: the headline's layout (words centred on
// four lines of fourteen, cut and dropped words, code points), the block
// textures, the slots and their overlapping boxes, picking and dropping with
// displacement, the hint's branches, the skip that fills the grid itself,
// a clue with more missing letters than the tray holds, and the screen's
// rules (no report, the won level saved).
#include "game/minigames/headlineview.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/hud/actionsprite.h"
#include "game/minigames/utf8text.h"
#include "game/minigames/headlinegame.h"
#include "minigamestestsupport.h"

namespace {

std::string Blanks(size_t n) { return std::string(n, ' '); }

// The first line of the layout, and the rest must be blank.
std::string Aligned(const std::string& text) {
  // Every cell holds one code point, so 4 lines of 14 give 56 entries whatever the text. All of
  // them are joined again, which is why an expected string has to spell out the trailing blanks as
  // well.
  std::vector<str> letters = HeadlineView::AlignText(text.c_str(), 14, 4);
  EXPECT_EQ(letters.size(), 56u) << text;
  return utf8text::Join(letters).c_str();
}

// The blanks left over are split with the larger half in front. "AB" counts as 3 with its trailing
// blank, 11 are left, so 6 go before it and 5 plus that blank behind. An empty word ends the
// layout: "AB  CD" loses CD at the second blank, and " LEADING" yields nothing at all. A fifth
// full line is dropped, as the grid has four.
TEST(HeadlineLayout, WordsAreCentredOnFourLinesOfFourteen) {
  struct Case {
    const char* text;
    std::string aligned;
  } const kCases[] = {
      {"HELLO WORLD", " HELLO WORLD  " + Blanks(42)},
      // The blank after the last word counts as text: one more blank behind.
      {"ABCDE FGHI", "  ABCDE FGHI  " + Blanks(42)},
      {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN" + Blanks(42)},
      // No blank after the 13th letter: the one-letter word follows at once.
      {"ABCDEFGHIJKLM N", "ABCDEFGHIJKLMN" + Blanks(42)},
      {"AB  CD", Blanks(6) + "AB" + Blanks(6) + Blanks(42)},
      {"AAAAAAAAAAAAAA BBBBBBBBBBBBBB CCCCCCCCCCCCCC DDDDDDDDDDDDDD EEEE",
       "AAAAAAAAAAAAAABBBBBBBBBBBBBBCCCCCCCCCCCCCCDDDDDDDDDDDDDD"},
      // An overlong word is cut at 14.
      {"ABCDEFGHIJKLMNOP Q", "ABCDEFGHIJKLMN" + Blanks(6) + "Q" + Blanks(7) + Blanks(28)},
      {"", Blanks(56)},
      {" LEADING", Blanks(56)},
      // Code points, not bytes: three letters and a blank, centred.
      {"\xC3\x89T\xC3\x89", Blanks(5) + "\xC3\x89T\xC3\x89" + Blanks(6) + Blanks(42)},
  };
  // In the last case the hex escape ends at T only because T is no hex digit. A letter from A to F
  // in its place would be read as part of the escape.
  for (const Case& c : kCases) EXPECT_EQ(Aligned(c.text), c.aligned) << "\"" << c.text << "\"";
}

// The index counts code points and moves past one blank per call. In "AB  C" the first call stops
// at index 2 and leaves 3, the second finds a blank at 3 and leaves 4 with an empty word. At the
// end there is no blank to pass, so the index stays at 5 and repeated calls are harmless.
TEST(HeadlineLayout, ExtractWordPassesTheBlankItStopsAt) {
  const std::vector<str> text = utf8text::Split("AB  C");
  size_t pos = 0;
  EXPECT_EQ(utf8text::Join(HeadlineView::ExtractWord(text, pos)), str("AB"));
  EXPECT_EQ(pos, 3u);
  EXPECT_TRUE(HeadlineView::ExtractWord(text, pos).empty()) << "a blank right away";
  EXPECT_EQ(pos, 4u);
  EXPECT_EQ(utf8text::Join(HeadlineView::ExtractWord(text, pos)), str("C"));
  EXPECT_EQ(pos, 5u);
  EXPECT_TRUE(HeadlineView::ExtractWord(text, pos).empty()) << "the end";
  EXPECT_EQ(pos, 5u);
}

// Letters of either case map to the lower-case name, and the colon and the apostrophe have names
// of their own. Everything else falls back to the space block: digits, other signs, letters beyond
// ASCII, the empty string and strings of more than one letter.
TEST(HeadlineLayout, BlockTextures) {
  struct Case {
    const char* letter;
    const char* suffix;
  } const kCases[] = {{"a", "a"},     {"Z", "z"},          {"m", "m"},     {":", "collen"}, {"'", "apostrophe"},
                      {" ", "space"}, {"7", "space"},      {"!", "space"}, {"#", "space"}, {"\xC3\xA9", "space"},
                      {"", "space"},  {"ab", "space"}};
  for (const Case& c : kCases)
    EXPECT_EQ(HeadlineView::BlockTextureName(c.letter), str("minigames/headline/block_") + c.suffix) << c.letter;
}

// Output slots are numbered row by row, 39 pixels apart across and 54 down. Slot 41 is row 2,
// column 13: x = 148 + 13 * 39 = 655 and y = 67 + 2 * 54 = 175.
TEST(HeadlineLayout, SlotPositions) {
  struct Case {
    int slot;
    float x, y;
  } const kOutput[] = {{0, 148, 67}, {13, 655, 67}, {14, 148, 121}, {41, 655, 175}, {55, 655, 229}};
  for (const Case& c : kOutput) EXPECT_EQ(HeadlineView::GetOutputSlotPos(c.slot), TVec2(c.x, c.y)) << c.slot;
  // The tray has rows of 9, 9 and 12 slots, split into groups with wider gaps between them. Slots
  // 0 to 3 run from 199 to 316 in steps of 39, but slot 4 only starts at 410, so a tray position
  // cannot be computed from one pitch.
  const Case kInput[] = {{0, 199, 350},  {3, 316, 350},  {4, 410, 350},  {5, 449, 350},  {6, 527, 350},
                         {8, 605, 350},  {9, 194, 409},  {12, 311, 409}, {13, 405, 409}, {15, 526, 409},
                         {17, 604, 409}, {18, 112, 464}, {21, 229, 464}, {22, 312, 464}, {24, 390, 464},
                         {25, 476, 464}, {26, 533, 464}, {29, 650, 464}};
  for (const Case& c : kInput) EXPECT_EQ(HeadlineView::GetInputSlotPos(c.slot), TVec2(c.x, c.y)) << c.slot;
}

// A box reaches 20 pixels to each side and 26 up and down, edges included. Slot 0 at x 148 thus
// covers 128 to 168 and slot 1 at 187 covers 167 to 207, so both claim 167 and 168. The
// displacement test further down relies on this shared strip.
TEST(HeadlineLayout, NeighbouringBoxesOverlapOnTheirEdge) {
  const TVec2 first = HeadlineView::GetOutputSlotPos(0), second = HeadlineView::GetOutputSlotPos(1);
  struct Case {
    TPoint point;
    bool first, second;
  } const kCases[] = {
      {TPoint(148, 67), true, false},  {TPoint(167, 67), true, true},   {TPoint(168, 67), true, true},
      {TPoint(169, 67), false, true},  {TPoint(128, 41), true, false},  {TPoint(127, 67), false, false},
      {TPoint(148, 93), true, false},  {TPoint(148, 94), false, false}, {TPoint(148, 40), false, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(HeadlineView::HitsSlot(c.point, first), c.first) << c.point.x << "," << c.point.y;
    EXPECT_EQ(HeadlineView::HitsSlot(c.point, second), c.second) << c.point.x << "," << c.point.y;
  }
}

class HeadlineTest : public minigametest::MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    // A skip raised in the base SetUp only leaves that function, so it has to be checked here
    // before the window manager is touched.
    if (IsSkipped()) return;
    // Open builds its screen from these two type names, so they have to be registered before a
    // test calls it.
    mManager->AddWindowType("HeadlineGame", HeadlineGame::ClassId());
    mManager->AddWindowType("HeadlineView", HeadlineView::ClassId());
  }
  // The screen of "hlg_page01" with the headline and its clue.
  HeadlineView* Open(const char* headline, const char* clue) {
    // The headline and clue in this definition are only fillers. InitLetters replaces them below,
    // so each test works on its own text while the level name stays "hlg_page01".
    BuildScreen<HeadlineGame>("HeadlineGame", "HeadlineView", "{ headline = 'h', clue = 'c' }", "hlg_page01");
    HeadlineView* view = ViewOf<HeadlineView>();
    if (view) view->InitLetters(headline, clue);
    // Sounds played while opening are thrown away, so that the exact sound lists in the tests
    // start with the test's own actions.
    TakeSounds();
    return view;
  }
  static TPoint At(const TVec2& position) { return TPoint(int(position.x), int(position.y)); }
  static TPoint Output(int slot) { return At(HeadlineView::GetOutputSlotPos(slot)); }
  // The block of the letter, and the tray slot it rests in.
  static int BlockOf(const HeadlineView& view, const char* letter) {
    for (int b = 0; b < view.GetNumBlocks(); ++b)
      if (view.GetBlock(b).mLetter == str(letter)) return b;
    return -1;
  }
  // A block's mSlot keeps naming its tray slot while the block lies in the grid, so this is where
  // the block belongs and not necessarily where it is now.
  static TPoint Home(const HeadlineView& view, int block) {
    return At(HeadlineView::GetInputSlotPos(view.GetBlock(block).mSlot));
  }
  // Picks the block up from the tray and puts it down at the point.
  static void Carry(HeadlineView& view, int block, TPoint to) {
    EXPECT_TRUE(view.OnMouseDown(Home(view, block)) || view.GetHeldBlock() == block);
    EXPECT_EQ(view.GetHeldBlock(), block);
    view.OnMouseMove(to);
    EXPECT_TRUE(view.OnMouseDown(to));
    // The hand is empty after any drop, also when the slot refuses the block and it flies home.
    EXPECT_EQ(view.GetHeldBlock(), -1);
  }
  // Only the red channel is compared. Grey marks both the given letters of the clue and the
  // player's blocks once they are right.
  static bool Grey(const HeadlineView::Block& block) { return block.mSprite->mSpec.mColor.r == HeadlineView::kGrey; }
};

// A '#' in the clue marks a missing letter and shows as '+' in the answer. With one leading blank
// the headline fills cells 1 to 11, so the missing L is cell 10 and the R before it is cell 9.
TEST_F(HeadlineTest, TheMissingLetterLiesInTheTray) {
  HeadlineView* view = Open("HELLO WORLD", "HELLO WOR#D");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetHeadline(), str((" HELLO WORLD  " + Blanks(42)).c_str()));
  EXPECT_EQ(view->GetAnswer(), str((" HELLO WOR+D  " + Blanks(42)).c_str()));
  ASSERT_EQ(view->GetNumBlocks(), 1);
  const HeadlineView::Block& block = view->GetBlock(0);
  EXPECT_EQ(block.mLetter, str("L"));
  // Block and tray slot refer to each other: the block names its slot and the slot names the
  // block. Both sides have to agree whenever a block rests in the tray.
  EXPECT_EQ(view->GetInputSlot(block.mSlot).mBlock, 0);
  EXPECT_FALSE(view->GetInputSlot(block.mSlot).mInactive);
  EXPECT_EQ(block.mSprite->GetPosition(), HeadlineView::GetInputSlotPos(block.mSlot));
  EXPECT_FALSE(view->GetOutputSlot(10).mFixed);
  EXPECT_FALSE(view->GetClueBlock(10).mSprite->IsVisible());
  EXPECT_TRUE(view->GetOutputSlot(9).mFixed);
  EXPECT_EQ(view->GetClueBlock(9).mLetter, str("R"));
  EXPECT_TRUE(Grey(view->GetClueBlock(9)));
  EXPECT_FALSE(view->CheckCompletion());
}

TEST_F(HeadlineTest, ABlockPutInPlaceIsGreyedAndStays) {
  HeadlineView* view = Open("HELLO WORLD", "HELLO WOR#D");
  ASSERT_TRUE(view);
  Carry(*view, 0, Output(10));
  const HeadlineView::Block& block = view->GetBlock(0);
  // The block counts as correct, turns grey and completes the headline at the moment of the drop,
  // while its sprite is still on the way. CheckCompletion goes by the letters alone;
  // IsPuzzleSolved also waits for the flight to end.
  EXPECT_TRUE(block.mSprite->IsMoving());
  EXPECT_EQ(block.mSprite->GetTarget(), HeadlineView::GetOutputSlotPos(10));
  EXPECT_TRUE(block.mCorrect);
  EXPECT_TRUE(Grey(block));
  EXPECT_EQ(view->GetInputSlot(block.mSlot).mBlock, -1);
  EXPECT_TRUE(view->CheckCompletion());
  EXPECT_FALSE(view->IsPuzzleSolved()) << "still flying";
  view->LandAll();
  EXPECT_TRUE(view->IsPuzzleSolved());
  // The click on the finished block must add no sound either, as the list below holds just one
  // pickup and one placing.
  view->OnMouseDown(Output(10));
  EXPECT_EQ(view->GetHeldBlock(), -1) << "a right block cannot be picked up";
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{HeadlineView::kPickupSound, HeadlineView::kPlaceSound}));
}

TEST_F(HeadlineTest, ABlockPutOnAFixedSlotOrBesideTheGridFliesHome) {
  HeadlineView* view = Open("HELLO WORLD", "HELLO WOR#D");
  ASSERT_TRUE(view);
  // The three targets fail for different reasons: slot 9 holds the given R, y 300 lies between the
  // grid's last boxes (ending at 255) and the tray, and x 760 is right of the last column, whose
  // boxes end at 675.
  for (TPoint to : {Output(9), TPoint(400, 300), TPoint(760, 67)}) {
    // Ends the previous round's flight home, so that the block is back in the tray before it is
    // lifted again.
    view->LandAll();
    Carry(*view, 0, to);
    const HeadlineView::Block& block = view->GetBlock(0);
    EXPECT_EQ(block.mSprite->GetTarget(), HeadlineView::GetInputSlotPos(block.mSlot)) << to.x;
    EXPECT_EQ(view->GetInputSlot(block.mSlot).mBlock, 0);
    EXPECT_FALSE(Grey(block));
  }
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{HeadlineView::kPickupSound, HeadlineView::kResetSound,
                                                    HeadlineView::kPickupSound, HeadlineView::kResetSound,
                                                    HeadlineView::kPickupSound, HeadlineView::kResetSound}));
}

TEST_F(HeadlineTest, ADropDisplacesTheBlockOntoTheNeighbourTheEdgeAlsoHits) {
  // "AB" lies in slots 6 and 7, whose boxes share x 401 and 402.
  HeadlineView* view = Open("AB", "##");
  ASSERT_TRUE(view);
  const int a = BlockOf(*view, "A"), b = BlockOf(*view, "B");
  ASSERT_TRUE(a >= 0 && b >= 0);
  // B belongs in slot 7, so in slot 6 it stays but is neither correct nor grey. A wrong drop plays
  // the reset sound even though the block does not go home.
  Carry(*view, b, Output(6));
  EXPECT_FALSE(view->GetBlock(b).mCorrect);
  EXPECT_FALSE(Grey(view->GetBlock(b)));
  view->LandAll();
  // This point is inside slot 6 (362 to 402) and slot 7 (401 to 441). A takes the first of them
  // and B, pushed out, gets the second instead of flying to the tray.
  Carry(*view, a, TPoint(401, 67));
  EXPECT_EQ(view->GetOutputSlot(6).mBlock, a);
  EXPECT_EQ(view->GetOutputSlot(7).mBlock, b) << "displaced onto the next slot the point hits";
  EXPECT_EQ(view->GetBlock(b).mSprite->GetTarget(), HeadlineView::GetOutputSlotPos(7));
  EXPECT_TRUE(Grey(view->GetBlock(a)) && Grey(view->GetBlock(b)));
  EXPECT_TRUE(view->CheckCompletion());
  // The last two placing sounds come from a single drop: one for A and one for B, which became
  // right by being displaced.
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{HeadlineView::kPickupSound, HeadlineView::kResetSound,
                                                    HeadlineView::kPickupSound, HeadlineView::kPlaceSound,
                                                    HeadlineView::kPlaceSound}));
}

TEST_F(HeadlineTest, ADisplacedBlockWithNoSlotLeftGoesHome) {
  HeadlineView* view = Open("AB", "##");
  ASSERT_TRUE(view);
  const int a = BlockOf(*view, "A"), b = BlockOf(*view, "B");
  Carry(*view, b, Output(6));
  view->LandAll();
  // The centre of slot 6, x 382, hits no other box, so the displaced B has nowhere to go but its
  // own tray slot.
  Carry(*view, a, Output(6));
  EXPECT_EQ(view->GetOutputSlot(6).mBlock, a);
  EXPECT_EQ(view->GetOutputSlot(7).mBlock, -1);
  EXPECT_EQ(view->GetInputSlot(view->GetBlock(b).mSlot).mBlock, b);
  EXPECT_EQ(view->GetBlock(b).mSprite->GetTarget(), HeadlineView::GetInputSlotPos(view->GetBlock(b).mSlot));
  // A wrong block in the grid can be picked up again.
  view->LandAll();
  // B is lifted from its tray slot, where it has just landed, and fills the last open slot.
  Carry(*view, b, Output(7));
  view->LandAll();
  EXPECT_TRUE(view->IsPuzzleSolved());
}

TEST_F(HeadlineTest, TheHintsBranches) {
  HeadlineView* view = Open("AB", "##");
  ASSERT_TRUE(view);
  const int a = BlockOf(*view, "A"), b = BlockOf(*view, "B");
  // A wrong block sits in the first slot: the right one from the tray
  // displaces it.
  Carry(*view, b, Output(6));
  view->LandAll();
  // The hint works on the first slot that is not right yet, here slot 6, and takes one block per
  // call.
  ASSERT_TRUE(view->SolveOneLetter());
  EXPECT_EQ(view->GetOutputSlot(6).mBlock, a);
  EXPECT_EQ(view->GetInputSlot(view->GetBlock(b).mSlot).mBlock, b) << "sent home";
  // False does not mean solved. It only says that no block could be moved now, be it because
  // blocks are flying, because one is held or because all is right.
  EXPECT_FALSE(view->SolveOneLetter()) << "every block still flies";
  view->LandAll();
  ASSERT_TRUE(view->SolveOneLetter());
  EXPECT_EQ(view->GetOutputSlot(7).mBlock, b);
  view->LandAll();
  EXPECT_FALSE(view->SolveOneLetter()) << "all right";

  // The letter sits in a later slot where it is wrong: it moves over.
  view->InitLetters("AB", "##");
  // InitLetters sets up new blocks, so the indices found before it no longer count and have to be
  // looked up again.
  const int a2 = BlockOf(*view, "A"), b2 = BlockOf(*view, "B");
  Carry(*view, a2, Output(7));
  view->LandAll();
  ASSERT_TRUE(view->SolveOneLetter());
  EXPECT_EQ(view->GetOutputSlot(6).mBlock, a2);
  EXPECT_EQ(view->GetOutputSlot(7).mBlock, -1);
  view->LandAll();
  // A held block is never used.
  view->OnMouseDown(Home(*view, b2));
  EXPECT_EQ(view->GetHeldBlock(), b2);
  EXPECT_FALSE(view->SolveOneLetter());
}

// Without a '#' there are no blocks and the headline is complete from the start. Each hint still
// adds to the counter and plays its sound.
TEST_F(HeadlineTest, AHintCountsAlsoWhenNothingIsLeftToPlace) {
  HeadlineView* view = Open("AB", "AB");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetNumBlocks(), 0);
  EXPECT_TRUE(view->CheckCompletion()) << "no letter missing";
  view->ActivateHint();
  view->ActivateHint();
  EXPECT_EQ(Get("HintsUsed"), "2");
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{MiniGameFrame::kHintSound, MiniGameFrame::kHintSound}));
}

TEST_F(HeadlineTest, MissingLettersBeyondTheTraysThirtyAreShownAsGiven) {
  const std::string line = "ABCDEFGHIJKLMN";
  // The clue has three words of 14 missing letters, with blanks put back at 14 and 29: 14 + 1 + 14
  // + 1 + 14 = 44. That asks for 42 blocks where the tray has 30 slots.
  HeadlineView* view = Open((line + " " + line + " " + line).c_str(), std::string(44, '#').replace(14, 1, " ")
                                                                          .replace(29, 1, " ").c_str());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetNumBlocks(), 30);
  std::set<int> slots;
  for (int b = 0; b < 30; ++b) slots.insert(view->GetBlock(b).mSlot);
  EXPECT_EQ(slots.size(), 30u) << "each in a tray slot of its own";
  // Slots 34 to 41 are the end of the third line. That line starts at slot 28, so slot 34 must
  // show letter 6, a G, and slot 41 the N.
  for (int i = 34; i < 42; ++i) {
    EXPECT_TRUE(view->GetOutputSlot(i).mFixed) << i;
    EXPECT_EQ(view->GetClueBlock(i).mLetter, str(line.substr(size_t(i - 28), 1).c_str())) << i;
  }
  EXPECT_EQ(utf8text::Split(view->GetAnswer()).size(), 56u);
}

TEST_F(HeadlineTest, ASkipDropsTheHeldBlockThenSetsOneLetterPerFlight) {
  HeadlineView* view = Open("AB", "##");
  ASSERT_TRUE(view);
  const int b = BlockOf(*view, "B");
  view->OnMouseDown(Home(*view, b));
  // This is the centre of slot 6, and the skip drops the held block at this last position. The
  // click at x 420 would have hit slot 7, so B landing on slot 6 shows that the click was ignored.
  view->OnMouseMove(TPoint(382, 67));
  State().SetState("minigame_skip", "1");
  EXPECT_TRUE(view->OnMouseDown(TPoint(420, 67))) << "input is swallowed";
  EXPECT_EQ(view->GetHeldBlock(), b);
  Tick();
  EXPECT_EQ(view->GetHeldBlock(), -1);
  EXPECT_EQ(view->GetOutputSlot(6).mBlock, BlockOf(*view, "A")) << "the held B fell on slot 6, then A took it";
  // The limit on the ticks makes a skip that never ends fail the next check instead of hanging the
  // test.
  for (int i = 0; i < 200 && !view->IsOver(); ++i) Tick();
  ASSERT_TRUE(view->IsOver());
  EXPECT_TRUE(view->CheckCompletion());
  EXPECT_EQ(view->GetOverTimer(), MiniGameFrame::kShortOverMs) << "plain, without emboss";
  // 31 steps of 16 ms make 496 ms and the next one 512 ms, so the short pause has to end between
  // the two. IsOver starts the pause, IsComplete marks its end.
  Ticks(31, 16);
  EXPECT_FALSE(view->IsComplete());
  Tick(16);
  EXPECT_TRUE(view->IsComplete());
}

// The skip has to end the game by itself once no letter can be placed, without waiting for a
// complete headline that will never come.
TEST_F(HeadlineTest, ASkipWithNothingToPlaceEndsTheGame) {
  // The clue's given letter is wrong: no block can mend it.
  HeadlineView* view = Open("AB", "A#C");
  ASSERT_TRUE(view);
  State().SetState("minigame_skip", "1");
  for (int i = 0; i < 200 && !view->IsOver(); ++i) Tick();
  EXPECT_TRUE(view->IsOver());
  EXPECT_FALSE(view->CheckCompletion());
}

TEST_F(HeadlineTest, AWonGameSavesTheLevelAndWritesNoReport) {
  // Fetched before the screen opens, so that state written during the opening is covered by the
  // checks at the end.
  minigametest::StateRecorder& record = Record();
  HeadlineView* view = Open("HELLO WORLD", "HELLO WOR#D");
  ASSERT_TRUE(view);
  Carry(*view, 0, Output(10));
  for (int i = 0; i < 200 && !view->IsOver(); ++i) Tick();
  ASSERT_TRUE(view->IsOver());
  // A win by the player's own hand gets the long pause, unlike the short one after a skip.
  EXPECT_EQ(view->GetOverTimer(), MiniGameFrame::kOverMs) << "embossed";
  for (int i = 0; i < 100 && !mScreen->IsCompleted(); ++i) Tick();
  EXPECT_TRUE(mScreen->IsCompleted());
  EXPECT_TRUE(Profile().IsLevelCompleted("hlg_page01"));
  EXPECT_EQ(Get("minigame_won"), "1");
  // Leaving the screen comes before the record is read, so a report written on the way out would
  // be caught too.
  mScreen->OnPop();
  EXPECT_TRUE(record.Of("Venue").empty());
  EXPECT_TRUE(record.Of("begin-status").empty());
  EXPECT_TRUE(record.Of("EndState=2").empty());
}

}  // namespace
