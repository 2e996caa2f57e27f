#pragma once
// The node of the 2D scene graph: an optional texture, a draw spec relative
// to the parent, a layer and children sorted by layer. Children with a
// negative layer draw before the sprite's own texture. Sprites live behind
// shared handles; parents own their children, children point back weakly.
#include <list>
#include <map>
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/render/drawspec.h"

class TTexture;
class TSprite;
class TSpriteLook;

using TSpriteRef = std::shared_ptr<TSprite>;

// Live sprites, mirrored into configuration "current_sprite_count".
extern int gSpriteCount;
// The 4 x 4 target of pixel hit tests; made on the first one, released with
// the last sprite.
extern std::shared_ptr<TTexture> gPickTarget;

class TSprite : public std::enable_shared_from_this<TSprite> {
 public:
  static int ClassId();
  virtual str GetTypeName() const { return "TSprite"; }
  virtual bool IsKindOf(int classId) const { return classId == ClassId(); }

  explicit TSprite(int layer);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  static TSpriteRef Create(int layer, std::shared_ptr<TTexture> texture = nullptr);

  // depth limits the levels of children: 0 the sprite alone, -1 the whole tree.
  virtual void Draw(const TDrawSpec& parent, int depth);
  // Folds into the look what Draw would show of the subtree (same depth
  // rule): visibility, layer, spec, texture and children. A sprite that
  // draws from state of its own adds that too.
  virtual void AddLook(TSpriteLook& look, int depth) const;
  virtual bool RemoveChild(TSpriteRef child);
  // The screen box of the subtree (visible or not).
  virtual TRect GetRect(const TDrawSpec& parent, int depth);
  // Inside the box, and with a threshold of 0 or more, the drawn alpha at the
  // point reaches it.
  virtual bool HitTest(const TPoint& point, const TDrawSpec& parent, int alphaThreshold, int depth);
  virtual void SetTexture(std::shared_ptr<TTexture> texture);
  // Stable sort of the children by layer.
  virtual void ResortSprites();

  // Moves the child here from any other parent, after the children of its
  // layer and below. The sprite itself or one of its ancestors is refused,
  // since the tree would own itself.
  bool AddChild(TSpriteRef child);
  void RemoveChildren();
  void SetVisible(bool visible) { mVisible = visible; }
  bool IsVisible() const { return mVisible; }
  void SetLayer(int layer);
  int GetLayer() const { return mLayer; }
  TSprite* GetParent() const { return mParent; }
  const std::shared_ptr<TTexture>& GetTexture() const { return mTexture; }
  const std::list<TSpriteRef>& GetChildren() const { return mChildren; }

  // The sprite's own spec; owners change it directly.
  TDrawSpec mSpec;

 protected:
  TSprite* mParent = nullptr;
  bool mVisible = true;
  int mLayer;
  std::shared_ptr<TTexture> mTexture;
  std::list<TSpriteRef> mChildren;

 private:
  // Rebuilds mLastOfLayer after the list was reordered.
  void IndexLayers();
  bool PixelHit(const TPoint& point, const TDrawSpec& parent, int alphaThreshold, int depth);

  // The last child of each layer among the children, where a new child of
  // that layer goes after.
  std::map<int, std::list<TSpriteRef>::iterator> mLastOfLayer;
};
