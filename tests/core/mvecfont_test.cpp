// ctest-labels: render
#include "core/text/mvecfont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "core/text/defaultfont.h"
#include "core/files/file.h"
#include "core/mvec_builder.h"
#include "support/test_support.h"

using namespace mvectest;

namespace {

// Checks TMvecFont on font images built in memory, then on fonts produced by the mvecgen tool, and
// finally on loading through the file system and running the tool itself. SampleImage is the
// shared starting point: six glyphs in ascending code order, which the binary search relies on, so
// a glyph's index is its place in this list. Y grows downwards, so a negative minY lies above the
// baseline and a positive maxY below it. The damage tests change single bytes or the length of
// such an image and expect the whole font to be refused.
std::vector<unsigned char> SampleImage() {
  return BuildFont({
      {0x20, 0, 0, 0, 0, 30, {}},
      BoxGlyph('A', 2, -60, 50, 0),
      BoxGlyph('W', 1, -70, 90, 0),
      BoxGlyph('_', 0, 30, 50, 40),  // deeper than anything, but never counts
      BoxGlyph('g', 3, -45, 50, 20),
      BoxGlyph(0x2183, 1, -100, 40, 10),
  });
}

TMvecFont Load(std::vector<unsigned char> image) { return TMvecFont(std::move(image), "test"); }

}  // namespace

// The failing lookups cover a code below the first glyph, one in a gap ('B' lies between 'A' and
// 'W'), one just above the last and the largest 32-bit value.
TEST(MvecFont, FindsCodesByBinarySearch) {
  TMvecFont font = Load(SampleImage());
  ASSERT_TRUE(font.IsLoaded());
  EXPECT_EQ(font.GetGlyphCount(), 6);
  EXPECT_EQ(font.GetGlyphIndex(0x20), 0);
  EXPECT_EQ(font.GetGlyphIndex(0x2183), 5);
  EXPECT_EQ(font.GetGlyphIndex('W'), 2);
  EXPECT_EQ(font.GetGlyphIndex(0), -1);
  EXPECT_EQ(font.GetGlyphIndex('B'), -1);
  EXPECT_EQ(font.GetGlyphIndex(0x2184), -1);
  EXPECT_EQ(font.GetGlyphIndex(0xFFFFFFFFul), -1);
}

// GetGlyphIndex gives -1 for an unknown code, so its result can be passed straight on to these
// getters. The scale is 1 and not 0, which leaves a height unchanged when multiplied.
TEST(MvecFont, OutOfRangeIndicesGiveNeutralAnswers) {
  TMvecFont font = Load(SampleImage());
  for (int index : {-1, font.GetGlyphCount()}) {
    EXPECT_EQ(font.GetGlyphData(index), nullptr);
    EXPECT_EQ(font.GetGlyphMinX(index), 0.0f);
    EXPECT_EQ(font.GetGlyphMaxX(index), 0.0f);
    EXPECT_EQ(font.GetGlyphAdvance(index), 0.0f);
    EXPECT_EQ(font.GetGlyphScaleY(index), 1.0f);
  }
}

TEST(MvecFont, ReadsRecordMetricsAndStreams) {
  TMvecFont font = Load(SampleImage());
  int g = font.GetGlyphIndex('g');
  EXPECT_FLOAT_EQ(font.GetGlyphMinX(g), 3);
  EXPECT_FLOAT_EQ(font.GetGlyphMaxX(g), 50);
  EXPECT_FLOAT_EQ(font.GetGlyphMinY(g), -45);
  EXPECT_FLOAT_EQ(font.GetGlyphMaxY(g), 20);
  // BoxGlyph sets the advance to maxX + 1, here 50 + 1.
  EXPECT_FLOAT_EQ(font.GetGlyphAdvance(g), 51);
  const unsigned char* stream = font.GetGlyphData(g);
  ASSERT_NE(stream, nullptr);
  // The stream opens with the colour command, 2, and its size includes the closing end command, 8.
  EXPECT_EQ(stream[0], 2);
  EXPECT_EQ(stream[font.GetGlyphDataSize(g) - 1], 8);

  int space = font.GetGlyphIndex(0x20);
  ASSERT_EQ(font.GetGlyphDataSize(space), 1u);
  EXPECT_EQ(font.GetGlyphData(space)[0], 8);
  EXPECT_FLOAT_EQ(font.GetGlyphAdvance(space), 30);
}

