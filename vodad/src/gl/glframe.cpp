// The display handler's frame, render targets, rectangle fills and vertex
// drawing.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "core/base/debug.h"
#include "core/base/framemeter.h"
#include "core/base/platformservices.h"
#include "core/base/timer.h"
#include "core/render/texture.h"
#include "core/render/vertex.h"
#include "gl/gldisplayhandler.h"
#include "gl/gltexturedata.h"

namespace {

// Indexed by the draw type, 0 to 6; types 0 and 1 both come out as points.
const GLenum kDrawTypes[7] = {GL_POINTS, GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP,
                              GL_TRIANGLE_FAN};

// A type outside 0 to 6 falls back to points, so the table is not read past its ends.
GLenum PrimitiveOf(int type) { return type >= 0 && type <= 6 ? kDrawTypes[type] : GL_POINTS; }

// Types 1 to 3 are points, lines and line strips; PrepareTexturing ignores the bound texture for
// them.
bool IsUntexturedType(int type) { return type >= 1 && type <= 3; }

// Null comes back for a null texture, and also when the texture has no data, so callers check the
// result before use.
TGLTextureData* GLDataOf(const std::shared_ptr<TTexture>& texture) {
  return texture ? static_cast<TGLTextureData*>(texture->GetTextureData()) : nullptr;
}

// Keeps the handler's blend mode and bound texture across a nested draw.
class TSavedDrawState {
 public:
  // Captures the blend mode only; DrawTexturedQuad saves and puts back the bound texture itself.
  explicit TSavedDrawState(TGLDisplayHandler* handler) : mHandler(handler), mBlend(handler->GetBlendMode()) {}
  // Runs on every way out of the scope. In DrawTexturedQuad the object is declared first, so the
  // mode returns after the viewport has been popped.
  ~TSavedDrawState() { mHandler->SetBlendMode(mBlend); }

 private:
  TGLDisplayHandler* mHandler;
  int mBlend;
};

}  // namespace

// ---- frame ------------------------------------------------------------------------

void TGLDisplayHandler::ClearDepth() const {
  // Callers have sent the gathered draws.
  glDepthMask(GL_TRUE);
  // glClear obeys the depth mask: with writes off it would leave the depth buffer as it was, hence
  // the mask is opened first.
  glClear(GL_DEPTH_BUFFER_BIT);
  // Puts OpenGL back in step with mDepthMask, which still holds the mask in force outside this
  // clear.
  glDepthMask(mDepthMask ? GL_TRUE : GL_FALSE);
}

// With copyFront the new frame starts from the image on display, copied from front to back buffer.
// Either way only depth is cleared, not colour, and the result is true in every case.
bool TGLDisplayHandler::BeginDraw(bool copyFront) {
  BeforeDirectGL();
  if (copyFront) {
    // glCopyPixels makes fragments that pass through scissor, blending and texturing like any
    // drawing, so these are off for the copy. The pushed enable bits bring them back afterwards.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glReadBuffer(GL_FRONT);
    glDrawBuffer(GL_BACK);
    // glWindowPos sets the raster position in window pixels, so the current matrices and viewport
    // cannot shift the copy.
    glWindowPos2i(0, 0);
    glCopyPixels(0, 0, mDisplayRect.width, mDisplayRect.height, GL_COLOR);
    // The read buffer is not among the enable bits, so glPopAttrib would leave it at the front
    // buffer; later reads expect the back one.
    glReadBuffer(GL_BACK);
    glPopAttrib();
  }
  ClearDepth();
  return true;
}

// Without present the gathered draws are sent and OpenGL is flushed, with no cursor. With present
// the cursor is drawn last, on top of the frame, and PostEndDraw does the swap.
void TGLDisplayHandler::EndDraw(bool present) {
  if (TFrameRateMeter::IsLogRequested()) mFrameRate.LogFrame(vodad::PlatformTimer());
  if (!present) {
    FlushDraws();
    glFlush();
    return;
  }
  TPlatformServices* platform = TPlatformServices::Current();
  // The cursor is left out when there is no platform object, the game is in the background, the
  // cursor is hidden or the pointer is outside the content area.
  if (platform && platform->IsForeground() && platform->IsCursorShown() && platform->IsMouseInContent()) {
    TRenderer* renderer = TRenderer::GetInstance();
    if (renderer->Begin2d()) {
      DrawCursor();
      renderer->End2d();
    }
  }
}

