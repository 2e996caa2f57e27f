// ctest-labels: tooling
// The sample data: its generator makes the committed assets again, byte for
// byte, without writing into the source tree; the shared pictures, strings
// and the emitters' particle script are what the game reads them as.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>
#include <string>

#include "core/anim/luaparticlesystem.h"
#include "core/anim/particlefunction.h"
#include "core/files/asset.h"
#include "core/files/file.h"
#include "core/files/stringtable.h"
#include "core/render/imageloader.h"
#include "support/program_run.h"
#include "support/test_support.h"

namespace {

TEST(SampleDataTest, GeneratorMakesTheCommittedAssetsAgainWithoutWritingIntoTheTree) {
  std::string out;
  // Run as the README writes it: the generator is a program of its own.
  int status = testsupport::RunCommand({testsupport::SourcePath("data/make_sample_assets.py"), "--check"}, &out, &out);
  EXPECT_EQ(status, 0) << out << "run data/make_sample_assets.py and commit what it makes";
  EXPECT_FALSE(std::filesystem::exists(testsupport::SourcePath("data/sample/__pycache__")));
}

// A decoded PNG of the data, and its pixels' alpha and colour.
struct TPicture {
  explicit TPicture(const std::string& asset) {
    std::string bytes = testsupport::ReadFile(testsupport::SourcePath("data/assets/" + asset + ".png"));
    EzPngLoadImageFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), asset.c_str(),
                             &pixels, &width, &height, &side, &hasAlpha);
  }
  ~TPicture() { EzPngFreeImage(pixels); }
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
  // Blue, green, red, alpha.
  const unsigned char* At(int x, int y) const { return pixels + (size_t(y) * size_t(side) + size_t(x)) * 4; }
  int Alpha(int x, int y) const { return At(x, y)[3]; }
  bool IsBlack(int x, int y) const { return At(x, y)[0] == 0 && At(x, y)[1] == 0 && At(x, y)[2] == 0; }

  unsigned char* pixels = nullptr;
  int width = 0, height = 0, side = 0, hasAlpha = 0;
};

TEST(SampleDataTest, SharedPicturesHaveTheSizesAndLooksTheGameDrawsThemAt) {
  TPicture fade("ui/common/bg/fade");
  ASSERT_NE(fade.pixels, nullptr);
  EXPECT_EQ(fade.width, 800);
  EXPECT_EQ(fade.height, 600);
  for (auto [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}}) {
    EXPECT_TRUE(fade.IsBlack(x, y));
    EXPECT_EQ(fade.Alpha(x, y), 255);
  }

  // Clear inside the circle that fits the screen's height, black outside.
  TPicture circle("ui/common/bg/transition_circle_shrink");
  ASSERT_NE(circle.pixels, nullptr);
  EXPECT_EQ(circle.width, 800);
  EXPECT_EQ(circle.height, 600);
  EXPECT_EQ(circle.Alpha(400, 300), 0);
  EXPECT_EQ(circle.Alpha(400, 5), 0);
  EXPECT_EQ(circle.Alpha(110, 300), 0);
  EXPECT_EQ(circle.Alpha(0, 0), 255);
  EXPECT_EQ(circle.Alpha(90, 300), 255);
  EXPECT_TRUE(circle.IsBlack(0, 0));

  // The cursors point with their top-left pixel, the hot spot (0, 0).
  for (const char* name : {"ui/common/cursors/genericcursorsoftware", "ui/common/cursors/genericcursorhardware"}) {
    SCOPED_TRACE(name);
    TPicture cursor(name);
    ASSERT_NE(cursor.pixels, nullptr);
    EXPECT_EQ(cursor.width, 32);
    EXPECT_EQ(cursor.Alpha(0, 0), 255);
    EXPECT_EQ(cursor.At(3, 10)[0], 255) << "white inside";
    EXPECT_EQ(cursor.Alpha(20, 2), 0);
  }
}

// Every thing of the hidden-object scenes is found wherever a player sees it:
// its hit picture ("_hot", the same size) is opaque under every pixel the
// thing shows, and the hole of a ring is hit too.
TEST(SampleDataTest, EveryHiddenThingIsHitWhereverItShows) {
  const std::filesystem::path assets = testsupport::SourcePath("data/assets");
  int things = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / "minigames/hidden")) {
    std::string name = std::filesystem::relative(entry.path(), assets).string();
    const std::string suffix = "_hot.png";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string thing = name.substr(0, name.size() - suffix.size());
    SCOPED_TRACE(thing);
    TPicture hot(thing + "_hot"), picture(thing);
    ASSERT_NE(hot.pixels, nullptr);
    ASSERT_NE(picture.pixels, nullptr);
    ASSERT_EQ(hot.width, picture.width);
    ASSERT_EQ(hot.height, picture.height);
    int unhit = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) unhit += picture.Alpha(x, y) > 40 && hot.Alpha(x, y) < 255;
    EXPECT_EQ(unhit, 0);
    ++things;
  }
  EXPECT_GE(things, 30) << "the scenes' things";
  TPicture ring("minigames/hidden/sample01/hog_ring"), ringHit("minigames/hidden/sample01/hog_ring_hot");
  ASSERT_NE(ring.pixels, nullptr);
  ASSERT_NE(ringHit.pixels, nullptr);
  EXPECT_EQ(ring.Alpha(24, 30), 0) << "the ring's hole";
  EXPECT_EQ(ringHit.Alpha(24, 30), 255);
}

