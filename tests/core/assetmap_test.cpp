// ctest-labels: foundation
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/asset.h"
#include "core/files/assetmap.h"
#include "core/files/model.h"
#include "support/test_support.h"

namespace {

// Stand-ins for the asset kinds whose loaders live elsewhere.
template <int kTag>
class TFakeKind : public TAsset {
 public:
  // The static lives in a template, so each tag draws its own id from NewClassId on first use and
  // keeps it. That lets the casts in the tests tell the three kinds apart.
  static int ClassId() {
    static const int sId = NewClassId();
    return sId;
  }
  // Falls back to the base class, so ids that TAsset accepts are accepted here too.
  bool IsKindOf(int classId) const override { return classId == ClassId() || TAsset::IsKindOf(classId); }
  explicit TFakeKind(str loadName) : mLoadName(loadName) { ++sAlive; }
  ~TFakeKind() override { --sAlive; }
  str mLoadName;
  // Counted up in the constructor and down in the destructor, separately for each tag, so a test
  // can see when the last owner of a texture has let go.
  static int sAlive;
};
template <int kTag>
int TFakeKind<kTag>::sAlive = 0;

using TFakeTexture = TFakeKind<0>;
using TFakeAnimation = TFakeKind<1>;
using TFakeSound = TFakeKind<2>;

// Installs fake loaders for textures, animations and sounds that write down the names they are
// asked for, so a test can check what was loaded, how often and under which full name.
class AssetMapTest : public testing::Test {
 protected:
  void SetUp() override {
    mDir = testsupport::MakeTempDir("assetmap");
    Install<TFakeTexture>(EAssetKind::kTexture);
    Install<TFakeAnimation>(EAssetKind::kAnimatedTexture);
    Install<TFakeSound>(EAssetKind::kSound);
  }
  void TearDown() override {
    // The loaders capture this fixture, so they are taken out before it is destroyed; a later call
    // would otherwise reach a dead object.
    for (EAssetKind kind : {EAssetKind::kTexture, EAssetKind::kAnimatedTexture, EAssetKind::kSound})
      TAssetMap::SetLoader(kind, 0, nullptr);
    testsupport::RemoveTree(mDir);
  }

  template <class T>
  void Install(EAssetKind kind) {
    TAssetMap::SetLoader(kind, T::ClassId(), [this](str loadName) -> std::shared_ptr<TAsset> {
      // Noted before the failure switch is looked at, so mLoads holds failed attempts as well.
      mLoads.push_back(loadName.c_str());
      if (mFailLoads) return nullptr;
      return std::make_shared<T>(loadName);
    });
  }

  // Creates the file and returns the virtual name of the data folder.
  std::string Put(const std::string& file, const std::string& bytes = "x") {
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(testsupport::WriteFile(mDir + "/" + file, bytes));
    return Root();
  }
  std::string Root() const { return "::" + mDir + "/"; }

  // Returns what was written to stderr while adding; an empty string means the call was silent.
  std::string Add(TAssetMap* map, const std::string& name, bool quiet = false) {
    testing::internal::CaptureStderr();
    map->AddAsset(name.c_str(), nullptr, quiet);
    return testing::internal::GetCapturedStderr();
  }

  // The maps are not handed this manager, yet the tests find in it what the maps have loaded.
  TAssetManager mManager;
  std::string mDir;
  std::vector<std::string> mLoads;
  bool mFailLoads = false;
};

}  // namespace

TEST(AssetManager, OneObjectPerHandleWhileHeldAndANewOneAfterRelease) {
  TAssetManager manager;
  // The pattern of a caller that shares assets: ask the manager first, and create and register an
  // object when nothing living is found.
  auto load = [&manager]() {
    std::shared_ptr<TAsset> asset = manager.GetAsset("tex");
    if (!asset) {
      asset = std::make_shared<TAsset>();
      manager.AddAsset("tex", asset);
    }
    return asset;
  };
  std::shared_ptr<TAsset> first = load();
  EXPECT_EQ(load(), first);
  std::weak_ptr<TAsset> watch = first;
  first.reset();
  EXPECT_TRUE(watch.expired());  // the manager kept nothing alive
  EXPECT_FALSE(manager.GetAsset("tex"));
  EXPECT_TRUE(load());
  // Registering null leaves the handle without an asset.
  manager.AddAsset("tex", nullptr);
  EXPECT_FALSE(manager.GetAsset("tex"));
}