// The capture comes before the swap, because the back buffer's contents are undefined once it has
// been swapped. It takes place even when the frame is not presented.
void TGLDisplayHandler::PostEndDraw(bool present) {
  BeforeDirectGL();
  CaptureFrame();
  if (!present) return;
  TPlatformServices* platform = TPlatformServices::Current();
  if (platform) {
    platform->SwapBuffers();
  } else if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
    // Without a platform object the window that owns the current OpenGL context is swapped; with
    // no such window nothing happens.
    SDL_GL_SwapWindow(window);
  }
}

void TGLDisplayHandler::CaptureFrame() {
  TRenderer* renderer = TRenderer::GetInstance();
  std::shared_ptr<TTexture> capture = renderer->GetCaptureTexture();
  // Render targets do not nest, so a capture asked for while one is active waits for a later call.
  if (!capture || mRenderTarget) return;
  // Mode 0 takes the frame's top-left corner in OpenGL row order (upside
  // down); mode 2 then draws that back into itself flipped, upright.
  if (BeginRenderTarget(capture, TRenderer::kRenderTargetOpaque)) EndRenderTarget();
  // If the target cannot be started the request stays set, and the next PostEndDraw tries again.
  if (!BeginRenderTarget(capture, TRenderer::kRenderTargetOverlayOpaque)) return;
  TGLTextureData* data = GLDataOf(capture);
  float w = float(capture->GetWidth()), h = float(capture->GetHeight());
  // Texture coordinates are fractions of the internal size, which may exceed the image size; 1
  // stands in for 0 to avoid dividing by zero.
  float iw = float(data->mInternalWidth ? data->mInternalWidth : 1);
  float ih = float(data->mInternalHeight ? data->mInternalHeight : 1);
  TVec2 corners[4] = {TVec2(0, 0), TVec2(w, 0), TVec2(w, h), TVec2(0, h)};
  // v starts at h / ih and ends at 0, which reverses the rows. An image of 640x480 in a texture of
  // 1024x512 gives u from 0 to 0.625 and v from 0.9375 to 0.
  TVec2 uv[2] = {TVec2(0, h / ih), TVec2(w / iw, 0)};
  TTransformedLitVert vertices[4];
  CreateVertsFromRect(TVec2(0, 0), vertices, corners, uv, TMat3(), 1.0f, TColor(1, 1, 1, 1));
  // The texture can be drawn into its own target because the pixels land in the framebuffer
  // object's separate colour texture; EndRenderTarget copies them back.
  DrawTexturedQuad(data, vertices);
  EndRenderTarget();
  // Dropping the request is what limits the capture to a single frame.
  renderer->SetCaptureTexture(std::shared_ptr<TTexture>());
}

