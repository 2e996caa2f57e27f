#pragma once
// The playfield of the torn-photo jigsaw (window type "TornPictureView",
// the child "view" of a TornPictureGame): the pieces of a torn photograph
// lie tilted around the playfield; a click picks one up (it straightens and
// follows the pointer) and another puts it down; a piece dragged with the
// button held is put down where it is let go. A piece put down closer
// than 30 pixels to its home (where the pointer last moved it) snaps into
// place; otherwise it stays there, tilted again, on top of the loose
// pieces. When the last piece is in, story popup 0 opens (TriggerPopups),
// and the game is won once it has closed. A level without pieces counts as
// solved at once, so that it still ends. A hint puts in the first loose
// piece. A skipped game places every piece itself and shows the popup.
//
// Level table: "folder" (the prefix of every image), "objects" (entries of
// "type" "scenery" with "image", "imageX", "imageY", or "item" with
// "whole", "wholeX", "wholeY"), "instruction", "tutorialid", "triggers".
// Writes "minigame_won" 1 at the win, "++RegularClicksUseful" for a press
// that picks, drops home or lands on the HUD, prompt or popup, and
// "++RegularClicksNotUseful" for any other press, besides the frame's keys.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "core/base/vec.h"
#include "game/hud/carrygesture.h"
#include "game/minigames/minigameframe.h"
#include "game/minigames/triggerpopups.h"

class TornPictureView : public MiniGameFrame {
  VODAD_WINDOW_CLASS(TornPictureView, MiniGameFrame)

 public:
  using Trigger = TriggerPopups::Trigger;
  using Button = TriggerPopups::Button;

  struct Piece {
    TVec2 mHome;
    float mAngle = 0;
    std::shared_ptr<TSprite> mSprite;
    bool mPlaced = false;
  };
  // Where a loose piece starts: its centre and its tilt in degrees.
  struct Pose {
    TVec2 mPosition;
    float mAngle = 0;
  };

  static constexpr int kHudLayer = 99;
  static constexpr int kBackgroundLayer = -1;
  static constexpr int kPlacedLayer = 0;
  static constexpr int kPopupLayer = 2147483632;
  static constexpr int kCarriedLayer = 2147483633;
  static constexpr int kTopLayer = 2147483647;
  static constexpr float kSnapDistanceSq = 900;
  static constexpr float kDegreesToRadians = 0.017453292f;
  static constexpr const char* kBackgroundImage = "minigames/tornpicture/tpg_bg";
  static constexpr const char* kPickupSound = "audio/sound/jigsawpiece_pickup.ogg";
  static constexpr const char* kPlaceSound = "audio/sound/jigsawpiece_place.ogg";
  static constexpr const char* kResetSound = "audio/sound/jigsawpiece_reset.ogg";

  TornPictureView();
  ~TornPictureView() override;

  void Load(TLuaTable& level) override;
  // The start from five draws in [0, 1).
  static Pose StartPose(double r1, double r2, double r3, double r4, double r5);
  void InitPuzzle(TLuaTable& level);
  bool AtHome(int piece) const;
  void SetDrag(int piece);
  void PickUp(int piece, const TPoint& point);
  // Whether the piece went home.
  bool Drop(int piece, const TPoint& point);
  bool IsPuzzleSolved();
  void SolvePuzzle();
  // The loose piece on the highest layer under the point (the first of a
  // layer); -1 for none.
  int PickPiece(const TPoint& point);
  // Counts the press as useful or not.
  bool OnMouseDown(const TPoint& point) override;

  int GetNumPieces() const { return int(mPieces.size()); }
  const Piece& GetPiece(int index) const { return mPieces[size_t(index)]; }
  int GetDragPiece() const { return mDragPiece; }
  int GetNextLayer() const { return mNextLayer; }
  void SetNextLayer(int layer) { mNextLayer = layer; }
  bool IsSolved() const { return mSolved; }
  TriggerPopups& GetPopups() { return mPopups; }

 protected:
  void EvolveStateNormal() override;
  void ActivateGameHint() override;
  bool ShowsFullCongratulation() override;
  bool OnNormalMouseDown(const TPoint& point) override;
  bool OnNormalMouseUp(const TPoint& point) override;
  bool OnNormalMouseMove(const TPoint& point) override;
  bool OnNormalMouseLeave() override;

 private:
  void PlaceUpright(Piece& piece, float x, float y);
  bool AllPlaced() const;
  // The last piece is in: the popup, the win to come, the skip button away.
  void FinishPuzzle();
  static TPoint HomePoint(const Piece& piece);

  std::vector<Piece> mPieces;
  int mDragPiece = -1;
  CarryGesture mCarry;
  bool mSolved = false;
  TriggerPopups mPopups;
  int mNextLayer = 1;
};
