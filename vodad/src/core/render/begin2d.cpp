/*
 * Keeps the renderer's answer to Begin2d and clears it before End2d, so repeated calls do nothing.
 */
#include "core/render/begin2d.h"

#include "core/render/renderer.h"

TBegin2d::TBegin2d() : mActive(TRenderer::GetInstance()->Begin2d()) {}

TBegin2d::~TBegin2d() { Done(); }

void TBegin2d::Done() {
  if (!mActive) return;
  mActive = false;
  TRenderer::GetInstance()->End2d();
}
