// ctest-labels: render;display
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/platform/platform.h"
#include "core/render/sprite.h"
#include "gl/render_fixture.h"

namespace {

// Records each draw with the draw spec it got instead of drawing.
class TRecordingTexture : public TTexture {
 public:
  // Both lists belong to the caller and must outlive the texture. The specs list may be null, in
  // which case only names are recorded.
  TRecordingTexture(std::string name, std::vector<std::string>* log, std::vector<TDrawSpec>* specs = nullptr)
      : mName(std::move(name)), mLog(log), mSpecs(specs) {}
  void DrawSprite(const TDrawSpec& spec) override {
    mLog->push_back(mName);
    if (mSpecs) mSpecs->push_back(spec);
  }

 private:
  std::string mName;
  std::vector<std::string>* mLog;
  std::vector<TDrawSpec>* mSpecs;
};

class SpriteTest : public RenderFixture {
 protected:
  // Each draw appends to both lists, so an entry's position tells when that sprite was drawn.
  TSpriteRef Recorded(const std::string& name, int layer) {
    return TSprite::Create(layer, std::make_shared<TRecordingTexture>(name, &mLog, &mSpecs));
  }
  std::vector<std::string> mLog;
  std::vector<TDrawSpec> mSpecs;
};

TEST_F(SpriteTest, DrawsChildrenInLayerOrderAroundTheParent) {
  auto parent = Recorded("parent", 0);
  // The two sprites on layer -1 show that equal layers keep the order in which they were added.
  // Negative layers go before the parent, layer 0 and above after it.
  for (auto [name, layer] : std::vector<std::pair<std::string, int>>{{"2", 2}, {"-1a", -1}, {"0", 0}, {"-1b", -1}})
    parent->AddChild(Recorded(name, layer));
  // A depth of -1 lets the draw go down into the children, unlike the depth 0 used further below.
  parent->Draw(TDrawSpec(), -1);
  EXPECT_EQ(mLog, (std::vector<std::string>{"-1a", "-1b", "parent", "0", "2"}));

  mLog.clear();
  parent->GetChildren().front()->SetLayer(5);  // "-1a" moves to the end at once
  parent->Draw(TDrawSpec(), -1);
  EXPECT_EQ(mLog, (std::vector<std::string>{"-1b", "parent", "0", "2", "-1a"}));

  mLog.clear();
  parent->Draw(TDrawSpec(), 0);
  EXPECT_EQ(mLog, (std::vector<std::string>{"parent"})) << "depth 0 leaves the children out";

  mLog.clear();
  // The last child is "-1a", now on layer 5. Making the parent visible does not bring back a child
  // that was hidden itself.
  parent->GetChildren().back()->SetVisible(false);
  parent->SetVisible(true);
  parent->Draw(TDrawSpec(), -1);
  EXPECT_EQ(mLog, (std::vector<std::string>{"-1b", "parent", "0", "2"}));
  mLog.clear();
  // A hidden parent hides its whole subtree, including children that are visible themselves.
  parent->SetVisible(false);
  parent->Draw(TDrawSpec(), -1);
  EXPECT_TRUE(mLog.empty());
}

TEST_F(SpriteTest, AddChildMovesSpritesAndRefusesCycles) {
  auto a = TSprite::Create(0), b = TSprite::Create(0), child = TSprite::Create(0), grandchild = TSprite::Create(0);
  EXPECT_TRUE(a->AddChild(child));
  EXPECT_TRUE(a->AddChild(child));
  EXPECT_EQ(a->GetChildren().size(), 1u) << "adding twice changes nothing";
  // Adding a child to another parent takes it from the old one, so a sprite has one parent at a
  // time.
  EXPECT_TRUE(b->AddChild(child));
  EXPECT_TRUE(a->GetChildren().empty());
  EXPECT_EQ(child->GetParent(), b.get());
  EXPECT_TRUE(child->AddChild(grandchild));
  // The chain is b, child, grandchild, so putting b under grandchild would close a loop.
  EXPECT_FALSE(grandchild->AddChild(b)) << "an ancestor";
  EXPECT_FALSE(grandchild->AddChild(grandchild)) << "itself";
  // The child now belongs to b, so a has nothing to remove and answers false.
  EXPECT_FALSE(a->RemoveChild(child));
  EXPECT_TRUE(b->RemoveChild(child));
  EXPECT_EQ(child->GetParent(), nullptr);

  // A parent's death frees children held nowhere else and unlinks the rest.
  std::weak_ptr<TSprite> watched = grandchild;
  grandchild.reset();
  // After RemoveChild and the reset above, child holds the last owning reference to grandchild.
  // Dropping child therefore has to free both.
  child.reset();
  EXPECT_TRUE(watched.expired());
}

TEST_F(SpriteTest, ChildrenKeepTheOrderOfAStableSortByLayer) {
  // The model appends each new child and sorts stably, as re-sorting after
  // every addition did; re-layered, removed and moved children are mixed in.
  std::mt19937 random(2024);
  auto parent = TSprite::Create(0), other = TSprite::Create(0);
  // The model holds plain pointers. They stay valid because the parent owns its children, and a
  // removed sprite is erased from the model in the same step.
  std::vector<TSprite*> model;
  auto resort = [&] {
    std::stable_sort(model.begin(), model.end(), [](TSprite* a, TSprite* b) { return a->GetLayer() < b->GetLayer(); });
  };
  auto children = [&] {
    std::vector<TSprite*> out;
    for (const TSpriteRef& child : parent->GetChildren()) out.push_back(child.get());
    return out;
  };
  std::vector<TSpriteRef> elsewhere;
  for (int i = 0; i < 1200; ++i) {
    // Layers run from -4 to 4. With nine values for hundreds of sprites, ties are frequent, and
    // ties are what a stable order is about.
    int layer = int(random() % 9) - 4;
    // 0 re-layers, 1 brings a sprite back from the other parent, 2 creates one there and 3 moves
    // one there. 4 to 9 add a new child, as do 0, 1 and 3 when their list is empty.
    unsigned what = random() % 10;
    if (what == 0 && !model.empty()) {
      // A re-layered sprite keeps its place until the sort: with A on layer 0 and B, C on layer 1,
      // setting A to 1 leaves it before B, not behind C.
      model[random() % model.size()]->SetLayer(layer);
      resort();
    } else if (what == 1 && !elsewhere.empty()) {
      TSpriteRef moved = elsewhere.back();
      elsewhere.pop_back();
      // The sprite still hangs under the other parent here. AddChild has to unlink it there and
      // put it behind its equals, as the model does by appending.
      ASSERT_TRUE(parent->AddChild(moved));
      model.push_back(moved.get());
      resort();
    } else if (what == 2) {
      auto child = TSprite::Create(layer);
      other->AddChild(child);
      elsewhere.push_back(child);
    } else if (what == 3 && !model.empty()) {
      size_t index = random() % model.size();
      // The owning reference is taken before RemoveChild, since the parent's may be the last one
      // and the sprite is still needed for the other parent.
      TSpriteRef removed = model[index]->shared_from_this();
      ASSERT_TRUE(parent->RemoveChild(removed));
      model.erase(model.begin() + long(index));
      other->AddChild(removed);
      elsewhere.push_back(removed);
    } else {
      auto child = TSprite::Create(layer);
      ASSERT_TRUE(parent->AddChild(child));
      model.push_back(child.get());
      resort();
    }
    if (i % 100 == 0) { ASSERT_EQ(children(), model) << "after step " << i; }
  }
  EXPECT_EQ(children(), model);
  // About six steps in ten add a child, some 720 of 1200, while returns and removals roughly
  // cancel out. The bound makes sure that a long list was really compared.
  EXPECT_GT(model.size(), 600u);
}

TEST_F(SpriteTest, ComposesSpecsDownTheTree) {
  auto parent = Recorded("parent", 0);
  auto child = Recorded("child", 0);
  parent->AddChild(child);
  parent->mSpec = TDrawSpec(TVec2(100, 50), 0.5f, 2.0f, kDrawMirrorX | kDrawSourceRect);
  parent->mSpec.mBlendMode = TRenderer::kBlendAdditiveAlpha;
  parent->mSpec.mColor = TColor(1, 0, 0, 1);
  // The child has its own alpha, scale and mirrors but no blend mode, so the additive mode
  // expected below can only come from the parent.
  child->mSpec = TDrawSpec(TVec2(10, 0), 0.5f, 1.0f, kDrawMirrorX | kDrawMirrorY);
  parent->Draw(TDrawSpec(TVec2(1, 1)), -1);
  ASSERT_EQ(mSpecs.size(), 2u);
  // A child on layer 0 is drawn after its parent, so entry 0 is the parent and entry 1 the child.
  const TDrawSpec& c = mSpecs[1];
  EXPECT_EQ(c.mFlags, uint32_t(kDrawMirrorY)) << "two mirrors cancel, the source bit is not passed on";
  // Alphas multiply down the tree: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(c.mAlpha, 0.25f);
  EXPECT_EQ(c.mBlendMode, TRenderer::kBlendAdditiveAlpha);
  EXPECT_EQ(c.mColor, TColor(1, 1, 1, 1)) << "a parent's tint stays its own";
  // 10 * 2 + 100 + 1 = 121. The parent's mirror flag does not turn the child's position to the
  // other side, which would give 81.
  EXPECT_FLOAT_EQ(c.mMatrix[2].x, 121.0f) << "own translation scaled by the parent, then moved";
  EXPECT_FLOAT_EQ(c.mMatrix[2].y, 51.0f);
  EXPECT_FLOAT_EQ(c.mMatrix[0].x, 2.0f);
}

TEST_F(SpriteTest, BoxesAndBoxHitTests) {
  auto texture = TTexture::Create(40, 20, true);
  auto sprite = TSprite::Create(0, texture);
  sprite->mSpec = TDrawSpec(TVec2(100, 50));
  // The 40 x 20 texture is centred on (100, 50), hence 20 to either side and 10 up and down.
  EXPECT_EQ(sprite->GetRect(TDrawSpec(), -1), TRect(80, 40, 120, 60));
  for (auto [point, inside] : std::vector<std::pair<TPoint, bool>>{
           {TPoint(80, 40), true}, {TPoint(119, 59), true}, {TPoint(120, 50), false}, {TPoint(79, 50), false}})
    EXPECT_EQ(sprite->HitTest(point, TDrawSpec(), -1, -1), inside) << point.x << "," << point.y;

  sprite->SetVisible(false);
  // Hiding a sprite takes it out of hit tests but leaves its box as it was.
  EXPECT_EQ(sprite->GetRect(TDrawSpec(), -1), TRect(80, 40, 120, 60));
  EXPECT_FALSE(sprite->HitTest(TPoint(100, 50), TDrawSpec(), -1, -1));

  auto empty = TSprite::Create(0);
  // The box of nothing is inside out, left and top far beyond right and bottom, so a union by
  // minimum and maximum takes over the first real box unchanged.
  EXPECT_EQ(empty->GetRect(TDrawSpec(), -1), TRect(10000000, 10000000, -10000000, -10000000));
  sprite->SetVisible(true);
  empty->AddChild(sprite);
  EXPECT_EQ(empty->GetRect(TDrawSpec(TVec2(5, 5)), -1), TRect(85, 45, 125, 65));
  EXPECT_FALSE(empty->HitTest(TPoint(100, 50), TDrawSpec(), -1, -1)) << "no texture, hittestchildren unset";
  // With this setting a sprite without a texture answers for its children; the point lies in the
  // child's box.
  TPlatform::SetConfig("hittestchildren", "1");
  EXPECT_TRUE(empty->HitTest(TPoint(100, 50), TDrawSpec(), -1, -1));
  TPlatform::SetConfig("hittestchildren", "");

  sprite->mSpec.mFlags = kDrawSourceRect | kDrawAtOffset;
  sprite->mSpec.mSourceRect = TRect(5, 5, 10, 8);
  sprite->mSpec.mOffset = TVec2(0, 0);
  // The expected box is 10 wide and 8 high, the right and bottom of the source rectangle, and
  // starts at the position itself because of kDrawAtOffset.
  EXPECT_EQ(sprite->GetRect(TDrawSpec(), 0), TRect(100, 50, 110, 58));
}

TEST_F(SpriteTest, CountsLiveSpritesInTheConfiguration) {
  // The counter is global, so the test compares with its value at the start and does not expect
  // zero.
  int before = gSpriteCount;
  {
    auto a = TSprite::Create(0), b = TSprite::Create(0), c = TSprite::Create(0);
    b.reset();
    // The text in the configuration has to follow both creation and destruction: three sprites
    // made, one freed, two more than before.
    EXPECT_STREQ(TPlatform::GetConfig("current_sprite_count", "").c_str(), std::to_string(before + 2).c_str());
  }
  EXPECT_STREQ(TPlatform::GetConfig("current_sprite_count", "").c_str(), std::to_string(before).c_str());
}

TEST_F(SpriteTest, PixelHitTestsSeeTransparentHoles) {
  // 8 x 8: opaque except a transparent 4 x 4 hole at its top-left and a
  // half-transparent right column.
  std::vector<uint32_t> pixels(64, 0xFF204060u);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels[size_t(y) * 8 + x] = 0x00204060u;
  for (int y = 0; y < 8; ++y) pixels[size_t(y) * 8 + 7] = 0x80204060u;
  auto sprite = TSprite::Create(0, MakeTexture(8, 8, pixels));
  sprite->mSpec = TDrawSpec(TVec2(54, 54));  // covers (50, 50)..(58, 58)
  auto root = TSprite::Create(0);
  root->AddChild(sprite);
  // A threshold of -1 tests the box alone. Otherwise the alpha under the point must reach the
  // threshold, so 255 still hits an opaque pixel.
  struct Case {
    TPoint point;
    int threshold;
    bool hit;
  };
  // (51, 51) is pixel (1, 1), inside the hole. (57, 55) is in column 7 with alpha 0x80 = 128,
  // which passes 100 but not 200. (60, 55) is outside the box.
  const Case cases[] = {
      {TPoint(51, 51), -1, true}, {TPoint(51, 51), 1, false}, {TPoint(55, 55), 1, true},
      {TPoint(55, 55), 255, true}, {TPoint(57, 55), 100, true}, {TPoint(57, 55), 200, false},
      {TPoint(60, 55), 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sprite->HitTest(c.point, TDrawSpec(), c.threshold, -1), c.hit)
        << c.point.x << "," << c.point.y << " threshold " << c.threshold;
  TPlatform::SetConfig("hittestchildren", "1");
  EXPECT_TRUE(root->HitTest(TPoint(55, 55), TDrawSpec(), 1, -1)) << "through the child";
  EXPECT_FALSE(root->HitTest(TPoint(51, 51), TDrawSpec(), 1, -1));
  TPlatform::SetConfig("hittestchildren", "");

  ASSERT_TRUE(mRenderer->BeginDraw(false));
  // The same point and threshold hit outside a frame, so the refusal comes from the open frame
  // alone.
  EXPECT_FALSE(sprite->HitTest(TPoint(55, 55), TDrawSpec(), 1, -1)) << "no pick target inside a frame";
  mRenderer->EndDraw(false);
}

}  // namespace
