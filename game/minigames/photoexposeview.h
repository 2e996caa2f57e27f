#pragma once
// The playfield of the exposure game (window type "PhotoExposeView", the
// child "view" of a PhotoExposeGame): two half-transparent exposures lie
// over each other. The player moves the first with an eight-way pad and
// sizes it with two zoom buttons; the second sits at the mirror point of
// the first about the print area's centre (364, 312) and takes its size,
// so the two only meet when the first is centred, and the snap also asks
// for the reference width of 320 pixels. Aligned for a second, they snap
// together, the controls switch off and an arrow points at the expose
// button; its press opens the level's story popup (TriggerPopups), and the
// game is won once that popup has closed. A hint fixes one of x, y and the
// size per use. A skipped game solves itself and shows the popup.
//
// A picture1 of width 0 is logged once, counts as aligned in size and is
// never rescaled.
//
// Level table: "bgimage", "instruction", "tutorialid" (the frame),
// "picture1", "picture2", "triggers". Writes "++FocuserClicks" each frame a
// direction is held, "++SizingClicks" each frame a zoom button is held and
// "photoexpose_won" (1 once snapped, 0 in every frame not aligned), besides
// the frame's keys. Main thread only.
#include <array>
#include <memory>

#include "core/base/rect.h"
#include "core/base/vec.h"
#include "game/hud/triggerpopups.h"
#include "game/minigames/minigameframe.h"

class HudButton;

class PhotoExposeView : public MiniGameFrame {
  VODAD_WINDOW_CLASS(PhotoExposeView, MiniGameFrame)

 public:
  using Trigger = TriggerPopups::Trigger;
  using Button = TriggerPopups::Button;

  // Where the first picture starts: its offset from the centre and scale.
  struct Placement {
    TPoint mOffset;
    float mScale = 1;
  };

  static constexpr int kPadButtons = 8;
  static constexpr float kCentreX = 364;
  static constexpr float kCentreY = 312;
  static constexpr float kReferenceWidth = 320;
  static constexpr int kSnapHoldMs = 1000;
  static constexpr float kMoveRate = 0.15f / 100.0f;
  static constexpr float kZoomRate = 0.00025f;
  static constexpr float kMinScale = 0.2f;
  static constexpr float kMaxScale = 1.5f;
  static constexpr int kHudLayer = 99;
  static constexpr int kFeedbackLayer = 101;
  static constexpr int kPictureLayer = 10;
  static constexpr int kPopupLayer = 100;
  static constexpr int kCongratulationLayer = 1000;
  static constexpr const char* kExposeSound = "audio/sound/exposebutton.ogg";

  PhotoExposeView();
  ~PhotoExposeView() override;

  void Load(TLuaTable& level) override;
  // The first picture's start from three draws in [0, 1) and its texture's
  // width: a start at the reference width takes scale 0.7, a start within
  // 2 pixels of the centre the offset (150, 75).
  static Placement StartPlacement(int width, double r1, double r2, double r3);
  void InitPictures(TLuaTable& level);
  void InitButtons();
  void InitUpdown();
  void InitEightPoints();
  // The pad target of direction 0 to 7; (-1, -1) for any other.
  void UpdateEightPointsDirection(int direction);
  void HandlePictureMove();
  void HandlePictureScale();
  bool HandlePictureSnap();
  void DisableControls();
  void SolvePuzzle();
  bool IsAligned() const;

  bool OnEightPointsMouseDown(const TPoint& point);
  bool OnEightPointsMouseMove(const TPoint& point);
  bool OnEightPointsMouseUp(const TPoint& point);
  bool OnUpdownMouseDown(const TPoint& point);
  bool OnUpdownMouseMove(const TPoint& point);
  bool OnUpdownMouseUp(const TPoint& point);

  const std::shared_ptr<TSprite>& GetPicture1() const { return mPicture1; }
  const std::shared_ptr<TSprite>& GetPicture2() const { return mPicture2; }
  const std::shared_ptr<HudButton>& GetExposeButton() const { return mExposeButton; }
  const std::shared_ptr<HudButton>& GetPadButton(int direction) const { return mPadButtons[size_t(direction)]; }
  const std::shared_ptr<HudButton>& GetZoomButton(int index) const { return mZoomButtons[size_t(index)]; }
  const TPoint& GetPadTarget() const { return mPadTarget; }
  const TPoint& GetPadCentre() const { return mPadCentre; }
  void SetPadCentre(const TPoint& centre) { mPadCentre = centre; }
  const TPoint& GetZoomTarget() const { return mZoomTarget; }
  const TPoint& GetZoomCentre() const { return mZoomCentre; }
  bool IsSnapped() const { return mSnapped; }
  bool IsExposed() const { return mExposed; }
  int GetSnapHold() const { return mSnapHold; }
  TriggerPopups& GetPopups() { return mPopups; }

 protected:
  void EvolveStateNormal() override;
  void ActivateGameHint() override;
  bool ShowsFullCongratulation() override { return !IsSkipCompleting(); }
  bool OnNormalMouseDown(const TPoint& point) override;
  bool OnNormalMouseUp(const TPoint& point) override;
  bool OnNormalMouseMove(const TPoint& point) override;
  bool OnNormalMouseLeave() override;

 private:
  int PictureWidth() const;
  bool IsSizeAligned() const;
  TVec2 Picture1Position() const;
  void PlaceBoth(float x1, float y1);
  void ScaleBoth(float scale);
  void SetPictureAlphas(float alpha);
  void ReleaseControls();
  static std::shared_ptr<HudButton> MakeButton(const char* up, const char* down, const char* over,
                                               const char* disabled);

  std::shared_ptr<TSprite> mPicture1;
  std::shared_ptr<TSprite> mPicture2;
  std::shared_ptr<HudButton> mExposeButton;
  TPoint mPadTarget = TPoint(-1, -1);
  TPoint mZoomTarget = TPoint(-1, -1);
  bool mSnapped = false;
  int mSnapHold = kSnapHoldMs;
  bool mExposed = false;
  TriggerPopups mPopups;
  std::array<std::shared_ptr<HudButton>, kPadButtons> mPadButtons;
  TPoint mPadCentre;
  std::array<std::shared_ptr<HudButton>, 2> mZoomButtons;
  TPoint mZoomCentre;
};
