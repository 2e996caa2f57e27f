/*
 * Forwards window drawing to the renderer singleton unless another painter has been installed with
 * SetCurrent. The default painter asks for the singleton in each call, so it holds no renderer
 * pointer and no state of its own.
 */
#include <memory>

#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/ui/windowhost.h"

namespace {

class TRendererPainter : public TWindowPainter {
 public:
  bool BeginDraw() override { return TRenderer::GetInstance()->BeginDraw(false); }
  bool BeginRegionDraw(const TRect& region, bool* limited) override {
    return TRenderer::GetInstance()->BeginRegionDraw(region, limited);
  }
  void EndDraw() override { TRenderer::GetInstance()->EndDraw(true); }
  bool BeginRenderTarget(const std::shared_ptr<TTexture>& target) override {
    return TRenderer::GetInstance()->BeginRenderTarget(target, TRenderer::kRenderTargetOpaque);
  }
  void EndRenderTarget() override { TRenderer::GetInstance()->EndRenderTarget(); }
  void GetViewport(TRect* out) override { TRenderer::GetInstance()->GetViewport(out); }
  void PushViewport(const TRect& rect) override { TRenderer::GetInstance()->PushViewport(rect); }
  void PopViewport() override { TRenderer::GetInstance()->PopViewport(); }
  TURect GetClippingRectangle() override { return TRenderer::GetInstance()->GetClippingRectangle(); }
  void PushClippingRectangle(const TURect& rect) override {
    TRenderer::GetInstance()->PushClippingRectangle(rect);
  }
  void PopClippingRectangle() override { TRenderer::GetInstance()->PopClippingRectangle(); }
  void FillRect(const TURect& rect, const TColor& color) override {
    TRenderer::GetInstance()->FillRect(rect, color, std::shared_ptr<TTexture>());
  }
  void CopyTexture(const std::shared_ptr<TTexture>& texture) override;
};

void TRendererPainter::CopyTexture(const std::shared_ptr<TTexture>& texture) {
  // A null texture is ignored; otherwise the texture draws itself, without going through the
  // renderer here.
  if (texture) texture->CopyPixels(0, 0, nullptr, std::shared_ptr<TTexture>());
}

TRendererPainter sRendererPainter;
TWindowPainter* sPainter = nullptr;

}  // namespace

// Never returns null: while nothing is installed, the static renderer painter answers.
TWindowPainter* TWindowPainter::Current() { return sPainter ? sPainter : &sRendererPainter; }
// The painter is stored as a bare pointer and not owned, so it must outlive its use here; passing
// null brings the renderer painter back.
void TWindowPainter::SetCurrent(TWindowPainter* painter) { sPainter = painter; }
