// ctest-labels: render;display
#include "core/files/file.h"
#include "core/platform/platform.h"
#include "gl/render_fixture.h"
#include "support/image_files.h"
#include "support/test_support.h"

namespace {

using testsupport::EncodePng;
using testsupport::TPngImage;

// As colour type 6 stands for RGBA, the list must hold exactly four samples.
TPngImage Solid(int width, int height, std::vector<unsigned> rgba) {
  TPngImage image;
  image.width = width;
  image.height = height;
  image.colorType = 6;
  for (int i = 0; i < width * height; ++i) image.samples.insert(image.samples.end(), rgba.begin(), rgba.end());
  return image;
}

// Left half red, right half blue, top row of the left half green.
TPngImage Asymmetric() {
  // The rows are green, green, blue, blue and red, red, blue, blue. Mirroring either way therefore
  // changes the corner pixels that the drawing tests read.
  TPngImage image;
  image.width = 4;
  image.height = 2;
  image.colorType = 6;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      std::vector<unsigned> px = x < 2 ? (y == 0 ? std::vector<unsigned>{0, 255, 0, 255}
                                                 : std::vector<unsigned>{255, 0, 0, 255})
                                       : std::vector<unsigned>{0, 0, 255, 255};
      image.samples.insert(image.samples.end(), px.begin(), px.end());
    }
  return image;
}

class TextureTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // When the base fixture skips, no directory is made, and the empty mDir keeps TearDown from
    // removing anything.
    if (IsSkipped()) return;
    mDir = testsupport::MakeTempDir("texture");
  }
  void TearDown() override {
    RenderFixture::TearDown();
    if (!mDir.empty()) testsupport::RemoveTree(mDir);
  }
  // Returns the name under which the texture functions find the file. It uses EXPECT because
  // ASSERT cannot be used in a function that returns a value.
  str Put(const std::string& file, const std::string& bytes) {
    EXPECT_TRUE(testsupport::WriteFile(mDir + "/" + file, bytes));
    return Name(file);
  }
  str Name(const std::string& file) const { return str(("::" + mDir + "/" + file).c_str()); }

  std::string mDir;
};

