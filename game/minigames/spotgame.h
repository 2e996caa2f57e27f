#pragma once
// The spot-the-difference prototype, outside the story: SpotGame (window
// type "SpotGame", a plain screen, not the mini-game shell) around its
// child "view", a SpotView. Two versions of a picture stand side by side,
// black-and-white left and coloured right, meeting at the screen's middle
// line; each difference is a pair of objects, one on each. A click on
// either object of an unfound pair marks both; any other click on the
// pictures costs 10 seconds of the 60 the view's own clock counts down.
// Running out of time stops the clock at 0 and ends nothing: the game ends
// when every pair is found, and the screen then runs
// "scripts/talkgameover.lua" in a new modal layer. A second cursor shows
// the pointer's place on the other picture.
//
// The screen's style table "level": "backgroundbw", "background" (the two
// pictures), "original" and "alternate" (one entry per difference, in the
// same order: "image", "layer", "x", "y"); a missing table or entry counts
// as empty. The Lua global SpotGameOnBtnQuitClick fades back to
// "scripts/demomenu.lua". Nothing is written to the game state or the
// profile. The view logs its load ("SpotView: loaded, N pairs") and each
// missed click ("SpotView: miss at X,Y, T ms left").
// Main thread only.
#include <memory>
#include <vector>

#include "core/base/clock.h"
#include "core/ui/window.h"
#include "game/core/screenscripts.h"

class SpotHud;
class SpotObject;
class SpotView;
class TLuaTable;
class TSprite;

class SpotGame : public TWindow {
  VODAD_WINDOW_CLASS(SpotGame, TWindow)

 public:
  static constexpr const char* kGameOverScript = screenscripts::kTalkGameOver;
  static constexpr const char* kQuitScript = screenscripts::kDemoMenu;

  SpotGame();
  ~SpotGame() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;
  void OnBtnQuitClick();

  SpotView* GetView() const { return mView; }

 private:
  SpotView* mView = nullptr;
};

class SpotView : public TWindow {
  VODAD_WINDOW_CLASS(SpotView, TWindow)

 public:
  static constexpr int kPlayMs = 60000;
  static constexpr int kPenaltyMs = 10000;
  static constexpr const char* kCursorImage = "prototype/hud/simplecursor";

  SpotView();
  ~SpotView() override;

  void Load(TLuaTable& level);
  // A missing level counts as an empty one.
  void LoadFrom(TLuaTable* level);
  void Evolve();
  bool IsComplete() const { return mNumRemaining == 0; }
  void DuplicateCursorPos(const std::shared_ptr<TSprite>& from, const std::shared_ptr<TSprite>& to,
                          const TPoint& point);

  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  // The time left as the display shows it.
  int GetTimeRemaining() const;
  int GetNumPairs() const { return mNumPairs; }
  int GetNumRemaining() const { return mNumRemaining; }
  int GetPenalty() const { return mPenalty; }
  TClock& GetClock() { return mClock; }
  const std::shared_ptr<SpotObject>& GetOriginal(int index) const { return mOriginals[size_t(index)]; }
  const std::shared_ptr<SpotObject>& GetAlternate(int index) const { return mAlternates[size_t(index)]; }
  const std::shared_ptr<TSprite>& GetPicture() const { return mPicture; }
  const std::shared_ptr<TSprite>& GetPictureBw() const { return mPictureBw; }
  const std::shared_ptr<TSprite>& GetCursorCopy() const { return mCursorCopy; }
  const std::shared_ptr<SpotHud>& GetSpotHud() const { return mSpotHud; }

 private:
  std::shared_ptr<SpotObject> MakeObject(TLuaTable* list, int index);
  bool Hits(const std::shared_ptr<TSprite>& sprite, const TPoint& point);

  TClock mClock;
  std::shared_ptr<TSprite> mRoot;
  std::shared_ptr<TSprite> mPictureBw;
  std::shared_ptr<TSprite> mPicture;
  std::shared_ptr<TSprite> mCursorCopy;
  std::shared_ptr<SpotHud> mSpotHud;
  int mNumPairs = 0;
  int mNumRemaining = 0;
  std::vector<std::shared_ptr<SpotObject>> mOriginals;
  int mPenalty = 0;
  std::vector<std::shared_ptr<SpotObject>> mAlternates;
};
