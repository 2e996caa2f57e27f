#pragma once
// The display handler the renderer draws through: what the renderer, the
// textures and the platform layer ask of the graphics back end. The OpenGL
// back end (vodad/src/gl) supplies it through CreateDisplayHandler; the
// renderer owns the one instance and is the only way to reach it
// (TRenderer::GetDisplayHandler). Rectangles have a top-left origin.
#include <memory>
#include <vector>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"

class TTexture;
class TTextureData;
class TVertexSet;

class TDisplayHandler {
 public:
  virtual ~TDisplayHandler() = default;

  // A new, empty texture data object of this back end, owned by the caller.
  virtual TTextureData* NewTextureData() = 0;
  // Textures must be square powers of two.
  virtual bool GetTextureSquareFlag() const = 0;

  // Display (the platform layer's calls).
  virtual void SetDisplay(unsigned width, unsigned height, bool, bool, bool, bool) = 0;
  virtual void GetDisplaySize(unsigned* width, unsigned* height) const = 0;
  virtual void RebuildDisplay() = 0;
  virtual void SetCursor(std::shared_ptr<TTexture> texture, TPoint hotSpot, bool hardware) = 0;

  // Frame.
  virtual bool BeginDraw(bool copyFront) = 0;
  virtual void EndDraw(bool present) = 0;
  virtual void PostEndDraw(bool present) = 0;
  // Copies the finished frame into the renderer's capture texture once, when
  // one is requested.
  virtual void CaptureFrame() = 0;
  // Frames that change a small region only. RestoreKeptFrame, right after
  // BeginDraw, puts the frame kept last into the back buffer and limits the
  // frame's drawing to region (every pixel outside it stays the kept one);
  // false, with nothing kept, leaves the frame to be drawn whole. KeepFrame,
  // once the frame's own draws are done (before the pointer goes on it),
  // keeps the frame for the next RestoreKeptFrame, or (keep false) forgets
  // what was kept, and ends the limit.
  virtual bool RestoreKeptFrame(const TRect& region) { return false; }
  virtual void KeepFrame(bool keep) {}
  virtual bool BeginRenderTarget(std::shared_ptr<TTexture> target, int mode) = 0;
  virtual void EndRenderTarget() = 0;
  virtual bool Begin2d() = 0;
  virtual void End2d() = 0;
  // The back buffer's pixels of r with alpha forced opaque, row by row from
  // the top (the frame's draws sent first); for screenshots and tests.
  virtual std::vector<TColor32> ReadFrame(const TRect& r) = 0;

  // Viewports, clipping and modes; setters store, the draws apply them.
  virtual void PushViewport(int left, int top, int right, int bottom) = 0;
  virtual void PopViewport() = 0;
  virtual void GetViewport(int* left, int* top, int* right, int* bottom) const = 0;
  virtual void SetClipRectangle(const TURect& r) = 0;
  virtual void SetBlendMode(int mode) = 0;
  virtual int GetBlendMode() const = 0;
  virtual void SetCullMode(int mode) = 0;
  virtual void SetTexture(const std::shared_ptr<TTexture>& texture) = 0;
  // The back end keeps the options it knows and ignores the rest.
  virtual void SetOption(str key, str value) = 0;
  virtual str GetOption(str key) const = 0;

  // Drawing.
  virtual void FillRect(int left, int top, int right, int bottom, const TColor& colour,
                        std::shared_ptr<TTexture> texture) = 0;
  virtual void DrawVertices(int type, const TVertexSet& set) = 0;
  virtual void DrawIndexedVertices(int type, const TVertexSet& set, unsigned short* indices, int count) = 0;
};

// The back end's display handler; the renderer's constructor calls it.
std::unique_ptr<TDisplayHandler> CreateDisplayHandler();