// Building keys needs no renderer, so this is a plain TEST that runs without the fixture.
TEST(TextureKeyTest, KeysFollowTheNameAndTheOptions) {
  struct Case {
    str key;
    const char* expected;
  };
  // The flags of the first form add ":a", ":m" and ":s" in that order, and backslashes become
  // slashes. The form with a mask puts the mask's name into the key, leaves backslashes alone, and
  // its first flag adds ":m".
  const Case cases[] = {
      {TTexture::TextureHandle("ui\\button.png", true, false, false), "ui/button.png:a:tex"},
      {TTexture::TextureHandle("ui/bg", true, true, false), "ui/bg:a:m:tex"},
      {TTexture::TextureHandle("cursor.png", false, false, true), "cursor.png:s:tex"},
      {TTexture::TextureHandle("a\\b\\c.png", false, false, false), "a/b/c.png:tex"},
      {TTexture::TextureHandle("a.jpg", "a_mask.png", true, false), "a.jpg:a_mask.png:m:tex"},
      {TTexture::TextureHandle("a\\b.jpg", "m\\k.png", false, false), "a\\b.jpg:m\\k.png:tex"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.key.c_str(), c.expected);
}

TEST_F(TextureTest, CachesByKeyAndDropsFailedLoads) {
  str name = Put("button.png", EncodePng(Solid(8, 8, {1, 2, 3, 255})));
  auto first = TTexture::Get(name, TTexture::kAlpha);
  ASSERT_TRUE(first);
  EXPECT_EQ(TTexture::Get(name, TTexture::kAlpha | TTexture::kNoAlpha), first) << "bit 4 is not in the key";
  // InternalGet finds what is already cached under a key, which makes it the way to check that
  // failed or dropped textures left nothing behind.
  EXPECT_EQ(TTexture::InternalGet(TTexture::TextureHandle(name, true, false, false)), first);
  // Without kAlpha the key lacks ":a", so the same file gives a second, separate texture.
  auto plain = TTexture::Get(name, 0);
  ASSERT_TRUE(plain);
  EXPECT_NE(plain, first);
  // The stored name ends in a dot after the extension.
  EXPECT_STREQ(plain->GetName().c_str(), (name + ".").c_str());

  str missing = Name("missing.png");
  EXPECT_FALSE(TTexture::Get(missing, 0));
  EXPECT_FALSE(TTexture::InternalGet(TTexture::TextureHandle(missing, false, false, false)));

  Put("photo.PNG", EncodePng(Solid(8, 8, {1, 2, 3, 255})));
  EXPECT_FALSE(TTexture::Get(Name("photo.PNG"), 0)) << "extensions are case-sensitive";

  // 40 bytes hold the PNG signature (8), the header chunk (25) and 7 bytes of the next chunk. The
  // file is thus recognised as a PNG and fails only later, in decoding.
  str damaged = Put("damaged.png", EncodePng(Solid(8, 8, {1, 2, 3, 255})).substr(0, 40));
  // Capturing keeps the decoder's expected error out of the test's output.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(TTexture::Get(damaged, 0));
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(TTexture::InternalGet(TTexture::TextureHandle(damaged, false, false, false)));

  // The caller's pointer was the last one, so the texture goes away and its key finds nothing.
  first.reset();
  EXPECT_FALSE(TTexture::InternalGet(TTexture::TextureHandle(name, true, false, false))) << "the cache is weak";
}

// A picture the data does not hold is named once, however often it is asked
// for; a damaged one only by its decoder, an empty name never.
TEST_F(TextureTest, AMissingPictureOrMaskIsNamedOncePerName) {
  str image = Put("image.png", EncodePng(Solid(8, 8, {1, 2, 3, 255})));
  str damaged = Put("broken.png", EncodePng(Solid(8, 8, {1, 2, 3, 255})).substr(0, 40));
  str missing = Name("gone.png"), bare = Name("room"), mask = Name("gone_mask.png");
  testing::internal::CaptureStderr();
  // Repeating the calls shows that a name is reported the first time only. GetSimple asks for the
  // same missing file as the first Get and adds no line of its own.
  for (int round = 0; round < 3; ++round) {
    EXPECT_FALSE(TTexture::Get(missing, 0));
    EXPECT_FALSE(TTexture::Get(bare + "?mipmap", 0));
    EXPECT_FALSE(TTexture::GetSimple(missing));
    EXPECT_FALSE(TTexture::GetMerged(image, mask, 0));
    EXPECT_FALSE(TTexture::Get("", 0));
  }
  std::string log = testing::internal::GetCapturedStderr();
  // Comparing the whole log also proves that the empty name printed nothing. For a merged load the
  // line names both the image and its mask.
  EXPECT_EQ(log, "ERROR: texture " + std::string(missing.c_str()) + ": no such file\n" +
                     "ERROR: texture " + bare.c_str() + "?mipmap: no such file\n" +
                     "ERROR: texture " + image.c_str() + ": its mask " + mask.c_str() + ": no such file\n");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(TTexture::Get(damaged, 0));
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("ERROR: PNG"), std::string::npos) << log;
  EXPECT_EQ(log.find("no such file"), std::string::npos) << log;

  // Names of the data: the pictures of a folder it does not have are one line.
  TFile::mResourceMap["pics/there.png"] = (mDir + "/image.png").c_str();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(TTexture::Get("pics/there", 0));
  // The folder pics/ has one known file, so "pics/gone" gets a line of its own. nopics/ has none:
  // "nopics/a" reports the folder, and "nopics/b" and "assets/nopics/c" then stay silent.
  for (const char* name : {"pics/gone", "nopics/a", "nopics/b", "assets/nopics/c"})
    EXPECT_FALSE(TTexture::Get(name, 0)) << name;
  log = testing::internal::GetCapturedStderr();
  // The resource map is static, so the entry is taken out again and cannot reach other tests.
  TFile::mResourceMap.erase("pics/there.png");
  EXPECT_EQ(log, "ERROR: texture pics/gone: no such file\n"
                 "ERROR: texture nopics/a: no such file, nor any file in its folder nopics/\n");
}

