#pragma once
// What OpenGL texture data needs from the display handler that owns the
// context: the display, the texture-size rule and the quad drawing used to
// copy a texture onto the current target. The handler registers itself with
// TGLTextureData::SetHost; without one a fixed 800 x 600 display is assumed
// and copies onto the target draw nothing.
#include "core/base/rect.h"

class TGLTextureData;
struct TTransformedLitVert;

class TGLTextureHost {
 public:
  virtual ~TGLTextureHost() = default;
  virtual unsigned GetDisplayWidth() const = 0;
  virtual unsigned GetDisplayHeight() const = 0;
  // Textures must be square powers of two (option "texture_rectangle" 0).
  virtual bool IsSquareOnly() const = 0;
  // Bits per pixel of the frame buffer: 16 or 32.
  virtual int GetFrameBufferBits() const = 0;
  virtual bool IsRenderTargetActive() const = 0;
  // The current viewport, top-left origin.
  virtual TRect GetViewport() const = 0;
  virtual void PushViewport(const TRect& viewport) = 0;
  virtual void PopViewport() = 0;
  // Draws the four vertices as one opaque textured quad with texture bound,
  // inside a 2D block over the whole display, leaving the handler's state as
  // it found it.
  virtual void DrawTexturedQuad(TGLTextureData* texture, TTransformedLitVert* vertices) = 0;
  // Called before texture data use OpenGL themselves: the handler draws what
  // it has gathered and forgets the state it remembers having set.
  virtual void BeforeDirectGL() = 0;
};