TEST_F(AssetMapTest, ProbesExtensionsInOrderAndTreatsBackslashesAsSlashes) {
  // Both button.xml and button.png exist and just the xml is loaded, so xml is probed before png.
  // The list in the "standard extension" log text is therefore not the probing order.
  std::string root = Put("ui/button.xml");
  Put("ui/button.png");
  TAssetMap map;
  EXPECT_EQ(Add(&map, root + "ui\\button"), "");
  ASSERT_EQ(mLoads, std::vector<std::string>{root + "ui/button.xml"});
  EXPECT_TRUE(map.QueryAsset((root + "ui/button").c_str()));
  EXPECT_TRUE(map.QueryAsset((root + "ui\\button").c_str()));
  // The manager files an animation under the name with "::" appended, while the map is asked for
  // the plain name.
  EXPECT_TRUE(TAsset::GetCast<TFakeAnimation>(mManager.GetAsset((root + "ui/button::").c_str())));

  // An entry of another kind is no texture, and that is not reported.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(map.GetTexture<TFakeTexture>((root + "ui/button").c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(AssetMapTest, ReportsMissingAndUnloadableFiles) {
  std::string root = Put("photo.JPG");
  Put("notes.txt");
  Put("broken.png");
  const std::string missing =
      "TAssetMap::AddAsset: Failed to find asset " + root +
      "gone with any standard extension (jpg/jp2/png/anm/xml/ogg/mesh)\n";
  // "photo.JPG" exists and the fake loaders are not failing, so its error comes from the
  // upper-case extension. The log names the file as it was tried: options such as "?slow" stay on,
  // and "broken" is reported with the ".png" that was found. Quiet silences both kinds of message.
  struct Case {
    std::string name;
    bool quiet;
    bool failLoads;
    std::string log;
  } cases[] = {
      {root + "gone", false, false, missing},
      {root + "gone", true, false, ""},
      {root + "photo.JPG", false, false, "TAssetMap::AddAsset: Error loading " + root + "photo.JPG\n"},
      {root + "notes.txt?slow", false, false, "TAssetMap::AddAsset: Error loading " + root + "notes.txt?slow\n"},
      {root + "broken", false, true, "TAssetMap::AddAsset: Error loading " + root + "broken.png\n"},
      {root + "broken", true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mFailLoads = c.failLoads;
    // A fresh map for each case, so no entry is left over from the one before.
    TAssetMap map;
    EXPECT_EQ(Add(&map, c.name, c.quiet), c.log);
    EXPECT_FALSE(map.QueryAsset(c.name.c_str()));
  }
}

TEST_F(AssetMapTest, SoundsAreKeyedByGroup) {
  std::string root = Put("sfx/click.ogg");
  TAssetMap map;
  EXPECT_EQ(Add(&map, root + "sfx/click.ogg?group=2"), "");
  ASSERT_EQ(mLoads, std::vector<std::string>{root + "sfx/click.ogg?group=2"});
  EXPECT_TRUE(map.QueryAsset((root + "sfx/click.ogg?group=2").c_str()));
  // The sound's handle is the full name, options included, followed by ";0;" and the group, here
  // 2.
  EXPECT_TRUE(mManager.GetAsset((root + "sfx/click.ogg?group=2;0;2").c_str()));

  // Without a group option the last number is 0. The third case shows that "group" is also found
  // behind another option, after '&'.
  EXPECT_EQ(SoundHandle("a.ogg", ""), "a.ogg;0;0");
  EXPECT_EQ(SoundHandle("a.ogg", "?slow"), "a.ogg;0;0");
  EXPECT_EQ(SoundHandle("a.ogg", "?slow&group=17"), "a.ogg;0;17");
}

TEST_F(AssetMapTest, SharesLoadsWhileAliveAndFreesWithTheLastOwner) {
  std::string root = Put("a.png");
  const std::string key = root + "a.png?alpha?alpha:tex";  // the options count twice in the map's key
  {
    TAssetMap first;
    TAssetMap second;
    Add(&first, root + "a.png?alpha");
    Add(&second, root + "a.png?alpha");
    // The second map finds the living texture through the manager, so the loader ran once for two
    // maps.
    EXPECT_EQ(mLoads.size(), 1u);
    std::shared_ptr<TFakeTexture> texture = first.GetTexture<TFakeTexture>((root + "a.png?alpha").c_str());
    ASSERT_TRUE(texture);
    EXPECT_EQ(std::string(texture->mLoadName.c_str()), root + "a.png?alpha");
    EXPECT_EQ(second.GetTexture<TFakeTexture>((root + "a.png?alpha").c_str()), texture);
    EXPECT_EQ(mManager.GetAsset(key.c_str()), texture);
  }
  // Both maps and the local pointer ended with the block. A count of 0 shows that the manager held
  // no owning reference.
  EXPECT_EQ(TFakeTexture::sAlive, 0);
  EXPECT_FALSE(mManager.GetAsset(key.c_str()));

  // An asset of another kind under the key is not taken for a texture.
  auto impostor = std::make_shared<TFakeSound>("impostor");
  mManager.AddAsset(key.c_str(), impostor);
  TAssetMap third;
  Add(&third, root + "a.png?alpha");
  // The load count goes from 1 to 2: the sound found under the key is passed over and the texture
  // is loaded again.
  EXPECT_EQ(mLoads.size(), 2u);
  EXPECT_TRUE(third.GetTexture<TFakeTexture>((root + "a.png?alpha").c_str()));
}

TEST_F(AssetMapTest, GetTextureReportsMissesAndAutoLoads) {
  std::string root = Put("b.jpg");
  TAssetMap map;
  testing::internal::CaptureStderr();
  // Auto load is off at first, so asking for a name that was not added just logs the miss.
  EXPECT_FALSE(map.GetTexture<TFakeTexture>((root + "b").c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Texture asset not found: " + root + "b (auto load set to false)\n");

  map.SetAutoLoad(true);
  EXPECT_TRUE(map.GetTexture<TFakeTexture>((root + "b").c_str()));
  EXPECT_EQ(mLoads, std::vector<std::string>{root + "b.jpg"});

  testing::internal::CaptureStderr();
  EXPECT_FALSE(map.GetTexture<TFakeTexture>((root + "nothing").c_str()));
  std::string log = testing::internal::GetCapturedStderr();
  // With auto load on, a missing file gives two messages, one from the failed add and one from the
  // lookup, so the test searches the log for both.
  EXPECT_NE(log.find("Failed to find asset " + root + "nothing"), std::string::npos);
  EXPECT_NE(log.find("Texture asset not found: " + root + "nothing (auto load set to true)"), std::string::npos);
}

TEST_F(AssetMapTest, KeepsGivenAssetsAndLoadsMeshesAndLists) {
  // The explicit length of 8 is needed because the constructor would otherwise stop at the first
  // zero byte.
  std::string mesh("TRIS\0\0\0\0", 8);
  std::string root = Put("m.mesh", mesh);
  Put("c.png");
  TAssetMap map;
  auto given = std::make_shared<TFakeSound>("given");
  // No file x/y exists: an asset that is passed in is entered as it is, and its name still gets
  // its backslash turned into a slash.
  map.AddAsset((root + "x\\y").c_str(), given, false);
  EXPECT_TRUE(map.QueryAsset((root + "x/y").c_str()));

  // Named strings, because the array below stores their c_str() pointers and temporaries would be
  // gone by the time AddAssets reads them. The null ends the list.
  std::string meshName = root + "m", textureName = root + "c";
  const char* names[] = {meshName.c_str(), textureName.c_str(), nullptr};
  testing::internal::CaptureStderr();
  map.AddAssets(names);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(map.QueryAsset(meshName.c_str()));
  // No fake is installed for meshes, so this is a real TModel. Its handle is the plain name, with
  // no suffix.
  EXPECT_TRUE(TAsset::GetCast<TModel>(mManager.GetAsset(meshName.c_str())));
  EXPECT_TRUE(map.GetTexture<TFakeTexture>(textureName.c_str()));
}
