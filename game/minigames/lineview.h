#pragma once
// The playfield of the persuasion-lines game (window type "LineView", the
// child "view" of a LineGame): a character, a puzzle image and over it one
// path image per pair of points, a tangle of lines. A word bubble sits at
// the start of each line (the words dealt to the lines at random) and a
// reply at its end: "linegame_yes" for the one right word, "linegame_no"
// for the others. Picking a word (a press on a bubble the pointer hovers
// over) hides the other lines and shows the win or lose speech at
// (230, 55) for 2500 ms of play time; then a right pick wins and a wrong
// one starts the level again, the screen keeping its report and play time
// across the restart ("plg_reset", "plg_timespent"). A hint hides one
// wrong word with its line and reply.
//
// Level table: "win_speech", "lose_speech", "bgimage", "instruction",
// "tutorialid", "character", "charX", "charY", "puzzleimage", "imageX",
// "imageY", "pairs" (entries of "startX", "startY", "endX", "endY",
// "path"; nine at most), "words" (string ids, one per pair) and "answer"
// (a string id). Writes "minigame_won" 1 at a right pick, "HintsUsed",
// "++NumResets", "plg_reset" and "plg_timespent" besides the frame's keys.
// The log shows "LineView: word <i> at (<x>, <y>)" with the start point each
// word is dealt to, and "LineView: answer <i>". Main thread only.
#include <array>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "game/minigames/minigameframe.h"

class SpeechBubble;

class LineView : public MiniGameFrame {
  VODAD_WINDOW_CLASS(LineView, MiniGameFrame)

 public:
  enum : int { kRevelation = 2 };
  static constexpr int kMaxPairs = 9;
  static constexpr int kHudLayer = 99;
  static constexpr int kFeedbackLayer = 100;
  static constexpr int kCongratulationLayer = 1000;
  static constexpr int kSpeechLayer = 100;
  static constexpr int kRevelationMs = 2500;
  static constexpr float kSpeechX = 230;
  static constexpr float kSpeechY = 55;
  static constexpr float kCharacterX = 66;
  static constexpr float kCharacterY = 328;
  static constexpr int kBubbleLineHeight = 16;
  static constexpr int kBubbleTile = 32;
  static constexpr int kBubbleColumns = 10;
  static constexpr const char* kYes = "linegame_yes";
  static constexpr const char* kNo = "linegame_no";
  static constexpr const char* kMissingText = "#####";
  static constexpr const char* kHoverSound = "audio/sound/mouseover.ogg";
  static constexpr const char* kWrongSound = "audio/sound/persuasiontactic_wrong.ogg";
  static constexpr const char* kCorrectSound = "audio/sound/persuasiontactic_correct.ogg";

  struct Line {
    TVec2 mEnd;
    TVec2 mStart;
    std::shared_ptr<TSprite> mPath;
  };
  struct Bubble {
    int mLine = 0;
    std::shared_ptr<SpeechBubble> mBubble;
  };

  LineView();
  ~LineView() override;

  void Load(TLuaTable& level) override;
  void InitPuzzle(TLuaTable& level);
  // 1 over, 2 revelation, anything else normal.
  void SetState(int state);
  void ResetPuzzle();

  // A permutation of 0 .. count - 1, each value placed from one draw.
  static void RandSeries(int* values, int count);
  // The right word: the first whose text is the answer's, 0 when none is;
  // for an empty answer text the draw in [0, 1) picks one.
  static int FindAnswer(const str& answerText, const std::vector<str>& words, double draw);

  int GetNumPairs() const { return mNumPairs; }
  const Line& GetPair(int index) const { return mPairs[size_t(index)]; }
  const Bubble& GetWord(int index) const { return mWords[size_t(index)]; }
  const Bubble& GetReply(int index) const { return mReplies[size_t(index)]; }
  int GetAnswer() const { return mAnswer; }
  int GetChosen() const { return mChosen; }
  int GetRevelationTimer() const { return mRevelationTimer; }
  const std::shared_ptr<TSprite>& GetCharacter() const { return mCharacter; }
  const std::shared_ptr<TSprite>& GetPuzzleImage() const { return mPuzzleImage; }
  const std::shared_ptr<SpeechBubble>& GetSpeech() const { return mSpeech; }
  // Whether word i still shows.
  bool IsWordShown(int index) const;

 protected:
  void EvolveStateNormal() override;
  void ActivateGameHint() override;
  bool ShowsFullCongratulation() override;
  bool OnNormalMouseDown(const TPoint& point) override;
  bool OnNormalMouseUp(const TPoint& point) override;
  bool OnNormalMouseMove(const TPoint& point) override;

 private:
  static std::shared_ptr<SpeechBubble> MakeBubble(const str& text, int layer, unsigned centred);
  void DealWords(TLuaTable& words, const std::vector<int>& lines);
  void AddReplies(const std::vector<int>& lines);
  // Word i, its line's path and its reply.
  void HideWord(int index);
  void InitStateRevelation();
  void EvolveStateRevelation();
  // The play time of the screen the view is in; 0 outside one.
  int ScreenTime() const;

  int mNumPairs = 0;
  std::array<Line, kMaxPairs + 1> mPairs;
  std::array<Bubble, kMaxPairs + 1> mWords;
  std::array<Bubble, kMaxPairs + 1> mReplies;
  std::shared_ptr<TSprite> mPuzzleImage;
  std::shared_ptr<TSprite> mCharacter;
  TVec2 mImagePosition;
  int mAnswer = 0;
  int mChosen = -1;
  int mRevelationTimer = 0;
  bool mRestarting = false;
  str mWinSpeech;
  str mLoseSpeech;
  // The revelation's bubble (held by the root too).
  std::shared_ptr<SpeechBubble> mSpeech;
};
