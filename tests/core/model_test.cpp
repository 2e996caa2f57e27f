// ctest-labels: render
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/files/asset.h"
#include "core/files/model.h"
#include "support/test_support.h"

namespace {

// Builds small mesh images in memory, writes them to a temporary folder and checks how TModel
// reads, refuses and caches them. Mesh lays out the bytes with PutU16, low byte first; the
// fixture's Put stores them on disk and returns a "::" name, which its Get loads while catching
// the log. Each fixture test starts with an empty folder and its own asset manager, so cached
// models don't carry over from one test to the next. The last test leaves files out and checks the
// manager and the kind casts directly.
void PutU16(std::string* out, unsigned v) {
  out->push_back(char(v & 0xff));
  out->push_back(char((v >> 8) & 0xff));
}

// A mesh file: magic, counts, then the raw 16-bit values (vertex values and indices).
std::string Mesh(unsigned vertices, unsigned triangles, std::initializer_list<int> values, const char* magic = "TRIS") {
  // The counts are not compared with the number of values, so a test can promise more data than it
  // supplies. A vertex takes eight values (position, normal, UV) and a triangle three indices,
  // after all the vertices. The magic needs at least four characters, because four are copied.
  std::string out(magic, 4);
  PutU16(&out, vertices);
  PutU16(&out, triangles);
  // Masking keeps the two's complement bits of negative values: -500 becomes 0xFE0C and is stored
  // as 0C FE.
  for (int v : values) PutU16(&out, unsigned(v) & 0xffff);
  return out;
}

class ModelTest : public testing::Test {
 protected:
  void SetUp() override { mDir = testsupport::MakeTempDir("model"); }
  void TearDown() override { testsupport::RemoveTree(mDir); }
  // Writes the file and returns its virtual name.
  std::string Put(const std::string& file, const std::string& bytes) {
    EXPECT_TRUE(testsupport::WriteFile(mDir + "/" + file, bytes));
    return "::" + mDir + "/" + file;
  }
  // Replaces the text in log instead of appending, so one string can serve several loads in a row.
  std::shared_ptr<TModel> Get(const std::string& name, std::string* log = nullptr) {
    testing::internal::CaptureStderr();
    std::shared_ptr<TModel> model = TModel::Get(name.c_str());
    std::string text = testing::internal::GetCapturedStderr();
    if (log) *log = text;
    return model;
  }

  // Get is not handed a manager, so this one has to exist before the first load; the caching test
  // looks its entries up here.
  TAssetManager mManager;
  std::string mDir;
};

}  // namespace

TEST_F(ModelTest, ReadsVerticesAsThousandths) {
  std::string name = Put("one.mesh", Mesh(1, 0, {1000, -500, 0, 0, 0, 1000, 250, 750}));
  std::string log;
  std::shared_ptr<TModel> model = Get(name, &log);
  ASSERT_TRUE(model) << log;
  const TModelData* data = model->GetData();
  ASSERT_EQ(data->mVertexCount, 1);
  EXPECT_EQ(data->mIndexCount, 0);
  EXPECT_EQ(data->mVertices[0].mPosition, TVec3(1, -0.5f, 0));
  EXPECT_EQ(data->mVertices[0].mNormal, TVec3(0, 0, 1));
  EXPECT_EQ(data->mVertices[0].mUV, TVec2(0.25f, 0.75f));
  EXPECT_STREQ(data->mFileName.c_str(), name.c_str());
  EXPECT_EQ(log, "");
  EXPECT_STREQ(model->GetTypeName().c_str(), "TModel");
  EXPECT_TRUE(model->IsKindOf(TAsset::ClassId()));
  EXPECT_TRUE(model->IsKindOf(TModel::ClassId()));
}

TEST_F(ModelTest, ReadsTrianglesAndTheExtremeValues) {
  // Three vertices use 24 values, so the last three numbers, 2, 0 and 1, are the triangle's
  // indices.
  std::string name = Put("tri.mesh", Mesh(3, 1,
                                          {-32768, 32767, 1, 0, 0, 0, 0, 0,  //
                                           0, 0, 0, 0, 0, 0, 0, 0,           //
                                           0, 0, 0, 0, 0, 0, 0, 0,           //
                                           2, 0, 1}) +
                                         "trailing bytes are not read");
  std::shared_ptr<TModel> model = Get(name);
  ASSERT_TRUE(model);
  const TModelData* data = model->GetData();
  EXPECT_EQ(data->mVertexCount, 3);
  ASSERT_EQ(data->mIndexCount, 3);
  EXPECT_EQ(data->mIndices, (std::vector<uint16_t>{2, 0, 1}));
  EXPECT_FLOAT_EQ(data->mVertices[0].mPosition.x, -32.768f);
  EXPECT_FLOAT_EQ(data->mVertices[0].mPosition.y, 32.767f);
  EXPECT_FLOAT_EQ(data->mVertices[0].mPosition.z, 0.001f);
}

