#pragma once
// A picture shown over a screen (a piece of evidence, a journal picture, an
// event picture): the picture and its frame, each an animation or a still
// image, up to four buttons, and, unless the configured locale is English,
// a caption on a half-transparent strip across the top of the picture. The
// owner places it, adds its buttons and offers it its mouse events; a
// release answers the index of the button clicked. Points are in the
// coordinates of the sprite tree's root. Main thread only.
#include <array>
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/render/sprite.h"

class HudButton;
class TAnimatedSprite;
class TTextSprite;

class HudPopup : public TSprite {
 public:
  static constexpr int kMaxButtons = 4;
  static constexpr const char* kStripImage = "ui/common/bg/fade";
  static constexpr const char* kFont = "fonts/dialogfont.mvec";
  static constexpr unsigned kLineHeight = 14;
  static constexpr float kStripAlpha = 0.75f;

  static int ClassId();
  str GetTypeName() const override { return "HudPopup"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit HudPopup(int layer);
  ~HudPopup() override;
  // The subtitle is left out when empty or "#####", and always in the "en"
  // locale.
  static std::shared_ptr<HudPopup> Create(int layer, str picture, str frame, str subtitle);
  // The caption for a picture of that width; spare has no effect.
  void InitSubtitle(unsigned width, unsigned spare, str subtitle);

  // A button of the four state images at (x, y) of the popup: its index, or
  // -1 (adding nothing) once four exist.
  int AddButton(float x, float y, const char* up, const char* down, const char* over, const char* disabled);
  // Centres the picture and the frame at the point.
  void SetBgPos(float x, float y);
  void ShowFrame(bool show);

  // Offered to every button; never taken.
  bool OnMouseDown(const TPoint& point);
  bool OnMouseMove(const TPoint& point);
  // The first button (by index) that takes the release as a click, else -1.
  int OnMouseUp(const TPoint& point);
  // The picture or a button is hit.
  bool HitTest(const TPoint& point, const TDrawSpec& parent, int alpha, int depth) override;
  // Lets go of the picture, the frame and the buttons; they stay children.
  void ResetChildren();

  int GetButtonCount() const { return mButtonCount; }
  const std::shared_ptr<HudButton>& GetButton(int index) const { return mButtons[size_t(index)]; }
  const std::shared_ptr<TAnimatedSprite>& GetPicture() const { return mPicture; }
  const std::shared_ptr<TAnimatedSprite>& GetFrame() const { return mFrame; }
  const std::shared_ptr<TTextSprite>& GetSubtitle() const { return mSubtitle; }
  const std::shared_ptr<TSprite>& GetStrip() const { return mStrip; }

 private:
  std::shared_ptr<TAnimatedSprite> MakeImage(str name);

  std::shared_ptr<TAnimatedSprite> mPicture;
  std::shared_ptr<TAnimatedSprite> mFrame;
  std::array<std::shared_ptr<HudButton>, kMaxButtons> mButtons;
  int mButtonCount = 0;
  std::shared_ptr<TTextSprite> mSubtitle;
  std::shared_ptr<TSprite> mStrip;
};
