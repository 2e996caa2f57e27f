// ctest-labels: audio
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/file.h"
#include "core/audio/oggdatasource.h"
#include "core/platform/platform.h"
#include "core/audio/sounddatasource.h"
#include "soundtestsupport.h"

using namespace soundtest;

namespace {

// Checks how sound files are opened, decoded and read at byte offsets, both streamed and as a
// decoded copy in memory. Test tones are generated once for the suite, and sources are mostly
// created through the factory from a file name and a flag for reading from the file. Errors are
// judged by the captured error output. Further tests call the Ogg memory and file callbacks
// directly, without a decoder.
class SoundDataSourceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sDir = testsupport::MakeTempDir("sounddatasource");
    // The lengths 1.9 and 2.0 lie on either side of the limit that decides whether a sound is kept
    // decoded in memory.
    MakeTone(sDir, "short.ogg", 440, 1.9);
    MakeTone(sDir, "two.ogg", 440, 2.0);
    MakeTone(sDir, "stereo.ogg", 660, 1.0, 2);
    MakeTone(sDir, "probe.ogg", 440, 0.5);
    // The explicit length is needed because the text holds zero bytes; otherwise the string would
    // end after "OggS". The 32 includes the literal's closing zero.
    testsupport::WriteFile(sDir + "/damaged.ogg", std::string("OggS\0\0 this is no vorbis stream", 32));
    TOggDataSource::Register();
  }
  static void TearDownTestSuite() { testsupport::RemoveTree(sDir); }
  // The setting is shared by the whole process, so it is put back even after a failed test;
  // otherwise later tests could get a decoded copy where they expect a stream.
  void TearDown() override { TPlatform::SetConfig(TPlatform::kKeepOGGUncompressed, "0"); }

  static std::string Name(const char* file) { return DiskName(sDir + "/" + file); }
  static std::vector<unsigned char> ReadAll(TSoundDataSource& source) {
    std::vector<unsigned char> bytes(static_cast<size_t>(source.GetRawLength()));
    // Shrinks the buffer to what was really read, so a short read shows up in the size checks of
    // the callers.
    bytes.resize(source.Read(bytes.data(), 0, static_cast<unsigned>(bytes.size())));
    return bytes;
  }

  static std::string sDir;
};

std::string SoundDataSourceTest::sDir;

TEST_F(SoundDataSourceTest, InMemoryFormDependsOnLengthAndConfiguration) {
  struct Case {
    const char* file;
    bool fromFile;
    const char* keep;
    bool decodedCopy;
  } cases[] = {
      {"short.ogg", false, "0", true},  {"two.ogg", false, "0", false}, {"two.ogg", false, "1", true},
      {"short.ogg", true, "1", false},  {"two.ogg", true, "1", false},
  };
  for (const Case& c : cases) {
    TPlatform::SetConfig(TPlatform::kKeepOGGUncompressed, c.keep);
    auto source = TSoundDataSourceFactory::Create(Name(c.file).c_str(), c.fromFile);
    ASSERT_TRUE(source) << c.file;
    EXPECT_EQ(dynamic_cast<TMemDataSource*>(source.get()) != nullptr, c.decodedCopy)
        << c.file << " fromFile " << c.fromFile << " keep " << c.keep;
    EXPECT_EQ(dynamic_cast<TOggDataSource*>(source.get()) != nullptr, !c.decodedCopy);
  }
}

TEST_F(SoundDataSourceTest, DecodesTheToneWithItsLayout) {
  auto mono = TSoundDataSourceFactory::Create(Name("two.ogg").c_str(), true);
  ASSERT_TRUE(mono);
  // GetBitRate returns samples per second here, not bits.
  EXPECT_EQ(mono->GetBitRate(), 44100);
  EXPECT_EQ(mono->GetChannels(), 1);
  EXPECT_DOUBLE_EQ(mono->GetSeconds(), 2.0);
  // Two seconds at 44100 make 88200 samples of 2 bytes each.
  EXPECT_EQ(mono->GetRawLength(), 88200u * 2);
  std::vector<unsigned char> bytes = ReadAll(*mono);
  ASSERT_EQ(bytes.size(), 88200u * 2);
  auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
  // Skips the first 0.1 seconds and measures 0.2 seconds, which is 88 full periods of 440 Hz. The
  // expected 16384 is half of the 16-bit range.
  EXPECT_NEAR(ToneLevel(samples + 4410, 8820, 1, 440, 44100), 16384, 1500);
  // An octave higher there must be almost nothing, which shows that the pitch is right and not
  // just the loudness.
  EXPECT_LT(ToneLevel(samples + 4410, 8820, 1, 880, 44100), 300);

  auto stereo = TSoundDataSourceFactory::Create(Name("stereo.ogg").c_str(), false);
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->GetChannels(), 2);
  bytes = ReadAll(*stereo);
  ASSERT_EQ(bytes.size(), 44100u * 4);
  samples = reinterpret_cast<const int16_t*>(bytes.data());
  // Channels alternate sample by sample, so frame 4410 starts at index 2 * 4410, the step is 2,
  // and the second channel begins one sample later.
  EXPECT_NEAR(ToneLevel(samples + 2 * 4410, 8820, 2, 660, 44100), 16384, 1500);
  EXPECT_NEAR(ToneLevel(samples + 2 * 4410 + 1, 8820, 2, 660, 44100), 16384, 1500);
}

