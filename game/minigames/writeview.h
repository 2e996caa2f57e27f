#pragma once
// The playfield of the story-writing game (window type "WriteView", the
// child "view" of a WriteGame): the heroine types a story (WriteStory) on a
// typewriter; at each blank a notebook slides in from the right with the
// answers dealt to its rows, and a click on a row crosses it out and hands
// its word to the story. Once every blank is filled and the story typed to
// the end, all answers right win; any wrong one brings in the editor, who
// quotes the first wrong word while the paragraph shows the wrong words in
// red. The reset button then keeps the right words and types again up to
// the first dropped one; the skip shows every answer in green for 5000 ms.
//
// States: normal (0), editor (1), over (2), skip (3). The over state lasts
// 1000 ms after a win (embossed congratulation and its sound), 500 ms after
// a skip, 3500 ms when the level has a closing comment, which the editor
// speaks. The notebook's deal draws from the shared generator seeded with
// the length of the level code, so that a level always deals alike.
//
// Level table: "paragraph" (string id, '@' marks each blank), "answers"
// (string ids of the right words in blank order, at most 15: the first 15
// are kept, with one log line), "comment", "editor_image", "editor_string",
// "instruction", "tutorialid". Game state: reads "minigame_skip", writes
// "minigame_won" 1 at a win, "HintsUsed" and "++NumResets", and the frame's
// "minigame_idletime". Lua globals: WriteViewOnBtnResetClick and
// WriteViewOnBtnSkipClick (the next level at once). The windows "reset"
// and "skip" of the view's subtree are shown and hidden as the game goes.
// The log shows "WriteView: state N" on each change, "WriteView: row R
// picked for blank K", "WriteView: the notebook slides in" and the editor's
// remark ("WriteView: the editor says ...") besides the frame's lines. Main thread only.
#include <array>
#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "game/minigames/minigameframe.h"

class ActionSprite;
class SpeechBubble;
class TAnimatedSprite;
class TAnimatedTexture;
class WriteFiller;
class WriteStory;

class WriteView : public MiniGameFrame {
  VODAD_WINDOW_CLASS(WriteView, MiniGameFrame)

 public:
  enum EWriteState : int { kStateNormal = 0, kStateEditor = 1, kStateOver = 2, kStateSkip = 3 };

  static constexpr int kMaxRows = 15;
  static constexpr int kHudLayer = 1;
  static constexpr int kFeedbackLayer = 2;
  static constexpr int kCongratulationLayer = 1000;
  static constexpr int kEditorLayer = 1000;
  static constexpr int kRowSpacing = 25;
  static constexpr int kRowX = -80;
  static constexpr int kRowLineHeight = 20;
  static constexpr int kRowBoxHeight = 30;
  static constexpr float kNotebookStartX = 1100;
  static constexpr float kNotebookY = 255;
  static constexpr float kSlidePerMs = 0.6f;
  static constexpr int kEditorClickDelayMs = 3000;
  static constexpr int kSkipMs = 5000;
  static constexpr int kCommentOverMs = 3500;

  static constexpr const char* kTypewriterImage = "minigames/write/writestorytypewriter";
  static constexpr const char* kNotebookImage = "minigames/write/writestorynotebook";
  static constexpr const char* kEditorImage = "characters/cut_outs/editor_cut";
  static constexpr const char* kEditorString = "writegame_wrong_feedback_editor";
  static constexpr const char* kCrossOutAnimation = "ui/anim/crossout/crossout";
  static constexpr const char* kBubbleFont = "fonts/dialogfont.mvec";
  static constexpr const char* kSlideSound = "audio/sound/notebook_slide_in.ogg";
  static constexpr const char* kCrossOutSound = "audio/sound/pencilcrossoff.ogg";
  static constexpr const char* kHoverSound = "audio/sound/mouseover2.ogg";
  static constexpr const char* kDoneSound = "audio/sound/typewriter_done.ogg";
  static constexpr const char* kWrongOpen = "<u><font color='ff0000'>";
  static constexpr const char* kAnswerOpen = "<u><font color='007f00'>";
  static constexpr const char* kMarkClose = "</font></u>";

