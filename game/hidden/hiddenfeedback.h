#pragma once
// The feedback layer of the hidden-object view: the heroine's thoughts,
// tutorial popups and short effects (the cross of a missed click), with the
// scene's own prompts added. A stand-in until the feedback layer and the
// scene tutorials are built: it shows nothing, takes no event and never
// holds a popup. Its operations are those the view calls of the real layer.
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/render/sprite.h"

class HiddenGame;
class TClock;

class HiddenFeedback : public TSprite {
 public:
  static int ClassId();
  str GetTypeName() const override { return "HiddenFeedback"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit HiddenFeedback(int layer) : TSprite(layer) {}
  static std::shared_ptr<HiddenFeedback> Create(int layer) { return std::make_shared<HiddenFeedback>(layer); }

  void SetClock(TClock*) {}
  void Init(int, bool) {}
  void SetGame(HiddenGame* game) { mGame = game; }
  void Evolve() {}
  void EvolveThoughtBubble() {}
  bool OnMouseDown(const TPoint&) { return false; }
  bool OnMouseUp(const TPoint&) { return false; }
  bool OnMouseMove(const TPoint&) { return false; }
  bool HitTest(const TPoint&, const TDrawSpec&, int, int) override { return false; }
  bool IsPopup() const { return false; }
  void AddCurrentThought(str, bool, bool) {}
  void AddSpriteFx(str, int, const TPoint&) {}
  void ShowLastThought() {}
  void SaveProgress(str) {}
  void LoadProgress(str) {}

 private:
  HiddenGame* mGame = nullptr;
};
