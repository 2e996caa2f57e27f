// ctest-labels: render
#include <gtest/gtest.h>

#include <memory>

#include "core/anim/animatedtexture.h"
#include "core/files/file.h"
#include "core/anim/particlerenderer.h"
#include "core/platform/platform.h"
#include "core/render/texture.h"
#include "core/render/texturedata.h"
#include "core/render/vertex.h"
#include "support/anm_writer.h"
#include "support/test_support.h"

namespace {

// The size is written straight into the texture data, so no image has to be loaded to test quad
// geometry.
std::shared_ptr<TTexture> SizedTexture(unsigned w, unsigned h) {
  auto texture = std::make_shared<TTexture>();
  texture->GetTextureData()->mWidth = w;
  texture->GetTextureData()->mHeight = h;
  return texture;
}

}  // namespace

// Vertex 0 is the top left corner, 1 the top right and 3 the bottom right, with y growing
// downwards. A 32 x 16 texture centred on (99.5, 49.5) therefore runs from (83.5, 41.5) to (115.5,
// 57.5).
TEST(ParticleRenderer, QuadsFollowPositionScaleUpAndColour) {
  T2dParticleRenderer renderer;
  renderer.SetTexture(SizedTexture(32, 16));
  float p[10];
  // Works on a copy, so the changes below leave the renderer's prototype as it was.
  std::copy(renderer.GetPrototypeParticle(), renderer.GetPrototypeParticle() + 10, p);
  TTransformedLitVert v[4];
  renderer.MakeQuad2di(v, p, TVec3(100 - 0.5f, 50 - 0.5f, 0), 1.0f);
  EXPECT_EQ(v[0].mPosition, TVec3(83.5f, 41.5f, 0));
  EXPECT_EQ(v[3].mPosition, TVec3(115.5f, 57.5f, 0));
  EXPECT_EQ(v[0].mUV, TVec2(0, 0));
  EXPECT_EQ(v[3].mUV, TVec2(1, 1));
  EXPECT_EQ(uint32_t(v[0].mDiffuse), 0xFFFFFFFFu);

  p[2] = 1;  // up to the right: the top edge faces right
  p[3] = 0;
  // The half size is 16 x 8. With up at (1, 0) the top edge lies 8 to the right of the centre, and
  // its left end 16 above it, which gives (8, -16).
  renderer.MakeQuad2di(v, p, TVec3(0, 0, 0), 1.0f);
  EXPECT_EQ(v[0].mPosition, TVec3(8, -16, 0));
  p[2] = 0;
  p[3] = -2;  // twice as long an up vector: twice the size
  renderer.MakeQuad2di(v, p, TVec3(0, 0, 0), 1.0f);
  EXPECT_EQ(v[3].mPosition, TVec3(32, 16, 0));

  // The particle's alpha of 0.5 becomes 127, and the 0.5 passed to the call then brings it to 63.
  p[8] = 0.5f;
  TTransformedLitVert six[6];
  TVec2 uv[2] = {TVec2(0.25f, 0.5f), TVec2(0.75f, 1)};
  // The uv pair holds the top left and bottom right corners of the part to show. Six vertices make
  // two separate triangles, so corners are repeated: here 3 is the top right and 4 the bottom
  // right.
  renderer.MakeQuad2duv(six, p, TVec3(), uv, 0.5f);
  EXPECT_EQ(TColor32(six[0].mDiffuse).Alpha(), 63) << "trunc(127 x 0.5)";
  EXPECT_EQ(six[4].mUV, TVec2(0.75f, 1));
  EXPECT_EQ(six[3].mUV, TVec2(0.75f, 0.5f));

  renderer.SetTexture(nullptr);
  EXPECT_EQ(renderer.GetSize(), TVec2(32, 16)) << "a null texture keeps the size";
  // The mode arrives as a float and is cut to a whole number, 2.9 to 2. An unknown option name
  // leaves it alone, and a negative value becomes 0.
  float blend[4] = {2.9f, 0, 0, 0};
  renderer.SetRendererOption("blendmode", blend);
  EXPECT_EQ(renderer.GetBlendMode(), 2);
  float other[4] = {4, 0, 0, 0};
  renderer.SetRendererOption("other", other);
  float negative[4] = {-1, 0, 0, 0};
  EXPECT_EQ(renderer.GetBlendMode(), 2);
  renderer.SetRendererOption("blendmode", negative);
  EXPECT_EQ(renderer.GetBlendMode(), 0);
}

