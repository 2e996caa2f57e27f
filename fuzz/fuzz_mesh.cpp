/*
 * Parses arbitrary bytes as a mesh and aborts on a contradictory result: a rejected mesh must
 * report zero counts, counts must match their arrays, and indices must name existing vertices.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/files/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TModelData mesh;
  EMeshParse result = ParseMesh(data, size, &mesh);
  bool loaded = result == EMeshParse::kOk || result == EMeshParse::kTruncated;
  if (!loaded && (mesh.mVertexCount != 0 || mesh.mIndexCount != 0)) std::abort();
  if (size_t(mesh.mVertexCount) != mesh.mVertices.size() || size_t(mesh.mIndexCount) != mesh.mIndices.size())
    std::abort();
  for (uint16_t index : mesh.mIndices)
    if (index >= mesh.mVertices.size()) std::abort();
  return 0;
}
