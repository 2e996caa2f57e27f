// mvecgen: converts a TrueType (or other FreeType-readable) font into the
// engine's ".mvec" vector font. Glyph records come out sorted by code;
// quadratic curves are kept, cubic ones become quadratics; coordinates are
// scaled so one em is --em font units (smaller if a glyph would not fit the
// 16-bit fixed-point range) and y points down.
//
//   mvecgen [--ranges R] [--em N] [--cpp NAME FILE] [--metrics FILE] INPUT OUTPUT
//
// R is a comma-separated list of code points or ranges, e.g. 0x20-0x7E,0xA9.
// --cpp also writes the image as a C++ byte array named NAME (with NAME##Size).
// --metrics writes FreeType's unquantised metrics of every glyph, in font
// units, one line "code minx maxx miny maxy advance" each.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

const char* kDefaultRanges =
    "0x20-0x7E,0xA1-0xFF,0x2C6,0x2DC,0x200E-0x2027,0x202A-0x206F,0x20A0-0x20CF,0x2100-0x2183";
const double kMaxUnits = 32767.0 / 128.0;

struct TPoint2 {
  double x, y;
};

struct TGlyph {
  uint32_t code;
  double minX, maxX, minY, maxY, advance;  // font units, y down
  std::vector<uint8_t> commands;
};

bool ParseRanges(const char* text, std::vector<std::pair<uint32_t, uint32_t>>* out) {
  std::string s(text);
  size_t pos = 0;
  while (pos < s.size()) {
    size_t comma = s.find(',', pos);
    std::string item = s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    pos = comma == std::string::npos ? s.size() : comma + 1;
    if (item.empty()) continue;
    char* end = nullptr;
    unsigned long first = std::strtoul(item.c_str(), &end, 0);
    unsigned long last = first;
    if (*end == '-') last = std::strtoul(end + 1, &end, 0);
    if (*end != '\0' || last < first || last > 0x10FFFF) return false;
    out->push_back({uint32_t(first), uint32_t(last)});
  }
  return !out->empty();
}

// Collects one glyph's outline as commands, scaling font units on the way.
class TOutlineWriter {
 public:
  explicit TOutlineWriter(double scale) : mScale(scale) {}

  std::vector<uint8_t> Finish(bool empty) {
    std::vector<uint8_t> out;
    if (!empty) {
      out.push_back(2);
      out.push_back(1);
      CloseContour();
      out.insert(out.end(), mBody.begin(), mBody.end());
    }
    out.push_back(8);
    return out;
  }

  static int MoveTo(const FT_Vector* to, void* self) {
    auto* w = static_cast<TOutlineWriter*>(self);
    w->CloseContour();
    w->mStart = w->mCurrent = w->Map(to);
    w->mOpen = true;
    w->Emit(4, {w->mStart});
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* self) {
    auto* w = static_cast<TOutlineWriter*>(self);
    w->Line(w->Map(to));
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* self) {
    auto* w = static_cast<TOutlineWriter*>(self);
    w->Quad(w->Map(control), w->Map(to));
    return 0;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
    auto* w = static_cast<TOutlineWriter*>(self);
    w->Cubic(w->Map(c1), w->Map(c2), w->Map(to));
    return 0;
  }

 private:
  TPoint2 Map(const FT_Vector* v) const { return {double(v->x) * mScale, -double(v->y) * mScale}; }

  static int16_t Fixed(double units) {
    double v = std::round(units * 128.0);
    return int16_t(std::max(-32768.0, std::min(32767.0, v)));
  }

  void Emit(uint8_t op, std::initializer_list<TPoint2> points) {
    mBody.push_back(op);
    for (const TPoint2& p : points) {
      for (double v : {p.x, p.y}) {
        uint16_t u = uint16_t(Fixed(v));
        mBody.push_back(uint8_t(u & 0xFF));
        mBody.push_back(uint8_t(u >> 8));
      }
    }
  }

  static bool Same(TPoint2 a, TPoint2 b) { return Fixed(a.x) == Fixed(b.x) && Fixed(a.y) == Fixed(b.y); }