TEST_F(TextureTest, FindsTheExtensionAndHonoursOptions) {
  Put("bg.jpg", testsupport::EncodeJpeg(8, 8, 1, std::vector<unsigned char>(64, 200)));
  // The name has no extension; the load tries to complete it and records the full file name,
  // "bg.jpg".
  auto bg = TTexture::Get(Name("bg"), 0);
  ASSERT_TRUE(bg);
  EXPECT_STREQ(bg->GetName().c_str(), (Name("bg.jpg") + ".").c_str());

  str button = Put("button.png", EncodePng(Solid(8, 8, {1, 2, 3, 255})));
  // Options can be part of the name, behind a question mark. "?simple" gives the same kind of
  // texture as GetSimple.
  auto simple = TTexture::Get(button + "?simple", 0);
  ASSERT_TRUE(simple);
  EXPECT_TRUE(simple->IsSimple());
  auto simple2 = TTexture::GetSimple(button);
  ASSERT_TRUE(simple2);
  EXPECT_TRUE(simple2->IsSimple());

  str wide = Put("wide.png", EncodePng(Solid(2000, 10, {1, 2, 3, 255})));
  // An image 2000 wide is refused by default and loads at its full width only with "?slow".
  EXPECT_FALSE(TTexture::Get(wide, 0));
  auto slow = TTexture::Get(wide + "?slow", 0);
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->GetWidth(), 2000);
}

TEST_F(TextureTest, PadsImagesToPowersOfTwo) {
  str odd = Put("odd.png", EncodePng(Solid(101, 60, {1, 2, 3, 255})));
  str even = Put("even.png", EncodePng(Solid(100, 60, {1, 2, 3, 255})));
  struct Case {
    str name;
    const char* squareOption;
    int width, height;
  };
  // With "1" each side is padded on its own: 100 or 101 becomes 128, and 60 becomes 64. With "0"
  // the shorter side is raised to the longer one, giving 128 x 128.
  const Case cases[] = {{even, "1", 128, 64}, {odd, "1", 128, 64}, {even, "0", 128, 128}};
  for (const Case& c : cases) {
    mRenderer->SetOption("texture_rectangle", c.squareOption);
    auto texture = TTexture::Get(c.name, 0);
    ASSERT_TRUE(texture);
    int w = 0, h = 0;
    // The internal size is that of the padded surface, not of the picture.
    texture->GetInternalSize(&w, &h);
    EXPECT_EQ(w, c.width) << c.name.c_str() << " square " << c.squareOption;
    EXPECT_EQ(h, c.height) << c.name.c_str() << " square " << c.squareOption;
  }
}

TEST_F(TextureTest, BlankTexturesLiveUnderTheirOwnKey) {
  auto blank = TTexture::Create(16, 8, true);
  ASSERT_TRUE(blank);
  // A blank texture has no file name, so its key is built from its address in hexadecimal, which
  // is unique while the texture lives.
  str key = str::getFormatted("%lx:tex:r", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(blank.get())));
  EXPECT_EQ(TTexture::InternalGet(key), blank);
  EXPECT_EQ(TexturePixel(blank, 3, 3), 0u) << "cleared to transparent black";
  blank.reset();
  // Addresses can be used again, so the entry must be gone once the texture is freed.
  EXPECT_FALSE(mAssets->GetAsset(key));

  testing::internal::CaptureStderr();
  // 2^20 x 2^20 is 2^40 pixels, a product that would wrap to 0 in 32 bits. Create has to answer
  // null here.
  EXPECT_FALSE(TTexture::Create(1u << 20, 1u << 20, true)) << "no surface that large";
  testing::internal::GetCapturedStderr();
}

