/*
 * Builds a message box from a tiled bubble and two labelled buttons, and turns mouse events into
 * one number for the owner. Create constructs the popup, which starts its fade-in, and then Init
 * makes the children. Init must have run before buttons are placed, shown or offered events, since
 * those methods use the button pointers unchecked. Images and texts added later become further
 * children, so they move with the popup.
 */
#include "game/hud/popup.h"

#include <algorithm>

#include "core/base/debug.h"
#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudservices.h"
#include "game/hud/speechbubble.h"
#include "game/hud/spritetree.h"

namespace {
constexpr unsigned kLabelLineHeight = 16;
constexpr int kBubbleHitAlpha = 50;
}  // namespace

int Popup::ClassId() { return int(reinterpret_cast<intptr_t>(&Popup::ClassId) & 0x7fffffff); }

Popup::Popup(int layer) : TSprite(layer) { BeginFade(true); }

Popup::~Popup() = default;

std::shared_ptr<Popup> Popup::Create(unsigned width, unsigned height, int layer) {
  auto popup = std::make_shared<Popup>(layer);
  popup->Init(width, height);
  return popup;
}

void Popup::Init(unsigned width, unsigned height) {
  mWidth = int(width);
  mHeight = int(height);
  const std::shared_ptr<TTexture> middle = TTexture::Get(kMiddleImage, 0);
  // A missing or zero-width tile takes the default size, because GetTileWidth and GetTileHeight
  // divide by this value.
  mTileSize = middle && middle->GetWidth() > 0 ? middle->GetWidth() : kDefaultTileSize;
  // Without the tile the popup still divides into tiles of the default size.
  if (!middle) WriteDbg("Popup: tile image %s missing, laid out as %d pixel tiles", kMiddleImage, kDefaultTileSize);
  // Init can run again: the old bubble and buttons leave the tree before new ones take their
  // place.
  if (mBubble) RemoveChild(mBubble);
  mBubble = SpeechBubble::Create(0, GetTileWidth(), GetTileHeight(), 0, kMiddleImage, kCornerImage, kSideImage, 0);
  AddChild(mBubble);

  const std::shared_ptr<TTexture> up = TTexture::Get(kButtonUp, 0);
  const std::shared_ptr<TTexture> down = TTexture::Get(kButtonDown, 0);
  const std::shared_ptr<TTexture> over = TTexture::Get(kButtonOver, 0);
  const char* labels[kButtons] = {"yes", "no"};
  for (int i = 0; i < kButtons; ++i) {
    std::shared_ptr<HudButton>& button = mButtons[size_t(i)];
    if (button) RemoveChild(button);
    button = HudButton::Create(0, HudButton::kButton);
    // The down image also serves as the disabled one.
    button->Init(up, down, over, down);
    // Both buttons start hidden until ShowButton reveals them.
    ShowButton(i, false);
    AddChild(button);
    // The zero sizes take the up texture's, so the label must come after the button's Init.
    button->SetText(hud::Text(labels[i]), kLabelLineHeight, 0, 0, 0, kLabelFont, TColor(0, 0, 0, 1));
  }
  mButtonWidth = up ? up->GetWidth() : 0;
  mButtonHeight = up ? up->GetHeight() : 0;
  PositionButtons();
}

// Whole tiles only: 300 pixels with tiles of 32 give 9 tiles, which cover 288.
int Popup::GetTileWidth() const { return mWidth / mTileSize; }

int Popup::GetTileHeight() const { return mHeight / mTileSize; }

void Popup::PositionButtons() {
  // For a popup 200 high and buttons of 80 x 30, y is 100 - 15 = 85 and the centres lie at x -40
  // and 40: the buttons meet in the middle and end at the popup's lower edge.
  const float y = float(mHeight) * 0.5f - float(mButtonHeight) * 0.5f;
  mButtons[0]->SetPosition(-float(mButtonWidth) * 0.5f, y);
  mButtons[1]->SetPosition(float(mButtonWidth) * 0.5f, y);
}

void Popup::AddImage(std::shared_ptr<TSprite> image, const TPoint& offset) {
  if (!image) return;
  // The offset is added to the place the image already has: (10, 5) with offset (20, 0) becomes
  // (30, 5).
  const TVec2 at = hud::GetSpritePosition(*image);
  hud::SetSpritePosition(*image, at.x + float(offset.x), at.y + float(offset.y));
  AddChild(std::move(image));
}

void Popup::AddText(std::shared_ptr<TTextSprite> text, const TPoint& offset) { AddImage(std::move(text), offset); }

void Popup::SetPosition(int x, int y) { hud::SetSpritePosition(*this, float(x), float(y)); }

void Popup::ShowButton(int index, bool show) {
  if (index < 0 || index >= kButtons) return;
  mButtons[size_t(index)]->SetVisible(show);
}

void Popup::BeginFade(bool in) {
  mFadingIn = in;
  // A fade starts from its own end of the range, so turning round at alpha 0.4 jumps to 0 or 1
  // first.
  if (in && mSpec.mAlpha > 0) mSpec.mAlpha = 0;
  if (!in && mSpec.mAlpha < 1) mSpec.mAlpha = 1;
}

void Popup::Evolve() {
  // The frame's real length is used, so a fade also runs while the game clock is frozen.
  const float t = float(hud::FrameTime(true));
  if (mFadingIn && mSpec.mAlpha < 1) mSpec.mAlpha = std::min(1.0f, mSpec.mAlpha + t);
  if (!mFadingIn && mSpec.mAlpha > 0) mSpec.mAlpha = std::max(0.0f, mSpec.mAlpha - t);
}

int Popup::Offer(TButtonEvent event, const TPoint& point, int bubbleAlpha) {
  // The loop does not stop at the first taker, so both buttons hear each event and can keep their
  // state up to date. If nothing takes the event, the answer is -1.
  int result = -1;
  for (int i = 0; i < kButtons; ++i)
    if ((mButtons[size_t(i)].get()->*event)(point)) result = i;
  if (mBubble && hud::HitsSprite(*mBubble, point, bubbleAlpha)) result = 0;
  return result;
}

int Popup::OnMouseDown(const TPoint& point) { return Offer(&HudButton::OnMouseDown, point, kBubbleHitAlpha); }

// A move tests the bubble with alpha -1, its drawn rectangle, where presses and releases pass 50.
int Popup::OnMouseMove(const TPoint& point) { return Offer(&HudButton::OnMouseMove, point, -1); }

int Popup::OnMouseUp(const TPoint& point) { return Offer(&HudButton::OnMouseUp, point, kBubbleHitAlpha); }
