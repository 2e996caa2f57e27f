// ctest-labels: render;display
// A sprite tree of a PNG, a JPEG with its ".mask.png" and a JPEG 2000 member
// of a ".vxp" archive, drawn and read back.
#include "core/files/archive.h"
#include "core/files/file.h"
#include "core/platform/platform.h"
#include "core/render/sprite.h"
#include "gl/render_fixture.h"
#include "support/image_files.h"
#include "support/test_support.h"
#include "support/vxp_writer.h"

namespace {

using testsupport::TPngImage;

// Colour type 6 is RGBA, so the list must hold four samples, which are repeated for each pixel.
std::string SolidPng(int width, int height, const std::vector<unsigned>& rgba) {
  TPngImage image;
  image.width = width;
  image.height = height;
  image.colorType = 6;
  for (int i = 0; i < width * height; ++i) image.samples.insert(image.samples.end(), rgba.begin(), rgba.end());
  return testsupport::EncodePng(image);
}

class SpriteDrawTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be checked here. mDir
    // then stays empty, and TearDown, which runs even after a skip, removes nothing.
    if (IsSkipped()) return;
    mDir = testsupport::MakeTempDir("spritedraw");
    Put("red.png", SolidPng(8, 8, {255, 0, 0, 255}));
    Put("green.png", SolidPng(8, 8, {0, 255, 0, 255}));
    // Top half white, bottom half green.
    TPngImage split;
    split.width = 8;
    split.height = 4;
    // Colour type 2 is RGB without alpha, three samples a pixel. At 8 pixels a row, the first 16
    // are the two white rows.
    split.colorType = 2;
    for (int i = 0; i < 32; ++i) {
      std::vector<unsigned> px = i < 16 ? std::vector<unsigned>{255, 255, 255} : std::vector<unsigned>{0, 255, 0};
      split.samples.insert(split.samples.end(), px.begin(), px.end());
    }
    Put("split.png", testsupport::EncodePng(split));
    // A single grey channel of 200 comes back as 0xC8 in red, green and blue, give or take the
    // loss of JPEG.
    Put("photo.jpg", testsupport::EncodeJpeg(8, 8, 1, std::vector<unsigned char>(64, 200)));
    // The mask's red channel: left half opaque, right half transparent.
    TPngImage mask;
    mask.width = 8;
    mask.height = 8;
    mask.colorType = 2;
    for (int i = 0; i < 64; ++i) {
      // i % 8 is the column, so columns 0 to 3 get red 255 and the others 0.
      std::vector<unsigned> px = i % 8 < 4 ? std::vector<unsigned>{255, 0, 0} : std::vector<unsigned>{0, 0, 0};
      mask.samples.insert(mask.samples.end(), px.begin(), px.end());
    }
    Put("photo.mask.png", testsupport::EncodePng(mask));

    std::vector<unsigned> blue;
    for (int i = 0; i < 64; ++i) blue.insert(blue.end(), {0u, 0u, 255u});
    std::string jp2 = testsupport::EncodeJp2(8, 8, 3, blue);
    ASSERT_FALSE(jp2.empty());
    // The padding member goes in first, so the tile is not the archive's first entry and has to be
    // found by its own position.
    ASSERT_TRUE(testsupport::WriteVxp(mDir + "/pack.vxp", {{"padding", "xxxx"}, {"tile.jp2", jp2}}));
    // File system and archive list are static and may still hold entries of an earlier test. They
    // are emptied before the new archive is read into the resource map.
    TFile::ShutDownFileSystem();
    TFlatFile::mFlatFiles.clear();
    TFlatFile::ReadFlatFile(TFile::mResourceMap, str(("::" + mDir + "/pack.vxp").c_str()));
    // The member is listed a second time under a folder path, the name by which the test asks for
    // it.
    TFile::mResourceMap["packed/tile.jp2"] = TFile::mResourceMap["tile.jp2"];
    TPlatform::SetConfig("automergemask", "1");
  }
  void TearDown() override {
    TPlatform::SetConfig("automergemask", "");
    RenderFixture::TearDown();
    // The files are let go of before their directory is removed, and the renderer is torn down
    // before both.
    TFile::ShutDownFileSystem();
    TFlatFile::mFlatFiles.clear();
    if (!mDir.empty()) testsupport::RemoveTree(mDir);
  }
  void Put(const std::string& file, const std::string& bytes) {
    ASSERT_TRUE(testsupport::WriteFile(mDir + "/" + file, bytes));
  }
  // A failed load is reported but still returns null, and the caller then builds a sprite without
  // a texture.
  std::shared_ptr<TTexture> Load(const std::string& file) {
    auto texture = TTexture::Get(str(("::" + mDir + "/" + file).c_str()), 0);
    EXPECT_TRUE(texture) << file;
    return texture;
  }
  // Without kDrawAtOffset the position is the image's centre, relative to the parent.
  static TSpriteRef At(const std::shared_ptr<TTexture>& texture, int layer, float x, float y) {
    auto sprite = TSprite::Create(layer, texture);
    sprite->mSpec = TDrawSpec(TVec2(x, y));
    return sprite;
  }

  std::string mDir;
};

