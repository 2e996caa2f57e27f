/*
 * Builds a sprite tree in which the picture, the frame and the buttons hang from the popup, while
 * the strip and the caption hang from the picture and so move with it. Create loads the picture
 * before the caption, because the caption's width and place come from the picture's size. Mouse
 * events are passed to the buttons in index order, and that index is what a release reports.
 */
#include "game/hud/hudpopup.h"

#include <algorithm>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/render/texture.h"
#include "core/text/textgraphic.h"
#include "core/text/textsprite.h"
#include "game/hud/hudbutton.h"
#include "game/hud/spritetree.h"

namespace {

constexpr unsigned kCentred = 5;
constexpr int kTextMargin = 8;
constexpr int kMinLines = 2;
// The strip image is a whole 800 x 600 screen.
constexpr float kStripImageWidth = 800;
constexpr float kStripImageHeight = 600;

std::shared_ptr<TTexture> AnimationOrImage(const str& name) {
  // An animation of that name wins over a still image.
  if (std::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get(name, "", "")) return animation;
  return TTexture::Get(name, 0);
}

}  // namespace

// The function's own address serves as the class number, masked to 31 bits so that the int is
// never negative.
int HudPopup::ClassId() { return int(reinterpret_cast<intptr_t>(&HudPopup::ClassId) & 0x7fffffff); }

HudPopup::HudPopup(int layer) : TSprite(layer) {}

HudPopup::~HudPopup() = default;

std::shared_ptr<HudPopup> HudPopup::Create(int layer, str picture, str frame, str subtitle) {
  auto popup = std::make_shared<HudPopup>(layer);
  popup->mPicture = popup->MakeImage(picture);
  popup->mFrame = popup->MakeImage(frame);
  const std::shared_ptr<TTexture>& image = popup->mPicture->TSprite::GetTexture();
  if (!image) {
    // Nothing to caption: the popup shows its frame and buttons only.
    WriteDbg("HudPopup: picture %s missing", picture.c_str());
    return popup;
  }
  popup->InitSubtitle(unsigned(image->GetWidth()), unsigned(image->GetHeight() / 4), subtitle);
  return popup;
}

std::shared_ptr<TAnimatedSprite> HudPopup::MakeImage(str name) {
  auto sprite = TAnimatedSprite::Create(0);
  // An empty name still yields a sprite, only without a texture, so after Create the picture and
  // frame pointers are both set.
  sprite->SetTexture(name.length() ? AnimationOrImage(name) : nullptr);
  sprite->Play("DoAnim");
  AddChild(sprite);
  return sprite;
}

void HudPopup::InitSubtitle(unsigned width, unsigned, str subtitle) {
  if (TConfig::GetConfig("locale", "xx") == "en" || subtitle == "#####" || !subtitle.length() || !mPicture) return;
  // The clamp keeps a picture narrower than the margin from giving a negative width, which would
  // turn into a huge unsigned one below.
  const int box = std::max(int(width) - kTextMargin, 0);
  // This layout exists only to count the wrapped lines and must be destroyed here, as it is a raw
  // pointer that nothing else holds.
  TTextGraphic* layout = TTextGraphic::Create(subtitle, unsigned(box), unsigned(box), kCentred, kFont, kLineHeight,
                                              TColor(1, 1, 1, 1));
  const int lines = std::max(layout->GetLineCount(), kMinLines);
  TTextGraphic::Destroy(layout);
  const int textHeight = lines * int(kLineHeight);
  // A one-line caption on a 400 x 300 picture counts as 2 lines: the text is 28 high, the strip
  // 36, and y is -(150 - 18) = -132. The strip then reaches from -150, the picture's top edge, to
  // -114, with scales of 0.5 and 0.06.
  const int stripHeight = textHeight + kTextMargin;
  const std::shared_ptr<TTexture>& picture = mPicture->TSprite::GetTexture();
  const int pictureHeight = picture ? picture->GetHeight() : 0;
  // Signed, so that a strip taller than the picture still starts at its top.
  const float y = -float(pictureHeight / 2 - stripHeight / 2);

  // A second call replaces the strip and the caption instead of stacking new ones over them.
  if (mStrip) mPicture->RemoveChild(mStrip);
  mStrip = TSprite::Create(0, TTexture::Get(kStripImage, 0));
  mStrip->mSpec.mMatrix.Scale(float(width) / kStripImageWidth, float(stripHeight) / kStripImageHeight);
  mStrip->mSpec.mAlpha = kStripAlpha;
  hud::SetSpritePosition(*mStrip, 0, y);
  mPicture->AddChild(mStrip);

  if (mSubtitle) mPicture->RemoveChild(mSubtitle);
  mSubtitle = TTextSprite::Create(unsigned(box), unsigned(textHeight), kCentred, kFont, kLineHeight,
                                  TColor(1, 1, 1, 1), 0);
  mSubtitle->SetText(subtitle);
  hud::SetSpritePosition(*mSubtitle, 0, y);
  mPicture->AddChild(mSubtitle);
}