  void Line(TPoint2 to) {
    if (!Same(to, mCurrent)) Emit(5, {to});
    mCurrent = to;
  }
  void Quad(TPoint2 control, TPoint2 to) {
    Emit(6, {control, to});
    mCurrent = to;
  }
  // Four quadratics, each through the cubic's quarter points with a control
  // point that matches the piece's end tangents on average.
  void Cubic(TPoint2 c1, TPoint2 c2, TPoint2 to) {
    const TPoint2 p0 = mCurrent;
    auto at = [&](double t) {
      double u = 1 - t;
      return TPoint2{u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * to.x,
                     u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * to.y};
    };
    auto slope = [&](double t) {
      double u = 1 - t;
      return TPoint2{3 * u * u * (c1.x - p0.x) + 6 * u * t * (c2.x - c1.x) + 3 * t * t * (to.x - c2.x),
                     3 * u * u * (c1.y - p0.y) + 6 * u * t * (c2.y - c1.y) + 3 * t * t * (to.y - c2.y)};
    };
    const int pieces = 4;
    for (int i = 0; i < pieces; ++i) {
      double t0 = double(i) / pieces, t1 = double(i + 1) / pieces, h = (t1 - t0) / 2;
      TPoint2 a = at(t0), b = at(t1), da = slope(t0), db = slope(t1);
      TPoint2 control{((a.x + da.x * h) + (b.x - db.x * h)) / 2, ((a.y + da.y * h) + (b.y - db.y * h)) / 2};
      Quad(control, i == pieces - 1 ? to : b);
    }
  }
  void CloseContour() {
    if (mOpen && !Same(mCurrent, mStart)) Emit(5, {mStart});
    mOpen = false;
  }

  double mScale;
  std::vector<uint8_t> mBody;
  TPoint2 mStart{0, 0}, mCurrent{0, 0};
  bool mOpen = false;
};

bool LoadGlyph(FT_Face face, uint32_t code, double scale, TGlyph* out) {
  FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0) return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  out->code = code;
  out->advance = double(slot->metrics.horiAdvance) * scale;
  FT_Outline* outline = &slot->outline;
  const bool empty = outline->n_points == 0;
  out->minX = out->maxX = out->minY = out->maxY = 0;
  if (!empty) {
    FT_BBox box;
    FT_Outline_Get_BBox(outline, &box);
    out->minX = double(box.xMin) * scale;
    out->maxX = double(box.xMax) * scale;
    out->minY = -double(box.yMax) * scale;
    out->maxY = -double(box.yMin) * scale;
  }
  TOutlineWriter writer(scale);
  FT_Outline_Funcs funcs = {};
  funcs.move_to = &TOutlineWriter::MoveTo;
  funcs.line_to = &TOutlineWriter::LineTo;
  funcs.conic_to = &TOutlineWriter::ConicTo;
  funcs.cubic_to = &TOutlineWriter::CubicTo;
  if (!empty && FT_Outline_Decompose(outline, &funcs, &writer) != 0) return false;
  out->commands = writer.Finish(empty);
  return true;
}

// The largest magnitude, in font units at scale 1 per font unit, of any
// coordinate or metric of the chosen glyphs.
double LargestExtent(FT_Face face, const std::vector<uint32_t>& codes) {
  double largest = 0;
  for (uint32_t code : codes) {
    TGlyph g;
    if (!LoadGlyph(face, code, 1.0, &g)) continue;
    for (double v : {g.minX, g.maxX, g.minY, g.maxY, g.advance}) largest = std::max(largest, std::fabs(v));
    // Off-curve control points may lie outside the ink box.
    const FT_Outline& o = face->glyph->outline;
    for (int i = 0; i < o.n_points; ++i)
      largest = std::max({largest, std::fabs(double(o.points[i].x)), std::fabs(double(o.points[i].y))});
  }
  return largest;
}

void Put16(std::vector<uint8_t>* out, int v) {
  uint16_t u = uint16_t(int16_t(v));
  out->push_back(uint8_t(u & 0xFF));
  out->push_back(uint8_t(u >> 8));
}
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(uint8_t(v >> (8 * i)));
}
int Fixed16(double units) { return int(std::max(-32768.0, std::min(32767.0, std::round(units * 128.0)))); }

std::vector<uint8_t> BuildImage(const std::vector<TGlyph>& glyphs, int em) {
  std::vector<uint8_t> out = {'M', 'V', 'C', '4'};
  Put16(&out, int(glyphs.size()));
  Put16(&out, em);  // the engine skips these six bytes
  Put32(&out, 0);
  uint32_t offset = uint32_t(12 + 18 * glyphs.size());
  for (const TGlyph& g : glyphs) {
    Put32(&out, g.code);
    for (double v : {g.minX, g.maxX, g.minY, g.maxY, g.advance}) Put16(&out, Fixed16(v));
    Put32(&out, offset);
    offset += uint32_t(g.commands.size());
  }
  for (const TGlyph& g : glyphs) out.insert(out.end(), g.commands.begin(), g.commands.end());
  return out;
}

