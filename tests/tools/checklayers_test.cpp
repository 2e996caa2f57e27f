// ctest-labels: tooling
// tools/check-layers: the source tree passes, and a tree with a hole in each
// wall fails with one line per include, naming file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/scratch_test.h"
#include "support/test_support.h"

namespace {

// One file to write under the scratch folder: its path relative to that folder and its whole text.
// Both point at string literals, so the tables below own nothing.
struct TFixtureFile {
  const char* mPath;
  const char* mText;
};

// Each include that must fail says why in the file's own name.
const TFixtureFile kTree[] = {
    {"script-language/CMakeLists.txt", "set(_public_headers lua.h lauxlib.h lualib.h lbudget.h)\n"},
    {"script-language/lua.h", "\n"},
    {"script-language/lbudget.h", "#include \"lua.h\"\n"},
    {"script-language/lstate.h", "#include \"lua.h\"\n"},
    {"script-language/lapi.cpp", "#include \"lstate.h\"\n"},
    {"vodad/src/sdl/eventscript.h", "\n"},
    {"vodad/src/sdl/steppedclock.h", "\n"},
    {"vodad/src/core/base/str.h", "\n"},
    {"vodad/src/core/ui/backend_relative.cpp", "// the core reaching the platform layer\n\n#include \"core/base/str.h\"\n"
                                               "#include \"../../sdl/eventscript.h\"\n"},
    {"vodad/src/core/ui/dotted.cpp", "#include \"core/../sdl/eventscript.h\"\n#include <./str.h>\n"},
    {"vodad/src/core/script/private_header.cpp", "#include \"lua.h\"\n#include \"lstate.h\"\n"},
    {"game/core/relative_to_engine.cpp", "#include \"../../vodad/src/sdl/steppedclock.h\"\n"},
    {"game/hud/public_headers.cpp", "#include \"lua.h\"\n#include \"lbudget.h\"\n#include \"core/base/str.h\"\n"},
    {"game/hud/hudtestsupport.h", "\n"},
    {"tests/script-language/internals_test.cpp", "#include \"lstate.h\"\n"},
    {"tests/game/hud/hudtestsupport.h", "\n"},
    {"tests/game/hud/gamecoretestsupport.h", "\n"},
    {"tests/game/hidden/relative_test.cpp", "#include \"../hud/gamecoretestsupport.h\"\n"},
    {"tests/game/hidden/shadowed_test.cpp", "#include \"game/hud/hudtestsupport.h\"\n#include \"game/hud/gamecoretestsupport.h\"\n"},
    {"tests/e2e/mainmenu.h", "\n"},
    {"tests/e2e/beside_test.cpp", "#include \"mainmenu.h\"\n"},
    {"fuzz/fuzz_budget.cpp", "#include \"lbudget.h\"\n"},
    {"bench/relative_bench.cpp", "#include \"../bench/floor_frame.h\"\n"},
};

// The complete output expected for kTree, so a file of the tree that is not named as an includer
// here must pass. That covers game/hud/public_headers.cpp, whose lua.h and lbudget.h are on the
// _public_headers list, the interpreter's own lapi.cpp, and the test that includes lstate.h. Line
// numbers count every line of the file: backend_relative.cpp fails at 4 because a comment, a blank
// line and an allowed include come first.
const char* const kProblems[] = {
    "bench/relative_bench.cpp:1: includes ../bench/floor_frame.h: a relative include; name the file from its include folder",
    "game/core/relative_to_engine.cpp:1: includes ../../vodad/src/sdl/steppedclock.h: a relative include; name the file "
    "from its include folder",
    "tests/game/hidden/relative_test.cpp:1: includes ../hud/gamecoretestsupport.h: a relative include; name the file "
    "from its include folder",
    "tests/game/hidden/shadowed_test.cpp:1: includes game/hud/hudtestsupport.h: names both "
    "tests/game/hud/hudtestsupport.h and game/hud/hudtestsupport.h; rename the test's header",
    "vodad/src/core/script/private_header.cpp:2: includes lstate.h: a private header of the interpreter; use lua.h, "
    "lauxlib.h or lualib.h",
    "vodad/src/core/ui/backend_relative.cpp:4: includes ../../sdl/eventscript.h: a relative include; name the file from "
    "its include folder",
    "vodad/src/core/ui/dotted.cpp:1: includes core/../sdl/eventscript.h: a relative include; name the file from its "
    "include folder",
    "vodad/src/core/ui/dotted.cpp:2: includes ./str.h: a relative include; name the file from its include folder",
};

// The game's floors: core, hud, hidden, then minigames, screens and journal
// side by side, and the root above them all.
const TFixtureFile kGameTree[] = {
    {"game/app/registry.cpp", "#include \"game/journal/recap.h\"\n#include \"game/core/service.h\"\n"},
    {"game/core/service.cpp", "#include \"game/core/service.h\"\n#include \"game/hud/gamehud.h\"\n"},
    {"game/hud/gamehud.cpp", "#include \"game/core/service.h\"\n#include \"game/app/registry.h\"\n"},
    {"game/hidden/view.cpp", "#include \"game/hud/gamehud.h\"\n#include \"game/journal/recap.h\"\n"},
    {"game/minigames/dressing.cpp", "#include \"game/hidden/object.h\"\n#include \"game/screens/story.h\"\n"},
    {"game/screens/story.cpp", "#include \"game/hidden/object.h\"\n"},
    {"game/journal/recap.cpp", "#include \"game/hud/gamehud.h\"\n"},
    {"game/extras/bonus.cpp", "#include \"game/core/service.h\"\n"},
    {"game/extras/bonus.h", "\n"},
    {"game/loose.cpp", "\n"},
};

// The complete output expected for kGameTree, whose included headers are mostly not in the tree:
// the folder in the include's path decides. An unknown folder gives one line for the folder, not
// one per file, and a loose file is reported even though it includes nothing. The cycle line cites
// one include for each step, among them registry.cpp:2, which is allowed by itself because app
// stands above core, but closes the ring app, core, hud, app.
const char* const kGameProblems[] = {
    "game/core/service.cpp:2: includes game/hud/gamehud.h: game/hud is above game/core",
    "game/extras: a game folder without a floor; give it one in tools/check-layers",
    "game/hidden/view.cpp:2: includes game/journal/recap.h: game/journal is above game/hidden",
    "game/hud/gamehud.cpp:2: includes game/app/registry.h: game/app is above game/hud",
    "game/loose.cpp: a game file outside the game's folders; move it into one",
    "game/minigames/dressing.cpp:2: includes game/screens/story.h: game/minigames and game/screens stand side by "
    "side; neither includes the other",
    "include cycle between game folders: app -> core (game/app/registry.cpp:2); core -> hud "
    "(game/core/service.cpp:2); hud -> app (game/hud/gamehud.cpp:2)",
};

// Sorting makes the comparison independent of the order of the output, but repeated lines are
// kept, so a problem printed twice still fails the test.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Runs the real tool as a child process, either on its default tree or on a small tree written
// into mDir, the scratch folder that comes from the base class.
class CheckLayersTest : public testsupport::TScratchTest {
 protected:
  CheckLayersTest() : TScratchTest("layers") {}
  // A failed assertion here returns from Write() only; the calling test is marked as failed but
  // runs on.
  void Write(const TFixtureFile& file) { ASSERT_TRUE(testsupport::WriteFile(mDir + "/" + file.mPath, file.mText)); }
  // The exit status and the standard output of the check run on root.
  int Check(const std::string& root, std::string* out) {
    std::vector<std::string> args = {testsupport::SourcePath("tools/check-layers")};
    // An empty root leaves the argument out, and the tool then checks the tree it takes by
    // default.
    if (!root.empty()) args.push_back(root);
    return testsupport::RunCommand(args, out);
  }

