// ctest-labels: hud;display
#include "game/hud/extendedtext.h"

#include "core/text/textgraphic.h"
#include "widgetstestsupport.h"

using widgetstest::Text;

namespace {

// "test.mvec" at line height 10: a letter is a 4 x 8 pixel box.
class ExtendedTextTest : public widgetstest::WidgetsFixture {
 protected:
  std::shared_ptr<ExtendedText> Make(unsigned flags, const TColor& colour) {
    return ExtendedText::Create(20, 20, flags, texttest::kFont, 10, colour, 3);
  }
  // Goes row by row from the top, so two textures of one size can be compared as plain vectors.
  static std::vector<uint32_t> Pixels(const std::shared_ptr<TTexture>& texture) {
    std::vector<uint32_t> out;
    for (int y = 0; y < texture->GetHeight(); ++y)
      for (int x = 0; x < texture->GetWidth(); ++x) out.push_back(Pixel(texture, x, y));
    return out;
  }
};

TEST_F(ExtendedTextTest, TheTwinFollowsEverySetterAndShowsOnDemand) {
  auto text = Make(0, TColor(1, 0, 0, 1));
  const auto& twin = text->GetTwin();
  EXPECT_EQ(twin->GetParent(), text.get());
  EXPECT_EQ(twin->GetLayer(), 3);
  // One pixel right and one up, as y grows downwards; being a child's offset, it is counted from
  // the text.
  EXPECT_EQ(twin->mSpec.mMatrix[2].x, 1.0f);
  EXPECT_EQ(twin->mSpec.mMatrix[2].y, -1.0f);
  EXPECT_FALSE(text->IsShowingPopText());

  text->SetText("abc");
  text->SetColor(TColor(0, 1, 0, 1));
  text->SetFlags(5);
  text->SetFont("");
  text->SetLineHeight(14);
  text->SetTextRect(30, 40);
  // The cast gives both list entries one type, which the loop over the braces needs. Each setter
  // was called on the text alone, so the twin's values show that it was passed on.
  for (TTextSprite* sprite : {static_cast<TTextSprite*>(text.get()), twin.get()}) {
    EXPECT_EQ(Text(sprite->GetText()), "abc");
    EXPECT_EQ(sprite->GetColor().g, 1.0f);
    EXPECT_EQ(sprite->GetFlags(), 5u);
    EXPECT_EQ(sprite->GetTextGraphic()->GetLineHeight(), 14u);
    EXPECT_EQ(sprite->GetTextWidth(), 30u);
    EXPECT_EQ(sprite->GetTextHeight(), 40u);
  }
  // Which font the empty name gives is left open here; both sprites just have to hold the same
  // one.
  EXPECT_EQ(text->GetTextGraphic()->GetFont(), twin->GetTextGraphic()->GetFont());
  EXPECT_EQ(Text(text->GetRememberedText()), "abc");
  EXPECT_EQ(text->GetLineHeight(), 14u);

  text->ShowPopText(true);
  EXPECT_TRUE(text->IsShowingPopText());
  // White goes to both sprites, so the black that hiding sets shows on the text alone.
  text->SetColor(TColor(1, 1, 1, 1));
  text->ShowPopText(false);
  EXPECT_FALSE(text->IsShowingPopText());
  EXPECT_EQ(text->GetColor().r, 0.0f) << "hiding the pop text still turns the text black";
  EXPECT_EQ(text->GetColor().a, 1.0f);
  EXPECT_EQ(twin->GetColor().r, 1.0f) << "the twin keeps its colour";
}

TEST_F(ExtendedTextTest, EmbossBakesTheTextOverItsShadowOnePixelUpAndLeft) {
  auto text = Make(0, TColor(1, 1, 1, 1));
  text->SetText("a");
  text->Emboss(true);
  const std::shared_ptr<TTexture>& texture = text->TTextSprite::GetTexture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetWidth(), 20);
  EXPECT_EQ(texture->GetHeight(), 20);
  EXPECT_EQ(Text(text->GetText()), "") << "the sprite draws the texture from now on";
  EXPECT_EQ(Text(text->GetRememberedText()), "a");
  EXPECT_EQ(Text(text->GetTwin()->GetText()), "a") << "the pop text still works";