TEST_F(SoundDataSourceTest, NameWithoutExtensionIsProbedAndOpenedWithOgg) {
  auto source = TSoundDataSourceFactory::Create(Name("probe").c_str(), true);
  ASSERT_TRUE(source);
  EXPECT_NEAR(source->GetSeconds(), 0.5, 1e-9);
  EXPECT_FALSE(TSoundDataSourceFactory::Create(Name("absent").c_str(), true));
  // A registered extension whose builder fails does not fall back to probing.
  EXPECT_FALSE(TSoundDataSourceFactory::Create(Name("probe.ogg.ogg").c_str(), true));
}

TEST_F(SoundDataSourceTest, MissingFileIsSilentAndDamagedFileWritesOneLineNamingIt) {
  for (bool fromFile : {true, false}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TSoundDataSourceFactory::Create(Name("missing.ogg").c_str(), fromFile));
    // The source stays silent about a missing file, which leaves the report to its caller, as
    // TSound::Get does.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TSoundDataSourceFactory::Create(Name("damaged.ogg").c_str(), fromFile));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: OGG file could not be opened: " + Name("damaged.ogg") + "\n");
  }
}

// The Ogg page checksum: CRC-32 with the polynomial 0x04C11DB7, not
// reflected, starting at 0, over the page with its checksum field zeroed.
uint32_t OggPageChecksum(const std::string& page) {
  uint32_t crc = 0;
  for (unsigned char byte : page) {
    // Each byte enters at the top, because the highest bit is handled first. A first byte of 1
    // becomes 0x01000000, reaches 0x80000000 after seven shifts, and the eighth turns it into
    // 0x04C11DB7.
    crc ^= uint32_t(byte) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// The file with every page's granule position set to 0, so that the stream
// claims no samples at all; the pages stay valid.
std::string WithoutSamples(std::string ogg) {
  // A page header has 27 fixed bytes, so the loop condition keeps the reads below inside the
  // string.
  for (size_t at = ogg.find("OggS"); at != std::string::npos && at + 27 <= ogg.size(); at = ogg.find("OggS", at + 1)) {
    size_t segments = static_cast<unsigned char>(ogg[at + 26]);
    if (at + 27 + segments > ogg.size()) break;
    size_t body = 0;
    // The table after the fixed header gives one length per segment. With two segments of 255 and
    // 10 bytes, the page is 27 + 2 + 265 = 294 bytes long.
    for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(ogg[at + 27 + i]);
    size_t end = at + 27 + segments + body;
    // A page that is cut short ends the work, and the rest is returned unchanged.
    if (end > ogg.size()) break;
    // Bytes 6 to 13 hold the granule position and bytes 22 to 25 the checksum. The checksum must
    // be cleared before it is computed, since it covers its own field as zeros.
    for (int i = 6; i < 14; ++i) ogg[at + i] = 0;
    for (int i = 22; i < 26; ++i) ogg[at + i] = 0;
    uint32_t crc = OggPageChecksum(ogg.substr(at, end - at));
    // The checksum is stored with its lowest byte first.
    for (int i = 0; i < 4; ++i) ogg[at + 22 + i] = char((crc >> (8 * i)) & 0xFF);
  }
  return ogg;
}

// Found by fuzzing: libvorbisfile overruns the heap reading such a stream
// after the seek to its start.
TEST_F(SoundDataSourceTest, AStreamWithNoSamplesIsRefusedBeforeAnythingIsRead) {
  std::string empty = WithoutSamples(testsupport::ReadFile(sDir + "/probe.ogg"));
  ASSERT_TRUE(testsupport::WriteFile(sDir + "/nosamples.ogg", empty));
  TOggDataSource memory;
  testing::internal::CaptureStderr();
  // A source opened from memory has no file name, so the message says "(memory)" instead.
  EXPECT_FALSE(memory.InitFromMemory(empty.data(), empty.size()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: OGG file has no samples: (memory)\n");
  for (bool fromFile : {true, false}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TSoundDataSourceFactory::Create(Name("nosamples.ogg").c_str(), fromFile));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: OGG file has no samples: " + Name("nosamples.ogg") + "\n");
  }
}

TEST_F(SoundDataSourceTest, ReadersTakingTurnsGetTheBytesOfTheirOffsets) {
  for (const char* file : {"two.ogg", "stereo.ogg"}) {
    // The expected bytes come from a separate source, so reading them does not move the position
    // of the shared one.
    auto reference = TSoundDataSourceFactory::Create(Name(file).c_str(), true);
    auto shared = TSoundDataSourceFactory::Create(Name(file).c_str(), true);
    ASSERT_TRUE(reference && shared);
    std::vector<unsigned char> all = ReadAll(*reference);
    // The two offsets stay far apart, so every read has to start somewhere other than where the
    // last one ended. Both starts and the chunk size are multiples of 4, which keeps stereo frames
    // whole.
    unsigned a = 0, b = 40000;
    std::vector<unsigned char> chunk(3000);
    for (int turn = 0; turn < 6; ++turn) {
      for (unsigned* offset : {&a, &b}) {
        unsigned got = shared->Read(chunk.data(), *offset, 3000);
        ASSERT_EQ(got, 3000u);
        EXPECT_EQ(std::memcmp(chunk.data(), all.data() + *offset, got), 0) << file << " at " << *offset;
        *offset += got;
      }
    }
  }
}

TEST_F(SoundDataSourceTest, DecodedCopyReadsAreBoundedByItsLength) {
  auto source = TSoundDataSourceFactory::Create(Name("short.ogg").c_str(), false);
  ASSERT_TRUE(dynamic_cast<TMemDataSource*>(source.get()));
  unsigned raw = static_cast<unsigned>(source->GetRawLength());
  std::vector<unsigned char> out(100);
  EXPECT_EQ(source->Read(out.data(), raw - 10, 100), 10u);
  EXPECT_EQ(source->Read(out.data(), raw, 100), 0u);
  // An offset past the end must give 0; a plain unsigned raw - offset would wrap round to a huge
  // count.
  EXPECT_EQ(source->Read(out.data(), raw + 5000, 100), 0u);
}

TEST(OggMemoryCallbacks, SeekClampsAndRejectsUnknownOrigins) {
  auto* record = new TOggMemFile;
  record->mData = new unsigned char[100];
  std::memset(record->mData, 7, 100);
  record->mSize = 100;
  // Targets outside the data are clamped and still count as success: -5 goes to 0, and 100 + 50
  // goes to 100.
  EXPECT_EQ(TOggMem::ogg_mem_seek(record, -5, SEEK_SET), 0);
  EXPECT_EQ(TOggMem::ogg_mem_tell(record), 0);
  EXPECT_EQ(TOggMem::ogg_mem_seek(record, 50, SEEK_END), 0);
  EXPECT_EQ(TOggMem::ogg_mem_tell(record), 100);
  EXPECT_EQ(TOggMem::ogg_mem_seek(record, -30, SEEK_CUR), 0);
  EXPECT_EQ(TOggMem::ogg_mem_tell(record), 70);
  // An unknown origin fails and leaves the position at 70.
  EXPECT_EQ(TOggMem::ogg_mem_seek(record, 10, 99), -1);
  EXPECT_EQ(TOggMem::ogg_mem_tell(record), 70);
  unsigned char out[64];
  // Only 100 - 70 = 30 bytes are left, so the request for 64 is cut, and the next read returns 0
  // for the end.
  EXPECT_EQ(TOggMem::ogg_mem_read(out, 1, 64, record), 30u);
  EXPECT_EQ(TOggMem::ogg_mem_read(out, 1, 64, record), 0u);
  EXPECT_EQ(TOggMem::ogg_mem_close(record), 0);
}

TEST(OggFileCallbacks, ReadKeepsOnlyWholeItems) {
  std::string dir = testsupport::MakeTempDir("oggfilecallbacks");
  testsupport::WriteFile(dir + "/ten", "0123456789");
  TFile* file = vx_open(DiskName(dir + "/ten").c_str(), kFileReadBinary);
  ASSERT_TRUE(file);
  char out[12] = {};
  // Three items of 4 bytes are asked for, but the file has 10 bytes. The result counts items, so
  // it is 2, and the position is 8: the 2 spare bytes are not consumed.
  EXPECT_EQ(vx_read_func(out, 4, 3, file), 2u);
  EXPECT_EQ(vx_tell_func(file), 8);
  EXPECT_EQ(std::string(out, 8), "01234567");
  // Counted from the end, 10 - 3 = 7.
  EXPECT_EQ(vx_seek_func(file, -3, SEEK_END), 0);
  EXPECT_EQ(vx_tell_func(file), 7);
  EXPECT_EQ(vx_close_func(file), 0);
  testsupport::RemoveTree(dir);
}

}  // namespace
