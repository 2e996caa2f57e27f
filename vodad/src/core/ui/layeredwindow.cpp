/*
 * Keeps a list of children per layer and shows a layer by switching the children's visible flags.
 * A child joins the layer that is current when it is adopted, so the layer must be selected before
 * its windows are added. The lists hold plain pointers, which OrphanChild takes out again.
 */
#include "core/ui/layeredwindow.h"

#include <algorithm>

#include "core/ui/windowmanager.h"

VODAD_IMPLEMENT_WINDOW_NOFACTORY(TLayeredWindow)

TLayeredWindow::TLayeredWindow(unsigned count) : mLayers(count) {}

TLayeredWindow::~TLayeredWindow() = default;

bool TLayeredWindow::AdoptChild(TWindow* child, bool notify) {
  if (!TWindow::AdoptChild(child, notify)) return false;
  if (mCurrentLayer == kAllLayers) {
    for (auto& layer : mLayers) layer.push_back(child);
  } else if (mCurrentLayer >= 0 && unsigned(mCurrentLayer) < mLayers.size()) {
    mLayers[unsigned(mCurrentLayer)].push_back(child);
  }
  return true;
}

void TLayeredWindow::OrphanChild(TWindow* child) {
  TWindow::OrphanChild(child);
  // A child can stand in several lists, and a pointer left in one would outlive its place in the
  // tree.
  for (auto& layer : mLayers) {
    auto it = std::find(layer.begin(), layer.end(), child);
    if (it != layer.end()) layer.erase(it);
  }
}

void TLayeredWindow::SetCurrentLayer(int layer) {
  if (layer == mCurrentLayer) return;
  // A number with no list would show nothing and lose the current layer.
  if (layer != kAllLayers && (layer < 0 || unsigned(layer) >= mLayers.size())) return;
  mCurrentLayer = layer;
  // Everything is hidden before the new layer is shown, because a child may belong to both the old
  // and the new one.
  TWindowClearFlags hide(~unsigned(kWindowVisible), false);
  ForEachChild(&hide, false);
  // For kAllLayers the list of layer 0 is the one shown.
  unsigned shown = layer == kAllLayers ? 0u : unsigned(layer);
  if (shown < mLayers.size()) {
    for (TWindow* w : mLayers[shown]) w->SetFlags(w->GetFlags() | kWindowVisible);
  }
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}
