// ctest-labels: render;display
// The look of a sprite tree: the same tree gives the same digest, and each
// change that alters what Draw shows (spec, texture, visibility, children,
// layer, a text sprite's text and colour, an animated sprite's frame)
// gives another; a hidden subtree's changes do not count.
#include "core/render/spritelook.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/anim/animatedsprite.h"
#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "gl/render_fixture.h"

namespace {

class SpriteLookTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    mRoot = TSprite::Create(0);
    mChild = TSprite::Create(1);
    mText = TTextSprite::Create(200, 40, 5, "", 20, TColor(1, 1, 1, 1), 2);
    mText->SetText("Hello");
    mMovie = TAnimatedSprite::Create(3);
    mRoot->AddChild(mChild);
    mRoot->AddChild(mText);
    mRoot->AddChild(mMovie);
  }
  uint64_t Look() const {
    TSpriteLook look;
    mRoot->AddLook(look, -1);
    return look.Digest();
  }

  TSpriteRef mRoot, mChild;
  std::shared_ptr<TTextSprite> mText;
  std::shared_ptr<TAnimatedSprite> mMovie;
};

TEST_F(SpriteLookTest, EveryChangeToWhatIsDrawnChangesTheLook) {
  std::shared_ptr<TTexture> picture = TTexture::Create(8, 8, true);
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"moved", [&] { mChild->mSpec.mMatrix[2].x = 5; }},
      {"faded", [&] { mChild->mSpec.mAlpha = 0.5f; }},
      {"tinted", [&] { mChild->mSpec.mColor.g = 0.2f; }},
      {"textured", [&] { mChild->SetTexture(picture); }},
      {"hidden", [&] { mChild->SetVisible(false); }},
      {"restacked", [&] { mChild->SetLayer(7); }},
      {"grown", [&] { mRoot->AddChild(TSprite::Create(0)); }},
      {"retexted", [&] { mText->SetText("Hallo"); }},
      {"recoloured", [&] { mText->SetColor(TColor(1, 0, 0, 1)); }},
      {"next frame", [&] { mMovie->SetCurrentFrame(1); }},
  };
  for (const auto& change : changes) {
    const uint64_t before = Look();
    EXPECT_EQ(Look(), before) << change.first;
    change.second();
    EXPECT_NE(Look(), before) << change.first;
  }
}

TEST_F(SpriteLookTest, AHiddenSubtreeAndTheDepthLimitHideChanges) {
  mChild->SetVisible(false);
  const uint64_t hidden = Look();
  mChild->mSpec.mAlpha = 0.25f;
  EXPECT_EQ(Look(), hidden);
  TSpriteLook shallow;
  mRoot->AddLook(shallow, 0);
  mText->SetText("Other");
  TSpriteLook again;
  mRoot->AddLook(again, 0);
  EXPECT_EQ(shallow, again);
}

}  // namespace