int HudPopup::AddButton(float x, float y, const char* up, const char* down, const char* over, const char* disabled) {
  // Indices run from 0 to 3 in the order of the calls; the fifth call ends here, before any
  // texture is loaded.
  if (mButtonCount >= kMaxButtons) return -1;
  auto button = HudButton::Create(1, HudButton::kButton);
  button->Init(TTexture::Get(up, 0), TTexture::Get(down, 0), TTexture::Get(over, 0), TTexture::Get(disabled, 0));
  button->SetPosition(x, y);
  AddChild(button);
  mButtons[size_t(mButtonCount)] = button;
  return mButtonCount++;
}

void HudPopup::SetBgPos(float x, float y) {
  for (TSprite* image : {static_cast<TSprite*>(mPicture.get()), static_cast<TSprite*>(mFrame.get())})
    if (image) hud::SetSpritePosition(*image, x, y);
}

void HudPopup::ShowFrame(bool show) {
  if (mFrame) mFrame->SetVisible(show);
}

bool HudPopup::OnMouseDown(const TPoint& point) {
  for (int i = 0; i < mButtonCount; ++i) mButtons[size_t(i)]->OnMouseDown(point);
  return false;
}

bool HudPopup::OnMouseMove(const TPoint& point) {
  for (int i = 0; i < mButtonCount; ++i) mButtons[size_t(i)]->OnMouseMove(point);
  return false;
}

int HudPopup::OnMouseUp(const TPoint& point) {
  // The handler stands left of the && below, so a click already found cannot short-circuit it. If
  // buttons 1 and 2 both answer true, 1 is kept.
  int clicked = -1;
  // Every pressed button hears the release, so that none stays down.
  for (int i = 0; i < mButtonCount; ++i)
    if (mButtons[size_t(i)]->OnMouseUp(point) && clicked < 0) clicked = i;
  return clicked;
}

bool HudPopup::HitTest(const TPoint& point, const TDrawSpec& parent, int alpha, int depth) {
  // The parts are tested under the popup's own draw record combined with its parent's. The frame
  // is not tested, so a point on the frame alone is a miss.
  const TDrawSpec spec = mSpec.Combine(parent);
  if (mPicture && mPicture->HitTest(point, spec, alpha, depth)) return true;
  for (int i = 0; i < mButtonCount; ++i)
    if (mButtons[size_t(i)]->HitTest(point, spec, alpha, depth)) return true;
  return false;
}

// Afterwards events reach no button, HitTest answers false, InitSubtitle returns at once and
// AddButton counts from 0 again.
void HudPopup::ResetChildren() {
  mPicture.reset();
  mFrame.reset();
  for (auto& button : mButtons) button.reset();
  mButtonCount = 0;
}
