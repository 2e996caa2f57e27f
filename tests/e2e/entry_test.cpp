// ctest-labels: foundation;display
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <string>

#include "core/base/config.h"
#include "core/base/event.h"
#include "core/files/asset.h"
#include "core/files/file.h"
#include "core/base/gamestate.h"
#include "core/base/machineid.h"
#include "core/platform/platform.h"
#include "core/files/stringtable.h"
#include "core/base/task.h"
#include "core/base/version.h"
#include "sdl/platformdata.h"
#include "core/platform/resourcefolder.h"
#include "support/test_support.h"

namespace {

// What the test's main function and teardown saw.
struct Observed {
  int calls = 0;
  std::string commandLine;
  std::string cwd;
  std::map<std::string, std::string> config;
  int width = 0, height = 0;
  bool contextCurrent = false;
  int closeEvents = 0;
  int quitEvents = 0;
  // Index of the fetch that first returned the close request. It stays at -1 until then and sets
  // how long the fetch loop runs on after a quit.
  int fetchesToClose = -1;
  bool teardownTaskSawFacade = false;
  bool teardownTaskSawConfig = false;
  bool teardownTaskSawContext = false;
  bool taskDestroyed = false;
  uint32_t timerAtMain = 0;
  // Starts true and is only ever cleared, so one backward step of the timer in any fetch is kept
  // to the end.
  bool timerNeverFalls = true;
  std::string cursorHeader;
  std::string greeting;
  std::string userGreeting;
  bool hasGameState = false;
  bool hasAssetManager = false;
};
// Global because TestMain is handed over as a plain function, and because the probe's destructor
// writes here after TestMain has returned. The test reads it once QuorlanExec is back.
Observed gSeen;

// The "(unset)" default tells a missing key from one set to an empty value. The result is a
// std::string of its own, so what gSeen keeps outlives the configuration.
std::string Config(const char* key) { return TPlatform::GetConfig(key, "(unset)").c_str(); }

// Adopted by the platform task list; its destruction shows where in the
// teardown the task list goes.
struct TeardownProbe : TTask {
  bool DoTask() override { return true; }
  // Each flag is read at the moment of destruction, so it tells whether that part of the platform
  // was still there when the task list went.
  ~TeardownProbe() override {
    gSeen.taskDestroyed = true;
    gSeen.teardownTaskSawFacade = TPlatform::GetInstance() != nullptr;
    gSeen.teardownTaskSawConfig = Config(TPlatform::kGameName) != "(unset)";
    gSeen.teardownTaskSawContext = SDL_GL_GetCurrentContext() != nullptr;
  }
};

// Queues the event SDL sends for a click on a window's close button. SDL_PushEvent copies the
// event, so the local one may go out of scope.
void PushWindowClose(uint32_t windowId) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = windowId;
  SDL_PushEvent(&e);
}

// Runs inside QuorlanExec and only records what it sees; the expectations follow in the test,
// after the teardown.
void TestMain(TPlatform* platform, const char* commandLine) {
  ++gSeen.calls;
  gSeen.timerAtMain = TPlatform::Timer();
  gSeen.commandLine = commandLine;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof(cwd)) != nullptr) gSeen.cwd = cwd;
  for (const char* key : {"gamename", "utf8mode", "utf8modeinit", "memorymax", "texturememorymax",
                          "stringtest", "cheatcode", "computerid", "version", "hookonly", "fromsettings"})
    gSeen.config[key] = Config(key);

  if (TStringTable* table = platform->GetStringTable()) {
    gSeen.greeting = table->GetString("GREETING").c_str();
    gSeen.userGreeting = table->GetString("USERLINE").c_str();
  }
  gSeen.hasGameState = TGameState::GetInstance() != nullptr;
  gSeen.hasAssetManager = platform->GetAssetManager() != nullptr;

  platform->RegisterFiles();
  TFile cursor;
  char header[24] = {};
  // A short read leaves cursorHeader empty, which the test then reports. Byte 0 of a PNG is not a
  // letter; bytes 1 to 3 spell "PNG".
  if (cursor.Open("__systemcursor__.png", kFileReadBinary) && cursor.Read(header, 24) == 24)
    gSeen.cursorHeader.assign(header + 1, 3);
  // Width and height from the PNG header, as one number.
  if (!gSeen.cursorHeader.empty())
    gSeen.cursorHeader += ":" + std::to_string(header[19]) + "x" + std::to_string(header[23]);

  platform->SetDisplay(800, 600, false);
  SDL_Window* window = static_cast<TSdlPlatformData*>(platform->GetPlatformData())->GetSdlDisplay()->Window();
  if (window != nullptr) SDL_GetWindowSize(window, &gSeen.width, &gSeen.height);
  gSeen.contextCurrent = SDL_GL_GetCurrentContext() != nullptr;
  // The platform owns the probe from here on; nothing in the test deletes it, and taskDestroyed
  // shows that the platform did.
  platform->AdoptTask(new TeardownProbe);

  // Two close clicks before the next fetch are one request.
  PushWindowClose(SDL_GetWindowID(window));
  PushWindowClose(SDL_GetWindowID(window));
  TEvent event;
  // The bound ends the loop even if no quit arrives; the count of quit events then fails the test
  // instead of hanging it.
  for (int fetch = 0; fetch < 2000; ++fetch) {
    uint32_t before = TPlatform::Timer();
    platform->GetEvent(&event);
    if (TPlatform::Timer() < before) gSeen.timerNeverFalls = false;
    if (event.type == TEvent::kCloseRequest) {
      // The old count is compared, so only the first close request records its fetch.
      if (gSeen.closeEvents++ == 0) gSeen.fetchesToClose = fetch;
      platform->Exit(0);
      // A second Exit before the next fetch must not bring a second quit event; the test expects
      // exactly one.
      platform->Exit(0);
    }
    if (event.type == TEvent::kQuit) ++gSeen.quitEvents;
    // Keep fetching for a while after the quit to see that it comes once.
    if (gSeen.quitEvents > 0 && fetch > gSeen.fetchesToClose + 10) break;
  }
}

