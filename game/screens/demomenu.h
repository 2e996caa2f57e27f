#pragma once
// The developer level-jump menu, the window "DemoMenu" of
// "scripts/demomenu.lua" with its child "view" ("DemomenuView"): one
// labelled button per entry of the style's "links" table ("name" shown as
// given, "level" launched on a press; an empty level is the main menu), in
// columns of eleven, 150 pixels apart, rows 40 apart, the first centred at
// (75, 20), so that the last row stays clear of the heads-up display below;
// and a heads-up display whose menu button opens the pause
// dialog (the other buttons do nothing here). The lowest index wins where
// buttons overlap. Nothing is reported to the parent. Main thread only.
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/ui/window.h"

class DemomenuView;
class GameHud;
class TLuaTable;
class TSprite;
class TTextSprite;

class DemoMenu : public TWindow {
  VODAD_WINDOW_CLASS(DemoMenu, TWindow)

 public:
  DemoMenu();
  ~DemoMenu() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

 private:
  DemomenuView* mView = nullptr;
};

class DemomenuView : public TWindow {
  VODAD_WINDOW_CLASS(DemomenuView, TWindow)

 public:
  static constexpr int kRows = 11;
  static constexpr int kColumnWidth = 150;
  static constexpr int kRowHeight = 40;
  static constexpr const char* kButtonImage = "ui/common/buttons/buttonup";

  struct Link {
    std::shared_ptr<TTextSprite> sprite;
    str level;
  };

  DemomenuView();
  ~DemomenuView() override;

  void Load(TLuaTable& links);
  // The centre of link index's button.
  static TPoint LinkPosition(int index);

  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  const std::vector<Link>& GetLinks() const { return mLinks; }
  const std::shared_ptr<GameHud>& GetHud() const { return mHud; }

 private:
  void InitHud(TLuaTable& links);

  std::shared_ptr<TSprite> mRoot;
  std::vector<Link> mLinks;
  std::shared_ptr<GameHud> mHud;
};