TEST(MvecFont, LineMetricsComeFromWAndTheDeepestAsciiGlyph) {
  TMvecFont font = Load(SampleImage());
  // 'W' reaches up to -70, which gives an ascent of 70. 'A' with 60 and the taller U+2183 with 100
  // have no say.
  EXPECT_FLOAT_EQ(font.GetAscent(), 70);
  EXPECT_FLOAT_EQ(font.GetDescent(), 20);  // 'g'; '_' and U+2183 do not count
  // The flag picks the larger share: 0.1875 * 90 = 16.875 against 0.0625 * 90 = 5.625.
  EXPECT_FLOAT_EQ(font.GetLeading(true), 0.1875f * 90);
  EXPECT_FLOAT_EQ(font.GetLeading(false), 0.0625f * 90);
  EXPECT_FLOAT_EQ(TMvecFont::GetLinePercent(), 0.8f);
  EXPECT_FALSE(font.GetForceBold());
  EXPECT_EQ(font.GetBoldScale(), 1.0f);

  // 'W' ends 5 units above the baseline and '_' is left out, so no glyph that counts goes below
  // it. The descent stops at 0 instead of becoming -5.
  TMvecFont flat = Load(BuildFont({BoxGlyph('W', 0, -70, 90, -5), BoxGlyph('_', 0, 10, 50, 30)}));
  EXPECT_EQ(flat.GetDescent(), 0.0f);
}

TEST(MvecFont, GlyphsLeavingTheLineBoxAreSqueezed) {
  // Ascent 70 and descent 20: the box reaches 86.875 above and 25.625 below.
  TMvecFont font = Load(BuildFont({
      BoxGlyph('W', 1, -70, 90, 0),
      BoxGlyph('g', 0, -40, 10, 20),
      BoxGlyph('x', 0, -100, 10, 5),       // too tall
      BoxGlyph(0x101, 0, -80, 10, 51.25),  // too deep: twice the box
      BoxGlyph(0x100, 0, -86.875, 10, 25.625),  // exactly the box
  }));
  EXPECT_EQ(font.GetGlyphScaleY(font.GetGlyphIndex('g')), 1.0f);
  // The glyph rises 100 units where the box allows 86.875, so it is scaled to 0.86875 of its
  // height.
  EXPECT_FLOAT_EQ(font.GetGlyphScaleY(font.GetGlyphIndex('x')), 86.875f / 100);
  // The top at 80 fits, so the depth decides: 25.625 / 51.25 = 0.5.
  EXPECT_FLOAT_EQ(font.GetGlyphScaleY(font.GetGlyphIndex(0x101)), 0.5f);
  EXPECT_EQ(font.GetGlyphScaleY(font.GetGlyphIndex(0x100)), 1.0f);
}

TEST(MvecFont, WithoutAWTheTallestAsciiGlyphGivesTheAscent) {
  TMvecFont font = Load(BuildFont({BoxGlyph('a', 0, -40, 10, 0), BoxGlyph('k', 0, -66, 10, 0),
                                   BoxGlyph(0x400, 0, -90, 10, 0)}));
  // 'k' is the tallest ASCII glyph with 66; U+0400 reaches 90 but is ignored as long as there are
  // ASCII glyphs.
  EXPECT_FLOAT_EQ(font.GetAscent(), 66);
  EXPECT_EQ(font.GetGlyphScaleY(font.GetGlyphIndex('a')), 1.0f);

  TMvecFont noAscii = Load(BuildFont({BoxGlyph(0x400, 0, -90, 10, 0)}));
  // With no ASCII glyph at all, the ascent falls back to the other glyphs instead of staying 0.
  EXPECT_FLOAT_EQ(noAscii.GetAscent(), 90);
  EXPECT_EQ(noAscii.GetGlyphScaleY(0), 1.0f);
}

