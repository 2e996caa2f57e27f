// ctest-labels: render
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/anim/animatedtexture.h"
#include "core/files/asset.h"
#include "core/files/file.h"
#include "core/files/xml.h"
#include "support/anm_writer.h"
#include "support/test_support.h"

using testsupport::TAnmFrameSpec;
using testsupport::TAnmSpec;
using testsupport::WriteAnm;

namespace {

// Describes a cell in a one-row sheet: y is 0 and the height 32, so callers vary only the
// horizontal position, width and registration point.
TAnmFrameSpec Frame(int x, int w, int regx, int regy) {
  TAnmFrameSpec f;
  f.x = x;
  f.y = 0;
  f.w = w;
  f.h = 32;
  f.regx = regx;
  f.regy = regy;
  return f;
}

// Without an error argument the parser receives a null pointer, so it must accept one even when
// parsing fails, as the anchor count case below does.
bool Parse(const std::string& bytes, TAnimatedTextureData* data, str* error = nullptr) {
  return ParseAnmBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), data, error);
}

// The first frame keeps its defaults, while the second sets alpha, name, transform and anchors. A
// field that is skipped or read out of order therefore shows up in the second frame.
TAnmSpec TwoFrames(int version) {
  TAnmSpec spec;
  spec.version = version;
  spec.image = "walk.png";
  spec.mask = "walkmask.png";
  spec.w = 64;
  spec.h = 32;
  spec.regx = 5;
  spec.regy = 6;
  // The cells cover x 0 to 32 and 32 to 64, which fills the 64 x 32 image exactly. The
  // registration points differ, so a mixed-up frame is noticed.
  spec.frames = {Frame(0, 32, 16, 30), Frame(32, 32, 10, 31)};
  spec.frames[1].alpha = 0.5f;
  spec.frames[1].name = "second";
  spec.frames[1].xform[0] = 2;
  spec.frames[1].xform[3] = 2;
  spec.frames[1].anchors = {{"hand", 3, 4}, {"foot", -1, 9}};
  return spec;
}

}  // namespace

TEST(AnmFile, EachVersionReadsItsOwnFields) {
  struct Row {
    int version;
    float secondAlpha;
  } rows[] = {{0, 1.0f}, {1, 1.0f}, {2, 0.5f}, {3, 0.5f}};
  // Frame alpha counts from version 2 on. The spec asks for 0.5 each time, but versions 0 and 1
  // must report the default 1.0, with the fields after it still read correctly.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    TAnmSpec spec = TwoFrames(row.version);
    spec.withScript = true;
    spec.script = "function DoAnim() frames{2,1} end";
    TAnimatedTextureData data;
    str error;
    ASSERT_TRUE(Parse(WriteAnm(spec), &data, &error)) << error.c_str();
    EXPECT_STREQ(data.mName.c_str(), "anim");
    EXPECT_STREQ(data.mSource.c_str(), "src");
    EXPECT_STREQ(data.mImage.c_str(), "walk.png");
    EXPECT_STREQ(data.mMask.c_str(), "walkmask.png");
    EXPECT_EQ(data.mImageRegX, 5);
    EXPECT_EQ(data.mImageHeight, 32);
    ASSERT_EQ(data.mFrameCount, 2);
    const TAnimFrame& second = data.mFrames[1];
    EXPECT_EQ(second.x, 32);
    EXPECT_EQ(second.regx, 10);
    EXPECT_EQ(second.regy, 31);
    EXPECT_FLOAT_EQ(second.mAlpha, row.secondAlpha);
    EXPECT_TRUE(second.HasTransform());
    EXPECT_FALSE(data.mFrames[0].HasTransform());
    EXPECT_STREQ(second.mName.c_str(), "second");
    ASSERT_EQ(second.mAnchorCount, 2);
    EXPECT_STREQ(second.mAnchors[1].mName.c_str(), "foot");
    // Anchor coordinates are signed, so an anchor may lie outside its frame.
    EXPECT_EQ(second.mAnchors[1].x, -1);
    EXPECT_STREQ(data.mScript.c_str(), "function DoAnim() frames{2,1} end");
  }
}

