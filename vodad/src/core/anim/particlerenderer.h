#pragma once
// Particle records and the renderers that draw them. A particle is a record of
// floats; TParticleCollection keeps a system's records on a live and a free
// list. A particle renderer fixes the first floats of every record (through a
// Lua text that allocates its members and a prototype record) and draws the
// live records; T2dParticleRenderer draws each as a textured quad, all of one
// system in one draw call.
#include <list>
#include <memory>

#include "core/base/str.h"
#include "core/base/vec.h"

class TTexture;
struct TTransformedLitVert;

using TParticleList = std::list<float*>;

class TParticleCollection {
 public:
  TParticleCollection() = default;
  virtual ~TParticleCollection();
  TParticleCollection(const TParticleCollection&) = delete;
  TParticleCollection& operator=(const TParticleCollection&) = delete;

  // n free records of floatsPerRecord floats, in storage (kept by the caller)
  // or in a block of the collection's own when storage is null.
  void InitNumParticles(int n, int floatsPerRecord, float* storage);
  void Reset();
  int GetCount() const { return mCount; }
  int GetCapacity() const { return mCapacity; }
  int GetRecordFloats() const { return mRecordSize / int(sizeof(float)); }

  TParticleList mLive;
  TParticleList mFree;
  int mCount = 0;

 private:
  float* mStorage = nullptr;
  int mCapacity = 0;
  int mRecordSize = 0;
  bool mExternal = false;
};

class TParticleRenderer {
 public:
  virtual ~TParticleRenderer() = default;
  virtual void Draw(const TVec3& origin, float alpha, const TParticleList& particles, int maxCount) = 0;
  virtual void SetTexture(std::shared_ptr<TTexture> texture) = 0;
  virtual void SetRendererOption(str name, const float (&value)[4]) = 0;
  virtual float* GetPrototypeParticle() = 0;
  virtual int GetPrototypeParticleSize() = 0;
  virtual str GetLuaInitString() = 0;
};

class T2dParticleRenderer : public TParticleRenderer {
 public:
  T2dParticleRenderer();
  ~T2dParticleRenderer() override;
  T2dParticleRenderer(const T2dParticleRenderer&) = delete;
  T2dParticleRenderer& operator=(const T2dParticleRenderer&) = delete;

  // Between the renderer's Begin2d and End2d.
  void Draw(const TVec3& origin, float alpha, const TParticleList& particles, int maxCount) override;
  void SetTexture(std::shared_ptr<TTexture> texture) override;
  // Only "blendmode" is known.
  void SetRendererOption(str name, const float (&value)[4]) override;
  float* GetPrototypeParticle() override { return mPrototype; }
  int GetPrototypeParticleSize() override { return kRecordFloats; }
  str GetLuaInitString() override;

  // Quad builders: 6 vertices (triangle list) or 4 (indexed); the uv forms
  // take the texture corners uv[0] (top left) and uv[1] (bottom right).
  void MakeQuad2d(TTransformedLitVert* verts, const float* p, const TVec3& position, float alpha);
  void MakeQuad2di(TTransformedLitVert* verts, const float* p, const TVec3& position, float alpha);
  void MakeQuad2duv(TTransformedLitVert* verts, const float* p, const TVec3& position, const TVec2* uv, float alpha);
  void MakeQuad2diuv(TTransformedLitVert* verts, const float* p, const TVec3& position, const TVec2* uv,
                     float alpha);

  int GetBlendMode() const { return mBlendMode; }
  TVec2 GetSize() const { return mSize; }
  bool IsNonIndexed() const { return mNonIndexed; }

  static constexpr int kRecordFloats = 10;

  static TTransformedLitVert* mVertBuffer;
  static int mVertBufferSize;
  static unsigned short* mIndices;
  static int mParticleSystems;

 private:
  void BuildQuad(TTransformedLitVert* verts, const float* p, const TVec3& position, const TVec2* uv, float alpha,
                 bool sixVertices);
  void GrowBuffers(int maxCount, int perQuad);
  void DrawBuffers(int quads);

  int mBlendMode = 0;
  TVec2 mSize = TVec2(1, 1);
  float mPrototype[kRecordFloats] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};
  std::shared_ptr<TTexture> mTexture;
  bool mNonIndexed = false;
};
