#pragma once
// The sprite button of the game screens: up to four images that change
// texture with the button's state, an optional label, a click sound and a
// mouse-over sound. It is a sprite, not a window: its owner offers it mouse
// events, and each handler answers whether the button took the event (the
// owner then reacts to a release that answers true). Points are in the
// coordinates of the sprite tree's root: the placement of the button's
// ancestors is applied. Hit tests of a button test its images, so the
// configuration "hittestchildren" must be set (the game sets it at start-up).
// Main thread only.
#include <array>
#include <memory>

#include "core/anim/animatedsprite.h"
#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/render/drawspec.h"

class TAnimatedTexture;
class TTextSprite;
class TTexture;

class HudButton : public TAnimatedSprite {
 public:
  using TTextureRef = std::shared_ptr<TTexture>;

  enum EState : int { kNoImages = -1, kUp = 0, kDown = 1, kOver = 2, kDisabled = 3, kHidden = 4 };
  // A tab stays down after a click until its owner sets another state.
  enum EType : int { kButton = 0, kTab = 1 };
  static constexpr int kMaxImages = 4;
  static constexpr const char* kClickSound = "audio/sound/clickselect1.ogg";
  static constexpr const char* kOverSound = "audio/sound/mouseover.ogg";
  static constexpr const char* kSilent = "mute";

  static int ClassId();
  str GetTypeName() const override { return "HudButton"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TAnimatedSprite::IsKindOf(classId); }

  explicit HudButton(int layer);
  ~HudButton() override;
  static std::shared_ptr<HudButton> Create(int layer, int type);

  // Starts the images afresh with one image at the button's centre.
  virtual void Init(TTextureRef up, TTextureRef down, TTextureRef over, TTextureRef disabled);
  // One more image at (x, y) turned by the degrees; then state up and the
  // default sounds (so SetSound comes after the last image). A fifth image
  // is refused with a log line.
  void AddSprite(TTextureRef up, TTextureRef down, TTextureRef over, TTextureRef disabled, int x, int y,
                 float degrees);

  virtual bool OnMouseDown(const TPoint& point);
  virtual bool OnMouseMove(const TPoint& point);
  virtual bool OnMouseUp(const TPoint& point);
  // 0 to 3 show the button with that state's images; anything else hides it.
  virtual void SetState(int state);
  int GetState() const { return mState; }
  void SetType(int type) { mType = type; }
  int GetType() const { return mType; }

  // Replaces the label. A width or height of 0 takes the first image's up
  // texture's; flags 0 centre the text.
  void SetText(str text, unsigned lineHeight, unsigned width = 0, unsigned height = 0, unsigned flags = 0,
               str font = "", const TColor& colour = TColor(0, 0, 0, 1));
  const std::shared_ptr<TTextSprite>& GetLabel() const { return mLabel; }
  // "mute" silences a sound.
  void SetSound(str click, str over);
  const str& GetClickSound() const { return mClickSound; }
  const str& GetOverSound() const { return mOverSound; }

  // The button's centre in its parent's space; read back in whole pixels.
  void SetPosition(float x, float y);
  TPoint GetPosition() const;
  // The first image's current texture; none without images.
  TTextureRef GetTexture() const;
  int GetImageCount() const { return mImageCount; }
  const std::shared_ptr<TAnimatedSprite>& GetImage(int index) const;

 protected:
  // The state alone, for buttons that show it their own way.
  void StoreState(int state) { mState = state; }
  // Whether the point hits the sprite, a part of this button's tree, drawn
  // under its ancestors; alpha -1 tests the drawn rectangle only.
  static bool Hits(TSprite& sprite, const TPoint& point, int alpha);
  // Shows the texture on the sprite; a new animation gets a fresh script.
  static void ShowTexture(TAnimatedSprite& sprite, const TTextureRef& texture);
  // A picture that shows the state on its own: up plays the animation,
  // down and disabled hold the first frame, over the last; other states
  // hide the picture.
  static void ShowStatePicture(TAnimatedSprite& picture, const TTextureRef& texture, int state);
  // The events of a button that is hit on one picture of its own and
  // sounds its click on release: over and a hit press it; a release on the
  // picture goes to clickedState, elsewhere up; while pressed, a move
  // answers the hit when downFollowsPointer, else false.
  bool PictureMouseDown(TSprite& picture, const TPoint& point);
  bool PictureMouseMove(TSprite& picture, const TPoint& point, bool downFollowsPointer);
  bool PictureMouseUp(TSprite& picture, const TPoint& point, int clickedState);

 private:
  struct TImage {
    std::array<TTextureRef, 4> mStates;
    std::shared_ptr<TAnimatedSprite> mSprite;
  };

  std::array<TImage, kMaxImages> mImages;
  int mState = kNoImages;
  int mType = kButton;
  std::shared_ptr<TTextSprite> mLabel;
  int mImageCount = 0;
  str mClickSound;
  str mOverSound;
};
