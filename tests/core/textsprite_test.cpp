// ctest-labels: render;display
#include "core/text/textsprite.h"

#include "core/text/textgraphic.h"
#include "gl/render_fixture.h"

namespace {

class TextSpriteTest : public RenderFixture {};

// A child that records when it is drawn.
class TRecordingSprite : public TSprite {
 public:
  TRecordingSprite(int layer, std::vector<int>* log) : TSprite(layer), mLog(log) {}
  void Draw(const TDrawSpec& parent, int depth) override {
    mLog->push_back(GetLayer());
    TSprite::Draw(parent, depth);
  }
  std::vector<int>* mLog;
};

TDrawSpec Translated(float x, float y) {
  TDrawSpec spec;
  spec.mMatrix[2] = TVec3(x, y, 1);
  return spec;
}

TEST_F(TextSpriteTest, CreatePlacesTheBoxByItsFlags) {
  auto sprite = TTextSprite::Create(200, 40, 1 | 4, "", 24, TColor(1, 1, 1, 1), 5);
  EXPECT_EQ(sprite->GetLayer(), 5);
  EXPECT_EQ(sprite->GetOrigin().x, 100.0f);
  EXPECT_EQ(sprite->GetOrigin().y, 20.0f);
  EXPECT_EQ(sprite->GetTextGraphic()->GetLineHeight(), 24u);
  EXPECT_EQ(sprite->GetTextGraphic()->GetFlags(), 5u);
  EXPECT_TRUE(sprite->GetTextGraphic()->mSpriteRender);
  EXPECT_EQ(sprite->GetColor().g, 1.0f);
  EXPECT_EQ(sprite->shared_from_this(), sprite);
  sprite->mSpec = Translated(400, 300);
  const auto placement = sprite->PlaceText(sprite->mSpec.Combine(TDrawSpec()));
  EXPECT_EQ(placement.mPosition.x, 300.0f);
  EXPECT_EQ(placement.mPosition.y, 280.0f);

  auto plain = TTextSprite::Create(10, 10, 0, nullptr, 12, TColor(0, 0, 0, 1), 0);
  EXPECT_EQ(plain->GetTextGraphic()->GetFont(), TTextSprite(1, 1, 0).GetTextGraphic()->GetFont());
}

TEST_F(TextSpriteTest, OriginFollowsFlagsAndBoxSize) {
  TTextSprite sprite(200, 40, 0);
  struct Case {
    unsigned flags;
    float x, y;
  } cases[] = {{2 | 8, 200, 40}, {1 | 2, 100, 0}, {4 | 8, 0, 20}, {0, 0, 0}, {1 | 4, 100, 20}};
  for (const Case& c : cases) {
    sprite.SetFlags(c.flags);
    EXPECT_EQ(sprite.GetOrigin().x, c.x) << c.flags;
    EXPECT_EQ(sprite.GetOrigin().y, c.y) << c.flags;
  }
  sprite.SetTextRect(300, 60);
  EXPECT_EQ(sprite.GetOrigin().x, 150.0f);
  EXPECT_EQ(sprite.GetOrigin().y, 30.0f);
  EXPECT_EQ(sprite.GetTextWidth(), 300u);
}

TEST_F(TextSpriteTest, ScaleAndAngleComeFromTheFirstRow) {
  TTextSprite sprite(10, 10, 0);
  struct Case {
    TVec3 row;
    float scale, angle;
  } cases[] = {{TVec3(0, 2, 0), 2, 90}, {TVec3(-1, 0, 0), 1, 180}, {TVec3(3, 0, 4), 5, 0}};
  for (const Case& c : cases) {
    TDrawSpec spec;
    spec.mMatrix[0] = c.row;
    const auto placement = sprite.PlaceText(spec);
    EXPECT_FLOAT_EQ(placement.mScale, c.scale);
    EXPECT_FLOAT_EQ(placement.mAngle, c.angle);
  }
}

TEST_F(TextSpriteTest, DrawsNegativeChildrenFirstAndNothingWhenHidden) {
  std::vector<int> log;
  auto sprite = TTextSprite::Create(100, 20, 0, "", 12, TColor(1, 1, 1, 1), 0);
  sprite->SetText("drawn");
  sprite->AddChild(std::make_shared<TRecordingSprite>(0, &log));
  sprite->AddChild(std::make_shared<TRecordingSprite>(-1, &log));
  BeginFrame();
  sprite->Draw(TDrawSpec(), -1);
  sprite->SetVisible(false);
  sprite->Draw(TDrawSpec(), -1);
  EndFrame();
  EXPECT_EQ(log, (std::vector<int>{-1, 0}));
}

TEST_F(TextSpriteTest, BoxIsTheTexturesAndChildrensNotTheText) {
  TTextSprite sprite(100, 20, 0);
  sprite.SetText("not part of the box");
  const TRect empty = sprite.GetRect(TDrawSpec(), -1);
  EXPECT_EQ(empty.left, 10000000);
  EXPECT_EQ(empty.right, -10000000);
  EXPECT_FALSE(sprite.HitTest(TPoint{0, 0}, TDrawSpec(), 0, -1));

  auto parent = std::make_shared<TTextSprite>(100, 20, 0);
  auto child = TSprite::Create(0, MakeTexture(10, 10, std::vector<uint32_t>(100, 0xffffffffu)));
  child->mSpec = Translated(50, 50);
  parent->AddChild(child);
  const TRect box = parent->GetRect(TDrawSpec(), -1);
  EXPECT_EQ(box.left, 45);
  EXPECT_EQ(box.bottom, 55);
  EXPECT_TRUE(parent->HitTest(TPoint{50, 50}, TDrawSpec(), 255, -1));
  EXPECT_FALSE(parent->HitTest(TPoint{56, 50}, TDrawSpec(), 0, -1));
  EXPECT_TRUE(parent->IsKindOf(TSprite::ClassId()));
  EXPECT_TRUE(parent->IsKindOf(TTextSprite::ClassId()));
  EXPECT_FALSE(child->IsKindOf(TTextSprite::ClassId()));
}

}  // namespace