// Writes through a temporary file and a rename, so readers (and parallel
// builds writing the same output) never see half a file.
bool WriteAtomically(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".tmp" + std::to_string(long(getpid()));
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

std::string CppSource(const std::vector<uint8_t>& image, const std::string& name) {
  std::string out = "// Generated by mvecgen; do not edit.\n#include \"core/text/defaultfont.h\"\n\n";
  out += "const unsigned char " + name + "[] = {";
  char buf[8];
  for (size_t i = 0; i < image.size(); ++i) {
    if (i % 20 == 0) out += "\n ";
    std::snprintf(buf, sizeof buf, " %u,", image[i]);
    out += buf;
  }
  out += "\n};\nconst unsigned long " + name + "Size = sizeof(" + name + ");\n";
  return out;
}

std::string MetricsText(const std::vector<TGlyph>& glyphs) {
  std::string out;
  char line[160];
  for (const TGlyph& g : glyphs) {
    std::snprintf(line, sizeof line, "%u %.6f %.6f %.6f %.6f %.6f\n", g.code, g.minX, g.maxX, g.minY, g.maxY,
                  g.advance);
    out += line;
  }
  return out;
}

int Usage() {
  std::fprintf(stderr,
               "usage: mvecgen [--ranges R] [--em N] [--cpp NAME FILE] [--metrics FILE] INPUT OUTPUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* ranges = kDefaultRanges;
  int em = 100;
  std::string cppName, cppPath, metricsPath;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--ranges" && i + 1 < argc) ranges = argv[++i];
    else if (arg == "--em" && i + 1 < argc) em = std::atoi(argv[++i]);
    else if (arg == "--cpp" && i + 2 < argc) cppName = argv[++i], cppPath = argv[++i];
    else if (arg == "--metrics" && i + 1 < argc) metricsPath = argv[++i];
    else if (!arg.empty() && arg[0] == '-') return Usage();
    else files.push_back(arg);
  }
  std::vector<std::pair<uint32_t, uint32_t>> codeRanges;
  if (files.size() != 2 || em <= 0 || em > 256 || !ParseRanges(ranges, &codeRanges)) return Usage();

  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "mvecgen: cannot start FreeType\n");
    return 1;
  }
  FT_Face face;
  if (FT_New_Face(library, files[0].c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "mvecgen: cannot read font %s\n", files[0].c_str());
    FT_Done_FreeType(library);
    return 1;
  }

  std::vector<uint32_t> codes;
  for (auto range : codeRanges)
    for (uint32_t c = range.first; c <= range.second; ++c) codes.push_back(c);
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

  double scale = double(em) / face->units_per_EM;
  const double largest = LargestExtent(face, codes) * scale;
  if (largest > kMaxUnits) scale *= kMaxUnits / largest;

  std::vector<TGlyph> glyphs;
  bool complete = true;
  for (uint32_t code : codes) {
    if (FT_Get_Char_Index(face, code) == 0) continue;
    TGlyph g;
    if (LoadGlyph(face, code, scale, &g)) {
      glyphs.push_back(std::move(g));
    } else {
      std::fprintf(stderr, "mvecgen: glyph U+%04X of %s cannot be converted\n", code, files[0].c_str());
      complete = false;
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (!complete) return 1;
  if (glyphs.empty() || glyphs.size() > 65535) {
    std::fprintf(stderr, "mvecgen: %zu glyphs in the given ranges\n", glyphs.size());
    return 1;
  }

  const std::vector<uint8_t> image = BuildImage(glyphs, em);
  bool ok = WriteAtomically(files[1], std::string(image.begin(), image.end()));
  if (ok && !cppPath.empty()) ok = WriteAtomically(cppPath, CppSource(image, cppName));
  if (ok && !metricsPath.empty()) ok = WriteAtomically(metricsPath, MetricsText(glyphs));
  if (!ok) {
    std::fprintf(stderr, "mvecgen: cannot write output\n");
    return 1;
  }
  return 0;
}
