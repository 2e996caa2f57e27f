#pragma once
// The city map, the window "Map" of "scripts/map.lua" with its child "view"
// ("MapView"): one button with a name label per location of the level
// table, each leading to the first of its "destlevels" not completed yet,
// greyed out by the map's rule (game/screens/maprules.h); the heroine's
// thought "thought_<level>_00" (or "_01" once everything is greyed out) in
// a thought bubble; and the heads-up display with the pause menu, the
// journal and the portrait. A location without an "icon" table has no
// button and is left out (logged once). The Lua global MapOnBtnQuitClick
// returns to the main menu through the level flow, so that the game no
// longer counts as running. Escape opens the pause menu. Nothing is
// reported to the parent. Main thread only.
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/ui/window.h"
#include "game/screens/screensupport.h"

class Feedback;
class GameHud;
class HudButton;
class MapView;
class TLuaTable;
class TSprite;

class Map : public TWindow {
  VODAD_WINDOW_CLASS(Map, TWindow)

 public:
  static constexpr const char* kMusic = "audio/music/subwaystation_ambientloop.ogg";

  Map();
  ~Map() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;
  bool OnChar(char c) override;

  void OnBtnQuitClick();

 private:
  MapView* mView = nullptr;
  // Frames only when the view's picture changes.
  screens::LookWatch mLook;
};

class MapView : public TWindow {
  VODAD_WINDOW_CLASS(MapView, TWindow)

 public:
  static constexpr const char* kLabelFont = "fonts/maparial.mvec";

  struct Location {
    std::shared_ptr<HudButton> button;
    str destination;
    int state = 0;
  };

  MapView();
  ~MapView() override;

  void Load(TLuaTable& level);
  void AddButtonLabel(str text, const TPoint& position);
  void Evolve();

  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  const std::vector<Location>& GetLocations() const { return mLocations; }
  const std::shared_ptr<GameHud>& GetHud() const { return mHud; }
  const std::shared_ptr<Feedback>& GetFeedback() const { return mFeedback; }
  const std::vector<std::shared_ptr<TSprite>>& GetLabels() const { return mLabels; }
  const TSprite& GetRoot() const { return *mRoot; }

 private:
  void LoadLocation(TLuaTable& entry, TLuaTable& icon);
  void InitThought(str suffix);
  void InitHud(TLuaTable& level);

  std::shared_ptr<TSprite> mRoot;
  std::shared_ptr<GameHud> mHud;
  std::vector<Location> mLocations;
  std::vector<std::shared_ptr<TSprite>> mLabels;
  std::shared_ptr<Feedback> mFeedback;
};