TEST(EntryTest, RunsMainOnceAndTearsDownInOrder) {
  // Checked before the temporary folder is made, as a failed ASSERT returns at once and would
  // leave it behind.
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display";
  std::string root = testsupport::MakeTempDir("entry");
  std::string dataFolder = root + "/data";
  testsupport::WriteFile(dataFolder + "/assets/readme.txt", "x");
  // The settings file runs after the facade's own values and before the
  // product name; the string tables come from the data and the user folder.
  testsupport::WriteFile(dataFolder + "/assets/settings.xml",
                         "<settings><memorymax>7</memorymax><gamename>fromfile</gamename>"
                         "<fromsettings>yes</fromsettings></settings>");
  // A workbook of one row, the label in its first cell and the text in its second. Both go in
  // unescaped, so they must hold no XML special characters.
  auto sheet = [](const std::string& label, const std::string& text) {
    return "<Workbook><Worksheet><Table><Row><Cell><Data ss:Type=\"String\">" + label +
           "</Data></Cell><Cell><Data ss:Type=\"String\">" + text +
           "</Data></Cell></Row></Table></Worksheet></Workbook>";
  };
  testsupport::WriteFile(dataFolder + "/assets/strings.xml", sheet("GREETING", "Hi all"));
  // Puts the user folder inside the temporary tree; it must be set before QuorlanExec runs.
  setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
  testsupport::WriteFile(root + "/xdg/Quorlan/Entry-Test/strings_more.xml", sheet("USERLINE", "ab c"));
  vodad::SetResourceSearch("", {dataFolder});

  TConfig::Clear();
  // Overwritten twice on the way: "hookgame", then "fromfile" from the settings file, then
  // "entry-test" from the program's name.
  TPlatform::SetConfig(TPlatform::kGameName, "hookgame");
  TPlatform::SetConfig(TPlatform::kUTF8Mode, "1");
  TPlatform::SetConfig("memorymax", "5");
  TPlatform::SetConfig("hookonly", "kept");

  char arg0[] = "/opt/games/Entry-Test";
  char arg1[] = "--stringtest";
  // The switch stands in the middle of its argument, and its value is still expected to be found.
  char arg2[] = "x--cheat:XYZ";
  char* argv[] = {arg0, arg1, arg2, nullptr};
  QuorlanExec(3, argv, TestMain, false);

  EXPECT_EQ(gSeen.calls, 1);
  // The program's own path is left out and each argument is followed by a space, the last one too.
  EXPECT_EQ(gSeen.commandLine, "--stringtest x--cheat:XYZ ");
  EXPECT_EQ(gSeen.cwd, dataFolder);
  // The hook's values, then the facade's, the command line's, the machine's,
  // and last the product's.
  EXPECT_EQ(gSeen.config["hookonly"], "kept");
  EXPECT_EQ(gSeen.config["utf8mode"], "1");
  EXPECT_EQ(gSeen.config["utf8modeinit"], "1");
  EXPECT_EQ(gSeen.config["memorymax"], "7");
  EXPECT_EQ(gSeen.config["fromsettings"], "yes");
  EXPECT_EQ(gSeen.config["texturememorymax"], "100000000");
  EXPECT_EQ(gSeen.config["stringtest"], "1");
  EXPECT_EQ(gSeen.config["cheatcode"], "XYZ");
  EXPECT_EQ(gSeen.config["computerid"], vxGetComputerId().c_str());
  EXPECT_EQ(gSeen.config["gamename"], "entry-test");
  EXPECT_EQ(gSeen.config["version"], vodad::ApplicationVersion());

  // The timer starts with the platform layer.
  EXPECT_LT(gSeen.timerAtMain, 5000u);
  EXPECT_TRUE(gSeen.timerNeverFalls);
  EXPECT_EQ(gSeen.cursorHeader, "PNG:32x32");
  // "--stringtest" turns every visible character of the texts into x.
  EXPECT_EQ(gSeen.greeting, "xx xxx");
  EXPECT_EQ(gSeen.userGreeting, "xx x");
  EXPECT_TRUE(gSeen.hasGameState);
  EXPECT_TRUE(gSeen.hasAssetManager);

  EXPECT_EQ(gSeen.width, 800);
  EXPECT_EQ(gSeen.height, 600);
  EXPECT_TRUE(gSeen.contextCurrent);
  EXPECT_EQ(gSeen.closeEvents, 1);
  EXPECT_EQ(gSeen.quitEvents, 1);

  // The platform tasks go while the facade, configuration and context live.
  EXPECT_TRUE(gSeen.taskDestroyed);
  EXPECT_TRUE(gSeen.teardownTaskSawFacade);
  EXPECT_TRUE(gSeen.teardownTaskSawConfig);
  EXPECT_TRUE(gSeen.teardownTaskSawContext);
  EXPECT_EQ(TPlatform::GetInstance(), nullptr);
  EXPECT_EQ(TGameState::GetInstance(), nullptr);
  EXPECT_TRUE(TConfig::mConfigMap.empty());
  // Reading the configuration still works with no platform left and gives the default.
  EXPECT_EQ(Config("hookonly"), "(unset)");
  // The checks since the folder was made are EXPECTs, so a failed one still gets here.
  testsupport::RemoveTree(root);
}

}  // namespace
