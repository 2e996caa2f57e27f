#pragma once
// The dialogue of a story scene, the window "StorySceneView" (the child
// "view" of "StoryScene"): the level's "bg" under a dimming overlay, the
// steps of its "sequence" (game/screens/storystep.h) shown one at a time
// with text bubbles, images, animations, voice clips and looping voices,
// and a heads-up display with the level's instruction and its controls
// disabled. The scene decides when to go on; the view shows a step, tells
// the length of its longest voice clip, and completes a step's text when
// asked. Mouse events only reach the heads-up display's looks; nothing is
// reported. Main thread only.
#include <array>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/ui/window.h"
#include "game/screens/storystep.h"

class GameHud;
class SpeechBubble;
class TLuaTable;
class TSound;
class TSprite;

class StorySceneView : public TWindow {
  VODAD_WINDOW_CLASS(StorySceneView, TWindow)

 public:
  static constexpr const char* kDialogFont = "fonts/dialogfont.mvec";
  static constexpr const char* kFadeImage = "ui/common/bg/fade";
  // What the voice handles hold until a step names a clip; never played.
  static constexpr const char* kSilentVoice = "audio/sound/click_generic.ogg";

  StorySceneView();
  ~StorySceneView() override;

  void Load(TLuaTable& level);
  // Completes the current step's text when it is still being written;
  // otherwise begins the next step; false when no step is left.
  bool Progress();
  // One frame of the current step's actions.
  void Evolve();
  // Seconds; -1 when the current step has no voice clip.
  float GetLongestVoice() const { return mLongestVoice; }

  // The tiles of a text bubble (32 pixels each) for the text at the line
  // height: 8 across and a tile per two lines when it needs more than one
  // line 256 pixels wide, else just wide enough for its one line.
  static void ComputeTileDimensions(int& width, int& height, str text, unsigned lineHeight);

  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  int GetStepCount() const { return int(mSteps.size()); }
  int GetCurrentStep() const { return mCurrentStep; }
  int GetStepTime() const { return mStepTime; }
  const std::shared_ptr<SpeechBubble>& GetSlot(int index) const { return mSlots[size_t(index)]; }
  const std::shared_ptr<TSound>& GetVoice() const { return mVoice; }
  const std::shared_ptr<TSound>& GetVoiceLoop() const { return mVoiceLoop; }
  const std::shared_ptr<GameHud>& GetHud() const { return mHud; }

 private:
  void InitHud(TLuaTable& level);
  void BeginStep(const StoryStep& step);
  std::shared_ptr<SpeechBubble> NewSlot(int layer, int width, int height, unsigned flags);
  void InitAsAnim(const StoryItem& item, int slot);
  void InitAsImage(const StoryItem& item, int slot);
  void InitAsBubble(const StoryItem& item, int slot);
  float InitAsVoice(const StoryItem& item);
  void InitAsVoiceLoop(const StoryItem& item);
  void EvolveItem(const StoryItem& item, SpeechBubble& sprite);
  const StoryStep* CurrentStep() const;

  std::shared_ptr<TSprite> mRoot;
  std::array<std::shared_ptr<SpeechBubble>, storystep::kMaxItems> mSlots;
  std::shared_ptr<GameHud> mHud;
  std::shared_ptr<TSprite> mBackground;
  std::shared_ptr<TSprite> mFade;
  std::vector<StoryStep> mSteps;
  int mCurrentStep = 0;
  int mStepTime = 0;
  std::shared_ptr<TSound> mVoice;
  std::shared_ptr<TSound> mVoiceLoop;
  float mLongestVoice = -1;
};
