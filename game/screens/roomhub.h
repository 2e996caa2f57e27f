#pragma once
// A room hub, the window "RoomHub" of "scripts/roomhub.lua" with its child
// "view" ("RoomHubView", which has the child "exit"): the hub's picture
// ("image") with one button per room, each leading to the first of its
// "destlevels" not completed yet, and naming itself in a tooltip (the
// string id "tooltip") while the pointer is over it. A room whose
// "requires" levels are all completed is greyed out; once every room is,
// "exit" shows, the instruction line says "instruction_done" in place of
// "instruction" (when the level names one), and the exit's click (the Lua
// global RoomHubViewOnBtnExitClick) completes the hub and launches the next
// level. The heads-up display offers the pause menu, the journal and, when
// the hub has a parent level, the way back to it.
// RoomHubOnBtnQuitClick does nothing. Nothing is reported to the parent.
// Main thread only.
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/ui/window.h"

class Feedback;
class GameHud;
class HudButton;
class RoomHubView;
class TLuaTable;
class TSprite;

class RoomHub : public TWindow {
  VODAD_WINDOW_CLASS(RoomHub, TWindow)

 public:
  RoomHub();
  ~RoomHub() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  void OnBtnQuitClick() {}

 private:
  RoomHubView* mView = nullptr;
};

class RoomHubView : public TWindow {
  VODAD_WINDOW_CLASS(RoomHubView, TWindow)

 public:
  struct Room {
    str destination;
    std::shared_ptr<HudButton> button;
    // The text of its "tooltip"; empty for none.
    str tooltip;
  };

  // Above the room buttons (layer 10).
  static constexpr int kTooltipLayer = 20;
  // The tooltip sits this far above the middle of its room's button.
  static constexpr int kTooltipLift = 64;

  RoomHubView();
  ~RoomHubView() override;

  // Hides "exit"; runs before the hub's Load.
  void PostChildrenInit(TWindowStyle& style) override;
  void Load(TLuaTable& level);
  void OnBtnExitClick();

  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  // One frame of the tooltips.
  void Evolve();

  const std::vector<Room>& GetRooms() const { return mRooms; }
  const std::shared_ptr<GameHud>& GetHud() const { return mHud; }
  const std::shared_ptr<Feedback>& GetFeedback() const { return mFeedback; }
  // The room whose tooltip shows, -1 for none.
  int GetTooltipRoom() const { return mTooltipRoom; }

 private:
  // Whether the room's requirements are all completed (it is greyed out).
  bool LoadRoom(TLuaTable& entry);
  void InitHud(TLuaTable& level, bool allDone);
  // The tooltip of the room under the pointer, done rooms included.
  void FollowTooltip(const TPoint& point);

  std::shared_ptr<TSprite> mRoot;
  std::shared_ptr<TSprite> mBackground;
  std::shared_ptr<GameHud> mHud;
  std::shared_ptr<Feedback> mFeedback;
  std::vector<Room> mRooms;
  int mTooltipRoom = -1;
};
