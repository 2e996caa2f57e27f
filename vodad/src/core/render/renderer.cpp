/*
 * Guards the engine's drawing calls and forwards them. One renderer is made on demand; its frame
 * flags live in TRendererData, and the drawing goes to the display handler, while frames are begun
 * and ended through the platform layer when there is one. A frame runs BeginDraw, Begin2d, the
 * draws, End2d and EndDraw. A render target takes the place of BeginDraw and EndDraw and cannot
 * start inside a frame. Vertex draws outside a 2D or 3D block are dropped with a debug line; an
 * installed recorder sees the others before the handler does.
 */
#include "core/render/renderer.h"

#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/base/framemeter.h"
#include "core/base/platformservices.h"
#include "core/base/timer.h"
#include "core/render/displayhandler.h"
#include "core/render/screenlink.h"
#include "core/render/texture.h"

void (*gPostDrawFunc)() = nullptr;

namespace {
constexpr int kVersionMajor = 0, kVersionMinor = 1, kVersionRelease = 0, kVersionBuild = 0;

TRenderer::TOverlayFactory sOverlayFactory = nullptr;
}  // namespace

struct TRendererData {
  TRendererData() = default;
  TRendererData(const TRendererData&) = delete;
  TRendererData& operator=(const TRendererData&) = delete;
  ~TRendererData() = default;

  float mFps = 0;
  TFrameRateMeter mFrameRate;
  bool mHudVisible = false;
  std::unique_ptr<TRendererOverlay> mHudText;
  std::shared_ptr<TTexture> mBoundTexture;
  std::shared_ptr<TTexture> mCaptureTexture;
  // The last entry is the clip in force. PopClippingRectangle leaves the first entry in place.
  std::vector<TURect> mClipStack;
  bool mIn2d = false;
  bool mIn3d = false;
  // Set by BeginDraw and also by BeginRenderTarget, so either one lets Begin2d through.
  bool mInDraw = false;
  bool mInRenderTarget = false;
  // The frame in progress is to be kept for frames that change a region.
  bool mKeepFrame = false;
};

TRenderer* TRenderer::mInstance = nullptr;

namespace {
// Not owned: the recorder must outlive its use here, or be taken out with SetDrawRecorder(nullptr)
// first.
TDrawRecorder* sDrawRecorder = nullptr;
}  // namespace

void TRenderer::SetDrawRecorder(TDrawRecorder* recorder) { sDrawRecorder = recorder; }

TRenderer* TRenderer::GetInstance() {
  if (!mInstance) mInstance = new TRenderer();
  return mInstance;
}

bool TRenderer::HasInstance() { return mInstance != nullptr; }

// The result is always true, so a call can initialise a static. sOverlayFactory gets its null
// before any dynamic initialisation runs, so such an early call is not undone.
bool TRenderer::SetOverlayFactory(TOverlayFactory factory) {
  sOverlayFactory = factory;
  return true;
}

// The overlay factory and the recorder are file statics and survive this; a later GetInstance
// makes a new renderer with fresh state.
void TRenderer::ShutDown() {
  delete mInstance;
  mInstance = nullptr;
}

TRenderer::TRenderer() : mData(new TRendererData()), mDisplay(CreateDisplayHandler()) {}

TRenderer::~TRenderer() {
  mDisplay.reset();
  mData.reset();
}

// ---- frame and state ---------------------------------------------------------

bool TRenderer::BeginDraw(bool copyFront) {
  // The platform layer makes its context current and starts the handler's
  // frame; without one (tools, tests) the current context is used as it is.
  TPlatformServices* platform = TPlatformServices::Current();
  // A failed start leaves mInDraw false, so Begin2d refuses and vertex draws are dropped until a
  // frame does begin.
  mData->mInDraw = platform ? platform->BeginDraw(copyFront) : mDisplay->BeginDraw(copyFront);
  mData->mKeepFrame = false;
  return mData->mInDraw;
}

bool TRenderer::BeginRegionDraw(const TRect& region, bool* limited) {
  *limited = false;
  // BeginDraw clears mKeepFrame, so the flag can only be set after it has succeeded.
  if (!BeginDraw(false)) return false;
  *limited = mDisplay->RestoreKeptFrame(region);
  mData->mKeepFrame = true;
  return true;
}

void TRenderer::EndDraw(bool present) {
  if (gPostDrawFunc) gPostDrawFunc();
  // Kept before the pointer and the overlay go on the frame.
  mDisplay->KeepFrame(mData->mKeepFrame && present);
  mData->mKeepFrame = false;
  TPlatformServices* platform = TPlatformServices::Current();
  // With a platform layer, ending the frame is its job; the handler's CaptureFrame and EndDraw are
  // called directly only without one.
  if (platform) {
    platform->EndDraw(present);
  } else {
    mDisplay->CaptureFrame();
    mDisplay->EndDraw(present);
  }
  RecordFrameTime();
  // Must come before mInDraw is cleared: the overlay opens a 2D block, which Begin2d refuses
  // outside a frame.
  if (mData->mHudVisible) DrawOverlay();
  mData->mInDraw = false;
  mDisplay->PostEndDraw(present);
}

