/*
 * Loads triangle meshes from the virtual file system and shares them through the asset manager.
 * Get looks for a cached model, otherwise Init reads the whole file and ParseMesh turns the bytes
 * into vertex and index arrays. A file that ends early is accepted with zeros for what is missing,
 * as long as each index still names a vertex. Restore repeats the load from the remembered file
 * name.
 */
#include "core/files/model.h"

#include <cstring>

#include "core/base/debug.h"
#include "core/files/filebytes.h"

namespace {

// Little-endian reads that give 0 past the end of the bytes.
class TMeshReader {
 public:
  TMeshReader(const unsigned char* bytes, size_t size) : mBytes(bytes), mSize(bytes ? size : 0) {}
  uint16_t U16() {
    uint16_t low = Byte(), high = Byte();
    return uint16_t(low | high << 8);
  }
  // The 16 bits are taken as signed: 0xFC18 is -1000 and gives -1.0.
  float Thousandths() { return float(int16_t(U16())) / 1000.0f; }
  bool AtEnd() const { return mPos >= mSize; }
  bool Overran() const { return mPos > mSize; }

 private:
  // The position moves on even past the end, which is how Overran can tell a value cut short from
  // a file that ends exactly.
  unsigned char Byte() { return mPos < mSize ? mBytes[mPos++] : (++mPos, 0); }
  const unsigned char* mBytes;
  size_t mSize;
  size_t mPos = 0;
};

}  // namespace

// After the 4-byte mark come two 16-bit counts, 16 bytes for each vertex and 6 for each triangle,
// so one vertex and one triangle take 30 bytes. The arrays are swapped in only at the end, so a
// refused file leaves data empty.
EMeshParse ParseMesh(const unsigned char* bytes, size_t size, TModelData* data) {
  data->mVertices.clear();
  data->mIndices.clear();
  data->mVertexCount = data->mIndexCount = 0;
  if (!bytes || size < 4 || std::memcmp(bytes, "TRIS", 4) != 0) return EMeshParse::kBadMagic;
  TMeshReader reader(bytes + 4, size - 4);
  unsigned vertexCount = reader.U16();
  unsigned triangleCount = reader.U16();
  // Values past the end of the file stay zero, so only what is there is read.
  std::vector<TModelVertex> vertices(vertexCount);
  size_t verticesRead = 0;
  for (; verticesRead < vertices.size() && !reader.AtEnd(); ++verticesRead) {
    TModelVertex& v = vertices[verticesRead];
    for (float* f : {&v.mPosition.x, &v.mPosition.y, &v.mPosition.z, &v.mNormal.x, &v.mNormal.y, &v.mNormal.z,
                     &v.mUV.x, &v.mUV.y})
      *f = reader.Thousandths();
  }
  std::vector<uint16_t> indices(size_t(triangleCount) * 3);
  size_t read = 0;
  for (; read < indices.size() && !reader.AtEnd(); ++read) indices[read] = reader.U16();
  // Overran catches a value cut in the middle; the two comparisons catch a file that ends cleanly
  // between values.
  bool truncated = reader.Overran() || verticesRead < vertices.size() || read < indices.size();
  // An index past the vertices would make every draw of the mesh read
  // outside its vertex array (the zeros of a short file included).
  for (uint16_t index : indices)
    if (index >= vertexCount) return EMeshParse::kBadIndex;
  data->mVertices.swap(vertices);
  data->mIndices.swap(indices);
  data->mVertexCount = int32_t(vertexCount);
  data->mIndexCount = int32_t(triangleCount * 3);
  return truncated ? EMeshParse::kTruncated : EMeshParse::kOk;
}

int TModel::ClassId() {
  static const int sId = NewClassId();
  return sId;
}

bool TModel::Init(const char* path) {
  mData.reset();
  if (!path || !std::strstr(path, ".mesh")) return false;
  std::vector<unsigned char> bytes;
  if (!ReadFileBytes(path, &bytes)) {
    WriteDbg("TModel::Init: Failed to load %s", path);
    return false;
  }
  mData.reset(new TModelData());
  switch (ParseMesh(bytes.data(), bytes.size(), mData.get())) {
    case EMeshParse::kBadMagic:
      WriteDbg("ERROR: TModel::Init: %s is not a mesh file", path);
      return false;
    case EMeshParse::kBadIndex:
      WriteDbg("ERROR: TModel::Init: %s has a triangle index outside its vertices", path);
      return false;
    case EMeshParse::kTruncated:
      WriteDbg("TModel::Init: %s ends early; the missing values read as 0", path);
      break;
    case EMeshParse::kOk:
      break;
  }
  mData->mFileName = path;
  return true;
}

void TModel::Restore() {
  if (!mData) return;
  // A copy is needed because Init destroys mData, and the stored name with it, before it uses the
  // path.
  str name = mData->mFileName;
  Init(name.c_str());
}

std::shared_ptr<TModel> TModel::Get(str name) {
  TAssetManager* manager = TAssetManager::GetInstance();
  if (manager) {
    std::shared_ptr<TModel> cached = GetCast<TModel>(manager->GetAsset(name));
    if (cached) return cached;
  }
  std::shared_ptr<TModel> model = std::make_shared<TModel>();
  // A failed load is not registered, so the next Get tries the file again.
  if (!model->Init(name.c_str())) return std::shared_ptr<TModel>();
  if (manager) manager->AddAsset(name, model);
  return model;
}