// A rectangle with no width or height, or a negative one, gives an empty vector without touching
// OpenGL.
std::vector<TColor32> TGLDisplayHandler::ReadFrame(const TRect& r) {
  int w = r.Width() > 0 ? r.Width() : 0, h = r.Height() > 0 ? r.Height() : 0;
  std::vector<TColor32> rows(size_t(w) * size_t(h));
  if (rows.empty()) return rows;
  BeforeDirectGL();
  std::vector<TColor32> bottomUp(rows.size());
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // OpenGL counts rows from the bottom. On a display 240 high, rows 10 to 30 are read from window
  // row 210 upwards.
  glReadPixels(r.left, mDisplayRect.height - r.bottom, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
  // The rows arrive bottom first, so the loop turns them over: of 20 rows, row 0 of the result
  // comes from row 19 of the read.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rows[size_t(y) * w + x] = bottomUp[size_t(h - 1 - y) * w + x].SetAlpha(255);
  return rows;
}

// ---- render targets -------------------------------------------------------------------

bool TGLDisplayHandler::EnsureTargetBuffer(int width, int height) {
  BeforeDirectGL();
  // A larger buffer serves smaller targets as it is; they use only its w by h corner.
  if (width <= mTargetBufferWidth && height <= mTargetBufferHeight && mTargetFbo) return true;
  // Each side grows on its own and does not shrink, so targets of alternating shapes do not cause
  // a rebuild each time. With 512x128 in place, a request for 256x256 makes 512x256.
  int w = width > mTargetBufferWidth ? width : mTargetBufferWidth;
  int h = height > mTargetBufferHeight ? height : mTargetBufferHeight;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
  // Tested before the old buffer is deleted, so a refused size leaves the existing one usable.
  if (w > largest || h > largest) {
    WriteDbg("ERROR: render target of %dx%d is larger than the graphics card allows", width, height);
    return false;
  }
  DeleteTargetBuffer();
  mTargetColor = NewFrameTexture(w, h);
  glGenRenderbuffers(1, &mTargetDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, mTargetDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &mTargetFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, mTargetFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTargetColor, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mTargetDepth);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    WriteDbg("ERROR: the graphics card refused a %dx%d render target", w, h);
    // Clears the names and sizes as well, so the next request starts from nothing instead of
    // reusing an incomplete framebuffer.
    DeleteTargetBuffer();
    return false;
  }
  // Recorded only after the completeness check, since the early return above relies on these sizes
  // describing a working buffer.
  mTargetBufferWidth = w;
  mTargetBufferHeight = h;
  return true;
}

// The pixels are undefined until something is drawn or copied in. The binding is changed without
// going through BindTexture, so callers run BeforeDirectGL first, as EnsureTargetBuffer does.
unsigned TGLDisplayHandler::NewFrameTexture(int width, int height) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // The default minifying filter wants mipmaps, which this texture does not have; without this
  // line it would count as incomplete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

void TGLDisplayHandler::DeleteTargetBuffer() {
  if (!mTargetFbo && !mTargetColor && !mTargetDepth) return;
  // Deleting needs a current context. Without one the names are just forgotten below, so that they
  // are not used in a later context.
  if (SDL_GL_GetCurrentContext()) {
    if (mTargetFbo) glDeleteFramebuffers(1, &mTargetFbo);
    if (mTargetDepth) glDeleteRenderbuffers(1, &mTargetDepth);
    if (mTargetColor) glDeleteTextures(1, &mTargetColor);
  }
  mTargetFbo = mTargetColor = mTargetDepth = 0;
  mTargetBufferWidth = mTargetBufferHeight = 0;
}

// Made on first use and then kept. Drawing without a texture into an alpha target binds it,
// because the texture environment that produces coverage works only while texturing is enabled.
unsigned TGLDisplayHandler::WhiteTexture() {
  if (!mWhiteTexture) {
    BeforeDirectGL();
    const GLuint white = 0xFFFFFFFFu;
    glGenTextures(1, &mWhiteTexture);
    glBindTexture(GL_TEXTURE_2D, mWhiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
  }
  return mWhiteTexture;
}

// Coverage of an alpha target: red, green and blue carry the drawn alpha
// (primary alpha times texture alpha, or with replace the primary alpha
// alone), the alpha channel is the constant 1.
void TGLDisplayHandler::SetCoverageCombine(bool replace) const {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, replace ? GL_REPLACE : GL_MODULATE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
  // Taking the alpha as operand of the RGB combine spreads it over red, green and blue. A primary
  // alpha of 0.5 and a texture alpha of 0.5 give 0.25 in all three.
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_ALPHA);
  // Argument 1 counts only for GL_MODULATE; GL_REPLACE looks at argument 0 alone.
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_CONSTANT);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
  const GLfloat one[4] = {1, 1, 1, 1};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, one);
}