TEST(MvecFont, DamagedImagesAreRejectedWithOneLine) {
  using Mutate = std::function<void(std::vector<unsigned char>&)>;
  // The header takes 12 bytes and each of the six records 18, so the streams begin at byte 120. A
  // record holds a 4-byte code, five 2-byte metrics and, from its byte 14, the 4-byte stream
  // offset; the cases below reach their targets with these numbers.
  const size_t tableEnd = 12 + 18 * 6;
  const struct {
    const char* what;
    Mutate mutate;
  } cases[] = {
      {"wrong magic", [](auto& b) { b[3] = '3'; }},
      {"shorter than the header", [](auto& b) { b.resize(7); }},
      {"empty", [](auto& b) { b.clear(); }},
      {"glyph count past the end", [](auto& b) { b[4] = 0xFF; b[5] = 0x7F; }},
      {"table cut short", [&](auto& b) { b.resize(tableEnd - 5); }},
      {"offset past the end", [](auto& b) { b[12 + 18 * 2 + 14 + 3] = 0x10; }},
      {"offset at the end", [](auto& b) {
         // The size is the first offset past the last byte, the smallest value that must be
         // refused.
         uint32_t size = uint32_t(b.size());
         for (int i = 0; i < 4; ++i) b[12 + 14 + i] = uint8_t(size >> (8 * i));
       }},
      {"stream without its end", [](auto& b) { b.pop_back(); }},
      {"operands cut short", [](auto& b) { b.resize(b.size() - 3); }},
      {"unknown command", [&](auto& b) { b[tableEnd + 1] = 9; }},  // 'A' starts right after the space
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> image = SampleImage();
    c.mutate(image);
    testing::internal::CaptureStderr();
    TMvecFont font(image, "fonts/bad.mvec");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(font.IsLoaded());
    // A refused font behaves like an empty one: no glyphs, failed lookups and zero metrics, so
    // callers get no half-read data.
    EXPECT_EQ(font.GetGlyphCount(), 0);
    EXPECT_EQ(font.GetGlyphIndex('A'), -1);
    EXPECT_EQ(font.GetGlyphData(0), nullptr);
    EXPECT_EQ(font.GetAscent(), 0.0f);
    EXPECT_EQ(font.GetDescent(), 0.0f);
    EXPECT_NE(err.find("ERROR: font fonts/bad.mvec"), std::string::npos) << err;
    // Exactly one line break means one message per damaged font, however many glyphs the damage
    // affects.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST(MvecFont, GlyphsMaySharePartsOfOneStream) {
  std::vector<unsigned char> image = BuildFont({BoxGlyph('A', 0, -10, 10, 0), BoxGlyph('B', 0, -10, 10, 0)});
  // Overwrites the stream offset of one record, low byte first, and leaves the streams themselves
  // alone.
  auto setOffset = [&](int record, uint32_t offset) {
    for (int i = 0; i < 4; ++i) image[12 + 18 * record + 14 + i] = uint8_t(offset >> (8 * i));
  };
  // Two records of 18 bytes follow the 12-byte header, so A's stream starts at byte 48. Its colour
  // command takes two bytes, the opcode and the fill, which puts the first move at 50.
  const uint32_t first = 12 + 18 * 2;
  setOffset(1, first + 2);  // B starts at A's first move command
  TMvecFont shared(image, "shared");
  ASSERT_TRUE(shared.IsLoaded());
  // Both glyphs point into the same bytes; B only skips the colour command and so is two bytes
  // shorter.
  EXPECT_EQ(shared.GetGlyphData(1), shared.GetGlyphData(0) + 2);
  EXPECT_EQ(shared.GetGlyphDataSize(1) + 2, shared.GetGlyphDataSize(0));

  setOffset(1, first + 3);  // inside the move's operands: 0x00 is no command
  testing::internal::CaptureStderr();
  TMvecFont misaligned(image, "misaligned");
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(misaligned.IsLoaded());
}

TEST(MvecFont, TakesOwnershipOfARawImage) {
  std::vector<unsigned char> image = SampleImage();
  // The array comes from new[] and is not deleted here, because the font takes it over.
  unsigned char* data = new unsigned char[image.size()];
  std::copy(image.begin(), image.end(), data);
  TMvecFont font(data, image.size());
  EXPECT_EQ(font.GetGlyphIndex('W'), 2);

  testing::internal::CaptureStderr();
  // A null image of size 0 must give an unloaded font, not a crash; the message it may print is
  // captured and dropped.
  TMvecFont none(nullptr, 0);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(none.IsLoaded());
}

// Fonts made by mvecgen from DejaVu at build time.

namespace {

// One entry of the metrics file; the fields are read in exactly this order.
struct TFreeTypeMetrics {
  unsigned code;
  double minX, maxX, minY, maxY, advance;
};

// Reading stops at the end or at the first entry that does not parse, without an error. Codes must
// be written in decimal, the stream's default, so callers should check how many entries came back.
std::vector<TFreeTypeMetrics> ReadMetrics(const std::string& path) {
  std::vector<TFreeTypeMetrics> out;
  std::istringstream in(testsupport::ReadFile(path));
  TFreeTypeMetrics m;
  while (in >> m.code >> m.minX >> m.maxX >> m.minY >> m.maxY >> m.advance) out.push_back(m);
  return out;
}

std::vector<unsigned char> Bytes(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

}  // namespace

TEST(MvecgenFont, HoldsEveryGlyphSortedWithFreeTypesMetrics) {
  const std::vector<TFreeTypeMetrics> metrics = ReadMetrics(testsupport::BuildPath("fonts/builtin.metrics"));
  TMvecFont font = Load(Bytes(testsupport::ReadFile(testsupport::BuildPath("fonts/builtin.mvec"))));
  ASSERT_TRUE(font.IsLoaded());
  // Without this check an empty or cut-off metrics file would let the comparison loop pass with
  // little or nothing tested.
  ASSERT_GT(metrics.size(), 400u);
  EXPECT_EQ(font.GetGlyphCount(), int(metrics.size()));
  // Strictly rising codes rule out duplicates as well as disorder; the binary search needs the
  // order.
  for (int i = 1; i < font.GetGlyphCount(); ++i) ASSERT_LT(font.GetGlyphCode(i - 1), font.GetGlyphCode(i)) << i;

  // Metrics are stored in steps of 1/128, so rounding can shift a value by up to half a step,
  // about 0.0039. The small extra allows for floating-point error.
  const double rounding = 0.5 / 128 + 1e-6;
  for (const TFreeTypeMetrics& m : metrics) {
    SCOPED_TRACE(m.code);
    int index = font.GetGlyphIndex(m.code);
    ASSERT_GE(index, 0);
    EXPECT_NEAR(font.GetGlyphMinX(index), m.minX, rounding);
    EXPECT_NEAR(font.GetGlyphMaxX(index), m.maxX, rounding);
    EXPECT_NEAR(font.GetGlyphMinY(index), m.minY, rounding);
    EXPECT_NEAR(font.GetGlyphMaxY(index), m.maxY, rounding);
    EXPECT_NEAR(font.GetGlyphAdvance(index), m.advance, rounding);
  }
}

TEST(MvecgenFont, BuiltInFontCoversItsRanges) {
  TMvecFont font(std::vector<unsigned char>(kDefaultFont, kDefaultFont + kDefaultFontSize), "built-in");
  ASSERT_TRUE(font.IsLoaded());
  // The array compiled into the program must be byte for byte the font file from the build.
  EXPECT_EQ(Bytes(testsupport::ReadFile(testsupport::BuildPath("fonts/builtin.mvec"))),
            std::vector<unsigned char>(kDefaultFont, kDefaultFont + kDefaultFontSize));
  for (unsigned code = 0x20; code <= 0x7E; ++code) EXPECT_GE(font.GetGlyphIndex(code), 0) << code;
  for (unsigned code : {0xA1u, 0xE9u, 0xFFu, 0x2C6u, 0x2DCu, 0x2014u, 0x2026u, 0x20ACu, 0x2122u})
    EXPECT_GE(font.GetGlyphIndex(code), 0) << code;
  // 0x7F is a control character just past the printable ASCII range, so the font must not contain
  // it.
  EXPECT_EQ(font.GetGlyphIndex(0x7F), -1);
  // "W" sits on the baseline and the ASCII descenders reach below it.
  EXPECT_GT(font.GetAscent(), 50.0f);
  EXPECT_GT(font.GetDescent(), 10.0f);
  EXPECT_LT(font.GetDescent(), font.GetAscent());
}

TEST(MvecgenFont, BuiltDataFontsLoad) {
  for (const char* name : {"default", "gilsans", "maparial", "dialogfont", "typewriter", "newsroom_font01",
                           "georgiabold"}) {
    SCOPED_TRACE(name);
    std::string path = testsupport::BuildPath(std::string("assets/fonts/") + name + ".mvec");
    TMvecFont font(Bytes(testsupport::ReadFile(path)), path.c_str());
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_GE(font.GetGlyphIndex('W'), 0);
    EXPECT_GE(font.GetGlyphIndex(0x152), 0);  // Latin Extended-A reaches the data fonts
  }
}

TEST(MvecFont, LoadsFilesThroughTheFileSystem) {
  std::vector<unsigned char> image = SampleImage();
  // The memory file refers to this buffer instead of copying it, as the change to image[0] below
  // shows. The buffer must therefore outlive the registration.
  TFile::AddMemoryFile("fonts/memtest.mvec", image.data(), unsigned(image.size()));
  std::unique_ptr<TMvecFont> font = TMvecFont::LoadFile("fonts/memtest.mvec");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetGlyphIndex('W'), 2);

  image[0] = 'X';
  testing::internal::CaptureStderr();
  // The new first byte breaks the magic, so the second load sees a damaged font, reports it and
  // returns null.
  EXPECT_EQ(TMvecFont::LoadFile("fonts/memtest.mvec"), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: font fonts/memtest.mvec"), std::string::npos);
  // Registering null removes the entry before the buffer goes out of scope, so no later lookup
  // reaches freed memory.
  TFile::AddMemoryFile("fonts/memtest.mvec", nullptr, 0);

  testing::internal::CaptureStderr();
  EXPECT_EQ(TMvecFont::LoadFile("fonts/no-such-font.mvec"), nullptr);
  // A missing file returns null silently, unlike a damaged one, so callers can try a font without
  // filling the log.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  std::unique_ptr<TMvecFont> builtIn = TMvecFont::CreateBuiltIn();
  ASSERT_TRUE(builtIn->IsLoaded());
  EXPECT_GE(builtIn->GetGlyphIndex('A'), 0);
}

TEST(MvecgenFont, ConvertsOnlyTheGivenRangesInCodeOrder) {
  const std::string dir = testsupport::MakeTempDir("mvecgen");
  const std::string tool = testsupport::BuildPath("mvecgen");
  const std::string out = dir + "/few.mvec";
  const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // 0xE000 is a private-use code DejaVu Sans lacks.
  ASSERT_EQ(std::system((tool + " --ranges 0x7A,0x41-0x43,0x20,0x41,0xE000 " + sans + " " + out).c_str()), 0);
  TMvecFont font(Bytes(testsupport::ReadFile(out)), out.c_str());
  ASSERT_TRUE(font.IsLoaded());
  // The ranges were given out of order and name 0x41 twice, yet each glyph appears once and
  // sorted. The code the typeface lacks is skipped and the tool still reports success.
  const unsigned expected[] = {0x20, 0x41, 0x42, 0x43, 0x7A};
  ASSERT_EQ(font.GetGlyphCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(font.GetGlyphCode(i), expected[i]);
  EXPECT_EQ(font.GetGlyphDataSize(0), 1u);  // the space is a lone end command
  EXPECT_GT(font.GetGlyphDataSize(1), 20u);

  const std::string missing = dir + "/none.mvec";
  // A missing typeface and a reversed range must both end with a non-zero exit code and leave no
  // font data behind. The redirection only keeps the expected messages out of the test output.
  EXPECT_NE(std::system((tool + " " + dir + "/no-such.ttf " + missing + " 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((tool + " --ranges 0x30-0x20 " + sans + " " + missing + " 2>/dev/null").c_str()), 0);
  EXPECT_TRUE(testsupport::ReadFile(missing).empty());
  testsupport::RemoveTree(dir);
}