TEST(AnmFile, WithoutScriptChunkTheDefaultScriptShowsEveryFrame) {
  // After the frames the file may end, carry an unknown tag or break off inside a tag. None of
  // these fails the load; the default script is used instead.
  const char* trailers[] = {"", "XXXX", "SCR"};
  for (const char* trailer : trailers) {
    TAnmSpec spec = TwoFrames(2);
    spec.frames.push_back(Frame(64, 8, 0, 0));
    spec.frames.push_back(Frame(72, 8, 0, 0));
    spec.trailer = trailer;
    TAnimatedTextureData data;
    ASSERT_TRUE(Parse(WriteAnm(spec), &data)) << trailer;
    // The two frames from TwoFrames and the two added here make four, which the script lists from
    // 1.
    EXPECT_STREQ(data.mScript.c_str(), "function DoAnim()\n    delay(60);\n    frames{1,2,3,4};\nend\n");
  }
  // With no frames the frames command is left out altogether, not written with an empty list.
  EXPECT_STREQ(DefaultAnimationScript(0).c_str(), "function DoAnim()\n    delay(60);\nend\n");
}

// A binary animation may have no frames, unlike an XML one, where a framelist without a frame is
// refused.
TEST(AnmFile, ZeroFramesLoad) {
  TAnmSpec spec = TwoFrames(2);
  spec.frames.clear();
  TAnimatedTextureData data;
  ASSERT_TRUE(Parse(WriteAnm(spec), &data));
  EXPECT_EQ(data.mFrameCount, 0);
  EXPECT_TRUE(data.mFrames.empty());
}

TEST(AnmFile, DamagedFilesFailWithAReason) {
  // Each row below damages one place in these bytes, which are otherwise well formed, so a failure
  // can be put down to that place.
  std::string good = WriteAnm(TwoFrames(2));
  // Works on a copy and overwrites four bytes in the machine's own byte order. Offset 12 is the
  // length of the name, so 1 << 30 claims a gigabyte of text.
  auto withInt = [&](size_t at, int32_t v) {
    std::string s = good;
    std::memcpy(&s[at], &v, 4);
    return s;
  };
  // Offsets: "ANIM" 0, reserved 4, version 8, name length 12.
  size_t frms = good.find("FRMS");
  // The frame count follows the four letters of its tag, hence frms + 4. The length in the last
  // row, read as little-endian, is 0x0fffffff, or 268435455 bytes, with nothing behind it.
  struct Row {
    const char* what;
    std::string bytes;
  } rows[] = {
      {"wrong first tag", "ANIX" + good.substr(4)},
      {"empty", ""},
      {"name longer than the file", withInt(12, 1 << 30)},
      {"no IMGN", good.substr(0, good.find("IMGN")) + "IMGX" + good.substr(good.find("IMGN") + 4)},
      {"no FRMS", good.substr(0, frms) + "FRMX" + good.substr(frms + 4)},
      {"huge frame count", withInt(frms + 4, 0x7fffffff)},
      {"cut inside a frame", good.substr(0, frms + 30)},
      {"cut inside an anchor", good.substr(0, good.size() - 6)},
      {"script longer than the file", good + "SCRP" + std::string("\xff\xff\xff\x0f", 4)},
  };
  for (const Row& row : rows) {
    TAnimatedTextureData data;
    str error;
    EXPECT_FALSE(Parse(row.bytes, &data, &error)) << row.what;
    EXPECT_GT(error.length(), 0u) << row.what;
  }
  // A huge anchor count in the last frame.
  TAnmSpec spec = TwoFrames(2);
  // Without anchors the file ends with the second frame's anchor count. Filling its four bytes
  // with 0x7f makes it 0x7f7f7f7f, or 2139062143, with no anchor data to follow.
  spec.frames[1].anchors.clear();
  std::string bytes = WriteAnm(spec);
  std::memset(&bytes[bytes.size() - 4], 0x7f, 4);
  TAnimatedTextureData data;
  EXPECT_FALSE(Parse(bytes, &data));
}

