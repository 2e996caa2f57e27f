// ctest-labels: tooling
#include <gtest/gtest.h>

#include "support/test_support.h"

TEST(TestSupport, WritesAndReadsBackFilesInAFreshFolder) {
  std::string dir = testsupport::MakeTempDir("support");
  ASSERT_FALSE(dir.empty());
  // The folder "a" does not exist yet, so WriteFile has to create it; the zero byte shows that
  // content is not cut there.
  ASSERT_TRUE(testsupport::WriteFile(dir + "/a/b.bin", std::string("x\0y", 3)));
  EXPECT_EQ(testsupport::ReadFile(dir + "/a/b.bin"), std::string("x\0y", 3));
  testsupport::RemoveTree(dir);
  EXPECT_EQ(testsupport::ReadFile(dir + "/a/b.bin"), "");
}