TEST(SampleDataTest, StringTableHasTheGameWideStrings) {
  TFile::mResourceMap["strings.xml"] = testsupport::SourcePath("data/assets/strings.xml").c_str();
  TStringTable table;
  ASSERT_TRUE(table.LoadStringTable("strings.xml"));
  TFile::mResourceMap.clear();
  EXPECT_EQ(table.GetString("windowtitle"), "Odette Hollis");
  EXPECT_EQ(table.GetString("mil_delimiter"), ",");
  EXPECT_EQ(table.GetString("sample_hello", "Ada"), "Hello, Ada!");
}

// Where an emitter is, as the game's emitters tell their particle script.
class TLocus : public TParticleFunction {
 public:
  int GetReturnSize(int, unsigned char*) override { return 2; }
  bool Process(TParticleState&, TParticleMachineState& machine) override { return machine.Push(mAt, 2); }
  float mAt[2] = {100, 200};
};

TEST(SampleDataTest, EmitterSparkleGlintsAroundItsPlaceFollowsItAndFades) {
  TAssetManager manager;
  TFile::mResourceMap["fx/sparkle.lua"] = testsupport::SourcePath("data/assets/fx/sparkle.lua").c_str();
  {
    TLocus locus;
    TLuaParticleSystem system;
    system.RegisterDataSource("dLocus", &locus);
    ASSERT_TRUE(system.Init("assets/fx/sparkle.lua"));
    // Within the glints' spread of the place (14 px), and where their drift
    // (up to 6 px/s sideways and 30 px/s up) takes them in their 900 ms.
    auto allNear = [&](float x, float y) {
      for (const float* p : system.GetParticles()->mLive)
        if (p[0] < x - 14 - 5.4f || p[0] > x + 14 + 5.4f || p[1] < y - 14 - 27 || p[1] > y + 14) return false;
      return true;
    };
    for (int frame = 0; frame < 30; ++frame) system.Update(16);
    EXPECT_GT(system.GetParticleCount(), 5);
    EXPECT_TRUE(allNear(100, 200));
    // A second after the emitter moved, every glint of the old place is gone.
    locus.mAt[0] = 600;
    locus.mAt[1] = 400;
    for (int frame = 0; frame < 63; ++frame) system.Update(16);
    EXPECT_TRUE(allNear(600, 400));
    EXPECT_GT(system.GetParticleCount(), 10);
    EXPECT_LE(system.GetParticleCount(), 24) << "24 a second, each gone after 900 ms";
    EXPECT_FALSE(system.IsDone()) << "it sparkles for as long as the emitter lives";
  }
  TFile::mResourceMap.clear();
}

// The agitation game reads its map by exact colours: every pixel is white
// or one of the seven path colours, the start disc is at the bottle's
// starting point, and the band meets the checkpoints in their order.
TEST(SampleDataTest, AgitationMapIsInExactColoursWithCheckpointsInOrder) {
  TPicture map("minigames/photo/shakepatterns/sample_map");
  ASSERT_NE(map.pixels, nullptr);
  ASSERT_EQ(map.width, 800);
  ASSERT_EQ(map.height, 600);
  // Red, green, blue of white and the path's classes in their order.
  const std::vector<std::array<int, 3>> classes = {{255, 255, 255}, {0, 0, 255},   {0, 255, 0},
                                                   {255, 255, 0},   {255, 0, 255}, {0, 255, 255},
                                                   {0, 0, 0},       {255, 0, 0}};
  auto classOf = [&](int x, int y) {
    const unsigned char* p = map.At(x, y);
    for (size_t i = 0; i < classes.size(); ++i)
      if (p[2] == classes[i][0] && p[1] == classes[i][1] && p[0] == classes[i][2] && p[3] == 255) return int(i);
    return -1;
  };
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) ASSERT_GE(classOf(x, y), 0) << x << "," << y;
  EXPECT_EQ(classOf(407, 391), 1) << "the start";
  std::vector<int> along;
  for (int x = 407; x < 800; ++x)
    if (along.empty() || along.back() != classOf(x, 391)) along.push_back(classOf(x, 391));
  EXPECT_EQ(along, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));
}

}  // namespace
