// ctest-labels: game;display
// The agitation game on small synthetic maps: a trace that passes, one
// that misses a checkpoint, one that scores under 90, colours outside the
// table, points outside the map, the trail's wrap, the clock that waits
// for the first attempt, hints, and the end by time.
#include "game/minigames/photoshakeview.h"

#include <gtest/gtest.h>

#include <map>

#include "core/text/textsprite.h"
#include "game/hud/spritetree.h"
#include "game/minigames/photolabgames.h"
#include "minigamestestsupport.h"
#include "support/image_files.h"

namespace {

// Width in pixels of one letter's column; the coordinates in the tests follow from it, so x = 25
// is the third letter.
constexpr int kColumn = 10;
// The tests trace along y = 10, halfway down.
constexpr int kMapHeight = 20;

// One map colour per letter: B start, G Y M C K the checkpoints, R finish,
// . white, ? a grey the table does not know.
const std::map<char, std::vector<unsigned char>> kColours = {
    {'B', {0, 0, 255}},   {'G', {0, 255, 0}},   {'Y', {255, 255, 0}},     {'M', {255, 0, 255}},
    {'C', {0, 255, 255}}, {'K', {0, 0, 0}},     {'R', {255, 0, 0}},       {'.', {255, 255, 255}},
    {'?', {128, 128, 128}},
};

class PhotoShakeTest : public minigametest::MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    if (IsSkipped()) return;
    mManager->AddWindowType("PhotoShakeGame", PhotoShakeGame::ClassId());
    mManager->AddWindowType("PhotoShakeView", PhotoShakeView::ClassId());
    Picture(PhotoShakeView::kBottleImage, 30, 30);
    Picture("shake/ui", 100, 20);
    Picture("shake/over", 100, 20);
  }
  // A map of 10-pixel columns, one a letter, found as name.
  void Map(const std::string& name, const std::string& columns) {
    testsupport::TPngImage image;
    image.width = int(columns.size()) * kColumn;
    image.height = kMapHeight;
    // PNG colour type 6 is RGBA, so each pixel takes four samples. Alpha must be 255, since the
    // view compares all four bytes of a colour.
    image.colorType = 6;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        // at() throws for a letter missing from the table, which stops a mistyped map instead of
        // drawing it in a wrong colour.
        const std::vector<unsigned char>& rgb = kColours.at(columns[size_t(x / kColumn)]);
        image.samples.insert(image.samples.end(), {rgb[0], rgb[1], rgb[2], 255});
      }
    Put(name + ".png", testsupport::EncodePng(image));
  }
  PhotoShakeView* Open(const std::string& columns, const std::string& extra = ", minshake = 2, shaketime = 5000") {
    // The map has to exist before the screen is built, because loading the level reads it. Both
    // patterns use the same map, so one trace fits whichever is current.
    Map("shake/map", columns);
    BuildScreen<PhotoShakeGame>("PhotoShakeGame", "PhotoShakeView",
                                "{ patterns = { { map = 'shake/map', ui = 'shake/ui', over = 'shake/over' },\n"
                                "               { map = 'shake/map', ui = 'shake/ui', over = 'shake/over' } }" +
                                    extra + " }",
                                "pd2_tank01");
    return ViewOf<PhotoShakeView>();
  }
  // Samples every 5 pixels along the map's middle row, columns from first
  // to last, after a trace has started.
  void Trace(PhotoShakeView& view, size_t first, size_t last) {
    // Starts 2 pixels in and steps by 5, which gives two samples a column, at 2 and 7. Seven
    // columns make 14 samples.
    for (int x = int(first) * kColumn + 2; x < int(last + 1) * kColumn; x += 5) view.EvolveShake(TPoint(x, 10));
  }
};

TEST_F(PhotoShakeTest, ColoursAreReadExactlyAndWhiteOutsideTheMap) {
  PhotoShakeView* view = Open("BG?R");
  ASSERT_TRUE(view);
  EXPECT_EQ(uint32_t(view->QueryPatternColor(TPoint(5, 5))), uint32_t(PhotoShakeView::kStart));
  // (35, 19) is on the last row, still inside. Width 40 and height 20 themselves are outside, as
  // the points below check.
  EXPECT_EQ(uint32_t(view->QueryPatternColor(TPoint(35, 19))), uint32_t(PhotoShakeView::kFinish));
  EXPECT_EQ(uint32_t(view->QueryPatternColor(TPoint(25, 0))), 0xFF808080u);
  for (TPoint outside : {TPoint(-1, 5), TPoint(40, 5), TPoint(5, 20), TPoint(5, -3)})
    EXPECT_EQ(uint32_t(view->QueryPatternColor(outside)), uint32_t(PhotoShakeView::kWhite)) << outside.x;
  EXPECT_TRUE(PhotoShakeView::IsOnPath(PhotoShakeView::kCheckpointColors[4]));
  EXPECT_FALSE(PhotoShakeView::IsOnPath(TColor32(128, 128, 128, 255)));
  // Pure blue is the start colour, but an alpha of 254 instead of 255 is enough to put it off the
  // path.
  EXPECT_FALSE(PhotoShakeView::IsOnPath(TColor32(0, 0, 255, 254))) << "every byte counts";
}

