// ctest-labels: game;display
// The story of the story-writing game and its fillers, on a hand-driven
// timer: the first pause and the 48 ms steps, the blanks waiting for their
// fillers and the splice, fillers refused and cleared, blanks beyond the
// capacity, the paragraph shown with given texts and "AAAAA", the typing
// sounds, each story's own time stamp and text stepped by code point.
#include "game/minigames/writestory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/files/stringtable.h"
#include "game/hud/hudservices.h"
#include "game/hud/hudtestsupport.h"
#include "game/minigames/writefiller.h"

namespace {

class WriteStoryTest : public hudtest::HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    if (IsSkipped()) return;
    hud::SetStringTableForTesting(&mStrings);
  }
  void TearDown() override {
    hud::SetStringTableForTesting(nullptr);
    HudFixture::TearDown();
  }
  // A story of the paragraph text with capacity blanks.
  std::shared_ptr<WriteStory> Story(const std::string& text, unsigned capacity) {
    const std::string id = "story_" + std::to_string(mNextId++);
    const std::string rows = "<Workbook><Table><Row><Cell><Data>" + id + "</Data></Cell><Cell><Data>" + text +
                             "</Data></Cell></Row></Table></Workbook>";
    mStrings.MergeStringTableBytes(rows.data(), rows.size(), "test");
    return WriteStory::Create(1, nullptr, 370, 400, id.c_str(), capacity);
  }
  static std::shared_ptr<WriteFiller> Filler(const char* word, int index = 0) {
    return WriteFiller::Create(1, nullptr, 20, 30, word, index);
  }
  // Frames of 16 ms for ms of time, the story evolving on each.
  void Run(WriteStory& story, int ms) {
    for (int t = 0; t < ms; t += 16) {
      mTimer.Advance(16);
      story.Evolve();
    }
  }
  static std::string Shown(const WriteStory& story) { return story.GetText().c_str(); }

  TStringTable mStrings;
  int mNextId = 0;
};

TEST_F(WriteStoryTest, TypesAfterASecondThenEveryFortyEightMilliseconds) {
  auto story = Story("Hi.", 0);
  Run(*story, 992);
  EXPECT_EQ(Shown(*story), "") << "nothing in the first second";
  TakeSounds();
  Run(*story, 16);
  EXPECT_EQ(Shown(*story), "H");
  Run(*story, 32);
  EXPECT_EQ(Shown(*story), "H");
  Run(*story, 16);
  EXPECT_EQ(Shown(*story), "Hi");
  EXPECT_EQ(TakeSounds().size(), 2u) << "a sound a character";
  Run(*story, 48);
  EXPECT_EQ(Shown(*story), "Hi.");
  EXPECT_FALSE(story->IsDone());
  Run(*story, 48);
  EXPECT_TRUE(story->IsDone()) << "a paragraph without blanks never waits";
  EXPECT_FALSE(story->IsWaiting());
}

TEST_F(WriteStoryTest, BlanksWaitForTheirFillers) {
  struct Case {
    const char* text;
    unsigned capacity;
    std::vector<const char*> words;
    std::vector<std::string> shownAtEachWait;
    const char* done;
  } const kCases[] = {
      {"@ sat.", 1, {"Cat"}, {""}, "Cat sat."},
      {"a@@b", 2, {"X", "Y"}, {"a", "aX"}, "aXYb"},
      {"The @ and @.", 2, {"cat", "dog"}, {"The ", "The cat and "}, "The cat and dog."},
  };
  for (const Case& c : kCases) {
    auto story = Story(c.text, c.capacity);
    for (size_t k = 0; k < c.words.size(); ++k) {
      Run(*story, 2000);
      EXPECT_TRUE(story->IsWaiting()) << c.text << " blank " << k;
      EXPECT_EQ(Shown(*story), c.shownAtEachWait[k]) << c.text;
      EXPECT_EQ(story->GetFreeFillerIndex(), int(k));
      ASSERT_TRUE(story->PushFiller(Filler(c.words[k]))) << c.text;
      EXPECT_FALSE(story->IsWaiting());
    }
    Run(*story, 2000);
    EXPECT_EQ(Shown(*story), c.done);
    EXPECT_TRUE(story->IsDone()) << c.text;
    EXPECT_EQ(story->GetNumFilled(), int(c.capacity));
    EXPECT_EQ(story->GetFreeFillerIndex(), -1);
  }
}

