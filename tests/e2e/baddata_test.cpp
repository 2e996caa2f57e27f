// ctest-labels: game;display
// Damaged copies of the sample data played through the real program: a
// level table value of the wrong type, a missing picture, a scene folder
// that does not exist, a flow entry or a saved game that names no level,
// and music that cannot be decoded each log one line naming the level, key
// or file, and the game goes on as it always did.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "gamelog.h"
#include "mainmenu.h"
#include "support/e2e_fixture.h"
#include "support/test_support.h"

namespace {

using e2etest::Count;
using e2etest::Find;
using testsupport::TInputScript;

struct Damage {
  const char* name;
  const char* saved;   // the player's saved level, which Play opens ("": no Play)
  const char* file;    // the data file changed ("": none)
  const char* from;    // its text replaced ("" removes the file, or writes to when given)
  const char* to;
  const char* logged;  // the line the program writes, once
  const char* goesOn;  // and a line after it that shows it went on
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class BadDataTest : public testsupport::TGameTest, public testing::WithParamInterface<Damage> {
 protected:
  // Changes the run's copy of the data as the case says.
  void Damage(const ::Damage& d) {
    if (std::string(d.file).empty()) return;
    const std::string path = Asset(d.file);
    if (std::string(d.from).empty()) {
      if (std::string(d.to).empty()) {
        ASSERT_EQ(std::remove(path.c_str()), 0) << path;
      } else {
        ASSERT_TRUE(testsupport::WriteFile(path, d.to)) << path;
      }
      return;
    }
    std::string text = testsupport::ReadFile(path);
    size_t at = text.find(d.from);
    ASSERT_NE(at, std::string::npos) << d.from;
    text.replace(at, std::string(d.from).size(), d.to);
    ASSERT_TRUE(testsupport::WriteFile(path, text)) << path;
  }
};

constexpr const char* kScene = "scripts/hiddenscenes.lua";

TEST_P(BadDataTest, LogsOneLineNamingItAndGoesOn) {
  const ::Damage& d = GetParam();
  Damage(d);
  ASSERT_TRUE(SeedProfile({{"curuser", "0"}, {"name", "Ann", 0}, {"curgame", d.saved, 0}, {"curchapter", "1", 0}}));
  TInputScript input = Input();
  if (*d.saved) input.Until("scripts/mainmenu.lua shown").Wait(300).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y);
  // A second on, past the transition the line may start, so that the close
  // request reaches the screen it leads to.
  input.Until(d.logged).Until(d.goesOn).Wait(1000).Close().Wait(300).Click(310, 330);
  ASSERT_TRUE(Start(input));
  ASSERT_EQ(WaitForExit(), 0) << Run().Err();
  const std::vector<std::string> lines = e2etest::LogLines(Run().Err());
  const int logged = Find(lines, d.logged);
  ASSERT_GE(logged, 0) << Run().Err();
  EXPECT_EQ(lines[size_t(logged)].rfind("ERROR: ", 0), 0u) << lines[size_t(logged)];
  EXPECT_EQ(Count(lines, d.logged), 1) << Run().Err();
  EXPECT_GT(Find(lines, d.goesOn, logged), logged) << Run().Err();
}

const Damage kDamages[] = {
    // The lamp drawn at (0, 0), as before.
    {"ANumberGivenAsText", "hog_sample01", kScene, "image = 'hog_lamp', imageX = 80,",
     "image = 'hog_lamp', imageX = 'eighty',",
     "ERROR: level hog_sample01: assets[1].objects[2].imageX is the text \"eighty\", not a number; it reads as 0",
     "STATE room_id=0"},
    // No name to find is listed, as before.
    {"ACountGivenAsText", "hog_sample01", kScene, "num = 14,", "num = 'fourteen',",
     "ERROR: level hog_sample01: num is the text \"fourteen\", not a number; it reads as 0", "STATE room_id=0"},
    {"AListGivenAsText", "hog_sample01", kScene, "types = { {", "types = 'none', ignored = { {",
     "ERROR: level hog_sample01: types is the text \"none\", not a table; it reads as absent", "STATE room_id=0"},
    {"AMissingRoomPicture", "hog_sample01", "minigames/hidden/sample01/room.png", "", "",
     "ERROR: texture minigames/hidden/sample01/room: no such file", "STATE room_id=0"},
    {"AMissingObjectPicture", "hog_sample01", "minigames/hidden/sample01/hog_camera.png", "", "",
     "ERROR: texture minigames/hidden/sample01/hog_camera: no such file", "STATE room_id=0"},
    {"AFolderThatDoesNotExist", "hog_sample01", kScene, "assets = { { folder = 'minigames/hidden/sample01/'",
     "assets = { { folder = 'minigames/hidden/sample1/'",
     "ERROR: level hog_sample01: assets[1].folder is \"minigames/hidden/sample1/\", a folder that holds no file of "
     "the data",
     "STATE room_id=0"},
    // The chapter card leaves for its next, which opens the main menu.
    {"ANextWithAnUnknownPrefix", "chp_chapter01", "scripts/flow.lua",
     "{ name = \"chp_chapter01\", table = gStoryChapter01 }",
     "{ name = \"chp_chapter01\", table = gStoryChapter01, next = \"chx_chapter02\" }",
     "ERROR: LevelManager: chx_chapter02 names no level (no screen plays its prefix); the main menu opens",
     "scripts/mainmenu.lua shown"},
    // The story scene without its level goes back to the main menu.
    {"ANextWithoutAFlowEntry", "chp_chapter01", "scripts/flow.lua",
     "{ name = \"chp_chapter01\", table = gStoryChapter01 }",
     "{ name = \"chp_chapter01\", table = gStoryChapter01, next = \"dia_meet09\" }",
     "ERROR: level dia_meet09 has no entry in the flow", "scripts/mainmenu.lua shown"},
    {"ANextScriptThatDoesNotExist", "chp_chapter01", "scripts/flow.lua",
     "{ name = \"chp_chapter01\", table = gStoryChapter01 }",
     "{ name = \"chp_chapter01\", table = gStoryChapter01, next = \"scripts/newspaper09.lua\" }",
     "ERROR: LevelManager: scripts/newspaper09.lua names no level (the screen script does not exist)",
     "scripts/newspaper09.lua shown"},
    {"ASavedGameWithAnUnknownPrefix", "hgo_sample01", "", "", "",
     "ERROR: LevelManager: hgo_sample01 names no level (no screen plays its prefix); the main menu opens",
     "scripts/mainmenu.lua shown"},
    // The scene says it goes back to the main menu.
    {"ASavedGameWithoutAFlowEntry", "hog_sample09", "", "", "", "ERROR: level hog_sample09 has no entry in the flow",
     "scripts/mainmenu.lua shown"},
    // The menu stays silent.
    {"MusicThatCannotBeDecoded", "", "audio/music/mainmenu_bgm.ogg", "", "not an ogg file",
     "ERROR: OGG file could not be opened: audio/music/mainmenu_bgm.ogg", "scripts/mainmenu.lua shown"},
};

INSTANTIATE_TEST_SUITE_P(Data, BadDataTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