  struct NoteBook {
    std::shared_ptr<TSprite> mSprite;
    std::array<std::shared_ptr<TAnimatedSprite>, kMaxRows> mCrossOuts;
    std::array<std::shared_ptr<WriteFiller>, kMaxRows> mRows;
    int mCount = 0;
  };

  WriteView();
  ~WriteView() override;

  void Load(TLuaTable& level) override;
  void Evolve() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseLeave() override;

  void OnBtnResetClick();
  void OnBtnSkipClick();

  void InitImage(TLuaTable& level);
  void InitPuzzle(TLuaTable& level);
  // Deals the answers to the rows (when there are more than count).
  void UpdateBooknotes(int count);
  void EvolveNotebook();
  void EvolveCrossout();
  void HandleFillerClick(const TPoint& point);
  void HandleFillerHighlight(const TPoint& point);
  // The hint button's click: the row of the blank's answer is clicked, or
  // while the story types the meter is only refilled.
  void ActivateWriteHint();
  bool IsPuzzleSolved();
  bool IsPuzzleFailed() const;
  void SetState(int state);
  void EnableSkip(bool on);

  // The screen rectangle of a row's text box.
  TRect RowBox(int row) const;
  bool IsCrossedOut(int row) const;
  // The row's point the hint clicks.
  TPoint RowPoint(int row) const;
  float GetNotebookTargetX() const;
  static bool HasSlideSoundPlayed();
  // Tests: the once-a-program sound again.
  static void ResetSlideSoundForTesting();

  int GetNumAnswers() const { return int(mAnswers.size()); }
  const std::vector<str>& GetAnswers() const { return mAnswers; }
  const std::vector<str>& GetChosen() const { return mChosen; }
  const NoteBook& GetNoteBook() const { return mNoteBook; }
  const std::shared_ptr<WriteStory>& GetStory() const { return mStory; }
  const std::shared_ptr<ActionSprite>& GetEditor() const { return mEditor; }
  const std::shared_ptr<SpeechBubble>& GetBubble() const { return mBubble; }
  const std::shared_ptr<TSprite>& GetTypewriter() const { return mTypewriter; }
  int GetEditorTime() const { return mEditorTime; }
  int GetSkipTimer() const { return mSkipTimer; }
  const str& GetCommentId() const { return mCommentId; }

 protected:
  void EvolveStateNormal() override;
  void EvolveStateEditor();
  void EvolveStateSkip();
  // The hint has an order of its own (ActivateWriteHint).
  void ActivateGameHint() override {}
  bool ShowsFullCongratulation() override;
  bool OnNormalMouseDown(const TPoint& point) override;
  bool OnNormalMouseUp(const TPoint& point) override;
  bool OnNormalMouseMove(const TPoint& point) override;

 private:
  void InitEditorFeedback();
  void ShowPlayerErrors();
  void ShowAnswers();
  void InitStateSkip();
  void InitStateOver();
  // The editor's bubble with the text, in place of any earlier one.
  void ShowEditorBubble(const str& text);
  void ShowResetWindow(bool on);
  // A row not crossed out under the point, the first in row order; -1 none.
  int RowAt(const TPoint& point) const;
  bool AllChosenRight() const;

  std::shared_ptr<WriteStory> mStory;
  std::vector<str> mAnswers;
  std::vector<str> mChosen;
  std::shared_ptr<TSprite> mTypewriter;
  std::shared_ptr<ActionSprite> mEditor;
  int mEditorTime = 0;
  std::shared_ptr<SpeechBubble> mBubble;
  str mEditorStringId;
  str mCommentId;
  int mSkipTimer = 0;
  NoteBook mNoteBook;
  std::shared_ptr<TAnimatedTexture> mCrossOutAnimation;
  bool mSliding = false;
};