// The buffers are static and shared: one renderer's draw fills them, and they stay until the last
// renderer is gone.
TEST(ParticleRenderer, SharedBuffersLiveWhileAnyRendererDoes) {
  auto first = std::make_unique<T2dParticleRenderer>();
  auto second = std::make_unique<T2dParticleRenderer>();
  TParticleList none;
  first->Draw(TVec3(), 1.0f, none, 0);
  EXPECT_EQ(T2dParticleRenderer::mVertBuffer, nullptr) << "maxCount 0 changes nothing";
  first->Draw(TVec3(), 1.0f, none, 3);
  EXPECT_EQ(T2dParticleRenderer::mVertBufferSize, 24);
  ASSERT_NE(T2dParticleRenderer::mIndices, nullptr);
  // Each quad takes six indices and four vertices, so the second quad starts at index 6 with
  // vertex 4, and index 10 is its bottom right corner, vertex 7.
  EXPECT_EQ(T2dParticleRenderer::mIndices[6], 4);
  EXPECT_EQ(T2dParticleRenderer::mIndices[10], 7);
  // Vertex 5 is the top right corner of the second quad. Its UV is set although the particle list
  // is empty.
  EXPECT_EQ(T2dParticleRenderer::mVertBuffer[5].mUV, TVec2(1, 0));
  first.reset();
  EXPECT_NE(T2dParticleRenderer::mVertBuffer, nullptr);
  second.reset();
  EXPECT_EQ(T2dParticleRenderer::mVertBuffer, nullptr);
  EXPECT_EQ(T2dParticleRenderer::mVertBufferSize, 0);
}

TEST(ParticleCollection, FreeListRunsFromTheLastRecord) {
  float block[30];
  TParticleCollection collection;
  // Three records of 10 floats fill the block. The list starts with the record at float 20 and
  // ends with the one at float 0.
  collection.InitNumParticles(3, 10, block);
  ASSERT_EQ(collection.mFree.size(), 3u);
  EXPECT_EQ(collection.mFree.front(), block + 20);
  EXPECT_EQ(collection.mFree.back(), block);
  EXPECT_EQ(collection.GetCount(), 0);
  EXPECT_EQ(collection.GetRecordFloats(), 10);
  collection.Reset();
  EXPECT_EQ(collection.GetCapacity(), 0);
  EXPECT_TRUE(collection.mFree.empty());
  // Without a block from the caller the free list still gets its two records.
  collection.InitNumParticles(2, 4, nullptr);
  EXPECT_EQ(collection.mFree.size(), 2u);
}

TEST(ParticleRenderer, AnimatedFramesKeepFrameZerosRegistrationPointWhenAsked) {
  std::string dir = testsupport::MakeTempDir("animparticles");
  testsupport::TAnmSpec spec;
  testsupport::TAnmFrameSpec f0, f1;
  f0.w = f0.h = 16;
  f0.regx = f0.regy = 8;
  f1 = f0;
  f1.x = 16;
  f1.w = 24;
  spec.frames = {f0, f1};
  testsupport::WriteFile(dir + "/p.anm", testsupport::WriteAnm(spec));
  TFile::mResourceMap["p.anm"] = (dir + "/p.anm").c_str();
  auto texture = std::make_shared<TAnimatedTexture>("p.anm");
  ASSERT_TRUE(texture->ParseAnimation("", ""));
  // No image is loaded, so the size is set by hand; frame UVs are divided by it. Frame 1 ends at x
  // = 16 + 24 = 40, hence 40 / 64.
  texture->GetTextureData()->mWidth = 64;
  texture->GetTextureData()->mHeight = 32;

  T2dParticleRenderer renderer;
  renderer.SetTexture(texture);
  std::vector<float> record(renderer.GetPrototypeParticle(), renderer.GetPrototypeParticle() + 10);
  record[9] = 1;  // frame 1
  TParticleList list{record.data()};
  // Reads the x of the top left and top right corners of the first quad. The buffer is shared, so
  // call it before another draw replaces the vertices.
  auto leftEdge = [] {
    const TTransformedLitVert* v = T2dParticleRenderer::mVertBuffer;
    return std::pair<float, float>(v[0].mPosition.x, v[1].mPosition.x);
  };
  // Outside a 2D block nothing is drawn, but the quads are built.
  renderer.Draw(TVec3(100, 100, 0), 1.0f, list, 1);
  EXPECT_EQ(leftEdge(), (std::pair<float, float>(99.5f - 8, 99.5f + 8))) << "squeezed into frame 0's size";
  EXPECT_EQ(T2dParticleRenderer::mVertBuffer[1].mUV, TVec2(40.0f / 64, 0));
  TPlatform::SetConfig(TPlatform::kAdjustAnimatedParticles, "1");
  renderer.Draw(TVec3(100, 100, 0), 1.0f, list, 1);
  TPlatform::SetConfig(TPlatform::kAdjustAnimatedParticles, "");
  // The left edge stays 8 left of the centre, and the frame's full width of 24 puts the right edge
  // 16 to the right of it.
  EXPECT_EQ(leftEdge(), (std::pair<float, float>(99.5f - 8, 99.5f + 16))) << "own width, left edge kept";
  TFile::mResourceMap.clear();
  testsupport::RemoveTree(dir);
}
