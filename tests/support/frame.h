#pragma once
// A frame the program drew, read back from the "shot" step's PPM file, and
// the pixel checks end-to-end tests make on it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/base/rect.h"

namespace testsupport {

struct TRgb {
  int r = 0, g = 0, b = 0;
};
bool operator==(const TRgb& a, const TRgb& b);
std::ostream& operator<<(std::ostream& out, const TRgb& c);
// Every channel within tolerance.
bool Near(const TRgb& a, const TRgb& b, int tolerance = 15);
// Near, as a test assertion that names both colours when it fails:
//   EXPECT_TRUE(IsNear(frame.At(10, 10), {20, 40, 90}));
::testing::AssertionResult IsNear(const TRgb& seen, const TRgb& expected, int tolerance = 15);

using TPixelTest = std::function<bool(const TRgb&)>;
// Every channel at least (Bright) or at most (Dark) the limit; Like: Near.
TPixelTest Bright(int limit);
TPixelTest Dark(int limit);
TPixelTest Like(const TRgb& colour, int tolerance = 15);

class TFrame {
 public:
  // The frame of a binary PPM (P6, 8 bits); not Ok() when unreadable.
  static TFrame Read(const std::string& path);

  bool Ok() const { return mWidth > 0 && mRgb.size() == size_t(mWidth) * size_t(mHeight) * 3; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // The pixel at x, y (black outside the frame).
  TRgb At(int x, int y) const;
  // Rectangles are left, top inclusive and right, bottom exclusive, held to
  // the frame.
  int Count(const TRect& area, const TPixelTest& test) const;
  // The mean colour of the area, each channel rounded.
  TRgb Average(const TRect& area) const;
  // The smallest rectangle holding every pixel of the area that passes the
  // test; empty (all 0) when none does.
  TRect Extent(const TRect& area, const TPixelTest& test) const;

 private:
  TRect Clipped(const TRect& area) const;

  int mWidth = 0, mHeight = 0;
  std::vector<unsigned char> mRgb;
};

}  // namespace testsupport
