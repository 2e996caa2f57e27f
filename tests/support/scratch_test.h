#pragma once
// A test with a scratch folder of its own (mDir), made before each test and
// removed after it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/test_support.h"

namespace testsupport {

class TScratchTest : public ::testing::Test {
 protected:
  // The tag names the folder, to tell whose it is.
  explicit TScratchTest(std::string tag) : mTag(std::move(tag)) {}
  void SetUp() override {
    mDir = MakeTempDir(mTag);
    ASSERT_FALSE(mDir.empty());
  }
  void TearDown() override { RemoveTree(mDir); }

  std::string mDir;

 private:
  std::string mTag;
};

}  // namespace testsupport
