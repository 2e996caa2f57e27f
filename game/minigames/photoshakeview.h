#pragma once
// The playfield of the agitation game (window type "PhotoShakeView", the
// child "view" of a PhotoShakeGame): the player presses on the small
// bottle, which then follows the pointer, and traces the pattern shown,
// from its start area through five checkpoints to its finish. A hidden map
// of the pattern in exact colours is read under every point of the trace:
// white off the path, blue the start, green, yellow, magenta, cyan and
// black the checkpoints in order, red the finish. A trace that reaches the
// finish with at least 90 per cent of its samples off white and every
// checkpoint visited is one agitation, and the next pattern follows (the
// patterns repeat). The game is won when "minshake" agitations are done
// and ends unwon when "shaketime" runs out first; the time runs from the
// first entry into a start area. A hint counts the current pattern as done.
//
// A point outside the map, a missing map or a map that cannot be read
// reads as white; a level without patterns starts no trace.
//
// Level table: "bgimage", "instruction", "tutorialid" (the frame),
// "minshake", "shaketime" (ms) and "patterns" (at most 20 entries of
// "map", "ui", "over"). Writes "photoshake_shaking" (1 while a trace runs),
// "++photoshake_num_attempt" per entry into a start area, "++NumShaken" per
// agitation and "minigame_won" 1 at the win, besides the frame's keys.
// Main thread only.
#include <array>
#include <memory>
#include <vector>

#include "core/base/color.h"
#include "core/base/str.h"
#include "game/minigames/minigameframe.h"

class TTextSprite;
class TTexture;

class PhotoShakeView : public MiniGameFrame {
  VODAD_WINDOW_CLASS(PhotoShakeView, MiniGameFrame)

 public:
  struct ShakePattern {
    str mMap;
    str mUi;
    str mOver;
    std::shared_ptr<TTexture> mMapPixels;
    std::shared_ptr<TSprite> mUiSprite;
    std::shared_ptr<TSprite> mOverSprite;
  };

  static constexpr int kMaxPatterns = 20;
  static constexpr int kTrailSize = 3660;
  static constexpr int kCheckpoints = 5;
  static constexpr int kPassScore = 90;
  static constexpr int kFadeDelayMs = 500;
  static constexpr float kFadePerMs = 0.0015f;
  static constexpr int kHudLayer = 99;
  static constexpr int kFeedbackLayer = 100;
  static constexpr int kTextLayer = 99;
  static constexpr int kCongratulationLayer = 1000;
  static constexpr float kBottleX = 400;
  static constexpr float kBottleY = 450;
  static constexpr float kShakingBottleAlpha = 0.5f;
  static constexpr int kStartCursorX = 407;
  static constexpr int kStartCursorY = 391;
  static constexpr const char* kBottleImage = "minigames/photo/shakepatterns/shakebottle";
  static constexpr const char* kStartSound = "audio/sound/click_generic.ogg";
  static constexpr const char* kCancelSound = "audio/sound/cancel.ogg";
  static constexpr const char* kWrongSound = "audio/sound/agitate_wrong.ogg";
  static constexpr const char* kCorrectSound = "audio/sound/agitate_correct.ogg";

  static const TColor32 kWhite;
  static const TColor32 kStart;
  static const TColor32 kFinish;
  // Checkpoints 1 to 5, in their order.
  static const std::array<TColor32, kCheckpoints> kCheckpointColors;

  PhotoShakeView();
  ~PhotoShakeView() override;

  void Load(TLuaTable& level) override;

  static bool CompareColors(const TColor32& a, const TColor32& b);
  // One of the seven colours of the path.
  static bool IsOnPath(const TColor32& colour);
  TColor32 QueryPatternColor(const TPoint& point);
  int ComputeScore() const;
  void StartShake();
  void EndShake();
  void ResetColors();
  // One sample of the trace at the point.
  void EvolveShake(const TPoint& point);
  void AdvancePattern();
  void PrepPattern(int index);
  void ClearPattern(int index);
  void EvolveHud();
  void EvolvePattern();
  void UpdateTimeText();
  void UpdateShakeText();

  bool IsShaking() const { return mShaking; }
  int GetShakesDone() const { return mShakesDone; }
  int GetShakesNeeded() const { return mShakesNeeded; }
  int GetTimeLeft() const { return mTimeLeft; }
  int GetNumPatterns() const { return int(mPatterns.size()); }
  int GetCurPattern() const { return mCurPattern; }
  const ShakePattern& GetPattern(int index) const { return mPatterns[size_t(index)]; }
  int GetTrailCount() const { return mTrailCount; }
  const TColor32& GetTraceColor() const { return mTraceColor; }
  bool IsCheckpointSet(int index) const { return mCheckpoints[size_t(index)]; }
  const std::shared_ptr<TSprite>& GetBottle() const { return mBottle; }
  const std::shared_ptr<TTextSprite>& GetTimeText() const { return mTimeText; }
  const std::shared_ptr<TTextSprite>& GetShakeText() const { return mShakeText; }

 protected:
  void EvolveStateNormal() override;
  void ActivateGameHint() override;
  bool OnNormalMouseDown(const TPoint& point) override;
  bool OnNormalMouseUp(const TPoint& point) override;
  bool OnNormalMouseMove(const TPoint& point) override;
  bool OnNormalMouseLeave() override;

 private:
  void InitHud(TLuaTable& level);
  void InitPatterns(TLuaTable& level);
  std::shared_ptr<TTextSprite> MakeCounterText(float x, float y);
  ShakePattern* CurrentPattern();
  // The ui picture shows, the over picture hides.
  void ShowUi();
  void StopTrace();

  std::shared_ptr<TTextSprite> mTimeText;
  std::shared_ptr<TTextSprite> mShakeText;
  int mShakesNeeded = 0;
  int mShakesDone = 0;
  int mTimeLeft = 0;
  std::vector<ShakePattern> mPatterns;
  int mCurPattern = 0;
  int mFadeDelay = kFadeDelayMs;
  std::vector<TColor32> mTrail;
  int mTrailCount = 0;
  TColor32 mTraceColor;
  bool mShaking = false;
  std::shared_ptr<TSprite> mBottle;
  TPoint mLastPoint = TPoint(-1, -1);
  std::array<bool, kCheckpoints> mCheckpoints{};
};
