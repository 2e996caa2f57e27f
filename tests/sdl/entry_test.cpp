// ctest-labels: foundation
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/platform/platform.h"
#include "sdl/entry.h"
#include "support/test_support.h"

namespace {

// The program name is left out, and the blank also follows the last argument. Nothing is quoted,
// so "b c" looks like two arguments in the result.
TEST(EntryCommandLineTest, EachArgumentIsFollowedByOneBlank) {
  char a0[] = "prog", a1[] = "a", a2[] = "b c";
  char* argv[] = {a0, a1, a2};
  EXPECT_STREQ(vodad::AssembleCommandLine(1, argv).c_str(), "");
  EXPECT_STREQ(vodad::AssembleCommandLine(2, argv).c_str(), "a ");
  EXPECT_STREQ(vodad::AssembleCommandLine(3, argv).c_str(), "a b c ");
}

// The switch is found inside an argument too, as in "x--cheat:XYZ", and the next character is
// skipped whatever it is: "--cheatXYZ" loses its X. With nothing after the switch the code is
// empty.
TEST(EntryCommandLineTest, CheatCodeStartsOneCharacterAfterTheSwitch) {
  struct Case {
    const char* argument;
    bool isCheat;
    const char* code;
  };
  const Case cases[] = {
      {"--cheat=XYZ", true, "XYZ"}, {"x--cheat:XYZ", true, "XYZ"}, {"--cheat", true, ""},
      {"--cheat=", true, ""},       {"--cheatXYZ", true, "YZ"},    {"--chea=XYZ", false, ""},
  };
  for (const Case& c : cases) {
    str code = "untouched";
    EXPECT_EQ(vodad::CheatCodeFromArgument(c.argument, &code), c.isCheat) << c.argument;
    if (c.isCheat) {
      EXPECT_STREQ(code.c_str(), c.code) << c.argument;
    }
  }
}

// The switch must match as a whole, so "--debugging" does not count. An unset, empty or "0"
// variable means no, but the switch wins over "0".
TEST(EntryCommandLineTest, TheDebugLogIsAskedForBySwitchOrEnvironment) {
  char a0[] = "prog", debug[] = "--debug", other[] = "--debugging";
  char* plain[] = {a0, other};
  char* asking[] = {a0, other, debug};
  struct Case {
    const char* variable;  // nullptr: unset
    bool withSwitch;
    bool asked;
  } const cases[] = {
      {nullptr, false, false}, {"", false, false}, {"0", false, false}, {"1", false, true},
      {"yes", false, true},    {nullptr, true, true}, {"0", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable ? c.variable : "(unset)");
    if (c.variable) setenv("ODETTE_DEBUG", c.variable, 1);
    else unsetenv("ODETTE_DEBUG");
    EXPECT_EQ(c.withSwitch ? vodad::DebugLogAsked(3, asking) : vodad::DebugLogAsked(2, plain), c.asked);
  }
  // The variable belongs to the whole process and would otherwise reach later tests.
  unsetenv("ODETTE_DEBUG");
}

void ThrowingMain(TPlatform*, const char*) { throw std::runtime_error("boom"); }

TEST(EntryDeathTest, ExceptionFromTheGameEndsTheProcessWithFailure) {
  std::string home = testsupport::MakeTempDir("entry-death");
  char a0[] = "prog";
  char* argv[] = {a0, nullptr};
  // The block runs in a child process, so its environment changes do not reach the parent, which
  // lives on to remove the directory. The text is matched against the child's stderr.
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        QuorlanExec(1, argv, ThrowingMain, false);
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "Unhandled exception");
  testsupport::RemoveTree(home);
}

}  // namespace