  // The tree fails the check with exactly the problems, in any order.
  template <size_t kFiles, size_t kLines>
  void ExpectProblems(const TFixtureFile (&tree)[kFiles], const char* const (&problems)[kLines]) {
    // The array sizes are deduced from the tables, so a row added to either one is picked up
    // without a count to update.
    for (const TFixtureFile& file : tree) Write(file);
    std::string out;
    // Status 1 is how the check reports problems; the output is attached to the failure message
    // because it shows which lines differ.
    EXPECT_EQ(Check(mDir, &out), 1) << out;
    // Copied into strings so that text is compared, not pointers, and sorted the same way as
    // Lines() sorts the output.
    std::vector<std::string> expected(std::begin(problems), std::end(problems));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Lines(out), expected) << out;
  }
};

// Runs on the project's own sources, so a forbidden include added anywhere the tool looks makes
// this test fail, and the message then carries the tool's report.
TEST_F(CheckLayersTest, TheSourceTreeHasNoHoleInItsWalls) {
  std::string out;
  EXPECT_EQ(Check("", &out), 0) << out;
  EXPECT_EQ(out, "layers: ok\n");
}

// The tree mixes allowed and forbidden includes, so this catches a check that reports too much as
// well as one that misses a hole.
TEST_F(CheckLayersTest, EachHoleFailsNamingFileAndLine) { ExpectProblems(kTree, kProblems); }

// Covers an include of a higher floor, one between neighbours on the same floor, a folder without
// a floor, a file outside the folders, and a cycle.
TEST_F(CheckLayersTest, GameFloorsOnlyPointDown) { ExpectProblems(kGameTree, kGameProblems); }

// The CMake file exists but sets no _public_headers, so the tool cannot tell public headers from
// private ones. It has to report that as a failure and not pass the tree; the whole output is
// compared, so this must be the only line.
TEST_F(CheckLayersTest, AnInterpreterWithoutItsPublicListIsReported) {
  Write({"script-language/CMakeLists.txt", "add_library(vodad_lua STATIC)\n"});
  Write({"script-language/lstate.h", "\n"});
  std::string out;
  EXPECT_EQ(Check(mDir, &out), 1) << out;
  EXPECT_EQ(out, "script-language/CMakeLists.txt: no _public_headers list to check includes against\n");
}

}  // namespace
