#pragma once
// Triangle meshes read from ".mesh" files: "TRIS", vertex count and triangle
// count (unsigned 16-bit), then per vertex eight signed 16-bit thousandths
// (position, normal, texture coordinate), then three unsigned 16-bit indices
// per triangle; all little-endian.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "core/files/asset.h"

// Same layout as the back end's lit vertex: position at byte 0, normal at 12,
// texture coordinate at 24.
struct TModelVertex {
  TVec3 mPosition;
  TVec3 mNormal;
  TVec2 mUV;
};
static_assert(sizeof(TModelVertex) == 32, "mesh vertices are 32 bytes");

struct TModelData {
  std::vector<TModelVertex> mVertices;
  int32_t mVertexCount = 0;
  std::vector<uint16_t> mIndices;
  int32_t mIndexCount = 0;
  str mFileName;
};

enum class EMeshParse { kOk, kTruncated, kBadMagic, kBadIndex };

// Decodes mesh bytes into data. A file that ends early reads as zeros past its
// end (kTruncated, the mesh is still filled); kBadMagic and kBadIndex (an
// index not below the vertex count) leave data empty.
EMeshParse ParseMesh(const unsigned char* bytes, size_t size, TModelData* data);

class TModel : public TAsset {
 public:
  static int ClassId();
  str GetTypeName() const override { return "TModel"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TAsset::IsKindOf(classId); }
  void Release() override {}
  // Reloads from the file the mesh came from.
  void Restore() override;

  // The cached model of that file name, or a newly loaded one; null when it
  // cannot be loaded (nothing is cached then).
  static std::shared_ptr<TModel> Get(str name);
  bool Init(const char* path);

  const TModelData* GetData() const { return mData.get(); }

 private:
  std::unique_ptr<TModelData> mData;
};
