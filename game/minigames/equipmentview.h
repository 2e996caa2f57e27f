#pragma once
// The playfield of the equipment game (window type "EquipmentView", the
// child "view" of an EquipmentGame): loose parts lie on the table, and the
// player clicks one to pick it up, carries it (it follows the pointer) and
// clicks again to drop it, or drags it with the button held and lets go. A part dropped within its radius of home goes in
// when the part it requires is in; otherwise it returns to its waiting
// place. A hint puts in the last part in the list that can go in. The game
// is over when every part is in.
//
// Level table: "bgimage", "instruction", "tutorialid" (the frame),
// "parts" (at most 20 entries of "drag", "ready", "readyX", "readyY",
// "unready", "unreadyX", "unreadyY", "tol", "require") and "note" (a string
// id shown under the machine). Writes "++RegularClicksUseful" for a press
// that picks, drops at home, or lands on the HUD or the prompt, and
// "++RegularClicksNotUseful" for any other press, besides the frame's keys.
// Main thread only.
#include <memory>
#include <vector>

#include "game/hud/carrygesture.h"
#include "game/minigames/minigameframe.h"

class EquipmentPart;
class TAnimatedSprite;
class TTextSprite;

class EquipmentView : public MiniGameFrame {
  VODAD_WINDOW_CLASS(EquipmentView, MiniGameFrame)

 public:
  static constexpr int kMaxParts = 20;
  static constexpr int kCarriedLayer = 100;
  static constexpr int kLetGoLayer = 1;
  static constexpr int kSparkleLayer = 99;
  static constexpr int kFeedbackLayer = 100;
  static constexpr int kCongratulationLayer = 1000;
  static constexpr const char* kSparkleAnimation = "minigames/equipment/common/camerasparkle";
  static constexpr const char* kPickupSound = "audio/sound/machinepiece_pickup.ogg";
  static constexpr const char* kPlaceSound = "audio/sound/machinepiece_place.ogg";
  static constexpr const char* kResetSound = "audio/sound/machinepiece_reset.ogg";
  static constexpr const char* kFitThought = "tutorial_equipment_fit";
  static constexpr const char* kNeedAnotherThought = "tutorial_equipment_needanother";
  static constexpr const char* kNoFitThought = "tutorial_equipment_nofit";

  EquipmentView();
  ~EquipmentView() override;

  void Load(TLuaTable& level) override;
  // Counts the press as useful or not.
  bool OnMouseDown(const TPoint& point) override;

  bool PickPart(const TPoint& point);
  // The carried part dropped where it is; whether it was at home.
  bool DropPart(int index);
  // The carried part dropped where it is, the carry over; as DropPart.
  bool PutDown();
  void SetDrag(int index);
  bool IsPuzzleSolved() const;
  void StartSparkle(const TPoint& point);
  void EvolveSparkle();

  int GetNumParts() const { return int(mParts.size()); }
  const std::shared_ptr<EquipmentPart>& GetPart(int index) const { return mParts[size_t(index)]; }
  int GetDragPart() const { return mDragPart; }
  const std::shared_ptr<TAnimatedSprite>& GetSparkle() const { return mSparkle; }
  const std::shared_ptr<TTextSprite>& GetNote() const { return mNote; }

 protected:
  void EvolveStateNormal() override;
  void EvolveStateOver() override;
  void ActivateGameHint() override;
  bool OnNormalMouseDown(const TPoint& point) override;
  bool OnNormalMouseUp(const TPoint& point) override;
  bool OnNormalMouseMove(const TPoint& point) override;
  bool OnNormalMouseLeave() override;

 private:
  void LoadParts(TLuaTable& level);
  void LoadNote(TLuaTable& level, int hudLayer);
  bool IsRequirementMet(const EquipmentPart& part) const;
  void Think(const char* id);

  std::vector<std::shared_ptr<EquipmentPart>> mParts;
  int mDragPart = -1;
  CarryGesture mCarry;
  std::shared_ptr<TAnimatedSprite> mSparkle;
  std::shared_ptr<TTextSprite> mNote;
};
