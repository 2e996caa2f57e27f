/*
 * Draws a rail and keeps a child thumb window placed along it by a value from 0 to 1. Init reads
 * the style, loads the textures and sizes the slider; from then on SetValue clamps the value and
 * UpdateSliderPos turns it into a thumb position. A press on the thumb sets mDragging, which lets
 * OnMouseMove feed pointer positions into SetValue until OnMouseUp clears it. The scale has to be
 * set before the textures, because the thumb's image and the slider's thickness both use it.
 */
#include "core/ui/slider.h"

#include <cstdlib>

#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/render/vertex.h"
#include "core/ui/imagewindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowmessage.h"
#include "core/ui/windowstyle.h"

VODAD_IMPLEMENT_WINDOW(TSlider)

TTransformedLitVert* MakeQuad2d(TTransformedLitVert* out, const TVec2& origin, const TVec2& size,
                                const TVec2& extra, const TVec2& uvScale, bool transpose, float alpha) {
  const TColor32 diffuse(255, 255, 255, static_cast<unsigned char>(int(255 * alpha) & 0xff));
  const TColor32 specular(0, 0, 0, 255);
  // Two triangles that share the diagonal from (1,0) to (0,1). Each corner gives both the position
  // and the texture coordinate, so a transposed quad still shows the whole image, laid along the
  // other axis.
  static const float kCorners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& corner : kCorners) {
    const float cx = corner[0], cy = corner[1];
    const float sx = cx * (size.x + extra.x);
    const float sy = cy * (size.y + extra.y);
    TTransformedLitVert& v = *out++;
    v.mPosition = transpose ? TVec3(origin.x + sy, origin.y + sx, 0.1f) : TVec3(origin.x + sx, origin.y + sy, 0.1f);
    v.mW = 0.5f;
    v.mDiffuse = diffuse;
    v.mSpecular = specular;
    // The image may fill only part of its internal texture: 100 of 128 pixels gives a uvScale of
    // 1.28, and the far edge then samples at 1 / 1.28 = 0.78.
    v.mUV = TVec2(cx / uvScale.x, cy / uvScale.y);
  }
  return out;
}

TSlider::TSlider() : mThumb(new TImage(true)) {}

TSlider::~TSlider() {
  // The manager was handed a plain pointer to this window, so the registration has to end before
  // the window does.
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->RemoveMouseListener(this);
  // A thumb that was never adopted is not in the child list.
  if (!mThumb->GetParent()) delete mThumb;
}

void TSlider::Init(TWindowStyle& style) {
  TWindow::Init(style);
  // A second Init repeats only the base class part; rail, value and thumb keep their state.
  if (mInitialised) return;
  mInitialised = true;

  const double w = style.GetNumber("w", 0);
  const double h = style.GetNumber("h", 0);
  // Without an hslider entry of 0 or more the shape decides: w 200 and h 20 is horizontal, while a
  // square is vertical.
  if (style.GetNumber("hslider", -1) >= 0)
    mHorizontal = style.GetBool("hslider", false);
  else
    mHorizontal = h < w;

  const str railTop = style.GetString("railtop", "");
  const str railMid = style.GetString("railmid", "");
  const str railBottom = style.GetString("railbot", "");
  const str thumb = style.GetString("sliderimage", "");
  const str thumbRoll = style.GetString("sliderrollimage", "");
  const str name = style.GetString("name", "");
  const float scale = style.GetFloat("scale", 1);
  mYOffset = style.GetInt("yoffset", 0);
  // Silent, so the parent gets no change message for the starting value. The thumb is placed again
  // below, once it has its texture.
  SetValue(style.GetFloat("value", 0), true);

  auto normal = TTexture::Get(thumb, 0);
  auto roll = TTexture::Get(thumbRoll, 0);
  auto bottom = TTexture::Get(railBottom, 0);
  auto mid = TTexture::Get(railMid, 0);
  auto top = TTexture::Get(railTop, 0);

  SetName(name);
  mScale = scale;
  SetRailTexture(top, mid, bottom);
  SetSliderTexture(normal, roll);
  UpdateSliderPos();
  if (!mThumb->GetParent()) {
    AdoptChild(mThumb, true);
    SetSliderSize();
  }
}