TEST_F(ModelTest, RefusesOtherNamesFilesAndMagics) {
  // Not a ".mesh" name: refused without being read, so no message either.
  std::string log;
  EXPECT_FALSE(Get(Put("one.msh", Mesh(1, 0, {0, 0, 0, 0, 0, 0, 0, 0})), &log));
  EXPECT_EQ(log, "");

  std::string missing = "::" + mDir + "/missing.mesh";
  EXPECT_FALSE(Get(missing, &log));
  EXPECT_EQ(log, "TModel::Init: Failed to load " + missing + "\n");

  // Each of the first four spoils a different letter and the last changes only the case, so all
  // four bytes must match exactly.
  for (const char* magic : {"XRIS", "TXIS", "TRXS", "TRIX", "tris"}) {
    EXPECT_FALSE(Get(Put("bad.mesh", Mesh(0, 0, {}, magic)), &log)) << magic;
    EXPECT_EQ(log.rfind("ERROR: TModel::Init: ", 0), 0u) << log;
  }
  // Two bytes cannot even hold the magic.
  EXPECT_FALSE(Get(Put("bad.mesh", "TR"), &log));
  // A failure is not cached: the next Get reads the file again.
  std::string name = Put("bad.mesh", Mesh(0, 0, {}));
  EXPECT_TRUE(Get(name));
}

TEST_F(ModelTest, RefusesTriangleIndicesOutsideTheVertices) {
  std::string log;
  // The eight zeros are the only vertex, which leaves 0, 1, 0 as indices. With one vertex only
  // index 0 is valid, so the 1 is refused.
  EXPECT_FALSE(Get(Put("far.mesh", Mesh(1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0})), &log));
  EXPECT_NE(log.find("ERROR: TModel::Init: "), std::string::npos) << log;
  EXPECT_NE(log.find("index"), std::string::npos) << log;
}

TEST_F(ModelTest, TruncatedFileReadsZerosPastItsEnd) {
  std::string log;
  // The header promises sixteen values but three follow. The load still succeeds, with zeros for
  // the rest and a message.
  std::shared_ptr<TModel> model = Get(Put("short.mesh", Mesh(2, 0, {1000, 2000, 3000})), &log);
  ASSERT_TRUE(model);
  const TModelData* data = model->GetData();
  ASSERT_EQ(data->mVertexCount, 2);
  EXPECT_EQ(data->mVertices[0].mPosition, TVec3(1, 2, 3));
  EXPECT_EQ(data->mVertices[0].mUV, TVec2(0, 0));
  EXPECT_EQ(data->mVertices[1].mPosition, TVec3(0, 0, 0));
  EXPECT_NE(log.find("ends early"), std::string::npos) << log;

  // Ending exactly after the first of two vertices is short as well.
  EXPECT_TRUE(Get(Put("half.mesh", Mesh(2, 0, {1, 2, 3, 4, 5, 6, 7, 8})), &log));
  EXPECT_NE(log.find("ends early"), std::string::npos) << log;
}

TEST_F(ModelTest, CachesWeaklyByNameAndRestoreRereadsTheFile) {
  std::string name = Put("cube.mesh", Mesh(1, 0, {1000, 0, 0, 0, 0, 0, 0, 0}));
  std::shared_ptr<TModel> first = Get(name);
  ASSERT_TRUE(first);
  EXPECT_EQ(Get(name), first);

  Put("cube.mesh", Mesh(1, 0, {5000, 0, 0, 0, 0, 0, 0, 0}));
  // The first handle is still alive, so the cached model answers with the old 1000, read as 1.0.
  EXPECT_EQ(Get(name)->GetData()->mVertices[0].mPosition.x, 1.0f);
  // Restore reloads into the same object, so existing handles see the new data.
  first->Restore();
  EXPECT_EQ(first->GetData()->mVertices[0].mPosition.x, 5.0f);

  // Once the last handle is gone the cache no longer holds the model.
  first.reset();
  EXPECT_FALSE(mManager.GetAsset(name.c_str()));
  std::shared_ptr<TModel> again = Get(name);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetData()->mVertices[0].mPosition.x, 5.0f);
}

TEST(AssetManager, HoldsWeakEntriesAndCastsByKind) {
  TAssetManager manager;
  EXPECT_EQ(TAssetManager::GetInstance(), &manager);
  std::shared_ptr<TAsset> plain = std::make_shared<TAsset>();
  manager.AddAsset("plain", plain);
  EXPECT_EQ(manager.GetAsset("plain"), plain);
  EXPECT_FALSE(TAsset::GetCast<TModel>(plain));
  EXPECT_FALSE(TAsset::GetCast<TModel>(nullptr));
  std::shared_ptr<TAsset> model = std::make_shared<TModel>();
  EXPECT_EQ(TAsset::GetCast<TModel>(model), model);
  EXPECT_NE(TModel::ClassId(), TAsset::ClassId());
  EXPECT_FALSE(plain->IsKindOf(TModel::ClassId()));

  manager.RemoveAsset("plain");
  EXPECT_FALSE(manager.GetAsset("plain"));
  // The temporary pointer is the only owner and dies with this statement, so the weak entry has
  // already expired at the lookup.
  manager.AddAsset("gone", std::make_shared<TAsset>());
  EXPECT_FALSE(manager.GetAsset("gone"));
}