TEST_F(PhotoShakeTest, ATraceThroughEveryCheckpointIsOneAgitation) {
  PhotoShakeView* view = Open("BGYMCKR");
  ASSERT_TRUE(view);
  view->StartShake();
  EXPECT_EQ(Get("photoshake_shaking"), "1");
  // The point lies beyond the 70-pixel map and so reads as white; a trace begins to record once it
  // touches the start colour.
  view->EvolveShake(TPoint(300, 10));
  EXPECT_EQ(view->GetTrailCount(), 0) << "nothing is kept before the start area";
  TakeSounds();
  Trace(*view, 0, 6);
  EXPECT_EQ(view->GetShakesDone(), 1);
  EXPECT_EQ(Get("NumShaken"), "1");
  EXPECT_EQ(Get("photoshake_num_attempt"), "1");
  EXPECT_EQ(view->GetCurPattern(), 1) << "the next pattern";
  EXPECT_FALSE(view->IsShaking());
  EXPECT_EQ(Get("minigame_won"), "0") << "two are needed";
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{PhotoShakeView::kCorrectSound});
  view->StartShake();
  Trace(*view, 0, 6);
  EXPECT_EQ(view->GetCurPattern(), 0) << "the patterns repeat";
  EXPECT_EQ(Get("minigame_won"), "1");
  // Enough agitations set the flag at once, but the view is over only after its next frame.
  Tick();
  EXPECT_TRUE(view->IsOver());
}

// The second map passes every checkpoint, but its nine white columns give 18 white samples against
// at most 14 coloured ones, far below 90 percent. A failed finish clears the trace colour and the
// checkpoints and keeps the shake running, so touching the start again counts as attempt 2.
TEST_F(PhotoShakeTest, FinishesThatDoNotPassStartAgain) {
  struct Case {
    const char* map;
    const char* why;
  } const kCases[] = {
      {"BGYMC.R", "checkpoint 5 missed"},
      {"BGYMCK.........R", "score under 90"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    PhotoShakeView* view = Open(c.map);
    ASSERT_TRUE(view);
    view->StartShake();
    Trace(*view, 0, std::string(c.map).size() - 1);
    EXPECT_EQ(view->GetShakesDone(), 0);
    EXPECT_TRUE(view->IsShaking()) << "the player goes back to the start";
    EXPECT_EQ(uint32_t(view->GetTraceColor()), uint32_t(PhotoShakeView::kWhite));
    EXPECT_FALSE(view->IsCheckpointSet(0));
    Trace(*view, 0, 0);
    EXPECT_EQ(Get("photoshake_num_attempt"), "2") << "a new attempt";
  }
}

TEST_F(PhotoShakeTest, AColourOutsideTheTableCountsForTheScoreButLeavesThePath) {
  PhotoShakeView* view = Open("BG?YMCKR");
  ASSERT_TRUE(view);
  view->StartShake();
  Trace(*view, 0, 1);
  const PhotoShakeView::ShakePattern& pattern = view->GetPattern(0);
  EXPECT_TRUE(pattern.mOverSprite->IsVisible());
  TakeSounds();
  // Leaving the path hides the overlay and plays the wrong sound once. The second grey sample
  // below finds the trace already off the path and stays silent.
  view->EvolveShake(TPoint(25, 10));
  EXPECT_FALSE(pattern.mOverSprite->IsVisible());
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{PhotoShakeView::kWrongSound});
  view->EvolveShake(TPoint(26, 10));
  EXPECT_TRUE(TakeSounds().empty()) << "once per departure";
  // Goes on from yellow. Two samples were grey; if they counted against the score, at most 14 of
  // 16 would remain, 87.5 percent, and the trace would fail.
  Trace(*view, 3, 7);
  EXPECT_EQ(view->GetShakesDone(), 1) << "grey is not white: the score holds";
}