TEST_F(TextureTest, DrawsMirroredFlippedAndPlacedByItsOrigin) {
  auto texture = TTexture::Get(Put("asym.png", EncodePng(Asymmetric())), 0);
  ASSERT_TRUE(texture);
  // Two pixels are enough to tell the cases apart, because they show different parts of the image,
  // or the background, for each placement.
  struct Case {
    uint32_t flags;
    TVec2 origin;
    // The pixel drawn at screen (100, 100) and at (103, 101).
    uint32_t topLeft, bottomRight;
  };
  // Centred: the quad covers (98, 99)..(102, 101); placed by origin at (100, 100).
  const Case cases[] = {
      {kDrawAtOffset, TVec2(0, 0), 0xFF00FF00u, 0xFF0000FFu},
      {kDrawAtOffset | kDrawMirrorX, TVec2(0, 0), 0xFF0000FFu, 0xFFFF0000u},
      {kDrawAtOffset | kDrawMirrorY, TVec2(0, 0), 0xFFFF0000u, 0xFF0000FFu},
      {0, TVec2(0, 0), 0xFF0000FFu, 0xFF000000u},
      {kDrawAtOffset, TVec2(-2, -1), 0xFF000000u, 0xFF00FF00u},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh frame, so pixels of the case before cannot pass for its own.
    BeginFrame();
    TDrawSpec spec(TVec2(100, 100), 1.0f, 1.0f, c.flags);
    // The offset is subtracted from the position: with (-2, -1) the image starts at (102, 101), so
    // (100, 100) stays black and (103, 101) shows its second green pixel.
    spec.mOffset = c.origin;
    texture->DrawSprite(spec);
    EndFrame();
    EXPECT_EQ(Pixel(100, 100), c.topLeft) << "flags " << c.flags;
    EXPECT_EQ(Pixel(103, 101), c.bottomRight) << "flags " << c.flags;
  }
}

TEST_F(TextureTest, DrawsOnlyTheSourceRectangleScaledAndTurned) {
  auto texture = TTexture::Get(Put("asym.png", EncodePng(Asymmetric())), 0);
  ASSERT_TRUE(texture);
  BeginFrame();
  TDrawSpec spec(TVec2(50, 50), 1.0f, 1.0f, kDrawSourceRect | kDrawAtOffset);
  // Columns 2 and 3 are the blue half, drawn at (50, 50) because of kDrawAtOffset, so column 52 is
  // already background.
  spec.mSourceRect = TRect(2, 0, 4, 2);
  texture->DrawSprite(spec);
  // Scaled by 4 and turned a quarter round: the 4 x 2 image becomes 8 x 16.
  texture->DrawSprite(200, 100, 1.0f, 4.0f, 3.14159265f / 2, 0);
  EndFrame();
  EXPECT_EQ(Pixel(50, 50), 0xFF0000FFu);
  EXPECT_EQ(Pixel(51, 51), 0xFF0000FFu);
  EXPECT_EQ(Pixel(52, 50), 0xFF000000u) << "only two columns drawn";
  // The turned image covers (196, 92) to (204, 108), and a positive angle brings its right, blue
  // end to the bottom.
  EXPECT_EQ(Pixel(200, 100 + 7), 0xFF0000FFu) << "the right end turned downwards";
  // The left end is green or red, depending on the column, so only alpha and blue are compared.
  EXPECT_EQ(Pixel(200, 100 - 7) & 0xFF0000FFu, 0xFF000000u) << "the left end is not blue";
  EXPECT_EQ(Pixel(200 + 10, 100), 0xFF000000u);
}

TEST_F(TextureTest, CopiesPixelsBetweenTexturesOutsideFrames) {
  auto source = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFF112233u));
  auto target = TTexture::Create(8, 8, true);
  ASSERT_TRUE(source && target);
  TRect part(-5, 0, 2, 100);  // clamped to (0, 0, 2, 4)
  ASSERT_TRUE(mRenderer->BeginDraw(false));
  // Inside a frame the call copies nothing, which the still empty target shows afterwards.
  source->CopyPixels(1, 1, &part, target);
  mRenderer->EndDraw(false);
  EXPECT_EQ(TexturePixel(target, 1, 1), 0u) << "nothing while a frame is drawn";
  source->CopyPixels(1, 1, &part, target);
  EXPECT_EQ(TexturePixel(target, 1, 1), 0xFF112233u);
  // The clamped part is 2 x 4 and goes to (1, 1), so it fills columns 1 to 2 and rows 1 to 4. This
  // is its last pixel, and column 3 is already outside.
  EXPECT_EQ(TexturePixel(target, 2, 4), 0xFF112233u);
  EXPECT_EQ(TexturePixel(target, 3, 1), 0u);
  EXPECT_EQ(TexturePixel(target, 0, 0), 0u);
}

}  // namespace