TEST_F(SpriteDrawTest, DrawsATreeOfEveryImageKind) {
  auto tile = TTexture::Get("packed/tile.jp2", 0);
  ASSERT_TRUE(tile) << "the JPEG 2000 archive member";
  auto photo = Load("photo.jpg");
  ASSERT_TRUE(photo && photo->HasAlpha()) << "alpha from photo.mask.png";

  auto root = TSprite::Create(0);
  // Drawn first although added last: a negative layer.
  auto group = At(nullptr, 2, 60, 0);
  // The group has no texture and only passes its alpha and blend on. On layer 2 it is drawn after
  // the background, so half of the green is added to the red: 0xFFFF7F00.
  group->mSpec.mAlpha = 0.5f;
  group->mSpec.mBlendMode = TRenderer::kBlendAdditiveAlpha;
  group->AddChild(At(tile, 0, 0, 0));                 // (220, 120), half blue added
  group->AddChild(At(Load("green.png"), 0, -60, -10));  // (160, 110), over the red square
  root->AddChild(group);
  auto mirrored = At(photo, 0, -60, 0);  // (96..104, 116..124)
  // The mask is opaque on the left. Mirrored about x = 100, the opaque half covers columns 100 to
  // 103 and the transparent one 96 to 99.
  mirrored->mSpec.mFlags = kDrawMirrorX;
  root->AddChild(mirrored);
  auto part = At(Load("split.png"), 0, 0, 60);  // only the green rows, at (156..164, 179..181)
  part->mSpec.mFlags = kDrawSourceRect;
  // Two rows of the source remain and are centred on y = 180, so they land in rows 179 and 180.
  part->mSpec.mSourceRect = TRect(0, 2, 8, 4);
  root->AddChild(part);
  auto tinted = At(Load("red.png"), 0, 0, -60);  // a grey tint halves the red
  tinted->mSpec.mColor = TColor(0.5f, 0.5f, 0.5f, 1);
  root->AddChild(tinted);
  auto background = At(Load("red.png"), -1, 0, 0);
  // Scaling by 4 makes the 8 x 8 image 32 x 32, 16 to each side of the centre.
  background->mSpec.mMatrix.Scale(4);  // (144..176, 104..136)
  root->AddChild(background);

  BeginFrame();
  // The spec passed in moves the whole tree, so the positions above count from (160, 120).
  root->Draw(TDrawSpec(TVec2(160, 120)), -1);
  EndFrame();

  EXPECT_EQ(Pixel(150, 130), 0xFFFF0000u) << "the scaled background";
  EXPECT_EQ(Pixel(143, 130), 0xFF000000u);
  EXPECT_TRUE(Near(Pixel(160, 110), 0xFFFF7F00u, 3)) << "green added at half alpha over red";
  EXPECT_TRUE(Near(Pixel(220, 120), 0xFF00007Fu, 3)) << "the group's alpha and blend reach the tile";
  EXPECT_EQ(Pixel(97, 120), 0xFF000000u) << "the mask's opaque half is mirrored to the right";
  EXPECT_TRUE(Near(Pixel(102, 120), 0xFFC8C8C8u, 4));
  EXPECT_EQ(Pixel(160, 180), 0xFF00FF00u);
  EXPECT_EQ(Pixel(160, 178), 0xFF000000u) << "the white rows are outside the source rectangle";
  EXPECT_TRUE(Near(Pixel(160, 60), 0xFF7F0000u, 2)) << "tinted";

  // The mask's holes are holes for the pixel hit test as well.
  TDrawSpec rootSpec(TVec2(160, 120));
  // HitTest expects the spec of everything above the sprite, so the root's own spec is combined
  // with the one passed to Draw. At -1 only the box counts, and (97, 120) is inside it although
  // the mask is transparent there.
  EXPECT_TRUE(mirrored->HitTest(TPoint(97, 120), mirrored->GetParent()->mSpec.Combine(rootSpec), -1, -1));
  EXPECT_FALSE(mirrored->HitTest(TPoint(97, 120), mirrored->GetParent()->mSpec.Combine(rootSpec), 1, -1));
  EXPECT_TRUE(mirrored->HitTest(TPoint(102, 120), mirrored->GetParent()->mSpec.Combine(rootSpec), 128, -1));
}

TEST_F(SpriteDrawTest, AJpegTakesItsMaskOnlyWhenAsked) {
  // SetUp turned merging on. This test turns it off before the first load, so that the JPEG comes
  // without alpha.
  TPlatform::SetConfig("automergemask", "");
  auto photo = Load("photo.jpg");
  ASSERT_TRUE(photo);
  EXPECT_FALSE(photo->HasAlpha());
  // GetMerged names the mask itself and needs no setting.
  auto merged = TTexture::GetMerged(str(("::" + mDir + "/photo.jpg").c_str()),
                                    str(("::" + mDir + "/photo.mask.png").c_str()), 0);
  ASSERT_TRUE(merged);
  EXPECT_TRUE(merged->HasAlpha());
  // Column 5 is in the mask's black half and column 1 in its red half, so the mask's red value
  // becomes the alpha.
  EXPECT_EQ(TexturePixel(merged, 5, 0) >> 24, 0u);
  EXPECT_EQ(TexturePixel(merged, 1, 0) >> 24, 255u);
}

}  // namespace