TEST_F(PhotoShakeTest, TheTrailWrapsAndTheScoreNeverDividesByZero) {
  PhotoShakeView* view = Open("BGYMCKR");
  ASSERT_TRUE(view);
  view->StartShake();
  // Filling the trail starts it over at 0, so the one extra sample leaves a count of 1.
  for (int i = 0; i < PhotoShakeView::kTrailSize + 1; ++i) view->EvolveShake(TPoint(5, 10));
  EXPECT_EQ(view->GetTrailCount(), 1);
  view->ResetColors();
  EXPECT_EQ(view->GetTrailCount(), 0);
  // The trail has just been emptied, so this asks for a score with no samples to divide by.
  EXPECT_GE(view->ComputeScore(), 0);
}

TEST_F(PhotoShakeTest, TheClockWaitsForTheFirstAttemptAndTheTimeoutEndsUnwon) {
  PhotoShakeView* view = Open("BGYMCKR", ", minshake = 1, shaketime = 3000");
  ASSERT_TRUE(view);
  // 5000 ms pass, more than the whole time limit, and the clock must still show its full 3000.
  Ticks(100, 50);
  EXPECT_EQ(view->GetTimeLeft(), 3000);
  EXPECT_EQ(std::string(view->GetTimeText()->GetText().c_str()), "3");
  EXPECT_EQ(std::string(view->GetShakeText()->GetText().c_str()), "0 / 1");
  view->StartShake();
  // The first sample in the start area begins the attempt, and with it the clock.
  view->EvolveShake(TPoint(5, 10));
  // 59 frames of 50 ms make 2950 ms, one frame short; the next reaches 3000 exactly and ends the
  // game.
  Ticks(59, 50);
  EXPECT_FALSE(view->IsOver());
  Tick(50);
  EXPECT_TRUE(view->IsOver());
  EXPECT_EQ(Get("minigame_won"), "0");
  // 1120 ms let the ending run out and the shell's 50 ms countdown follow, which saves the puzzle
  // although it was not won.
  Ticks(70, 16);
  EXPECT_EQ(std::string(Levels().mCurrent.c_str()), "map_city") << "completed as a view rule";
  EXPECT_EQ(Get("NumPuzzlesCompleted"), "1");
}

TEST_F(PhotoShakeTest, PressOnTheBottleStartsATraceAndReleaseEndsIt) {
  PhotoShakeView* view = Open("BGYMCKR");
  ASSERT_TRUE(view);
  TakeSounds();
  view->OnMouseDown(TPoint(400, 450));
  EXPECT_TRUE(view->IsShaking());
  view->OnMouseMove(TPoint(5, 10));
  view->OnMouseMove(TPoint(15, 10));
  // The first move adds (5, 10) alone, as nothing before the start area is kept; the second adds
  // (5, 10) again and (15, 10).
  EXPECT_EQ(view->GetTrailCount(), 3) << "the first point once, then both ends of each move";
  // Releasing before the finish cancels the trace and puts the bottle back at its resting height.
  view->OnMouseUp(TPoint(15, 10));
  EXPECT_FALSE(view->IsShaking());
  EXPECT_EQ(hud::GetSpritePosition(*view->GetBottle()).y, PhotoShakeView::kBottleY);
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{PhotoShakeView::kStartSound, PhotoShakeView::kCancelSound}));
}

TEST_F(PhotoShakeTest, HintsCountAgitationsAndALevelWithoutPatternsStartsNoTrace) {
  BuildScreen<PhotoShakeGame>("PhotoShakeGame", "PhotoShakeView", "{ minshake = 2, shaketime = 5000 }",
                              "pd2_tank01");
  PhotoShakeView* view = ViewOf<PhotoShakeView>();
  ASSERT_TRUE(view);
  view->OnMouseDown(TPoint(400, 450));
  // With no pattern to follow, a press on the bottle is ignored and each point reads as white.
  EXPECT_FALSE(view->IsShaking());
  EXPECT_EQ(uint32_t(view->QueryPatternColor(TPoint(5, 5))), uint32_t(PhotoShakeView::kWhite));
  // A hint counts as a finished agitation without a trace, so two of them meet minshake = 2 and
  // win even on a level without patterns.
  view->ActivateHint();
  view->ActivateHint();
  EXPECT_EQ(Get("NumShaken"), "2");
  EXPECT_EQ(Get("minigame_won"), "1");
}

TEST_F(PhotoShakeTest, NoAgitationsNeededEndsAtOnceUnwon) {
  // Leaves out minshake and shaketime. With none needed the game is over on its first frame, but
  // the won flag is not set, as no agitation was ever completed.
  PhotoShakeView* view = Open("BGYMCKR", "");
  ASSERT_TRUE(view);
  Tick();
  EXPECT_TRUE(view->IsOver());
  EXPECT_EQ(Get("minigame_won"), "0");
}

}  // namespace
