#pragma once
// The frame every story mini-game view shares around its game: the level's
// background picture, the heads-up display with its buttons and click
// table, the game's tutorial prompt, the idle time, the hint's counter and
// sound, the two view states (normal and over) with the congratulation
// line, the completion timer, mouse dispatch and drawing. A view derives
// from it, builds its game in Load (with the Load helpers in the order its
// game needs), plays it in EvolveStateNormal and its OnNormal... handlers,
// and enters the over state through EnterStateOver.
//
// The screen (MiniGameShell) calls Load once, then Evolve and IsComplete
// every 16 ms. The view writes "minigame_idletime" (the play time since the
// last press) and "HintsUsed"; it reads "minigame_skip". Points are the
// view's client coordinates, which are the screen's: a view fills the
// 800 x 600 screen and its sprite root stays at the origin.
//
// Completion: a view of the preset kind reports complete 1000 ms after it
// enters the over state, counted in real frame time; a view of the
// skip-aware kind after 1000 ms when its congratulation condition holds and
// after 500 ms (without emboss or sound) when it does not, the puzzle having
// been solved for a player who skipped. In the over state the view ignores
// all input. The log shows "<type>: loaded" at the end of Load and
// "<type>: over, embossed" (or ", plain") when the over state begins.
// Main thread only.
#include <memory>

#include "core/base/str.h"
#include "game/core/minigameview.h"

class ExtendedText;
class Feedback;
class TClock;
class TLuaTable;
class TSprite;

class MiniGameFrame : public MiniGameView {
  VODAD_WINDOW_CLASS(MiniGameFrame, MiniGameView)

 public:
  enum EState : int { kNormal = 0, kOver = 1 };
  enum ECongratulation : int {
    // Always embossed and sounded; the over state lasts 1000 ms.
    kPreset,
    // Embossed, sounded and 1000 ms only when ShowsFullCongratulation.
    kSkipAware,
  };

  static constexpr int kOverMs = 1000;
  static constexpr int kShortOverMs = 500;
  static constexpr float kCongratulationGrowthPerMs = 1.0f / 1500.0f;
  static constexpr const char* kCongratulationId = "win_game_congratulations";
  static constexpr const char* kCongratulationSound = "audio/sound/congratulation2.ogg";
  static constexpr const char* kHintSound = "audio/sound/click_hint.ogg";

  // The over state's number (2 in the story-writing view).
  MiniGameFrame(ECongratulation kind, int congratulationLayer, int overState = kOver);
  ~MiniGameFrame() override;

  // MiniGameView.
  void Evolve() override;
  bool IsComplete() override;
  GameHud* GetHud() override { return mHud.get(); }

  // "minigame_skip" is the text "1": the view completes a skipped game itself.
  static bool IsSkipCompleting();

  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseLeave() override;

  bool IsOver() const { return mState == mOverState; }
  int GetState() const { return mState; }
  int GetHintsUsed() const { return mHintsUsed; }
  int GetOverTimer() const { return mOverTimer; }
  const std::shared_ptr<TSprite>& GetRoot() const { return mRoot; }
  const std::shared_ptr<TSprite>& GetBackground() const { return mBackground; }
  const std::shared_ptr<Feedback>& GetFeedback() const { return mFeedback; }
  const std::shared_ptr<ExtendedText>& GetCongratulation() const { return mCongratsText; }

  // The hand while a piece is carried, the arrow otherwise; both forms.
  static void SetCursorHand();
  static void SetCursorGeneric();

  // The frame's common hint steps (count, "HintsUsed", sound), then the
  // game's hint.
  void ActivateHint();

 protected:
  // One frame of the game in the normal state.
  virtual void EvolveStateNormal() = 0;
  // The over state's frame: the timer and the congratulation's growth.
  virtual void EvolveStateOver();
  // The game's hint, after the common steps.
  virtual void ActivateGameHint() = 0;
  // Skip-aware views: whether the win is the player's (not a skip's).
  virtual bool ShowsFullCongratulation() { return true; }

  // Input in the normal state; true when handled.
  virtual bool OnNormalMouseDown(const TPoint& point) = 0;
  virtual bool OnNormalMouseUp(const TPoint& point) = 0;
  virtual bool OnNormalMouseMove(const TPoint& point) = 0;
  virtual bool OnNormalMouseLeave() { return false; }

  // Load steps, in the order the frame gives them.
  // "bgimage" at the screen's centre on layer 0.
  void LoadBackground(TLuaTable& level);
  // The HUD on the layer, the clock of the view's modal layer: list and
  // inventory tabs hidden, the map button only with a parent level, the
  // menu button enabled, the level's "instruction".
  void LoadHud(TLuaTable& level, int layer);
  // SetClock, Init with the level's "tutorialid" and the opening thought.
  void LoadFeedback(std::shared_ptr<Feedback> feedback, TLuaTable& level);
  // The normal state, logged as "<type>: loaded".
  void FinishLoad();

  // The state becomes over and the congratulation starts.
  void EnterStateOver();
  void InitStateOver();
  void EvolveCongratulation();

  // While the player carries or drags something the view listens to the
  // mouse: the window manager tells only its listeners that the pointer
  // left the window, and the view must then let go (OnNormalMouseLeave).
  void FollowMouse(bool on);

  // Shared parts of the handlers.
  void EvolveIdleTime();
  // The HUD's frame, except under a tutorial popup.
  void EvolveHud();
  // The prompt takes the press or shows a popup.
  bool FeedbackTakesPress(const TPoint& point);
  bool FeedbackShowsPopup() const;
  // The HUD presses its button under the point; whether the point is on it.
  bool HudTakesPress(const TPoint& point);
  // The HUD's release code, acted on; never handled.
  bool HudRelease(const TPoint& point);
  void OnHudClick(int code);
  // The "skip" window of the view's subtree is hidden.
  void HideSkipWindow();
  TClock* GetViewClock();

  int mState = kNormal;
  std::shared_ptr<TSprite> mRoot;
  std::shared_ptr<GameHud> mHud;
  std::shared_ptr<TSprite> mBackground;
  std::shared_ptr<Feedback> mFeedback;
  int mHintsUsed = 0;
  int mOverTimer = kOverMs;
  std::shared_ptr<ExtendedText> mCongratsText;

 private:
  ECongratulation mKind;
  int mCongratulationLayer;
  int mOverState;
};
