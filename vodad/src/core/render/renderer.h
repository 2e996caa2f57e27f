#pragma once
// The one entry point through which the engine draws. It keeps the drawing
// state of the frame (in a frame, in a render target, in a 2D block), refuses
// calls made in the wrong state with a debug line, and forwards the rest to
// display handler it owns, which the graphics back end supplies
// (core/render/displayhandler.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/render/vertex.h"

class TDisplayHandler;
class TDrawRecorder;
class TTexture;
struct TRendererData;

// The developer overlay's text: the text floor draws it (the renderer only
// draws the overlay's panel) by registering a factory of these.
class TRendererOverlay {
 public:
  virtual ~TRendererOverlay() = default;
  // Draws the text at the top-left corner of the frame, inside a 2D block.
  virtual void DrawText(const str& text) = 0;
};

// Called first in every EndDraw when set.
extern void (*gPostDrawFunc)();

class TRenderer {
 public:
  enum EBlendMode {
    kBlendNormal = 0,
    kBlendOpaque = 1,
    kBlendAdditiveAlpha = 2,
    kBlendSubtractive = 3,
    kBlendMultiplicative = 4,
  };
  enum ERenderTargetMode {
    kRenderTargetOpaque = 0,
    kRenderTargetKeepAlpha = 1,
    kRenderTargetOverlayOpaque = 2,
    kRenderTargetOverlay = 3,
    kRenderTargetAlpha = 4,
  };
  enum EDrawType {
    kDrawPoints = 0,
    kDrawPointsUntextured = 1,
    kDrawLines = 2,
    kDrawLineStrip = 3,
    kDrawTriangles = 4,
    kDrawTriangleStrip = 5,
    kDrawTriangleFan = 6,
  };
  enum ECullMode { kCullNone = 1, kCullClockwise = 2, kCullCounterClockwise = 3 };

  // Created on the first call.
  static TRenderer* GetInstance();
  // Whether the renderer exists, without making it.
  static bool HasInstance();
  static void ShutDown();
  // The overlay text's maker; the renderer makes one when it first shows the
  // overlay and deletes it when it shuts down.
  using TOverlayFactory = std::unique_ptr<TRendererOverlay> (*)();
  static bool SetOverlayFactory(TOverlayFactory factory);

  bool BeginDraw(bool copyFront);
  // A frame that changes region alone (frame pixels): drawn over a copy of
  // the last such frame when the back end kept one, with drawing limited to
  // region (*limited then true); else drawn whole. Either way it is kept
  // for the next one.
  bool BeginRegionDraw(const TRect& region, bool* limited);
  void EndDraw(bool present);
  bool BeginRenderTarget(std::shared_ptr<TTexture> target, ERenderTargetMode mode);
  void EndRenderTarget();
  bool Begin2d();
  void End2d();
  bool In2d() const;
  bool In3d() const;
  bool InDraw() const;
  bool InRenderTarget() const;
  // Returns whether the overlay was shown before the flip.
  bool ToggleHUD();

  void DrawVertices(EDrawType type, const TVertexSet& set);
  void DrawIndexedVertices(EDrawType type, const TVertexSet& set, unsigned short* indices, unsigned count);
  void SetTexture(std::shared_ptr<TTexture> texture);
  void FillRect(const TURect& rect, const TColor& color, std::shared_ptr<TTexture> texture);
  void SetBlendMode(EBlendMode mode);
  // The mode the next draw uses.
  EBlendMode GetBlendMode() const;
  void SetCullMode(ECullMode mode);
  bool GetTextureSquareFlag() const;

  void PushViewport(const TRect& r);
  void PopViewport();
  void GetViewport(TRect* out) const;
  void PushClippingRectangle(const TURect& r);
  void PopClippingRectangle();
  void SetClippingRectangle(const TURect& r);
  TURect GetClippingRectangle() const;

  void SetOption(str name, str value);
  str GetOption(str name) const;
  void SetCaptureTexture(std::shared_ptr<TTexture> texture);
  std::shared_ptr<TTexture> GetCaptureTexture() const;

  float GetFps() const;
  // Shown every draw and fill the renderer passes on, while set (null
  // stops it); for benchmarks that replay a frame.
  static void SetDrawRecorder(TDrawRecorder* recorder);

  // The one way to the display handler.
  TDisplayHandler* GetDisplayHandler() const { return mDisplay.get(); }

  ~TRenderer();
  TRenderer(const TRenderer&) = delete;
  TRenderer& operator=(const TRenderer&) = delete;

 private:
  TRenderer();
  void RecordFrameTime();
  void RecordDraw(EDrawType type, const TVertexSet& set, const unsigned short* indices, unsigned count);
  void DrawOverlay();
  void ApplyClip();

  static TRenderer* mInstance;
  std::unique_ptr<TRendererData> mData;
  std::unique_ptr<TDisplayHandler> mDisplay;
};

// What a draw recorder is shown: the draw or fill as the renderer passes it
// on, with the texture bound, the blend mode and the viewport it meets.
class TDrawRecorder {
 public:
  virtual ~TDrawRecorder() = default;
  // indices is null for DrawVertices.
  virtual void OnDraw(TRenderer::EDrawType type, const TVertexSet& set, const unsigned short* indices, unsigned count,
                      const std::shared_ptr<TTexture>& texture, TRenderer::EBlendMode blend, const TRect& viewport) = 0;
  // The rectangle in the frame's pixels, the viewport applied.
  virtual void OnFill(const TRect& rect, const TColor& colour) = 0;
};
