#pragma once
// The main menu's view, the window "MainMenuView" (the child "view" of
// "MainMenu"): the menu background over a looping background movie of 13
// one-clip animations ("ui/mainmenu/mmmovie01" to "13", each fetched into
// the idle one of two slots while the other plays, and held from its first
// fetch while the menu is shown, so that each is read and decoded once),
// and six tilted text
// buttons whose clicks run the menu script's OnMainMenuPlayClick,
// OnProfilesClick, OnAchivementsClick (spelt so), OnOptionsClick,
// OnHelpClick and ConfirmQuit. Change profile is disabled, at half alpha,
// while there is no player; the Lua global "MainMenuInitButtonStates()"
// (parentheses and all) sets that again. In developer mode a press in the
// screen's bottom-right corner (x > 760, y > 560) opens the developer menu.
// It reports nothing. Main thread only.
#include <array>
#include <memory>

#include "core/base/str.h"
#include "core/ui/window.h"

class HudButton;
class TAnimatedSprite;
class TAnimatedTexture;
class TSprite;

class MainMenuView : public TWindow {
  VODAD_WINDOW_CLASS(MainMenuView, TWindow)

 public:
  static constexpr int kClipCount = 13;
  static constexpr int kButtonCount = 6;
  static constexpr const char* kOverSound = "audio/sound/mouseover.ogg";
  static constexpr const char* kDemoScript = "scripts/demomenu.lua";
  // A press beyond this corner opens the developer menu in developer mode.
  static constexpr int kCornerX = 760;
  static constexpr int kCornerY = 560;

  struct ButtonRow {
    const char* label;
    unsigned lineHeight;
    float x;
    float y;
    float degrees;
    const char* lua;
    const char* sound;
  };
  static const ButtonRow kButtons[kButtonCount];

  MainMenuView();
  ~MainMenuView() override;

  // Called once by the menu.
  void Load();
  void InitButtons();
  void InitButtonStates();
  // One tick of the background movie.
  void Evolve();

  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  static str ClipName(int index);
  int GetClipIndex() const { return mClipIndex; }
  int GetCurrentSlot() const { return mCurrentSlot; }
  const std::shared_ptr<TAnimatedTexture>& GetSlot(int slot) const { return mSlots[size_t(slot & 1)]; }
  const std::shared_ptr<TAnimatedSprite>& GetMovie() const { return mMovie; }
  const TSprite& GetRoot() const { return *mRoot; }
  const std::shared_ptr<HudButton>& GetButton(int index) const { return mButtons[size_t(index)]; }

 private:
  void Fetch(int slot);
  // The clip of that index, read on its first use.
  std::shared_ptr<TAnimatedTexture> Clip(int index);
  void PlayCurrentSlot();

  std::shared_ptr<TSprite> mRoot;
  std::shared_ptr<TAnimatedSprite> mMovie;
  std::array<str, kClipCount> mClipNames;
  std::array<std::shared_ptr<TAnimatedTexture>, 2> mSlots;
  // Every clip fetched so far: the asset cache holds them only weakly.
  std::array<std::shared_ptr<TAnimatedTexture>, kClipCount> mClips;
  // The clip last fetched.
  int mClipIndex = 0;
  // Starts at 1, so that Load's toggle plays the first clip first.
  int mCurrentSlot = 1;
  // Whether the idle slot holds the clip that plays next.
  bool mIdleReady = false;
  std::array<std::shared_ptr<HudButton>, kButtonCount> mButtons;
};
