// ctest-labels: game
#include "game/core/wayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts its saves; a save may release another progress, as a screen's save
// can end what it owns.
struct Progress : UnsavedProgress {
  int saves = 0;
  Progress* releases = nullptr;
  void SaveOnTheWayOut() override {
    ++saves;
    if (releases) wayout::Release(releases);
  }
};

TEST(WayOutTest, EachHeldProgressIsSavedOnceAndReleasedOnesNot) {
  Progress a, b, c, d;
  wayout::Hold(&a);
  wayout::Hold(&a);
  wayout::Hold(&b);
  wayout::Hold(&c);
  wayout::Hold(&d);
  wayout::Release(&b);
  c.releases = &d;  // saved first, it ends d
  testing::internal::CaptureStderr();
  EXPECT_EQ(wayout::SaveAll(), 2);
  EXPECT_EQ(wayout::SaveAll(), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(a.saves, 1);
  EXPECT_EQ(b.saves, 0);
  EXPECT_EQ(c.saves, 1);
  EXPECT_EQ(d.saves, 0);
  EXPECT_NE(log.find("Way out: saved the progress of 2 screens"), std::string::npos) << log;
}

}  // namespace