TEST_F(WriteStoryTest, FillersAreTakenOnlyAtAFreeBlank) {
  auto story = Story("The @ sat.", 1);
  Run(*story, 1008);
  EXPECT_FALSE(story->PushFiller(Filler("cat"))) << "still typing";
  Run(*story, 1000);
  ASSERT_TRUE(story->IsWaiting());
  EXPECT_FALSE(story->PushFiller(Filler(""))) << "a filler without a word";
  EXPECT_EQ(story->GetFreeFillerIndex(), 0);
  EXPECT_EQ(story->GetNumFilled(), 0);
  EXPECT_FALSE(story->PushFiller(nullptr));
  ASSERT_TRUE(story->PushFiller(Filler("cat")));
  EXPECT_EQ(std::string(story->GetInput().c_str()), "The cat sat.");
  EXPECT_FALSE(story->PushFiller(Filler("dog"))) << "no longer waiting";
  // The pause after the wait is the step's, from the push: typing goes on
  // 48 ms later, however long the story waited.
  Run(*story, 32);
  EXPECT_EQ(Shown(*story), "The ");
  Run(*story, 16);
  EXPECT_EQ(Shown(*story), "The c");
}

TEST_F(WriteStoryTest, AFillerThatLosesItsWordFreesItsBlank) {
  auto story = Story("@!", 1);
  Run(*story, 1008);
  auto filler = Filler("Yes");
  ASSERT_TRUE(story->PushFiller(filler));
  EXPECT_EQ(story->GetNumFilled(), 1);
  filler->SetText("");
  EXPECT_EQ(story->GetNumFilled(), 0);
  EXPECT_EQ(story->GetFreeFillerIndex(), 0);
}

TEST_F(WriteStoryTest, ClearingWrongFillersRetypesThroughTheRightOnes) {
  auto story = Story("@,@,@.", 3);
  const char* words[] = {"a", "b", "x"};
  for (const char* word : words) {
    Run(*story, 1500);
    ASSERT_TRUE(story->PushFiller(Filler(word)));
  }
  Run(*story, 1000);
  ASSERT_TRUE(story->IsDone());
  const str answers[] = {"a", "b", "c"};
  story->ClearWrongFillers(answers, 2);
  EXPECT_TRUE(story->IsDone()) << "not one answer a blank: nothing happens";
  story->ClearWrongFillers(answers, 3);
  EXPECT_FALSE(story->IsDone());
  EXPECT_EQ(Shown(*story), "");
  EXPECT_EQ(story->GetNumFilled(), 2);
  EXPECT_EQ(story->GetFreeFillerIndex(), 2);
  Run(*story, 992);
  EXPECT_EQ(Shown(*story), "") << "the first pause again";
  Run(*story, 2000);
  EXPECT_TRUE(story->IsWaiting());
  EXPECT_EQ(Shown(*story), "a,b,") << "through the right words without a stop";
}

TEST_F(WriteStoryTest, FastForwardStopsAtTheNextOpenBlankOrTheEnd) {
  auto story = Story("ab@cd@e", 2);
  story->FastForward();
  EXPECT_EQ(Shown(*story), "ab");
  EXPECT_TRUE(story->IsWaiting());
  EXPECT_TRUE(story->PushFiller(Filler("X")));
  story->FastForward();
  EXPECT_EQ(Shown(*story), "abXcd");
  ASSERT_TRUE(story->PushFiller(Filler("Y")));
  story->FastForward();
  EXPECT_EQ(Shown(*story), "abXcdYe") << "the end of the text ends it";
  EXPECT_FALSE(story->IsWaiting());
  Run(*story, 48);
  EXPECT_TRUE(story->IsDone()) << "without the first pause";
}

