#pragma once
// The playfield of the pH pouring game (window type "PhotoPourView", the
// child "view" of a PhotoPourGame): a canister whose bath shows a pH of 0
// to 14, up to five bottles in random cells of a three-column grid, each
// changing the pH by a whole number when poured, and one value label per
// bottle in a column at the right. A click picks a hovered bottle up, a
// click on the canister pours the carried bottle (the bottle stays in hand
// after the 1500 ms pour) and any other click puts it back. Labels are notes
// the player may stick on bottles. The game is won once the bath is 7 and
// its shown value has arrived at 7.0; a glide that passes 7 on its way
// elsewhere does not win. A hint sticks the right label on the first bottle
// that lacks it, taking one that marks another bottle rightly only when no
// other label of the value is left.
//
// Level table: "bgimage", "instruction", "tutorialid" (the frame),
// "initialvalue", "bottles" (the pH changes; at most five are used),
// "labeled" (bottle indexes, from 0, whose label starts stuck on them).
// Writes "photopour_won" 1 at the win and "++NumPours" per pour, besides the
// frame's keys. Main thread only.
#include <memory>
#include <vector>

#include "game/minigames/minigameframe.h"

class PhotoPourBottle;
class PhotoPourCanister;
class PhotoPourLabel;

class PhotoPourView : public MiniGameFrame {
  VODAD_WINDOW_CLASS(PhotoPourView, MiniGameFrame)

 public:
  static constexpr int kMaxBottles = 5;
  static constexpr int kHudLayer = 99;
  static constexpr int kFeedbackLayer = 100;
  static constexpr int kCongratulationLayer = 100;
  static constexpr int kCarriedLayer = 100;
  static constexpr int kWinValue = 7;
  static constexpr const char* kOverSound = "audio/sound/mouseover.ogg";
  static constexpr const char* kPickLabelSound = "audio/sound/pickuplabel.ogg";
  static constexpr const char* kStickLabelSound = "audio/sound/sticklabel.ogg";
  static constexpr const char* kPickBottleSound = "audio/sound/pickupbottle.ogg";
  static constexpr const char* kPutBottleSound = "audio/sound/putdownbottle.ogg";
  static constexpr const char* kPourSound1 = "audio/sound/pourchemical1.ogg";
  static constexpr const char* kPourSound2 = "audio/sound/pourchemical2.ogg";

  PhotoPourView();
  ~PhotoPourView() override;

  void Load(TLuaTable& level) override;
  void InitCanister(TLuaTable& level);
  void InitBottles(TLuaTable& level);
  bool IsPuzzleSolved() const;
  // Sticks the label on the first bottle whose box holds the point; false
  // (changing nothing) when there is none.
  bool DropLabelOnBottles(int label, const TPoint& point);
  // The label taken off a bottle under the point, carried; none when the
  // search meets a carried bottle first.
  std::shared_ptr<PhotoPourLabel> PickLabelOffBottles(const TPoint& point);
  int GetSelectedBottle() const;
  int GetSelectedLabel() const;
  void UpdatePriority();

  int GetNumBottles() const { return int(mBottles.size()); }
  const std::shared_ptr<PhotoPourBottle>& GetBottle(int index) const { return mBottles[size_t(index)]; }
  const std::shared_ptr<PhotoPourLabel>& GetLabel(int index) const { return mLabels[size_t(index)]; }
  const std::shared_ptr<PhotoPourCanister>& GetCanister() const { return mCanister; }

 protected:
  void EvolveStateNormal() override;
  void ActivateGameHint() override;
  bool OnNormalMouseDown(const TPoint& point) override;
  bool OnNormalMouseUp(const TPoint& point) override;
  bool OnNormalMouseMove(const TPoint& point) override;

 private:
  // The label off its bottle, back into the root at home.
  void TakeLabelOff(PhotoPourBottle& bottle);
  void Pour();
  static TPoint PositionOf(const PhotoPourBottle& bottle);
  bool IsRightlyStuck(const PhotoPourLabel& label) const;
  // The label of the value the hint sticks on a bottle; -1 for none.
  int HintLabelFor(int delta) const;

  std::shared_ptr<PhotoPourCanister> mCanister;
  std::vector<std::shared_ptr<PhotoPourBottle>> mBottles;
  std::vector<std::shared_ptr<PhotoPourLabel>> mLabels;
  bool mPourToggle = false;
};
