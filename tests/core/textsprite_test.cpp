// ctest-labels: render;display
#include "core/text/textsprite.h"

#include "core/text/textgraphic.h"
#include "core/text_display_fixture.h"

namespace {

// Checks how a text sprite places, scales, orders and measures itself. The flags and the box size
// give an origin within the box, the matrix gives position, scale and angle, and PlaceText
// combines them into the placement of the text. Most tests read these numbers directly. The last
// one draws a sprite tree on black and measures the lit pixels with InkOf, to see that the text
// stays inside its scaled box.
class TextSpriteTest : public TextDisplayFixture {
 protected:
  // The inked pixels of a frame with the sprite tree drawn on black.
  TRect InkOf(TSprite& root, int* count) {
    BeginFrame();
    root.Draw(TDrawSpec(), -1);
    EndFrame();
    std::vector<TColor32> frame = mHandler->ReadFrame(TRect(0, 0, kWidth, kHeight));
    // Starts inside out, so the first lit pixel sets all four edges. With no ink it stays that
    // way, and callers must look at the count before they trust the edges.
    TRect ink(kWidth, kHeight, 0, 0);
    *count = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if ((uint32_t(frame[size_t(y) * kWidth + size_t(x)]) & 0xFFFFFF) == 0) continue;
        ++*count;
        // Right and bottom lie one past the last lit pixel: a single pixel at (3, 4) gives the box
        // 3, 4, 4, 5.
        ink = TRect(std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1));
      }
    return ink;
  }
};

// A child that records when it is drawn.
class TRecordingSprite : public TSprite {
 public:
  TRecordingSprite(int layer, std::vector<int>* log) : TSprite(layer), mLog(log) {}
  // Logs the layer before drawing on, so the log lists sprites in the order their drawing begins.
  void Draw(const TDrawSpec& parent, int depth) override {
    mLog->push_back(GetLayer());
    TSprite::Draw(parent, depth);
  }
  // Belongs to the test and must outlive the sprite.
  std::vector<int>* mLog;
};

TDrawSpec Translated(float x, float y) {
  TDrawSpec spec;
  // Row 2 is the translation, with 1 as its homogeneous part.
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
  // Position less origin: 400 - 100 = 300 across and 300 - 20 = 280 down.
  EXPECT_EQ(placement.mPosition.x, 300.0f);
  EXPECT_EQ(placement.mPosition.y, 280.0f);

  auto plain = TTextSprite::Create(10, 10, 0, nullptr, 12, TColor(0, 0, 0, 1), 0);
  // A null font name gives the same font as the plain constructor. The temporary sprite lives
  // until the whole statement ends, so its graphic can still be asked here.
  EXPECT_EQ(plain->GetTextGraphic()->GetFont(), TTextSprite(1, 1, 0).GetTextGraphic()->GetFont());
}

TEST_F(TextSpriteTest, OriginFollowsFlagsAndBoxSize) {
  TTextSprite sprite(200, 40, 0);
  // Flag 1 centres across and 2 puts the origin at the right edge; 4 centres down and 8 puts it at
  // the bottom. When both flags of a pair are set, the centring one wins: 1 | 2 gives 100, not
  // 200.
  struct Case {
    unsigned flags;
    float x, y;
  } cases[] = {{2 | 8, 200, 40}, {1 | 2, 100, 0}, {4 | 8, 0, 20}, {0, 0, 0}, {1 | 4, 100, 20}};
  for (const Case& c : cases) {
    sprite.SetFlags(c.flags);
    EXPECT_EQ(sprite.GetOrigin().x, c.x) << c.flags;
    EXPECT_EQ(sprite.GetOrigin().y, c.y) << c.flags;
  }
  // The flags are still 1 | 4 from the last case, so the resized box must move the origin to its
  // new centre.
  sprite.SetTextRect(300, 60);
  EXPECT_EQ(sprite.GetOrigin().x, 150.0f);
  EXPECT_EQ(sprite.GetOrigin().y, 30.0f);
  EXPECT_EQ(sprite.GetTextWidth(), 300u);
}

TEST_F(TextSpriteTest, ScaleAndAngleComeFromTheFirstRow) {
  TTextSprite sprite(10, 10, 0);
  // The scale is the length of the row in all three components, the angle its direction in x and
  // y, in degrees. (3, 0, 4) has length 5 and angle 0.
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
  // Added in the opposite order to the one expected, so the log shows sorting by layer and not
  // insertion order.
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
  // An empty box has its left edge far to the right of its right edge, so merging any real box
  // replaces both.
  EXPECT_EQ(empty.left, 10000000);
  EXPECT_EQ(empty.right, -10000000);
  EXPECT_FALSE(sprite.HitTest(TPoint{0, 0}, TDrawSpec(), 0, -1));

  auto parent = std::make_shared<TTextSprite>(100, 20, 0);
  auto child = TSprite::Create(0, MakeTexture(10, 10, std::vector<uint32_t>(100, 0xffffffffu)));
  child->mSpec = Translated(50, 50);
  parent->AddChild(child);
  const TRect box = parent->GetRect(TDrawSpec(), -1);
  // The 10 by 10 texture is centred on (50, 50), so it spans 45 to 55 both ways, and x = 56 below
  // misses it.
  EXPECT_EQ(box.left, 45);
  EXPECT_EQ(box.bottom, 55);
  EXPECT_TRUE(parent->HitTest(TPoint{50, 50}, TDrawSpec(), 255, -1));
  EXPECT_FALSE(parent->HitTest(TPoint{56, 50}, TDrawSpec(), 0, -1));
  EXPECT_TRUE(parent->IsKindOf(TSprite::ClassId()));
  EXPECT_TRUE(parent->IsKindOf(TTextSprite::ClassId()));
  EXPECT_FALSE(child->IsKindOf(TTextSprite::ClassId()));
}

TEST_F(TextSpriteTest, ABoxScaledWithItsParentStillHoldsItsLine) {
  // A line that just fits its box at scale 1, on a parent drawn larger (the
  // front page zooming in) and smaller (spinning in): it shows at every
  // scale, inside the box scaled about the sprite's position.
  for (unsigned flags : {1u | 4u, 1u, 1u | 8u}) {
    for (float scale : {0.5f, 1.0f, 1.6f, 2.5f}) {
      SCOPED_TRACE(testing::Message() << "flags " << flags << ", scale " << scale);
      auto parent = TSprite::Create(0);
      parent->mSpec.mMatrix.Identity();
      parent->mSpec.mMatrix.Scale(scale, scale);
      parent->mSpec.mMatrix[2] = TVec3(160, 120, 1);
      auto text = TTextSprite::Create(60, 22, flags, texttest::kFont, 20, TColor(1, 1, 1, 1), 0);
      text->SetText("abc");
      parent->AddChild(text);
      int inked = 0;
      const TRect ink = InkOf(*parent, &inked);
      // Rules out text that vanished, for which the edge checks below would mean nothing.
      ASSERT_GT(inked, 20);
      const TVec2 origin = text->GetOrigin();
      // The one pixel allows for rounding. With flags 1 | 4 the origin is (30, 11), so at scale
      // 2.5 the ink must stay between x = 84 and x = 236.
      EXPECT_GE(ink.left, 160 - int(origin.x * scale) - 1);
      EXPECT_LE(ink.right, 160 + int((60 - origin.x) * scale) + 1);
      EXPECT_GE(ink.top, 120 - int(origin.y * scale) - 1);
      EXPECT_LE(ink.bottom, 120 + int((22 - origin.y) * scale) + 1);
    }
  }
}

}  // namespace