// Redirects drawing into the framebuffer object until EndRenderTarget. False means that no target
// was started, and EndRenderTarget must then not be relied on to do anything. The checks and the
// buffer come first, so a failure leaves target, viewport and clip unchanged.
bool TGLDisplayHandler::BeginRenderTarget(std::shared_ptr<TTexture> target, int mode) {
  TGLTextureData* data = GLDataOf(target);
  if (!data || data->GetGLName() < 0 || mRenderTarget) return false;
  BeforeDirectGL();
  int w = int(target->GetWidth()), h = int(target->GetHeight());
  if (w <= 0 || h <= 0 || !EnsureTargetBuffer(w, h)) return false;

  if (mode == TRenderer::kRenderTargetOpaque || mode == TRenderer::kRenderTargetKeepAlpha) {
    if (mLimited) mKeptSpoiled = true;
    // The region starts from what the frame holds in its top-left corner.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mTargetFbo);
    int dh = mDisplayRect.height;
    // The top h rows of the display go to the region's rows 0 to h. With a display 240 high and a
    // target 64 high, window rows 176 to 240 are copied.
    glBlitFramebuffer(0, dh - h, w, dh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, mTargetFbo);
  // Set before the viewport and the clip rectangle, because SurfaceRect goes by the active target.
  mRenderTarget = target;
  mRenderTargetMode = mode;
  PushViewport(0, 0, w, h);

  glDisable(GL_SCISSOR_TEST);  // the clears cover the whole region
  if (mode == TRenderer::kRenderTargetAlpha) {
    // This combine stays in force for the whole target, so whoever switches it to replace for one
    // draw must switch it back. EndRenderTarget returns to plain modulate.
    SetCoverageCombine(false);
    // Coverage starts at zero: pixels that are not drawn end up fully transparent in
    // CopyBackAlpha.
    glClearColor(0, 0, 0, 0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(mDepthMask ? GL_TRUE : GL_FALSE);
  } else {
    ClearDepth();
  }
  glEnable(GL_SCISSOR_TEST);
  // Applies the stored clip rectangle again, now measured against the target instead of the
  // display.
  SetClipRectangle(mClipRect);
  if (mode == TRenderer::kRenderTargetOverlayOpaque || mode == TRenderer::kRenderTargetOverlay)
    data->CopyPixels(0, 0, nullptr, nullptr);
  return true;
}

void TGLDisplayHandler::EndRenderTarget() {
  if (!mRenderTarget) return;
  // Gathered draws belong to the target and have to be sent while its framebuffer is still bound.
  BeforeDirectGL();
  // A reference of its own keeps the texture alive past the reset of mRenderTarget below.
  std::shared_ptr<TTexture> target = mRenderTarget;
  TGLTextureData* data = GLDataOf(target);
  int w = int(target->GetWidth()), h = int(target->GetHeight());
  int mode = mRenderTargetMode;
  if (mode >= TRenderer::kRenderTargetOpaque && mode <= TRenderer::kRenderTargetOverlay) {
    glBindTexture(GL_TEXTURE_2D, GLuint(data->GetGLName()));
    // Reads from the framebuffer object still bound here. Region row 0 goes to texture row 0, so
    // no flip is needed.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (mode == TRenderer::kRenderTargetOpaque || mode == TRenderer::kRenderTargetOverlayOpaque)
      FillOpaqueAlpha(target);
  } else if (mode == TRenderer::kRenderTargetAlpha) {
    // Also reads the region, so it too must come before the default framebuffer is bound again.
    CopyBackAlpha(target);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Cleared before the clip rectangle is applied, so that the scissor box is worked out for the
  // display again.
  mRenderTarget.reset();
  if (mode == TRenderer::kRenderTargetAlpha) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  SetClipRectangle(mClipRect);
  // Matches the PushViewport of BeginRenderTarget; each target that was started needs exactly one
  // end to keep the stack level.
  PopViewport();
}

// Works on the locked pixels. A texture without alpha, or one that cannot be locked, is left as it
// is.
void TGLDisplayHandler::FillOpaqueAlpha(const std::shared_ptr<TTexture>& texture) {
  if (!texture || !texture->HasAlpha()) return;
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!texture->Lock(&pixels, &pitch)) return;
  // The pitch counts pixels, not bytes, as it indexes a TColor32 array; it may be larger than the
  // width.
  for (unsigned y = 0; y < unsigned(texture->GetHeight()); ++y)
    for (unsigned x = 0; x < unsigned(texture->GetWidth()); ++x) pixels[size_t(y) * pitch + x].SetAlpha(255);
  texture->Unlock();
}

// Turns the coverage drawn into an alpha target into the texture's alpha and leaves its colours
// alone. Called while the target's framebuffer is bound.
void TGLDisplayHandler::CopyBackAlpha(const std::shared_ptr<TTexture>& texture) {
  if (!texture || !texture->HasAlpha()) return;
  int w = int(texture->GetWidth()), h = int(texture->GetHeight());
  std::vector<TColor32> region(size_t(w) * size_t(h));
  BeforeDirectGL();
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, WindowY(0, h), w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, region.data());
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!texture->Lock(&pixels, &pitch)) return;
  // Red, green and blue carry the same coverage, so reading blue is enough: a half covered pixel
  // gives an alpha of about 128. Rows match one to one, as the region holds image row 0 first.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[size_t(y) * pitch + x].SetAlpha(region[size_t(y) * w + x].Blue());
  texture->Unlock();
}