TEST(AnimationXml, FramesInheritRegistrationAndTransform) {
  const char* xml =
      "<sequence name=\"walk\" source=\"walk.psd\">"
      "<img regx=\"1\" regy=\"2\" w=\"96\" h=\"32\" name=\"walk.png\" mask=\"m.png\"/>"
      "<framelist>"
      "<frame x=\"0\" y=\"0\" w=\"32\" h=\"32\" name=\"a\" regx=\"16\" regy=\"30\" xform=\"2 0 0 2\">"
      "<anchor name=\"hand\" x=\"4\" y=\"5\"/><other/></frame>"
      "<comment/>"
      "<frame x=\"32\" w=\"32\" h=\"32\" alpha=\"0.25\"/>"
      "<frame x=\"64\" w=\"32\" h=\"32\" regx=\"3\" regy=\"4\" xform=\"1 0 0 1 7 8\"/>"
      "</framelist>"
      "<script luascript=\"function DoAnim() end\"/>"
      "</sequence>";
  TXmlNode document;
  document.ParseString(xml);
  TAnimatedTextureData data;
  ASSERT_TRUE(ParseAnimationXml(&document, "walk.xml", &data));
  EXPECT_STREQ(data.mName.c_str(), "walk");
  EXPECT_STREQ(data.mSource.c_str(), "walk.psd");
  EXPECT_STREQ(data.mMask.c_str(), "m.png");
  EXPECT_EQ(data.mImageRegY, 2);
  // The comment element between the frames is skipped and not counted.
  ASSERT_EQ(data.mFrameCount, 3);
  const TAnimFrame& a = data.mFrames[0];
  const TAnimFrame& b = data.mFrames[1];
  const TAnimFrame& c = data.mFrames[2];
  // Likewise, the unknown element beside the anchor adds nothing.
  EXPECT_EQ(a.mAnchorCount, 1);
  EXPECT_STREQ(a.mAnchors[0].mName.c_str(), "hand");
  EXPECT_FLOAT_EQ(a.mAlpha, 1.0f);
  EXPECT_EQ(a.mTransform[3], 2.0f);
  // An xform of four numbers leaves the last two entries at zero; the third frame gives six, so
  // its entry 5 is 8.
  EXPECT_EQ(a.mTransform[4], 0.0f);
  // The second frame has no registration point of its own and takes 16, 30 from the frame before
  // it, not 1, 2 from the img element. Its transform is inherited in the same way.
  EXPECT_EQ(b.regx, 16);
  EXPECT_EQ(b.regy, 30);
  EXPECT_EQ(b.mTransform[0], 2.0f);
  EXPECT_FLOAT_EQ(b.mAlpha, 0.25f);
  EXPECT_EQ(c.regx, 3);
  EXPECT_EQ(c.mTransform[5], 8.0f);
  EXPECT_STREQ(data.mScript.c_str(), "function DoAnim() end");
}

TEST(AnimationXml, ScriptTextAndMissingParts) {
  TXmlNode withText;
  // Here the script is the text of its element, where the test above used the luascript attribute.
  // The frame has no xform and no earlier frame to inherit one from.
  withText.ParseString(
      "<sequence><img name=\"i.png\"/><framelist><frame w=\"4\"/></framelist><script>frames{1}</script></sequence>");
  TAnimatedTextureData data;
  ASSERT_TRUE(ParseAnimationXml(&withText, "t.xml", &data));
  EXPECT_STREQ(data.mScript.c_str(), "frames{1}");
  EXPECT_FALSE(data.mFrames[0].HasTransform());

  // Each document lacks one required part: the sequence root, the img, the framelist, or a frame
  // inside the framelist.
  const char* broken[] = {
      "<other/>",
      "<sequence><framelist><frame w=\"4\"/></framelist></sequence>",
      "<sequence><img name=\"i.png\"/></sequence>",
      "<sequence><img name=\"i.png\"/><framelist><anchor/></framelist></sequence>",
  };
  for (const char* xml : broken) {
    TXmlNode document;
    document.ParseString(xml);
    TAnimatedTextureData bad;
    EXPECT_FALSE(ParseAnimationXml(&document, "bad.xml", &bad)) << xml;
  }
}

