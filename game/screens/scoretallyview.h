#pragma once
// The score tally's sprites and their count-up. A spinning newspaper lands
// as the chapter's front page (with up to two headlines and their writers);
// then the parent's "continue" shows, and two HUD tabs show the chapter
// score (time taken, highest combo, batteries remaining, mini-games
// skipped, each counting up in turn while the total counts up beside them)
// and the game score (chapters completed of twelve, the game total).
// Loading computes and stores the chapter's score, marks the chapter done
// and zeroes the batteries and the power reserve; on a revisit of a done
// chapter every value shows at once. The HUD's journal, portrait and menu
// buttons open the journal, the last thought and the pause dialog.
#include <array>
#include <memory>

#include "core/ui/window.h"

class Feedback;
class GameHud;
class TAnimatedSprite;
class TLuaTable;
class TSound;
class TSprite;
class TTextSprite;

class ScoreTallyView : public TWindow {
  VODAD_WINDOW_CLASS(ScoreTallyView, TWindow)

 public:
  static constexpr int kRows = 4;  // time, combo, batteries, skipped
  static constexpr int kMaxLines = 2;
  static constexpr float kRowMs = 1000;
  static constexpr float kTotalMs = 4000;
  // HUD codes of the two tabs.
  static constexpr int kChapterTab = 5;
  static constexpr int kGameTab = 6;
  static constexpr const char* kSpinAnimation = "cutscenes/animations/newspaper/spinningnewspaper";
  static constexpr const char* kLoopSound = "audio/sound/score_tally_loop.ogg";
  static constexpr const char* kResultSound = "audio/sound/score_tally_result.ogg";

  using TextRef = std::shared_ptr<TTextSprite>;
  struct Counter {
    float mShown = 0;
    float mTarget = 0;
    float mRate = 0;  // units per millisecond
  };
  struct Papers {
    std::shared_ptr<TSprite> mPage;
    std::array<TextRef, kMaxLines> mHeadlines;
    std::array<TextRef, kMaxLines> mWriters;
  };
  struct ChapterInfo {
    std::array<TextRef, kRows> mRows;
    std::array<TextRef, kRows> mEffects;
    std::array<Counter, kRows> mCounters;
    TextRef mTotalLabel;
    TextRef mTotalValue;
  };
  struct GameInfo {
    TextRef mChaptersLabel;
    TextRef mChaptersValue;
    TextRef mTotalLabel;
    TextRef mTotalValue;
  };

  ScoreTallyView();
  ~ScoreTallyView() override;

  void Load(TLuaTable* level);
  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  int ComputeChapterScore();
  void Save();
  void UpdateChapterText();
  void UpdateGameText();
  void ShowTabChapter(bool show);
  void ShowTabGame(bool show);
  void HandleTabChange(int code);
  // Once a frame: the HUD, the feedback layer, the count-up and the landing.
  void Evolve();
  void Animate();
  bool AnimateNumber(float& shown, float target, float rate);
  void StartEffects(int row);
  void EvolveEffects();

  int GetChapter() const { return mChapter; }
  bool IsSpinning() const;
  const Papers& GetPapers() const { return mPapers; }
  const ChapterInfo& GetChapterInfo() const { return mChapterInfo; }
  const Counter& GetTotal() const { return mTotal; }
  const GameInfo& GetGameInfo() const { return mGameInfo; }
  int GetGameTotal() const { return mGameTotal; }
  bool HoldsLoopSound() const { return mLoopSound != nullptr; }
  TSprite& GetRoot() const { return *mRoot; }
  GameHud* GetHud() const { return mHud.get(); }
  Feedback* GetFeedback() const { return mFeedback.get(); }

 private:
  bool IsRevisit();
  void InitPapers(TLuaTable* level);
  void InitLine(TLuaTable& line, int index);
  void InitHud();
  void InitTabChapter();
  void InitTabGame();
  void InitEffects();
  void InitAnim();
  void InitFeedback(TLuaTable* level);
  void Land();
  void ShowContinue(bool show);
  TClock* AnimationClock();

  std::shared_ptr<TSprite> mRoot;
  int mChapter = 0;
  std::shared_ptr<GameHud> mHud;
  std::shared_ptr<TAnimatedSprite> mSpin;
  Papers mPapers;
  int mLineCount = 0;
  ChapterInfo mChapterInfo;
  Counter mTotal;
  std::array<bool, kRows> mEffectStarted{};
  GameInfo mGameInfo;
  int mGameTotal = 0;
  int mScoreMax = 0;
  int mScoreMin = 0;
  std::shared_ptr<TSound> mLoopSound;
  std::shared_ptr<Feedback> mFeedback;
};
