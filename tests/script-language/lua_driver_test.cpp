// ctest-labels: lua
// The vodad-lua driver: arguments, output, exit status and error text.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/test_support.h"

namespace {

// Runs the vodad-lua binary as a child process through the shell and checks its exit status,
// standard output and standard error. The fixture locates the binary and makes a temporary
// directory; its helper writes a script there, runs it and hands back the three results in this
// struct. The missing-script case builds its own command instead, because the helper would create
// the file.
struct TResult {
  int mStatus = -1;
  std::string mOut;
  std::string mErr;
};

class LuaDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mDriver = testsupport::BuildPath("vodad-lua");
    // Opening the file only tests that it exists. A skip here leaves the directory path empty,
    // which the teardown checks.
    if (FILE* f = fopen(mDriver.c_str(), "rb")) fclose(f);
    else GTEST_SKIP() << "vodad-lua is not built";
    mDir = testsupport::MakeTempDir("luadriver");
  }
  void TearDown() override {
    if (!mDir.empty()) testsupport::RemoveTree(mDir);
  }

  TResult Run(const std::string& script, const std::string& args) {
    std::string path = mDir + "/script.lua";
    testsupport::WriteFile(path, script);
    std::string errPath = mDir + "/stderr.txt";
    // The paths are quoted but args is not, so a caller can pass several words with shell quotes
    // of its own. popen captures standard output only, hence the file for standard error.
    std::string command = "'" + mDriver + "' '" + path + "' " + args + " 2>'" + errPath + "'";
    TResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.mOut.append(buffer, n);
    int status = pclose(pipe);
    // A driver killed by a signal has no exit code and gives -1, which no expected status matches.
    result.mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.mErr = testsupport::ReadFile(errPath);
    return result;
  }

  std::string mDriver;
  std::string mDir;
};

TEST_F(LuaDriverTest, RunsTheScriptWithItsArguments) {
  TResult r = Run("print(arg.n, arg[1], arg[2], string.find(arg[0], 'script.lua$') ~= nil, arg[-1] ~= nil)\n"
                  "print(L\"w\\x20ac\", math.mod(7, 4))",
                  "one 'two words'");
  EXPECT_EQ(r.mStatus, 0);
  EXPECT_EQ(r.mOut, "2\tone\ttwo words\ttrue\ttrue\nw\xE2\x82\xAC\t3\n");
  EXPECT_EQ(r.mErr, "");
}

TEST_F(LuaDriverTest, UncaughtErrorsExitWithOne) {
  TResult r = Run("print('before')\nerror('stop here')", "");
  EXPECT_EQ(r.mStatus, 1);
  EXPECT_EQ(r.mOut, "before\n");
  EXPECT_EQ(r.mErr, mDir + "/script.lua:2: stop here\n");
  r = Run("return +", "");
  EXPECT_EQ(r.mStatus, 1);
  EXPECT_NE(r.mErr.find("script.lua:1:"), std::string::npos);
}

TEST_F(LuaDriverTest, MissingScriptIsAnError) {
  std::string command = "'" + mDriver + "' '" + mDir + "/absent.lua' 2>/dev/null";
  int status = system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