TEST_F(WriteStoryTest, BlanksBeyondTheCapacityAreTypedAsTheyStand) {
  auto story = Story("@ and @", 1);
  story->FastForward();
  ASSERT_TRUE(story->PushFiller(Filler("one")));
  story->FastForward();
  EXPECT_EQ(Shown(*story), "one and @");
  story->PushText("<b>one</b>");
  story->GenerateFromOutputText();
  EXPECT_EQ(Shown(*story), "<b>one</b> and @");
}

TEST_F(WriteStoryTest, PushedTextsFillTheBlanksThenAAAAA) {
  auto story = Story("@ @ @", 3);
  EXPECT_TRUE(story->PushText("<u>a</u>"));
  story->GenerateFromOutputText();
  EXPECT_EQ(Shown(*story), "<u>a</u> AAAAA AAAAA");
  EXPECT_TRUE(story->PushText("b"));
  EXPECT_TRUE(story->PushText("c"));
  EXPECT_FALSE(story->PushText("d")) << "the capacity is reached";
  story->GenerateFromOutputText();
  EXPECT_EQ(Shown(*story), "<u>a</u> b c");
  story->Reset();
  EXPECT_EQ(story->GetNumPushed(), 0);
  EXPECT_EQ(Shown(*story), "");
}

TEST_F(WriteStoryTest, AMissingParagraphIsTypedAsTheTablesMark) {
  auto story = WriteStory::Create(1, nullptr, 370, 400, "no_such_story", 0);
  story->FastForward();
  EXPECT_EQ(Shown(*story), "#####");
}

TEST_F(WriteStoryTest, OnlyTheFirstThreeTypingSoundsEachWithItsShare) {
  auto story = Story(std::string(300, 'x'), 0);
  Run(*story, 1000);
  TakeSounds();
  std::map<std::string, int> counts;
  for (int i = 0; i < 300; ++i) {
    story->UpdateText(true);
    for (const std::string& sound : TakeSounds()) ++counts[sound];
  }
  ASSERT_EQ(counts.size(), 3u);
  for (const char* sound : WriteStory::kTypeSounds) {
    EXPECT_GT(counts[sound], 60) << sound;
    EXPECT_LT(counts[sound], 140) << sound;
  }
}

TEST_F(WriteStoryTest, EachStoryKeepsItsOwnTime) {
  auto first = Story("ab", 0);
  Run(*first, 600);
  auto second = Story("cd", 0);
  for (int t = 0; t < 1008; t += 16) {
    mTimer.Advance(16);
    first->Evolve();
    second->Evolve();
  }
  EXPECT_EQ(Shown(*second), "c") << "a second after its own start";
  EXPECT_EQ(Shown(*first), "ab");
}

TEST_F(WriteStoryTest, TextIsTypedACodePointAStep) {
  auto story = Story("\xC3\xA9t\xC3\xA9 @", 1);
  Run(*story, 1008);
  EXPECT_EQ(Shown(*story), "\xC3\xA9");
  Run(*story, 1000);
  ASSERT_TRUE(story->IsWaiting());
  EXPECT_EQ(Shown(*story), "\xC3\xA9t\xC3\xA9 ");
  ASSERT_TRUE(story->PushFiller(Filler("\xC3\xBC")));
  Run(*story, 48);
  EXPECT_EQ(Shown(*story), "\xC3\xA9t\xC3\xA9 \xC3\xBC");
}

TEST_F(WriteStoryTest, FillersAreNotebookRows) {
  auto row = Filler("cat", 3);
  EXPECT_EQ(row->GetIndex(), 3);
  EXPECT_EQ(row->GetTextWidth(), WriteFiller::kBoxWidth);
  EXPECT_EQ(row->GetTextHeight(), 30u);
  EXPECT_EQ(row->GetFlags(), WriteFiller::kRowFlags);
  EXPECT_EQ(row->GetLineHeight(), 20u);
  EXPECT_FALSE(row->GetUnderline()->IsVisible());
  EXPECT_TRUE(row->IsKindOf(ExtendedText::ClassId()));
  EXPECT_FALSE(row->IsKindOf(WriteStory::ClassId()));
}

}  // namespace
