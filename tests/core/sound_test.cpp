// ctest-labels: audio
#include <gtest/gtest.h>

#include "core/files/asset.h"
#include "core/audio/oggdatasource.h"
#include "core/audio/sound.h"
#include "soundtestsupport.h"

using namespace soundtest;

namespace {

// Checks how sounds are looked up, shared and reported when their file cannot be used. A generated
// tone is written once for the whole suite and the Ogg source is registered before any lookup,
// while each test gets its own asset manager. Tests compare the returned pointers to see whether
// two requests reach the same sound, and compare the captured error output to see when a load was
// tried.
class SoundGetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sDir = testsupport::MakeTempDir("soundget");
    MakeTone(sDir, "tone.ogg", 440, 0.25);
    TOggDataSource::Register();
  }
  static void TearDownTestSuite() { testsupport::RemoveTree(sDir); }
  static str Name(const char* file) { return DiskName(sDir + "/" + file).c_str(); }

  static std::string sDir;
  TAssetManager mAssets;
};

std::string SoundGetTest::sDir;

TEST_F(SoundGetTest, KeysCombineFileFormAndGroup) {
  EXPECT_FALSE(TSound::Get("", true, 1));
  auto bare = TSound::Get(Name("tone.ogg"), true, 3);
  ASSERT_TRUE(bare);
  // A group in the name wins over the argument, so this asks for group 3 despite the 1. Other
  // parameters, such as volume, do not make a separate sound.
  EXPECT_EQ(TSound::Get(Name("tone.ogg?group=3"), true, 1), bare);
  EXPECT_EQ(TSound::Get(Name("tone.ogg?volume=2&group=3"), true, 0), bare);
  EXPECT_NE(TSound::Get(Name("tone.ogg"), false, 3), bare);
  EXPECT_NE(TSound::Get(Name("tone.ogg"), true, 1), bare);
  EXPECT_EQ(bare->GetData()->mGroup, 3);

  // Without a group in the name the argument 2 counts, and the text after the question mark is
  // dropped from the stored name.
  auto other = TSound::Get(Name("tone.ogg?loud"), true, 2);
  EXPECT_EQ(other, TSound::Get(Name("tone.ogg"), true, 2));
  EXPECT_EQ(other->GetName(), Name("tone.ogg"));
  EXPECT_EQ(other->GetData()->mGroup, 2);
  EXPECT_NEAR(other->GetSoundLength(), 0.25f, 1e-6);
  EXPECT_EQ(other->GetRef(), other);
  EXPECT_EQ(other->GetTypeName(), "TSound");
  EXPECT_TRUE(other->IsKindOf(TSound::ClassId()));
  EXPECT_TRUE(other->IsKindOf(TAsset::ClassId()));
  // The asset key is the file, the flag as 1 or 0, and the group, joined by semicolons.
  EXPECT_EQ(TAsset::GetCast<TSound>(mAssets.GetAsset(Name("tone.ogg;1;2"))), other);
}

TEST_F(SoundGetTest, MissingFileIsReportedOncePerSound) {
  const str missing = Name("missing.ogg");
  const std::string line = std::string("TSound::Get: No valid sound file found: ") + missing.c_str() + "\n";
  testing::internal::CaptureStderr();
  auto sound = TSound::Get(missing, true, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
  ASSERT_TRUE(sound);
  // A second request and a failed Play both use the existing sound, so nothing is reported again.
  testing::internal::CaptureStderr();
  EXPECT_EQ(TSound::Get(missing, true, 1), sound);
  EXPECT_FALSE(sound->Play(false));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(sound->GetSoundLength(), 0.0f);
  // Dropping the last reference ends the sound, so the next request loads anew and reports again.
  sound.reset();
  testing::internal::CaptureStderr();
  sound = TSound::Get(missing, true, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
}

TEST_F(SoundGetTest, DamagedFileIsReportedInOneLine) {
  testsupport::WriteFile(sDir + "/damaged.ogg", "not an ogg file at all");
  testing::internal::CaptureStderr();
  auto sound = TSound::Get(Name("damaged.ogg"), false, 1);
  // The whole output is compared, so TSound::Get must not add its own "No valid sound file" line
  // here.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string("ERROR: OGG file could not be opened: ") + Name("damaged.ogg").c_str() + "\n");
  ASSERT_TRUE(sound);
  EXPECT_FALSE(sound->Play(true));
}

}  // namespace
