#pragma once
// The tutorial popup the feedback layer shows over a screen: a tiled
// tutorial bubble with image and text children, and two yes/no buttons that
// start hidden. It fades in or out in one frame of interface time. Its mouse
// handlers answer the index of what took the event: a button (0 yes, 1 no)
// or the bubble (0), -1 for nothing; points are in the coordinates of the
// sprite tree's root. Main thread only.
#include <array>
#include <memory>

#include "core/base/rect.h"
#include "core/render/sprite.h"

class HudButton;
class SpeechBubble;
class TTextSprite;

class Popup : public TSprite {
 public:
  static constexpr int kButtons = 2;
  // The tile size of a popup whose middle tile image is missing.
  static constexpr int kDefaultTileSize = 16;
  static constexpr const char* kMiddleImage = "ui/common/bubbles/tutbubble_middle";
  static constexpr const char* kCornerImage = "ui/common/bubbles/tutbubble_corner";
  static constexpr const char* kSideImage = "ui/common/bubbles/tutbubble_side";
  static constexpr const char* kButtonUp = "ui/common/buttons/buttonup";
  static constexpr const char* kButtonDown = "ui/common/buttons/buttondown";
  static constexpr const char* kButtonOver = "ui/common/buttons/buttonrollover";
  static constexpr const char* kLabelFont = "fonts/gilsans.mvec";

  static int ClassId();
  str GetTypeName() const override { return "Popup"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  // Starts transparent, fading in.
  explicit Popup(int layer);
  ~Popup() override;
  static std::shared_ptr<Popup> Create(unsigned width, unsigned height, int layer);
  // Builds the bubble of whole tiles and the hidden buttons.
  void Init(unsigned width, unsigned height);

  // Moved by the offset and added as a child.
  void AddImage(std::shared_ptr<TSprite> image, const TPoint& offset);
  void AddText(std::shared_ptr<TTextSprite> text, const TPoint& offset);
  void SetPosition(int x, int y);
  // Buttons 0 and 1; other indexes do nothing.
  void ShowButton(int index, bool show);
  // A fade starts from the far end: in from transparent, out from opaque.
  void BeginFade(bool in);
  void Evolve();
  int GetTileWidth() const;
  int GetTileHeight() const;
  void PositionButtons();

  int OnMouseDown(const TPoint& point);
  int OnMouseMove(const TPoint& point);
  int OnMouseUp(const TPoint& point);

  bool IsFadingIn() const { return mFadingIn; }
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  int GetTileSize() const { return mTileSize; }
  const std::shared_ptr<SpeechBubble>& GetBubble() const { return mBubble; }
  const std::shared_ptr<HudButton>& GetButton(int index) const { return mButtons[size_t(index)]; }

 private:
  using TButtonEvent = bool (HudButton::*)(const TPoint&);
  // The last button that takes the event, or 0 when the bubble is hit.
  int Offer(TButtonEvent event, const TPoint& point, int bubbleAlpha);

  std::shared_ptr<SpeechBubble> mBubble;
  bool mFadingIn = true;
  std::array<std::shared_ptr<HudButton>, kButtons> mButtons;
  int mButtonWidth = 0;
  int mButtonHeight = 0;
  int mWidth = 0;
  int mHeight = 0;
  int mTileSize = kDefaultTileSize;
};