void TRenderer::RecordFrameTime() {
  uint32_t now = vodad::PlatformTimer();
  // The rate is worked out only when the meter reports true; until then the old figure stands. A
  // span of 250 gives 15000 / 250 = 60 frames a second.
  if (!mData->mFrameRate.AddFrame(now)) return;
  uint32_t span = mData->mFrameRate.GetSpan();
  // A zero span would divide by zero; the previous figure stays.
  if (span > 0) mData->mFps = 15000.0f / float(span);
}

void TRenderer::DrawOverlay() {
  // Made on the first overlay frame that finds a factory, so a factory registered late still
  // works. Once made, the text object is kept even if the factory changes. Without one only the
  // panel is drawn.
  if (!mData->mHudText && sOverlayFactory) mData->mHudText = sOverlayFactory();
  auto config = [](const char* key) { return TConfig::GetConfig(key, "").to_int(); };
  str text = str::getFormatted(
      "Venturn Version %d.%d.%d.%d<br>%f FPS<tab pos='150'>Sprites: %d<br>Mem: %dkB<tab pos='150'>TexMem: "
      "%dkB<br>MaxMem: %dkB<tab pos='150'>MaxTexMem: %dkB<br>",
      kVersionMajor, kVersionMinor, kVersionRelease, kVersionBuild, double(mData->mFps),
      config("current_sprite_count"), vxGetTotalAllocated() / 1024, config("texture_ram_allocated") / 1024,
      vxGetMaxAllocated() / 1024, config("max_texture_ram_allocated") / 1024);
  // False when a 2D block is already open, or none could be opened; End2d is then skipped so that
  // a block opened by someone else is not closed here.
  bool began = Begin2d();
  FillRect(TURect(0, 0, 300, 64), TColor(0, 0, 0, 0), std::shared_ptr<TTexture>());
  if (mData->mHudText) mData->mHudText->DrawText(text);
  if (began) End2d();
}

float TRenderer::GetFps() const { return mData->mFps; }

bool TRenderer::BeginRenderTarget(std::shared_ptr<TTexture> target, ERenderTargetMode mode) {
  if (!target || target->IsSimple()) return false;
  // Targets neither nest nor start within a frame, so pictures drawn to textures must be finished
  // before BeginDraw.
  if (mData->mInDraw || mData->mInRenderTarget) return false;
  bool begun = mDisplay->BeginRenderTarget(target, mode);
  mData->mInRenderTarget = begun;
  mData->mInDraw = begun;
  return begun;
}

void TRenderer::EndRenderTarget() {
  if (!mData->mInRenderTarget) {
    // The handler has nothing to copy or pop; only the drawing state ends.
    WriteDbg("EndRenderTarget called when not in BeginRenderTarget state");
  } else {
    mDisplay->EndRenderTarget();
  }
  mData->mInRenderTarget = false;
  mData->mInDraw = false;
}

bool TRenderer::Begin2d() {
  // Blocks do not nest. A caller that gets false must not call End2d, or it would end the outer
  // block.
  if (mData->mIn2d) {
    WriteDbg("Begin2d called when already in Begin2d state");
    return false;
  }
  if (mData->mIn3d) {
    WriteDbg("Begin2d called when already in Begin3d state");
    return false;
  }
  if (!mData->mInDraw && !mData->mInRenderTarget) {
    WriteDbg("ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!");
    return false;
  }
  mData->mIn2d = mDisplay->Begin2d();
  return mData->mIn2d;
}

void TRenderer::End2d() {
  if (!mData->mIn2d) {
    WriteDbg("End2d called when not in Begin2d state");
    return;
  }
  // Only a warning: the block is still closed, otherwise mIn2d would stay set and every later
  // Begin2d would be refused.
  if (!mData->mInDraw && !mData->mInRenderTarget) WriteDbg("ERROR: Calling End2d after EndDraw or EndRenderTarget!");
  mDisplay->End2d();
  mData->mIn2d = false;
}

bool TRenderer::In2d() const { return mData->mIn2d; }
bool TRenderer::In3d() const { return mData->mIn3d; }
bool TRenderer::InDraw() const { return mData->mInDraw || mData->mInRenderTarget; }
bool TRenderer::InRenderTarget() const { return mData->mInRenderTarget; }

bool TRenderer::ToggleHUD() {
  bool was = mData->mHudVisible;
  mData->mHudVisible = !was;
  return was;
}

// ---- drawing -----------------------------------------------------------------

void TRenderer::DrawVertices(EDrawType type, const TVertexSet& set) {
  if (!mData->mIn2d && !mData->mIn3d) {
    WriteDbg("DrawVertices called when not in Begin2d or Begin3d state");
    return;
  }
  if (sDrawRecorder) RecordDraw(type, set, nullptr, set.GetCount());
  mDisplay->DrawVertices(type, set);
}

