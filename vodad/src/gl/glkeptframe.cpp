// The kept frame: a copy of the last frame presented, from which a frame
// that changes one small region (a caret's blink) is made by copying it back
// and drawing the region alone. On a software renderer drawing the whole
// screen costs far more than the two copies. ODETTE_WHOLE_FRAMES draws
// every frame whole (to compare); with ODETTE_FRAME_LOG each frame drawn over
// the kept one says so.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstdlib>

#include "core/base/debug.h"
#include "gl/gldisplayhandler.h"

bool TGLDisplayHandler::RestoreKeptFrame(const TRect& region) {
  static const bool sWholeFrames = std::getenv("ODETTE_WHOLE_FRAMES") != nullptr;
  static const bool sLogFrames = std::getenv("ODETTE_FRAME_LOG") != nullptr;
  FlushDraws();
  const int w = mDisplayRect.width, h = mDisplayRect.height;
  if (sWholeFrames || !mKeptValid || mRenderTarget || mKeptWidth != w || mKeptHeight != h) return false;
  CopyKept(TRect(0, 0, w, h), false);
  mLimit.Intersect(region, TRect(0, 0, w, h));
  mLimited = true;
  mKeptSpoiled = false;
  ApplyScissor(mClipRect);
  if (sLogFrames)
    WriteDbg("frame drawn over the kept one but for %d,%d %dx%d", mLimit.left, mLimit.top, mLimit.Width(),
             mLimit.Height());
  return true;
}

void TGLDisplayHandler::KeepFrame(bool keep) {
  FlushDraws();
  const bool limited = mLimited;
  mLimited = false;
  ApplyScissor(mClipRect);
  if (!keep || mRenderTarget || !EnsureKeptBuffer()) {
    mKeptValid = false;
    return;
  }
  // A limited frame changed its region only: the rest is kept already.
  CopyKept(limited ? mLimit : TRect(0, 0, mKeptWidth, mKeptHeight), true);
  mKeptValid = !mKeptSpoiled;
  mKeptSpoiled = false;
}

void TGLDisplayHandler::CopyKept(const TRect& r, bool toKept) {
  if (r.IsEmpty()) return;
  BeforeDirectGL();
  // A blit meets the scissor box: the copy covers r whatever the clip.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, toKept ? 0 : mKeptFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toKept ? mKeptFbo : 0);
  // r has a top-left origin; both buffers count rows from the bottom.
  const int y0 = mKeptHeight - r.bottom, y1 = mKeptHeight - r.top;
  glBlitFramebuffer(r.left, y0, r.right, y1, r.left, y0, r.right, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glEnable(GL_SCISSOR_TEST);
}

bool TGLDisplayHandler::EnsureKeptBuffer() {
  const int w = mDisplayRect.width, h = mDisplayRect.height;
  if (mKeptFbo && mKeptWidth == w && mKeptHeight == h) return true;
  BeforeDirectGL();
  DeleteKeptBuffer();
  if (w <= 0 || h <= 0) return false;
  mKeptColor = NewFrameTexture(w, h);
  glGenFramebuffers(1, &mKeptFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, mKeptFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mKeptColor, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // Frames are then drawn whole, as without a kept frame.
    DeleteKeptBuffer();
    return false;
  }
  mKeptWidth = w;
  mKeptHeight = h;
  return true;
}

void TGLDisplayHandler::DeleteKeptBuffer() {
  if (mKeptFbo && SDL_GL_GetCurrentContext()) {
    glDeleteFramebuffers(1, &mKeptFbo);
    glDeleteTextures(1, &mKeptColor);
  }
  mKeptFbo = mKeptColor = 0;
  mKeptWidth = mKeptHeight = 0;
  mKeptValid = false;
}
