/*
 * Reads a binary PPM into memory and answers questions about its pixels. TFrame::Read gives an
 * empty frame when it does not accept the header, which Ok() reports. Count, Average and Extent
 * cut their area down with Clipped and then visit each pixel through At; Bright, Dark and Like
 * make the predicates for Count and Extent.
 */
#include "support/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "support/test_support.h"

namespace testsupport {

bool operator==(const TRgb& a, const TRgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

std::ostream& operator<<(std::ostream& out, const TRgb& c) {
  return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool Near(const TRgb& a, const TRgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult IsNear(const TRgb& seen, const TRgb& expected, int tolerance) {
  if (Near(seen, expected, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << seen << " is not within " << tolerance << " of " << expected;
}

TPixelTest Bright(int limit) {
  return [limit](const TRgb& c) { return c.r >= limit && c.g >= limit && c.b >= limit; };
}

TPixelTest Dark(int limit) {
  return [limit](const TRgb& c) { return c.r <= limit && c.g <= limit && c.b <= limit; };
}

// The lambda copies the colour, so the predicate stays valid after the argument is gone.
TPixelTest Like(const TRgb& colour, int tolerance) {
  return [colour, tolerance](const TRgb& c) { return Near(c, colour, tolerance); };
}

TFrame TFrame::Read(const std::string& path) {
  TFrame frame;
  std::string bytes = ReadFile(path);
  std::istringstream in(bytes);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255 || width <= 0 || height <= 0)
    return TFrame();
  // Exactly one whitespace byte ends the header. Skipping more could eat pixel bytes that happen
  // to equal a space or line break.
  in.get();
  size_t start = size_t(in.tellg());
  size_t size = size_t(width) * size_t(height) * 3;
  if (bytes.size() < start + size) return TFrame();
  frame.mWidth = width;
  frame.mHeight = height;
  frame.mRgb.assign(bytes.begin() + long(start), bytes.begin() + long(start + size));
  return frame;
}

TRgb TFrame::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return TRgb();
  const unsigned char* p = &mRgb[(size_t(y) * size_t(mWidth) + size_t(x)) * 3];
  return TRgb{p[0], p[1], p[2]};
}

// An area wholly outside comes back inside out or empty, e.g. left 810 and right 800 in an
// 800-wide frame, so the callers' loops do not run.
TRect TFrame::Clipped(const TRect& area) const {
  return TRect(std::max(0, area.left), std::max(0, area.top), std::min(mWidth, area.right),
               std::min(mHeight, area.bottom));
}

int TFrame::Count(const TRect& area, const TPixelTest& test) const {
  TRect r = Clipped(area);
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) count += test(At(x, y));
  return count;
}

TRgb TFrame::Average(const TRect& area) const {
  TRect r = Clipped(area);
  double sum[3] = {0, 0, 0};
  long n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x, ++n) {
      TRgb c = At(x, y);
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
    }
  // An area with no pixels in the frame gives black instead of a division by zero.
  if (n == 0) return TRgb();
  return TRgb{int(std::lround(sum[0] / n)), int(std::lround(sum[1] / n)), int(std::lround(sum[2] / n))};
}

TRect TFrame::Extent(const TRect& area, const TPixelTest& test) const {
  TRect r = Clipped(area);
  // Starts inside out so the first match sets all four sides: a pixel at (3, 4) gives 3, 4, 4, 5,
  // and another at (5, 4) widens right to 6. A right side still at -1 means no match.
  TRect found(mWidth, mHeight, -1, -1);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      if (!test(At(x, y))) continue;
      found = TRect(std::min(found.left, x), std::min(found.top, y), std::max(found.right, x + 1),
                    std::max(found.bottom, y + 1));
    }
  return found.right < 0 ? TRect(0, 0, 0, 0) : found;
}

}  // namespace testsupport