void TRenderer::DrawIndexedVertices(EDrawType type, const TVertexSet& set, unsigned short* indices, unsigned count) {
  if (!mData->mIn2d && !mData->mIn3d) {
    WriteDbg("DrawIndexedVertices called when not in Begin2d or Begin3d state");
    return;
  }
  if (sDrawRecorder) RecordDraw(type, set, indices, count);
  mDisplay->DrawIndexedVertices(type, set, indices, int(count));
}

// The viewport, texture and blend mode are read at the moment of the draw. The callers check that
// a recorder is set.
void TRenderer::RecordDraw(EDrawType type, const TVertexSet& set, const unsigned short* indices, unsigned count) {
  TRect viewport;
  GetViewport(&viewport);
  sDrawRecorder->OnDraw(type, set, indices, count, mData->mBoundTexture, GetBlendMode(), viewport);
}

void TRenderer::SetTexture(std::shared_ptr<TTexture> texture) {
  // A simple texture cannot be drawn with, so it unbinds the current one just as null does. Only
  // the local handle is reset; the caller's texture is untouched.
  if (texture && texture->IsSimple()) texture.reset();
  mData->mBoundTexture = texture;
  mDisplay->SetTexture(texture);
}

// An untextured fill is given relative to the viewport and is moved and cut here. With the
// viewport (100, 50, 300, 250), a fill of (10, 10, 400, 20) moves to (110, 60, 500, 70) and is cut
// to (110, 60, 300, 70). A textured fill goes to the handler with its coordinates unchanged, and
// the recorder is not told of it.
void TRenderer::FillRect(const TURect& rect, const TColor& color, std::shared_ptr<TTexture> texture) {
  TRect area = rect;
  if (!texture) {
    TRect viewport;
    GetViewport(&viewport);
    TRect moved(area.left + viewport.left, area.top + viewport.top, area.right + viewport.left,
                area.bottom + viewport.top);
    area.Intersect(moved, viewport);
    if (sDrawRecorder) sDrawRecorder->OnFill(area, color);
  }
  mDisplay->FillRect(area.left, area.top, area.right, area.bottom, color, texture);
}

void TRenderer::SetBlendMode(EBlendMode mode) { mDisplay->SetBlendMode(mode); }
TRenderer::EBlendMode TRenderer::GetBlendMode() const { return EBlendMode(mDisplay->GetBlendMode()); }
void TRenderer::SetCullMode(ECullMode mode) { mDisplay->SetCullMode(mode); }
bool TRenderer::GetTextureSquareFlag() const { return mDisplay->GetTextureSquareFlag(); }

// ---- viewport and clipping -----------------------------------------------------

void TRenderer::PushViewport(const TRect& r) { mDisplay->PushViewport(r.left, r.top, r.right, r.bottom); }
void TRenderer::PopViewport() { mDisplay->PopViewport(); }

void TRenderer::GetViewport(TRect* out) const {
  if (out) mDisplay->GetViewport(&out->left, &out->top, &out->right, &out->bottom);
}

// The stack must not be empty, since back() would then be undefined; each caller makes sure of an
// entry first.
void TRenderer::ApplyClip() { mDisplay->SetClipRectangle(mData->mClipStack.back()); }

void TRenderer::PushClippingRectangle(const TURect& r) {
  mData->mClipStack.push_back(r);
  ApplyClip();
}

void TRenderer::PopClippingRectangle() {
  // The last entry stays, so there is always one to apply: after pushing A and B, one pop returns
  // to A and a second changes nothing.
  if (mData->mClipStack.size() < 2) return;
  mData->mClipStack.pop_back();
  ApplyClip();
}

// Replaces the top entry rather than adding one, so pushes and pops around it stay balanced.
void TRenderer::SetClippingRectangle(const TURect& r) {
  if (mData->mClipStack.empty())
    mData->mClipStack.push_back(r);
  else
    mData->mClipStack.back() = r;
  ApplyClip();
}

TURect TRenderer::GetClippingRectangle() const {
  // An all-zero rectangle stands for no clip; the software culling of textures relies on it being
  // empty.
  return mData->mClipStack.empty() ? TURect(0, 0, 0, 0) : mData->mClipStack.back();
}

// ---- options and capture ---------------------------------------------------------

void TRenderer::SetOption(str name, str value) { mDisplay->SetOption(name, value); }
str TRenderer::GetOption(str name) const { return mDisplay->GetOption(name); }

void TRenderer::SetCaptureTexture(std::shared_ptr<TTexture> texture) {
  if (!texture) {
    mData->mCaptureTexture.reset();
    return;
  }
  // The size of the window manager's screen window; the display's while
  // there is none.
  unsigned width = 0, height = 0;
  TScreenLink* screen = TScreenLink::Current();
  if (!screen || !screen->GetScreenSize(&width, &height)) mDisplay->GetDisplaySize(&width, &height);
  // A texture of another size is ignored and the earlier capture texture stays in place; only null
  // clears it.
  if (unsigned(texture->GetWidth()) != width || unsigned(texture->GetHeight()) != height) return;
  mData->mCaptureTexture = texture;
}

std::shared_ptr<TTexture> TRenderer::GetCaptureTexture() const { return mData->mCaptureTexture; }
