/*
 * Carves a block of floats into fixed-size particle records and turns the live ones into textured
 * quads. Draw sizes the vertex buffer for the system's maximum, writes one quad per live record
 * through BuildQuad and submits them with DrawBuffers. The vertex and index buffers are static,
 * shared by the renderers and freed with the last one, so vertex positions and colours hold only
 * until the next Draw. The Lua text, the prototype and BuildQuad must agree on one record layout.
 */
#include "core/anim/particlerenderer.h"

#include <cstring>

#include "core/anim/animatedtexture.h"
#include "core/base/color.h"
#include "core/base/config.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/render/vertex.h"

namespace {

// Corners run top left, top right, bottom left, bottom right as offsets from the centre; sOffsetsI
// picks the texture corner for the same index, so the two tables must change together.
const float sOffsets[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
const int sOffsetsI[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
// The same quad as two separate triangles, corners 0, 1, 2 and 1, 3, 2, which is also the order
// GrowBuffers writes into the index buffer.
const float sOffsetsV[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f},
                               {0.5f, -0.5f},  {0.5f, 0.5f},  {-0.5f, 0.5f}};
const int sOffsetsVI[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};

// 16-bit indices address 65536 vertices: 16384 quads per draw call.
constexpr int kQuadsPerIndexedDraw = 16384;

}  // namespace

// ---- collection ---------------------------------------------------------------------

TParticleCollection::~TParticleCollection() { Reset(); }

// Record pointers taken before this call are void, as an owned block is deleted. An owned block
// starts zeroed; a caller's storage is used as it is and must hold n * floatsPerRecord floats.
void TParticleCollection::InitNumParticles(int n, int floatsPerRecord, float* storage) {
  if (mStorage && !mExternal) delete[] mStorage;
  mLive.clear();
  mFree.clear();
  if (n < 0) n = 0;
  mRecordSize = floatsPerRecord * int(sizeof(float));
  mExternal = storage != nullptr;
  mStorage = storage ? storage : new float[size_t(n) * size_t(floatsPerRecord)]();
  mCapacity = n;
  // Pushing at the front leaves the last record first: 3 records of 10 floats give a free list at
  // offsets 20, 10, 0.
  for (int i = 0; i < n; ++i) mFree.push_front(mStorage + size_t(i) * size_t(floatsPerRecord));
  mCount = 0;
}

void TParticleCollection::Reset() {
  if (mStorage && !mExternal) delete[] mStorage;
  // Nulled so that a later call, such as the destructor's, does not delete the block twice.
  mStorage = nullptr;
  mCount = 0;
  mExternal = false;
  mRecordSize = 0;
  mCapacity = 0;
  mLive.clear();
  mFree.clear();
}

// ---- 2D renderer --------------------------------------------------------------------

TTransformedLitVert* T2dParticleRenderer::mVertBuffer = nullptr;
int T2dParticleRenderer::mVertBufferSize = 0;
unsigned short* T2dParticleRenderer::mIndices = nullptr;
int T2dParticleRenderer::mParticleSystems = 0;

T2dParticleRenderer::T2dParticleRenderer() {
  mNonIndexed = TConfig::GetConfig("brokenindexedverts", "").to_int() != 0;
  ++mParticleSystems;
}

T2dParticleRenderer::~T2dParticleRenderer() {
  if (--mParticleSystems == 0) {
    delete[] mVertBuffer;
    delete[] mIndices;
    mVertBuffer = nullptr;
    mIndices = nullptr;
    // The size must drop to 0 with the pointers, or GrowBuffers would take the missing buffer for
    // one that is large enough.
    mVertBufferSize = 0;
  }
}

// The allocation order fixes the float indices BuildQuad and Draw read: position 0-1, up 2-3,
// scale 4, colour 5-8, frame 9. The sum, 10, must equal kRecordFloats.
str T2dParticleRenderer::GetLuaInitString() {
  return "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\npFrame = "
         "Allocate(1);\n";
}

void T2dParticleRenderer::SetTexture(std::shared_ptr<TTexture> texture) {
  mTexture = texture;
  // Clearing the texture keeps the last size, so untextured quads are still drawn at it.
  if (mTexture) mSize = TVec2(float(unsigned(mTexture->GetWidth())), float(unsigned(mTexture->GetHeight())));
}

void T2dParticleRenderer::SetRendererOption(str name, const float (&value)[4]) {
  if (!(name == "blendmode")) return;
  // The fraction is cut off, so 2.7 selects mode 2; negative values and NaN select 0.
  mBlendMode = value[0] > 0.0f ? int(unsigned(value[0])) : 0;
}

void T2dParticleRenderer::BuildQuad(TTransformedLitVert* verts, const float* p, const TVec3& position,
                                    const TVec2* uv, float alpha, bool sixVertices) {
  float sx = mSize.x * p[4], sy = mSize.y * p[4];
  float cx = p[0] + position.x, cy = p[1] + position.y;
  float ux = p[2], uy = p[3];
  TColor32 colour(TColor(p[5], p[6], p[7], p[8]));
  // The system's alpha scales the particle's own: 200 at 0.5 is stored as 100. Only the low byte
  // of the product is kept.
  colour.SetAlpha((unsigned char)(unsigned(float(colour.Alpha()) * alpha) & 0xFF));
  int corners = sixVertices ? 6 : 4;
  for (int j = 0; j < corners; ++j) {
    float ox = sixVertices ? sOffsetsV[j][0] : sOffsets[j][0];
    float oy = sixVertices ? sOffsetsV[j][1] : sOffsets[j][1];
    int iu = sixVertices ? sOffsetsVI[j][0] : sOffsetsI[j][0];
    int iv = sixVertices ? sOffsetsVI[j][1] : sOffsetsI[j][1];
    TTransformedLitVert& v = verts[j];
    // The up vector turns the quad without being normalised, so its length scales the quad too.
    // The prototype's up (0, -1) reduces this to cx + sx * ox, cy + sy * oy, an upright quad; up
    // (1, 0) gives cx - sy * oy, cy + sx * ox, a quarter turn.
    v.mPosition = TVec3(cx - sx * uy * ox - sy * ux * oy, cy - sy * uy * oy + sx * ux * ox, position.z);
    v.mUV = uv ? TVec2(uv[iu].x, uv[iv].y) : TVec2(float(iu), float(iv));
    v.mDiffuse = colour;
  }
}

void T2dParticleRenderer::MakeQuad2d(TTransformedLitVert* verts, const float* p, const TVec3& position, float alpha) {
  BuildQuad(verts, p, position, nullptr, alpha, true);
}
void T2dParticleRenderer::MakeQuad2di(TTransformedLitVert* verts, const float* p, const TVec3& position, float alpha) {
  BuildQuad(verts, p, position, nullptr, alpha, false);
}
void T2dParticleRenderer::MakeQuad2duv(TTransformedLitVert* verts, const float* p, const TVec3& position,
                                       const TVec2* uv, float alpha) {
  BuildQuad(verts, p, position, uv, alpha, true);
}
void T2dParticleRenderer::MakeQuad2diuv(TTransformedLitVert* verts, const float* p, const TVec3& position,
                                        const TVec2* uv, float alpha) {
  BuildQuad(verts, p, position, uv, alpha, false);
}

void T2dParticleRenderer::GrowBuffers(int maxCount, int perQuad) {
  // Sizes count vertices, and growth doubles the request: 100 indexed quads need 400 vertices and
  // get 800, so small increases do not reallocate.
  if (maxCount * perQuad <= mVertBufferSize) return;
  mVertBufferSize = perQuad * 2 * maxCount;
  delete[] mVertBuffer;
  mVertBuffer = new TTransformedLitVert[size_t(mVertBufferSize)]();
  // BuildQuad writes only position, texture corner and diffuse colour, so the remaining fields
  // must be set here once for the buffer's life.
  for (int j = 0; j < mVertBufferSize; ++j) {
    TTransformedLitVert& v = mVertBuffer[j];
    v.mW = 0.5f;
    v.mSpecular = TColor32(255, 255, 255, 255);
    const int* corner = perQuad == 6 ? sOffsetsVI[j % 6] : sOffsetsI[j % 4];
    v.mUV = TVec2(float(corner[0]), float(corner[1]));
  }
  delete[] mIndices;
  mIndices = nullptr;
  if (perQuad == 4) {
    int quads = 2 * maxCount;
    mIndices = new unsigned short[size_t(quads) * 6];
    for (int q = 0; q < quads; ++q) {
      // Every draw call restarts at vertex 0 of its own block of quads.
      unsigned base = 4u * unsigned(q % kQuadsPerIndexedDraw);
      unsigned short* i = mIndices + size_t(q) * 6;
      i[0] = (unsigned short)base;
      i[1] = (unsigned short)(base + 1);
      i[2] = (unsigned short)(base + 2);
      i[3] = (unsigned short)(base + 1);
      i[4] = (unsigned short)(base + 3);
      i[5] = (unsigned short)(base + 2);
    }
  }
}

void T2dParticleRenderer::DrawBuffers(int quads) {
  TRenderer* renderer = TRenderer::GetInstance();
  if (mNonIndexed) {
    TVertexSet set(mVertBuffer, unsigned(quads * 6));
    renderer->DrawVertices(TRenderer::kDrawTriangles, set);
    return;
  }
  // The vertex pointer advances while the indices restart, keeping them within 16 bits: 20000
  // quads go out as 16384 and then 3616.
  for (int first = 0; first < quads; first += kQuadsPerIndexedDraw) {
    int n = quads - first < kQuadsPerIndexedDraw ? quads - first : kQuadsPerIndexedDraw;
    TVertexSet set(mVertBuffer + size_t(first) * 4, unsigned(n * 4));
    renderer->DrawIndexedVertices(TRenderer::kDrawTriangles, set, mIndices, unsigned(n * 6));
  }
}

void T2dParticleRenderer::Draw(const TVec3& origin, float alpha, const TParticleList& particles, int maxCount) {
  if (maxCount <= 0) return;
  int per = mNonIndexed ? 6 : 4;
  // Never fewer slots than records, whatever the caller says.
  int count = int(particles.size()) > maxCount ? int(particles.size()) : maxCount;
  GrowBuffers(count, per);
  TRenderer* renderer = TRenderer::GetInstance();
  renderer->SetTexture(mTexture);
  renderer->SetBlendMode(TRenderer::EBlendMode(mBlendMode));
  std::shared_ptr<TAnimatedTexture> animated;
  if (mTexture && mTexture->IsKindOf(TAnimatedTexture::ClassId()))
    animated = std::static_pointer_cast<TAnimatedTexture>(mTexture);
  TVec3 p0(origin.x - 0.5f, origin.y - 0.5f, origin.z);
  // Read only after GrowBuffers, which may have replaced the buffer.
  TTransformedLitVert* out = mVertBuffer;
  if (!animated) {
    for (const float* p : particles) {
      BuildQuad(out, p, p0, nullptr, alpha, mNonIndexed);
      out += per;
    }
  } else {
    int iw = 0, ih = 0;
    animated->GetInternalSize(&iw, &ih);
    // A size of 0 becomes 1 to keep the divisions below defined.
    float W = float(iw ? iw : 1), H = float(ih ? ih : 1);
    bool adjust = TConfig::GetConfig(TConfig::kAdjustAnimatedParticles, "").to_int() != 0;
    TPoint g0 = animated->GetRegistrationPoint(0);
    TRect r0 = animated->GetFrameRect(0);
    int w0 = r0.Width(), h0 = r0.Height();
    for (const float* p : particles) {
      int f = int(p[9]);
      TRect r = animated->GetFrameRect(f);
      // Texture corners are fractions of the whole sheet: a frame from 64 to 128 in a sheet 256
      // wide gives 0.25 to 0.5.
      TVec2 uv[2] = {TVec2(float(r.left) / W, float(r.top) / H), TVec2(float(r.right) / W, float(r.bottom) / H)};
      if (!adjust) {
        BuildQuad(out, p, p0, uv, alpha, mNonIndexed);
      } else {
        // Frames outside the animation have no registration point: frame 0's.
        TPoint g = animated->GetFrame(f) ? animated->GetRegistrationPoint(f) : g0;
        float s = p[4];
        int w = r.Width(), h = r.Height();
        // Keeps each frame's registration point where frame 0's would be on an upright quad. With
        // scale 1, widths 32 and 40 and points at x 10 and 14, the shift is -4 + 4 = 0, and both
        // points lie 6 left of the centre.
        TVec3 at(p0.x + float(g0.x - g.x) * s, p0.y + float(g0.y - g.y) * s, p0.z);
        at.x += float((w - w0) / 2) * s;
        at.y += float((h - h0) / 2) * s;
        TVec2 saved = mSize;
        // BuildQuad takes its size from mSize, so the frame's own size is lent to it for one call
        // and then put back.
        mSize = TVec2(float(w), float(h));
        BuildQuad(out, p, at, uv, alpha, mNonIndexed);
        mSize = saved;
      }
      out += per;
    }
  }
  DrawBuffers(int(particles.size()));
  renderer->SetBlendMode(TRenderer::kBlendNormal);
}
