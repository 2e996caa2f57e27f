/*
 * Keeps the sprite tree, draws it, digests it and tests points against it. Drawing and measuring
 * walk down from a node, combining each sprite's spec with its parent's and lowering depth by one
 * a level. The child list stays sorted by layer, and mLastOfLayer holds iterators into it, so
 * whatever changes the list must keep the two in step. HitTest starts from the box and, when asked
 * for alpha, draws the subtree into a small render target shared by all sprites.
 */
#include "core/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "core/base/config.h"
#include "core/render/renderer.h"
#include "core/render/spritelook.h"
#include "core/render/texture.h"

int gSpriteCount = 0;
std::shared_ptr<TTexture> gPickTarget;

namespace {

void PublishSpriteCount() { TConfig::SetConfig("current_sprite_count", str::getFormatted("%d", gSpriteCount)); }

// Large enough to lie beyond screen coordinates; GetRect uses it to build an inverted box that
// stands for nothing.
constexpr int kEmptyBox = 10000000;

}  // namespace

int TSprite::ClassId() {
  // The address of a function of this class is unique to it.
  return int(reinterpret_cast<intptr_t>(&TSprite::ClassId) & 0x7fffffff);
}

TSprite::TSprite(int layer) : mSpec(TVec2(0, 0), 1.0f, 1.0f, 0), mLayer(layer) {
  ++gSpriteCount;
  PublishSpriteCount();
}

TSprite::~TSprite() {
  // Children held elsewhere outlive this sprite, so their parent pointers are cleared before it
  // goes. Those held only here die now and lower the count first.
  RemoveChildren();
  if (--gSpriteCount == 0) gPickTarget.reset();
  PublishSpriteCount();
}

TSpriteRef TSprite::Create(int layer, std::shared_ptr<TTexture> texture) {
  TSpriteRef sprite = std::make_shared<TSprite>(layer);
  if (texture) sprite->SetTexture(std::move(texture));
  return sprite;
}

void TSprite::SetTexture(std::shared_ptr<TTexture> texture) { mTexture = std::move(texture); }

void TSprite::SetLayer(int layer) {
  if (layer == mLayer) return;
  mLayer = layer;
  // The new layer breaks the parent's order and its index, and the resort restores both.
  if (mParent) mParent->ResortSprites();
}

void TSprite::ResortSprites() {
  mChildren.sort([](const TSpriteRef& a, const TSpriteRef& b) { return a->mLayer < b->mLayer; });
  IndexLayers();
}

void TSprite::IndexLayers() {
  mLastOfLayer.clear();
  // The list is sorted, so later children of a layer overwrite earlier ones and the last one
  // remains.
  for (auto it = mChildren.begin(); it != mChildren.end(); ++it) mLastOfLayer[(*it)->mLayer] = it;
}

bool TSprite::AddChild(TSpriteRef child) {
  if (!child) return false;
  // Walks up from this sprite to the root; meeting the child on the way means it would become its
  // own ancestor.
  for (const TSprite* at = this; at; at = at->mParent)
    if (at == child.get()) return false;
  // A child already here keeps its place: adding it again does not move it behind its layer.
  if (child->mParent == this) return true;
  if (child->mParent) child->mParent->RemoveChild(child);
  // The list is kept sorted, so the stable sort of the appended child puts
  // it after the last child of a layer at most its own.
  const int layer = child->mLayer;
  auto at = mChildren.end();
  if (!mChildren.empty() && mChildren.back()->mLayer > layer) {
    // With layers 0, 0, 2, a child of layer 0 goes after the second 0, and one of layer -1, having
    // no layer at or below it, goes to the front. List iterators survive insertion, so the other
    // index entries stay valid.
    auto above = mLastOfLayer.upper_bound(layer);
    at = above == mLastOfLayer.begin() ? mChildren.begin() : std::next(std::prev(above)->second);
  }
  mLastOfLayer[layer] = mChildren.insert(at, child);
  child->mParent = this;
  return true;
}

bool TSprite::RemoveChild(TSpriteRef child) {
  auto found = std::find(mChildren.begin(), mChildren.end(), child);
  if (!child || found == mChildren.end()) return false;
  child->mParent = nullptr;
  auto last = mLastOfLayer.find(child->mLayer);
  // Done before the erase, which would leave the index pointing at a dead node. The neighbour
  // before takes over if it shares the layer; otherwise the layer has no children left.
  if (last != mLastOfLayer.end() && last->second == found) {
    if (found != mChildren.begin() && (*std::prev(found))->mLayer == child->mLayer)
      last->second = std::prev(found);
    else
      mLastOfLayer.erase(last);
  }
  mChildren.erase(found);
  return true;
}

void TSprite::RemoveChildren() {
  for (const TSpriteRef& child : mChildren) child->mParent = nullptr;
  // Children held nowhere else die here; move the list out first so that
  // their destructors never see a half-cleared list.
  std::list<TSpriteRef> children;
  children.swap(mChildren);
  mLastOfLayer.clear();
}