// ---- fills ---------------------------------------------------------------------------

void TGLDisplayHandler::FillRect(int left, int top, int right, int bottom, const TColor& colour,
                                 std::shared_ptr<TTexture> texture) {
  // With a texture the fill goes to its data and not to the current surface, and nothing below
  // applies.
  if (texture) {
    if (TGLTextureData* data = GLDataOf(texture)) data->FillRect(left, top, right, bottom, colour, mAvoidFillRect16);
    return;
  }
  BeforeDirectGL();
  // An alpha target cannot take the quick clear: it needs the fill's alpha as coverage in red,
  // green and blue, which only the texture combine produces.
  bool alphaTarget = mRenderTarget && mRenderTargetMode == TRenderer::kRenderTargetAlpha;
  if (!alphaTarget && TRenderer::GetInstance()->In2d()) {
    // In a 2D block nothing tests, blends, lights or textures the fill: its
    // pixels take the colour as it is, which a clear of the same pixels
    // writes at a fraction of the cost of drawing them.
    ClearRect(TRect(left, top, right, bottom), colour);
    return;
  }
  int savedBlend = mBlendMode;
  if (alphaTarget) {
    EnableTexturing(true);
    BindTexture(WhiteTexture());
    // Changed for this fill alone; savedBlend goes back into mBlendMode at the end.
    mBlendMode = TRenderer::kBlendNormal;
    ApplyBlendMode();
  } else {
    EnableTexturing(false);
    EnableBlend(false, 0, 0);
  }
  glMatrixMode(GL_MODELVIEW);
  // Both matrices are pushed, so the projection described by mLoadedOrtho is in place again after
  // the fill.
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  if (mRenderTarget) {
    int w = int(mRenderTarget->GetWidth()), h = int(mRenderTarget->GetHeight());
    // y runs downwards here, while the rectangle below is given as h minus y. For a target 100
    // high, top 10 becomes y 90, which is OpenGL row 10: image row 10 of the region.
    glOrtho(0, w, h, 0, mNear, mFar);
    PushViewport(0, 0, w, h);
    if (alphaTarget) SetCoverageCombine(true);
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    glRectf(float(left), float(h - bottom), float(right), float(h - top));
    PopViewport();
  } else {
    int dw = mDisplayRect.width, dh = mDisplayRect.height;
    // On the display y runs upwards from the bottom, so dh minus top puts the rectangle at its
    // place counted from the top.
    glOrtho(0, dw, 0, dh, mNear, mFar);
    PushViewport(0, 0, dw, dh);
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    glRectf(float(left), float(dh - top), float(right), float(dh - bottom));
    PopViewport();
  }
  if (alphaTarget) {
    mBlendMode = savedBlend;
    SetCoverageCombine(false);
    BindTexture(0);
  }
  // The current colour outlasts the call and would tint later drawing that has no colour array.
  glColor4f(1, 1, 1, 1);
  // Pops the projection first, which relies on the matrix mode still being the projection at this
  // point.
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// glClear ignores the viewport and the matrices and is bounded by the scissor box, so the
// rectangle becomes that box. A fill from x 10 to 50 under a clip from 30 to 100 clears 30 to 50.
void TGLDisplayHandler::ClearRect(const TRect& rect, const TColor& colour) {
  TRect pixels;
  pixels.Intersect(rect, mClipRect);
  pixels.Intersect(pixels, SurfaceRect());
  if (pixels.IsEmpty()) return;
  ApplyScissor(pixels);
  glClearColor(colour.r, colour.g, colour.b, colour.a);
  glClear(GL_COLOR_BUFFER_BIT);
  // Later draws expect the scissor box of the clip rectangle, not that of this fill.
  ApplyScissor(mClipRect);
}

// ---- vertex drawing -------------------------------------------------------------------

unsigned char* TGLDisplayHandler::MakeColorArray(const TColor32* first, unsigned strideBytes, unsigned count) {
  // The caller owns the array and frees it with delete[]. DrawNow uses FillColorArray with its own
  // buffer and so avoids an allocation for each draw.
  unsigned char* colours = new unsigned char[size_t(count) * 4];
  FillColorArray(colours, first, strideBytes, count);
  return colours;
}

void TGLDisplayHandler::FillColorArray(unsigned char* colours, const TColor32* first, unsigned strideBytes,
                                       unsigned count) {
  const unsigned char* at = reinterpret_cast<const unsigned char*>(first);
  // The step is in bytes, so colours can be picked out of larger vertices: with a stride of 32,
  // colour i lies 32 * i bytes after the first.
  for (unsigned i = 0; i < count; ++i, at += strideBytes) {
    TColor32 c = *reinterpret_cast<const TColor32*>(at);
    // OpenGL reads the four bytes as red, green, blue and alpha, whatever the order inside
    // TColor32.
    colours[i * 4 + 0] = c.Red();
    colours[i * 4 + 1] = c.Green();
    colours[i * 4 + 2] = c.Blue();
    colours[i * 4 + 3] = c.Alpha();
  }
}

// Returns whether the coverage combine was switched to replace.
bool TGLDisplayHandler::PrepareTexturing(int type) {
  bool alphaTarget = mRenderTarget && mRenderTargetMode == TRenderer::kRenderTargetAlpha;
  // A texture whose name is negative counts as no texture.
  if (!IsUntexturedType(type) && mBoundTexture && mBoundTexture->GetGLName() >= 0) {
    EnableTexturing(true);
    BindTexture(GLuint(mBoundTexture->GetGLName()));
    ApplyFilteringMode(mBoundTexture, true);
    ApplyTextureMapMode(mBoundTexture);
    return false;
  }
  if (alphaTarget) {
    EnableTexturing(true);
    BindTexture(WhiteTexture());
    // Without a texture the coverage is the vertex alpha alone. The true result tells DrawNow to
    // go back to modulate after the draw.
    SetCoverageCombine(true);
    return true;
  }
  EnableTexturing(false);
  return false;
}

void TGLDisplayHandler::DrawVertices(int type, const TVertexSet& set) { Draw(type, set, nullptr, 0); }

void TGLDisplayHandler::DrawIndexedVertices(int type, const TVertexSet& set, unsigned short* indices, int count) {
  Draw(type, set, indices, count);
}

void TGLDisplayHandler::Draw(int type, const TVertexSet& set, unsigned short* indices, int count) {
  const unsigned n = set.GetCount();
  // Whole primitives only: the lines or triangles of two draws must not run
  // into each other. The indexed projection differs, so indexed draws go
  // on their own.
  bool whole = (type == TRenderer::kDrawLines && n % 2 == 0) || (type == TRenderer::kDrawTriangles && n % 3 == 0) ||
               type == TRenderer::kDrawTriangleFan;
  // Strips, points, other vertex kinds and draws outside a 2D block cannot join a batch and take
  // the direct way below.
  if (mBatching && !indices && whole && n >= 2 && set.GetVertices() && set.GetKind() == TVertexSet::kTransformedLit &&
      TRenderer::GetInstance()->In2d()) {
    Gather(type, set);
    return;
  }
  // Earlier gathered draws go out first, so this one lands on top of them as the call order
  // demands.
  FlushDraws();
  DrawNow(type, set, indices, indices ? GL_UNSIGNED_SHORT : 0, count, indices != nullptr);
}

void TGLDisplayHandler::Gather(int type, const TVertexSet& set) {
  // All vertices of a batch are sent under one projection, so a pending change is dealt with
  // before this draw joins.
  if (mProjectionDirty) ApplyOrthogonalProjection();
  const bool lines = type == TRenderer::kDrawLines;
  TGLTextureData* texture = lines ? nullptr : mBoundTexture;  // lines draw untextured
  if (!mBatch.mVertices.empty() &&
      (mBatch.mLines != lines || mBatch.mTexture != texture || mBatch.mBlendMode != mBlendMode))
    FlushDraws();
  mBatch.mLines = lines;
  // A bare pointer that the batch does not own: the texture data has to live until the batch is
  // sent.
  mBatch.mTexture = texture;
  mBatch.mBlendMode = mBlendMode;
  const auto* vertices = static_cast<const TTransformedLitVert*>(set.GetVertices());
  const unsigned n = set.GetCount();
  // Taken after a possible flush, so it is 0 for a new batch. A fan of 4 vertices joining a batch
  // that holds 4 adds the indices 4, 5, 6 and 4, 6, 7.
  const unsigned base = unsigned(mBatch.mVertices.size());
  mBatch.mVertices.insert(mBatch.mVertices.end(), vertices, vertices + n);
  // Lines need no indices: FlushDraws sends them as a plain run of vertex pairs.
  if (lines) return;
  if (type == TRenderer::kDrawTriangleFan) {
    // The fan's own triangles, in its order.
    for (unsigned i = 1; i + 1 < n; ++i) mBatch.mIndices.insert(mBatch.mIndices.end(), {base, base + i, base + i + 1});
  } else {
    // Separate triangles get running indices so that they can share a batch with fans.
    for (unsigned i = 0; i < n; ++i) mBatch.mIndices.push_back(base + i);
  }
}

void TGLDisplayHandler::FlushDraws() {
  // The mFlushing test stops a flush reached from inside DrawNow from sending the same batch
  // again.
  if (mBatch.mVertices.empty() || mFlushing) return;
  mFlushing = true;
  // The batch's texture and blend mode, which later calls may have replaced.
  TGLTextureData* bound = mBoundTexture;
  int blend = mBlendMode;
  mBoundTexture = mBatch.mTexture;
  mBlendMode = mBatch.mBlendMode;
  TVertexSet set(mBatch.mVertices.data(), unsigned(mBatch.mVertices.size()));
  if (mBatch.mLines)
    DrawNow(TRenderer::kDrawLines, set, nullptr, 0, 0, false);
  else
    DrawNow(TRenderer::kDrawTriangles, set, mBatch.mIndices.data(), GL_UNSIGNED_INT, int(mBatch.mIndices.size()),
            false);
  // The caller's texture and blend mode return, so a flush in the middle of other work does not
  // change what is drawn next.
  mBoundTexture = bound;
  mBlendMode = blend;
  // Emptied only after the draw, which reads the vertices and indices from these vectors.
  mBatch.mVertices.clear();
  mBatch.mIndices.clear();
  mFlushing = false;
}

void TGLDisplayHandler::SetDrawBatching(bool on) {
  // Draws gathered so far are sent before the switch, so they keep their place ahead of later
  // ones.
  FlushDraws();
  mBatching = on;
}

// Applies blend, texture and projection, then sends one call. An empty set or a vertex kind other
// than the two lit ones draws nothing, though the state is still applied.
void TGLDisplayHandler::DrawNow(int type, const TVertexSet& set, const void* indices, unsigned indexType, int count,
                                bool clipProjection) {
  const bool indexed = indices != nullptr;
  const GLenum primitive = PrimitiveOf(type);
  const unsigned n = set.GetCount();
  ApplyBlendMode();
  const bool replaced = PrepareTexturing(type);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  const int kind = set.GetKind();
  if (mProjectionDirty && kind != TVertexSet::kPreScaledTransformedLit && TRenderer::GetInstance()->In2d())
    ApplyOrthogonalProjection();

  const unsigned char* base = static_cast<const unsigned char*>(set.GetVertices());
  if (base && n > 0 && (kind == TVertexSet::kTransformedLit || kind == TVertexSet::kPreScaledTransformedLit)) {
    // One colour buffer, grown as needed, serves every draw.
    if (mColourScratch.size() < size_t(n) * 4) mColourScratch.resize(size_t(n) * 4);
    unsigned char* colours = mColourScratch.data();
    // A vertex takes 32 bytes: the position at 0, the colour at 16 and the texture coordinates at
    // 24.
    FillColorArray(colours, reinterpret_cast<const TColor32*>(base + 16), 32, n);
    glDisable(GL_LIGHTING);
    glEnableClientState(GL_COLOR_ARRAY);
    // OpenGL reads client arrays during the draw call itself, so the scratch buffer is free for
    // reuse once that returns.
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
    glVertexPointer(3, GL_FLOAT, 32, base);
    glTexCoordPointer(2, GL_FLOAT, 32, base + 24);

    TRect visible;
    int ox = 0, oy = 0;
    if (kind == TVertexSet::kTransformedLit) {
      // Pixels of the viewport cut off at the left or top edge. With x at -20 and a width of 320
      // on a display 320 wide, ox is 20 and the visible part runs from 0 to 300.
      ox = mViewport.x < 0 ? -mViewport.x : 0;
      oy = mViewport.y < 0 ? -mViewport.y : 0;
      visible.Intersect(TRect(mViewport.x, mViewport.y, mViewport.x + mViewport.width, mViewport.y + mViewport.height),
                        SurfaceRect());
      if (clipProjection) visible.Intersect(visible, mClipRect);
    } else {
      // This kind is drawn against the whole surface; the viewport then limits it only through the
      // scissor box.
      visible = SurfaceRect();
      TRect scissor;
      // Worked out before PushViewport below replaces mViewport.
      scissor.Intersect(TRect(mViewport.x, mViewport.y, mViewport.x + mViewport.width, mViewport.y + mViewport.height),
                        mClipRect);
      ApplyScissor(scissor);
      PushViewport(visible);
    }
    // The projection is pushed for the draw unless the one loaded is already it.
    const TOrthoKey key{visible, ox, oy, mRenderTarget != nullptr, true};
    // The key includes whether a target is active, since the same rectangle has its rows the other
    // way up there.
    const bool loaded = mLoadedOrtho == key;
    if (!loaded) {
      glMatrixMode(GL_PROJECTION);
      // mLoadedOrtho is left alone, as this projection is popped right after the draw.
      glPushMatrix();
      LoadOrtho(visible, ox, oy);
      glMatrixMode(GL_MODELVIEW);
    }
    if (indexed)
      glDrawElements(primitive, count, GLenum(indexType), indices);
    else
      glDrawArrays(primitive, 0, GLsizei(n));
    ++mDrawCalls;
    if (!loaded) {
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    if (kind == TVertexSet::kPreScaledTransformedLit) {
      PopViewport();
      // Undoes the narrower scissor box set above for this kind.
      SetClipRectangle(mClipRect);
    }
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  if (replaced) SetCoverageCombine(false);
}

// ---- texture data host -------------------------------------------------------------------

void TGLDisplayHandler::DrawTexturedQuad(TGLTextureData* texture, TTransformedLitVert* vertices) {
  TSavedDrawState saved(this);
  TGLTextureData* bound = mBoundTexture;
  TRenderer* renderer = TRenderer::GetInstance();
  bool entered2d = !renderer->In2d();
  if (entered2d) Begin2d();
  TRect clip = mClipRect;
  PushViewport(SurfaceRect());
  SetClipRectangle(SurfaceRect());
  mBoundTexture = texture;
  mBlendMode = TRenderer::kBlendOpaque;
  TVertexSet set(vertices, 4);
  // The draw may only be gathered here. The batch copies the vertices and notes the texture and
  // blend mode, so the caller's array and the state restored below do not affect it.
  DrawVertices(TRenderer::kDrawTriangleFan, set);
  mBoundTexture = bound;
  SetClipRectangle(clip);
  if (entered2d) End2d();
  PopViewport();
}