void TSlider::SetValue(float value, bool silent) {
  if (value < 0) value = 0;
  if (value > 1) value = 1;
  mValue = value;
  UpdateSliderPos();
  if (!silent) Notify(TMessage::kSliderValChanged);
}

void TSlider::Notify(int kind) {
  if (TWindow* parent = GetParent()) parent->SendWindowMessage(std::make_unique<TMessage>(kind, GetName()));
}

void TSlider::SetRailTexture(std::shared_ptr<TTexture> top, std::shared_ptr<TTexture> mid,
                             std::shared_ptr<TTexture> bottom) {
  mRailTop = std::move(top);
  mRailMid = std::move(mid);
  mRailBottom = std::move(bottom);
  SetSliderSize();
}

void TSlider::SetSliderTexture(std::shared_ptr<TTexture> normal, std::shared_ptr<TTexture> roll) {
  mSliderTexture = std::move(normal);
  mSliderRollTexture = std::move(roll);
  mThumb->SetTexture(mSliderTexture, mScale);
  if (!mThumb->GetParent()) AdoptChild(mThumb, true);
  SetSliderSize();
}

// The thickness is the larger of the widest scaled rail piece and the thumb plus its offset. A
// rail 20 wide at scale 0.5 needs 10, a thumb 14 across with a yoffset of -3 needs 17, so the
// result is 17. Only the size across the rail changes; the length is kept.
void TSlider::SetSliderSize() {
  int thickness = 0;
  for (const auto* piece : {&mRailTop, &mRailMid, &mRailBottom}) {
    if (!*piece) continue;
    const float across = float((*piece)->GetWidth()) * mScale;
    if (across > float(thickness)) thickness = int(across);
  }
  if (mThumb) {
    const int t = int(mHorizontal ? mThumb->GetWindowHeight() : mThumb->GetWindowWidth()) + std::abs(mYOffset);
    if (t > thickness) thickness = t;
  }
  mThickness = thickness;
  if (mHorizontal)
    SetWindowSize(GetWindowWidth(), unsigned(thickness));
  else
    SetWindowSize(unsigned(thickness), GetWindowHeight());
}

// The value is spread over the room beside the thumb, not the whole length: 200 long with a thumb
// of 20 and value 0.5 puts the thumb at 90. The sizes become int before the subtraction, so a
// thumb longer than the slider gives negative room rather than a huge unsigned number.
void TSlider::UpdateSliderPos() {
  const float free = mHorizontal ? float(int(GetWindowWidth()) - int(mThumb->GetWindowWidth()))
                                 : float(int(GetWindowHeight()) - int(mThumb->GetWindowHeight()));
  const int along = int(free * mValue);
  if (mHorizontal)
    mThumb->SetWindowPos(along, mYOffset);
  else
    mThumb->SetWindowPos(mYOffset, along);
}

int TSlider::BuildTexture(const std::shared_ptr<TTexture>& texture, int start, TTransformedLitVert* vertices,
                          bool stretch) {
  if (!texture) return 0;
  const int width = texture->GetWidth();
  const int height = texture->GetHeight();
  TVec2 size{float(width), float(height)};
  TVec2 uvScale(1, 1);
  int internalW = 0, internalH = 0;
  texture->GetInternalSize(&internalW, &internalH);
  if (internalW != width && width != 0) uvScale.x = float(internalW) / float(width);
  if (internalH != height && height != 0) uvScale.y = float(internalH) / float(height);

  TVec2 origin{float(start), float(start)};
  int length;
  // In a rail texture the height runs along the rail and the width across it. That is why the
  // width centres the piece in both cases, and why a horizontal slider has MakeQuad2d exchange the
  // axes.
  if (mHorizontal) {
    origin.y = float((int(GetWindowHeight()) - width) / 2);
    length = int(GetWindowWidth());
  } else {
    origin.x = float((int(GetWindowWidth()) - width) / 2);
    length = int(GetWindowHeight());
  }
  // The middle takes what the ends leave over: a length of 200 with ends of 16 each gives 168.
  if (stretch) {
    // A missing end piece takes no room.
    const int topLength = mRailTop ? mRailTop->GetHeight() : 0;
    const int bottomLength = mRailBottom ? mRailBottom->GetHeight() : 0;
    size.y = float(length - topLength - bottomLength);
  }
  MakeQuad2d(vertices, origin, size, TVec2(0, 0), uvScale, mHorizontal, mAlpha);
  return int(size.y);
}