// A hidden sprite hides its whole subtree. One iterator serves both loops: it stops at the first
// layer of 0 or more, the texture is drawn, and the rest follow on top. A depth of -1 only moves
// further from 0, so it never stops the descent.
void TSprite::Draw(const TDrawSpec& parent, int depth) {
  if (!mVisible) return;
  TDrawSpec spec = mSpec.Combine(parent);
  auto child = mChildren.begin();
  if (depth != 0) {
    for (; child != mChildren.end() && (*child)->mLayer < 0; ++child) (*child)->Draw(spec, depth - 1);
  }
  if (mTexture) mTexture->DrawSprite(spec);
  if (depth != 0) {
    for (; child != mChildren.end(); ++child) (*child)->Draw(spec, depth - 1);
  }
}

void TSprite::AddLook(TSpriteLook& look, int depth) const {
  look.Add(mVisible);
  // Nothing below a hidden sprite is folded in, so changes there do not call for a new frame.
  if (!mVisible) return;
  look.Add(mLayer);
  look.AddSpec(mSpec);
  // A texture is drawn as its current picture: the same object shows the
  // same pixels, unless its pixels are replaced in place (render targets),
  // which their owners redraw for.
  look.Add(mTexture.get());
  if (depth == 0) return;
  look.Add(mChildren.size());
  for (const TSpriteRef& child : mChildren) child->AddLook(look, depth - 1);
}

TRect TSprite::GetRect(const TDrawSpec& parent, int depth) {
  TDrawSpec spec = mSpec.Combine(parent);
  TRect box(kEmptyBox, kEmptyBox, -kEmptyBox, -kEmptyBox);
  if (mTexture) {
    bool source = (spec.mFlags & kDrawSourceRect) != 0;
    float w = float(source ? mSpec.mSourceRect.right : mTexture->GetWidth());
    float h = float(source ? mSpec.mSourceRect.bottom : mTexture->GetHeight());
    // Without an offset the picture is centred on the sprite's origin: 64 x 32 starts at (-32,
    // -16).
    TVec2 first = (mSpec.mFlags & kDrawAtOffset) ? TVec2(-mSpec.mOffset.x, -mSpec.mOffset.y) : TVec2(-w / 2, -h / 2);
    TVec2 corners[4] = {first, TVec2(first.x + w, first.y), TVec2(first.x, first.y + h),
                        TVec2(first.x + w, first.y + h)};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
      TVec2 p = corners[i] * spec.mMatrix;
      minX = i ? std::fmin(minX, p.x) : p.x;
      maxX = i ? std::fmax(maxX, p.x) : p.x;
      minY = i ? std::fmin(minY, p.y) : p.y;
      maxY = i ? std::fmax(maxY, p.y) : p.y;
    }
    box = TRect(int(minX), int(minY), int(maxX), int(maxY));
  }
  if (depth != 0) {
    for (const TSpriteRef& child : mChildren) box.Union(box, child->GetRect(spec, depth - 1));
  }
  return box;
}

bool TSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int alphaThreshold, int depth) {
  bool testable = mVisible && (mTexture || TConfig::GetConfig("hittestchildren", "").to_int() != 0);
  if (!testable) return false;
  TRect box = GetRect(parent, depth);
  if (!box.Contains(point)) return false;
  // A negative threshold asks for the box alone and spares the draw.
  if (alphaThreshold < 0) return true;
  return PixelHit(point, parent, alphaThreshold, depth);
}

bool TSprite::PixelHit(const TPoint& point, const TDrawSpec& parent, int alphaThreshold, int depth) {
  if (!gPickTarget) gPickTarget = TTexture::Create(4, 4, true);
  TRenderer* renderer = TRenderer::GetInstance();
  // The renderer refuses a target inside a frame, so an alpha test made while drawing reports no
  // hit.
  if (!gPickTarget || !renderer->BeginRenderTarget(gPickTarget, TRenderer::kRenderTargetAlpha)) return false;
  // Clears just the pixel that is read back; the target is reused and may still hold an earlier
  // test.
  renderer->FillRect(TURect(1, 1, 2, 2), TColor(0, 0, 0, 0), nullptr);
  bool began = renderer->Begin2d();
  // The tested point lands on pixel (1, 1) of the target.
  TDrawSpec moved = parent;
  // For the point (120, 80) the shift is (-119, -79), which brings it to (1, 1).
  moved.mMatrix[2].x += float(1 - point.x);
  moved.mMatrix[2].y += float(1 - point.y);
  Draw(moved, depth);
  if (began) renderer->End2d();
  renderer->EndRenderTarget();

  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!gPickTarget->Lock(&pixels, &pitch)) return false;
  // Second row, second column: pitch is counted in pixels here.
  int alpha = pixels[pitch + 1].Alpha();
  // In 16-bit mode thresholds from 241 to 255 all become 240.
  if (renderer->GetOption("16bitmode").to_int() != 0 && alphaThreshold > 240) alphaThreshold &= ~0xF;
  gPickTarget->Unlock();
  return alpha >= alphaThreshold;
}
