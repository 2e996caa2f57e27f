#pragma once
// A window whose children are sorted into numbered layers, one of which is
// shown at a time (a button keeps one layer per state). A child may stand in
// several layers.
#include <vector>

#include "core/ui/window.h"

class TLayeredWindow : public TWindow {
  VODAD_WINDOW_CLASS(TLayeredWindow, TWindow)

 public:
  static constexpr int kAllLayers = -1;

  explicit TLayeredWindow(unsigned count);
  ~TLayeredWindow() override;
  bool AdoptChild(TWindow* child, bool notify) override;
  void OrphanChild(TWindow* child) override;

  // Layers outside 0 .. count - 1 (other than kAllLayers) are ignored.
  void SetCurrentLayer(int layer);
  int GetCurrentLayer() const { return mCurrentLayer; }
  unsigned GetLayerCount() const { return unsigned(mLayers.size()); }
  const std::vector<TWindow*>& GetLayer(unsigned layer) const { return mLayers[layer]; }

 private:
  int mCurrentLayer = 0;
  std::vector<std::vector<TWindow*>> mLayers;
};
