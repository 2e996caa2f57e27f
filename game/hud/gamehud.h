#pragma once
// The heads-up display of every game screen: the menu, map and journal
// buttons and four tabs, the heroine's portrait with blinking eyes, the
// level's instruction line, a time display, the hint button and its charge
// meter, the five-cell power reserve, the battery button, the bell bar and
// a top bar of the player's progress. It is a sprite: the view adds it to
// its tree, calls Evolve once per frame and offers it every mouse event,
// and the HUD answers presses and releases with a HudClick code:
//   0 to 6  the button of that index (EButton)
//   9       the portrait (release only)
//   10      the hint button (on release: the hint was taken)
//   11      the battery button
//   -1      nothing of the HUD, or the bell bar
// Points are in the coordinates of the tree's root, where the HUD sits at
// the origin of the 800 x 600 screen. Main thread only.
#include <array>
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/render/sprite.h"

class Battery;
class BellBar;
class HintButton;
class HudButton;
class ProgressBar;
class ScoreBar;
class TAnimatedSprite;
class TClock;
class TTextSprite;

class GameHud : public TSprite {
 public:
  enum EButton : int {
    kMenu = 0,
    kMap = 1,
    kListTab = 2,
    kInventoryTab = 3,
    kJournal = 4,
    kChapterTab = 5,
    kGameTab = 6,
    kButtonCount = 7
  };
  enum EClick : int { kClickNone = -1, kClickPortrait = 9, kClickHint = 10, kClickBattery = 11 };
  static constexpr int kReserveCells = 5;
  static constexpr const char* kBatterySound = "audio/sound/clickbattery.ogg";
  static constexpr const char* kErrorSound = "audio/sound/clickobject_error.ogg";
  static constexpr const char* kTabSound = "audio/sound/clicktab.ogg";

  static int ClassId();
  str GetTypeName() const override { return "GameHud"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit GameHud(int layer);
  ~GameHud() override;
  // The whole display on the layer, its animations on the clock.
  static std::shared_ptr<GameHud> Create(int layer, TClock* clock);

  // One frame: power reserve, hint recharge, top bar, bell bar, score bar.
  void Evolve();

  int OnMouseDown(const TPoint& point);
  int OnMouseUp(const TPoint& point);
  // Whether the pointer is over a button, the hint, the battery, the bell
  // bar or the background.
  bool OnMouseMove(const TPoint& point);
  bool HitTest(const TPoint& point, const TDrawSpec& parent, int alphaThreshold, int depth) override;

  // Buttons 0 to 6; other indexes are ignored.
  void SetButtonState(int index, int state);
  void SetButtonType(int index, int type);
  // Null outside 0 to 6.
  std::shared_ptr<HudButton> GetButton(int index) const;

  void SetOdetteVisible(bool visible);
  void SetOdetteSleep(bool sleep);
  // The string-table text of the id, or the id itself when it has none.
  void SetInstructionText(str id);
  void ShowTime(bool show);
  void SetTime(int ms);
  // "MM : SS", minutes at most 99; "NEGATIVE" below 0.
  static str TimeToMinuteSec(int ms);
  void SetNumListItems(int count);
  void ShowBellBar(bool show);
  void ShowTopBar(bool show);
  void ShowHint(bool show);
  // The first call makes the score bar, which the HUD evolves but does not
  // draw: the view places it in its own tree.
  void ShowScoreBar(bool show);
  // Nothing before the first ShowScoreBar.
  void SetScoreBarTarget(int target);
  void ShowRankBar(bool show) {}

  // The hint meter, 0 to 1.
  void EnableHintButton(bool on);
  float GetHintChargeMeter() const;
  // 0 or less stops the recharge.
  void SetHintChargeDuration(int ms);
  // Below 1 the button recharges from the value.
  void SetHintChargeMeter(float value);
  void UpdateMeter(float value);

  // The power reserve in cells, 0 to 5.
  void SetPowerReserveTarget(float target);
  float GetPowerReserveTarget() const { return mReserveTarget; }
  // The reserve shown, gliding toward the target.
  float mPowerReserve = 0;

  int GetBatteryUnit() const;
  void SetBatteryUnit(int units);
  void EnableBatteryButton(bool on);
  void AddBattery(int index, str level);
  // With an unfilled meter and a battery left: one battery fills the meter.
  // Otherwise only the error sound.
  void ActivateBattery();

  void AddBell(int index, str level);
  // A bell found on an earlier visit, listed without a celebration.
  void AddBellSaved(int index, str level);
  void SetBellNone();
  void SaveProgress();
  void RestartProgress();
  void SaveCompletion();

  const std::shared_ptr<HintButton>& GetHintButton() const { return mHint; }
  const std::shared_ptr<Battery>& GetBattery() const { return mBattery; }
  const std::shared_ptr<BellBar>& GetBellBar() const { return mBellBar; }
  const std::shared_ptr<ScoreBar>& GetScoreBar() const { return mScoreBar; }
  const std::shared_ptr<ProgressBar>& GetReserveCell(int index) const { return mCells[size_t(index)]; }
  const std::shared_ptr<TSprite>& GetTopBar() const { return mTopBar; }
  const std::shared_ptr<TTextSprite>& GetInstruction() const { return mInstruction; }
  const std::shared_ptr<TTextSprite>& GetTimeText() const { return mTimeText; }
  const std::shared_ptr<TSprite>& GetPortrait() const { return mPortrait; }
  const std::shared_ptr<TAnimatedSprite>& GetEyes() const { return mEyes; }

 private:
  void Init();
  void InitButtons();
  void InitTime();
  void InitHintButton();
  void InitPowerReserves();
  void InitBattery();
  void InitTopBar();
  void UpdateTopBar();
  void ReserveLayoutArea();
  void EvolvePowerReserves();
  void UpdatePowerReservesLevel(float rate);
  void EvolveHintRecharge();
  void EvolveTopBar();
  bool ValidButton(int index) const { return index >= 0 && index < kButtonCount; }

  std::shared_ptr<TSprite> mBackground;
  std::shared_ptr<TTextSprite> mInstruction;
  std::shared_ptr<TTextSprite> mTimeText;
  std::shared_ptr<TSprite> mTimeFrame;
  std::shared_ptr<TAnimatedSprite> mEyes;
  std::shared_ptr<TSprite> mPortrait;
  std::array<std::shared_ptr<HudButton>, kButtonCount> mButtons;
  TClock* mClock = nullptr;
  std::shared_ptr<HintButton> mHint;
  std::shared_ptr<BellBar> mBellBar;
  std::shared_ptr<ScoreBar> mScoreBar;
  std::array<std::shared_ptr<ProgressBar>, kReserveCells> mCells;
  float mReserveTarget = 0;
  std::shared_ptr<Battery> mBattery;
  std::shared_ptr<TSprite> mTopBar;
  int mTopBarHeight = 0;
  // Activities completed, chapters done, bells found.
  static constexpr int kTopBarCounters = 3;
  std::array<std::shared_ptr<TTextSprite>, kTopBarCounters> mTopBarTexts;
};