// The name walk exists as both .anm and .xml, with a different sequence name in each, so the
// parsed name tells which file was read.
class AnimatedTextureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    mDir = testsupport::MakeTempDir("anim");
    TAnmSpec spec = TwoFrames(2);
    spec.name = "from anm";
    testsupport::WriteFile(mDir + "/anim/walk.anm", WriteAnm(spec));
    testsupport::WriteFile(mDir + "/anim/walk.xml",
                           "<sequence name=\"from xml\"><img name=\"walk.png\"/>"
                           "<framelist><frame x=\"64\" w=\"32\" h=\"32\" regx=\"5\" regy=\"6\"/></framelist>"
                           "</sequence>");
    testsupport::WriteFile(mDir + "/anim/RUN.XML",
                           "<sequence name=\"caps\"><img name=\"r.png\"/><framelist><frame w=\"2\"/></framelist>"
                           "</sequence>");
    // strcmp gives 0 only for the third name, so that key is lower case while its path points to
    // RUN.XML. This keeps the file reachable on a case-sensitive file system.
    for (const char* name : {"anim/walk.anm", "anim/walk.xml", "anim/run.xml"})
      TFile::mResourceMap[name] = (mDir + "/" + (std::strcmp(name, "anim/run.xml") ? name : "anim/RUN.XML")).c_str();
  }
  void TearDown() override {
    TFile::mResourceMap.clear();
    testsupport::RemoveTree(mDir);
  }

  std::string mDir;
  TAssetManager mManager;
};

TEST_F(AnimatedTextureFiles, FindsXmlBeforeAnmAndAppliesOverrides) {
  // Without an extension both files are candidates, and the XML one wins.
  TAnimatedTexture plain("anim/walk");
  ASSERT_TRUE(plain.ParseAnimation("", ""));
  EXPECT_STREQ(plain.GetData().mName.c_str(), "from xml");
  EXPECT_STREQ(plain.GetPath().c_str(), "anim/");

  TAnimatedTexture binary("anim/walk.anm");
  // Arguments that are not empty replace the image and mask named in the file.
  ASSERT_TRUE(binary.ParseAnimation("other.png", "othermask.png"));
  EXPECT_STREQ(binary.GetData().mName.c_str(), "from anm");
  EXPECT_STREQ(binary.GetData().mImage.c_str(), "other.png");
  EXPECT_STREQ(binary.GetData().mMask.c_str(), "othermask.png");

  // Asked for in capitals although the key was registered in lower case.
  TAnimatedTexture caps("anim/RUN.XML");
  EXPECT_TRUE(caps.ParseAnimation("", ""));
  EXPECT_STREQ(caps.GetData().mName.c_str(), "caps");

  TAnimatedTexture missing("anim/none");
  EXPECT_FALSE(missing.ParseAnimation("", ""));
  EXPECT_FALSE(TAnimatedTexture::Get("anim/none", "", ""));
}

TEST_F(AnimatedTextureFiles, FramesAndCurrentFrame) {
  TAnimatedTexture texture("anim/walk.anm");
  ASSERT_TRUE(texture.ParseAnimation("", ""));
  EXPECT_EQ(texture.GetNumFrames(), 2);
  EXPECT_EQ(texture.GetWidth(), 32);
  // The rectangle holds edges, not a size: x 32 plus width 32 gives a right edge of 64.
  EXPECT_EQ(texture.GetFrameRect(1), TRect(32, 0, 64, 32));
  // An index outside 0 to 1 gives an empty rectangle instead of reading beyond the frames.
  EXPECT_EQ(texture.GetFrameRect(2), TRect());
  EXPECT_EQ(texture.GetFrameRect(-1), TRect());
  EXPECT_EQ(texture.GetRegistrationPoint(1), TPoint(10, 31));
  EXPECT_EQ(texture.GetRegistrationPoint(5), TPoint());
  texture.SetCurrentFrame(1);
  // With two frames, -2 and 2 are both out of range and ignored, so frame 1 stays. The -1 further
  // down is accepted and means no frame, with a width and height of 0.
  texture.SetCurrentFrame(-2);
  texture.SetCurrentFrame(2);
  EXPECT_EQ(texture.GetCurrentFrame(), 1);
  texture.SetCurrentFrame(-1);
  EXPECT_EQ(texture.GetCurrentFrame(), -1);
  EXPECT_EQ(texture.GetWidth(), 0);
  EXPECT_EQ(texture.GetHeight(), 0);
  EXPECT_TRUE(texture.IsKindOf(TTexture::ClassId()));
  EXPECT_TRUE(texture.IsKindOf(TAsset::ClassId()));
  // An empty part keeps its separator, so the position of a value shows which argument it came
  // from.
  EXPECT_STREQ(TAnimatedTexture::GetHandle("a", "", "m").c_str(), "a::m");
}