void TSlider::Draw() {
  TRenderer* renderer = TRenderer::GetInstance();
  const bool began = renderer->Begin2d();
  // One array serves all three pieces, so each has to be drawn before the next BuildTexture
  // overwrites it.
  TTransformedLitVert vertices[6];
  TVertexSet set(vertices, 6);
  renderer->SetBlendMode(TRenderer::EBlendMode(0));
  // Exchanging x and y mirrors a quad and so reverses its winding; with culling on, one of the two
  // orientations would disappear.
  renderer->SetCullMode(TRenderer::kCullNone);
  // A missing piece is not drawn, rather than drawn with the previous
  // piece's vertices and no texture.
  const int a = BuildTexture(mRailTop, 0, vertices, false);
  if (mRailTop) {
    renderer->SetTexture(mRailTop);
    renderer->DrawVertices(TRenderer::EDrawType(4), set);
  }
  const int b = BuildTexture(mRailMid, a, vertices, true);
  if (mRailMid) {
    renderer->SetTexture(mRailMid);
    renderer->DrawVertices(TRenderer::EDrawType(4), set);
  }
  BuildTexture(mRailBottom, a + b, vertices, false);
  if (mRailBottom) {
    renderer->SetTexture(mRailBottom);
    renderer->DrawVertices(TRenderer::EDrawType(4), set);
  }
  if (began) renderer->End2d();
}

// The thumb's rectangle in the slider's client coordinates.
TRect TSlider::ThumbRect() const { return mThumb->GetRect(); }

void TSlider::ShowThumb(const std::shared_ptr<TTexture>& texture) { mThumb->SetTexture(texture, mScale); }

bool TSlider::OnMouseDown(const TPoint& point) {
  if (!mThumb) return false;
  const TRect thumb = ThumbRect();
  if (thumb.Contains(point)) {
    mDragging = true;
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->AddMouseListener(this);
    return true;
  }
  const bool before = mHorizontal ? point.x < thumb.left : point.y < thumb.top;
  Notify(before ? TMessage::kSliderPageUp : TMessage::kSliderPageDown);
  return true;
}

bool TSlider::OnMouseMove(const TPoint& point) {
  TWindowManager* manager = TWindowManager::GetInstance();
  // The conditional binds last: the roll image shows when the pointer is over the thumb or a drag
  // is on.
  ShowThumb(ThumbRect().Contains(point) || mDragging ? mSliderRollTexture : mSliderTexture);
  TRect client;
  GetClientRect(&client);
  if (client.Contains(point) || mDragging) {
    if (manager) manager->AddMouseListener(this);
  } else {
    if (manager) manager->RemoveMouseListener(this);
    ShowThumb(mSliderTexture);
  }
  if (!mDragging) return false;
  // The pointer stays over the thumb during a drag: at 150 of 200 the value is 0.75, which puts a
  // thumb of 20 at 135 to 155. Positions beyond the ends are clamped by SetValue.
  const float value = mHorizontal ? float(point.x) / float(GetWindowWidth()) : float(point.y) / float(GetWindowHeight());
  SetValue(value, false);
  return true;
}

bool TSlider::OnMouseUp(const TPoint& point) {
  if (!mDragging) return false;
  // Cleared before kSliderMouseUp goes out, so a parent that asks IsDragging while handling the
  // message gets false.
  mDragging = false;
  ShowThumb(ThumbRect().Contains(point) ? mSliderRollTexture : mSliderTexture);
  TRect client;
  GetClientRect(&client);
  if (!client.Contains(point)) {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->RemoveMouseListener(this);
    ShowThumb(mSliderTexture);
  }
  Notify(TMessage::kSliderMouseUp);
  return true;
}

bool TSlider::OnMouseLeave() {
  // A drag outlives the pointer leaving the window; image and listener stay as they are until
  // OnMouseUp.
  if (mDragging) return true;
  ShowThumb(mSliderTexture);
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->RemoveMouseListener(this);
  return true;
}
