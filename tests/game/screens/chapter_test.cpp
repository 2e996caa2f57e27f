// ctest-labels: game;display
// The chapter card: the chapter and resume point are recorded, one
// character every 125 ms of play time (a frame's rest is dropped), the
// subtitle after the title, the wait after typing on real time, and the
// next level asked for until a launch starts.
#include "game/screens/chapter.h"

#include <gtest/gtest.h>

#include "core/text/textsprite.h"
#include "storytestsupport.h"

namespace {

// Without a string table every label reads "#####": five characters each.
const std::string kFlow =
    "{ { name = 'chp_chapter01', table = { chapter = 1, label = 'chapter01', labelsub = 'chapter01_sub',"
    " delay = 100 } }, { name = 'dia_first' } }";

class ChapterTest : public storytest::StoryScreenFixture {
 protected:
  Chapter* Make(const std::string& flow = kFlow) {
    AddPlayer("Ann");
    Screen(flow, "chp_chapter01", "Chapter{ name = 'basewindow', ChapterView{ name = 'view' } }");
    return Find<Chapter>("basewindow");
  }
  ChapterView* View() { return Find<ChapterView>("view"); }
  size_t Typed() {
    return View()->GetTitle()->GetText().length() + View()->GetSubtitle()->GetText().length();
  }
};

TEST_F(ChapterTest, TheCardRecordsItsChapterAndResumePoint) {
  ASSERT_TRUE(Make());
  EXPECT_EQ(Profile().GetCurChapter(), 1);
  EXPECT_EQ(Database().GetStr("curgame", "", Prefs().GetCurrentUser()), str("chp_chapter01"));
  EXPECT_EQ(Levels().mNext, str("dia_first"));
}

TEST_F(ChapterTest, OneCharacterEveryEighthFrameTitleThenSubtitleThenTheDelay) {
  Chapter* card = Make();
  ASSERT_TRUE(card && View());
  for (int frame = 1; frame <= 80; ++frame) {
    Tick(*card);
    ASSERT_EQ(Typed(), size_t(frame / 8)) << frame;
  }
  EXPECT_EQ(View()->GetTitle()->GetText(), str("#####"));
  EXPECT_EQ(View()->GetSubtitle()->GetText(), str("#####"));
  // 100 ms of waiting after the last character: the seventh frame passes it.
  for (int frame = 1; frame <= 6; ++frame) Tick(*card);
  EXPECT_FALSE(card->IsDone());
  Tick(*card);
  EXPECT_TRUE(card->IsDone());
  EXPECT_EQ(Levels().mCurrent, str("dia_first"));
}

TEST_F(ChapterTest, TypingDropsTheRestOfALongFrameAndStopsWhileTimeIsFrozen) {
  Chapter* card = Make();
  ASSERT_TRUE(card);
  Tick(*card, 500);
  EXPECT_EQ(Typed(), 1u);
  Tick(*card, 100);
  EXPECT_EQ(Typed(), 1u);
  Prefs().mFreezeTime = true;
  for (int i = 0; i < 20; ++i) Tick(*card, 100);
  EXPECT_EQ(Typed(), 1u);
}

TEST_F(ChapterTest, TheWaitCountsWhileTimeIsFrozenAndALaunchDuringATransitionIsAskedAgain) {
  Chapter* card = Make("{ { name = 'chp_chapter01', table = { delay = 40 } }, { name = 'dia_first' } }");
  ASSERT_TRUE(card);
  for (int frame = 1; frame <= 80; ++frame) Tick(*card);
  ASSERT_EQ(Typed(), 10u);
  // A transition runs, so the launches fail; the wait goes on frozen.
  ASSERT_TRUE(Levels().LaunchGame("map_city"));
  Levels().mCurrent = "chp_chapter01";
  Levels().mNext = "dia_first";
  Prefs().mFreezeTime = true;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 4; ++i) Tick(*card);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("dropped"), std::string::npos) << "no ask while it runs: " << log;
  EXPECT_TRUE(View()->IsComplete());
  EXPECT_FALSE(card->IsDone());
  FinishTransition();
  Tick(*card);
  EXPECT_TRUE(card->IsDone());
  EXPECT_EQ(Levels().mCurrent, str("dia_first"));
}

TEST_F(ChapterTest, KeystrokesPlayOneOfFiveTypewriterSoundsOrNothing) {
  Chapter* card = Make();
  ASSERT_TRUE(card);
  TakeSounds();
  int sounds = 0;
  for (int frame = 1; frame <= 80; ++frame) {
    Tick(*card);
    for (const std::string& sound : TakeSounds()) {
      EXPECT_EQ(sound.rfind("audio/sound/typewriter_type", 0), 0u) << sound;
      ++sounds;
    }
  }
  EXPECT_LE(sounds, 10);
}

}  // namespace