  // The inked box: the shadow's and the text's, one pixel right and down of
  // it. Its first row and column are shadow alone (black, at most 0.8
  // alpha), its last ones text alone (white); inside, the text is blended
  // over the shadow by alpha (255 x 255 / (255 + 204) = 141 grey), opaque.
  int left = 20, top = 20, right = -1, bottom = -1;
  // The bounds start outside the texture, so the first inked pixel sets all four. A blank texture
  // leaves right - left at -21 and stops at the assertion below.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (TColor32(Pixel(texture, x, y)).Alpha() > 0) {
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
      }
  // right and bottom are the last inked pixels, so this asks for at least 6 columns and 10 rows,
  // enough for the sample at left + 2, top + 2 to lie well inside the box.
  ASSERT_GE(right - left, 5);
  ASSERT_GE(bottom - top, 9);
  // The shadow's column and row are checked over all 20 pixels, so even clear ones must have black
  // colour bits; the text's lines skip clear pixels. 204 is 0.8 x 255.
  for (int i = 0; i < 20; ++i) {
    for (TColor32 shadow : {TColor32(Pixel(texture, left, i)), TColor32(Pixel(texture, i, top))}) {
      EXPECT_EQ(shadow.mColor & 0xFFFFFFu, 0u) << i;
      EXPECT_LE(shadow.Alpha(), 204) << i;
    }
    for (TColor32 lit : {TColor32(Pixel(texture, right, i)), TColor32(Pixel(texture, i, bottom))})
      if (lit.Alpha() > 0) { EXPECT_EQ(lit.mColor & 0xFFFFFFu, 0xFFFFFFu) << i; }
  }
  EXPECT_TRUE(Near(Pixel(texture, left + 2, top + 2), 0xFF8D8D8Du, 2));
}

TEST_F(ExtendedTextTest, ReEmbossingRebuildsFromTheText) {
  auto text = Make(0, TColor(1, 1, 1, 1));
  text->SetText("ab");
  text->Emboss(true);
  const std::vector<uint32_t> once = Pixels(text->TTextSprite::GetTexture());
  // GetText is empty after the first emboss, so equal pixels show that the rebuild starts from the
  // remembered text and does not lay a second shadow under the baked picture.
  text->Emboss(false);
  text->Emboss(false);
  EXPECT_EQ(Pixels(text->TTextSprite::GetTexture()), once);
  text->SetText("a");
  text->Emboss(false);
  EXPECT_NE(Pixels(text->TTextSprite::GetTexture()), once);
}

TEST_F(ExtendedTextTest, TheEmbossCoversTheTextBoxWhereTheFlagsPutIt) {
  // With flags 0 the position (100, 50) is the top left of the 20 by 20 box, which spans 100 to
  // 120 and 50 to 70. With flags 5 it is the centre: 100 - 10 = 90 to 110, and 50 - 10 = 40 to 60.
  struct Case {
    unsigned flags;
    TRect box;
  } cases[] = {{0, TRect(100, 50, 120, 70)}, {5, TRect(90, 40, 110, 60)}};
  for (const Case& c : cases) {
    auto text = Make(c.flags, TColor(1, 1, 1, 1));
    text->mSpec.mMatrix[2] = TVec3(100, 50, 1);
    text->SetText("a");
    text->Emboss(true);
    const TRect box = text->GetRect(TDrawSpec(), 0);
    EXPECT_EQ(box.left, c.box.left) << c.flags;
    EXPECT_EQ(box.top, c.box.top) << c.flags;
    EXPECT_EQ(box.right, c.box.right) << c.flags;
    EXPECT_EQ(box.bottom, c.box.bottom) << c.flags;
  }
}

}  // namespace
