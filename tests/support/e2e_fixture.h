#pragma once
// The fixture of end-to-end tests: the real program on a fresh copy of
// data/ with its own user folder, its own X server (Xvfb, 800x600x24 unless
// the fixture asks for a larger screen), the test's "::assets/settings.xml"
// keys, a timed input script, the test clock, and what it drew, played and
// saved read back. See tests/README.md.
//
//   TEST_F(MenuTest, PlayStartsTheSavedLevel) {
//     ASSERT_TRUE(SeedProfile({{"curgame", "hog_01"}}));
//     ASSERT_TRUE(Start(Input().Until("STATE").Click(400, 300).Wait(600).Shot("level")));
//     TFrame level = WaitForFrame("level");
//     ...
//   }
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/frame.h"
#include "support/input_script.h"
#include "support/profile_tool.h"
#include "support/program_run.h"
#include "support/wave_file.h"
#include "support/xvfb.h"

namespace testsupport {

class TGameTest : public ::testing::Test {
 public:
  enum class EClock {
    kStepped,  // ODETTE_TEST_CLOCK=step: 16 ms a frame, exactly
    kReal,     // the real clock, as players have it
  };
  // Start-up under the sanitizers on a busy machine can take a while.
  static constexpr double kStartSeconds = 60;
  // A program still running when the test ends (or starts it again) is
  // asked to stop with SIGTERM: it must exit with status 0 within this
  // time, having saved the player's progress on its way out, or the test
  // fails saying what happened.
  static constexpr double kStopSeconds = 10;

  // Where a mark step was reached: the program's clock and the time in the
  // sound capture (negative without a sound output).
  struct TMark {
    uint32_t gameMs = 0;
    double soundSeconds = -1;
  };

 protected:
  // A scratch folder with the data copy, and the X server.
  void SetUp() override;
  // Ends the program and the server; the folder stays when the test failed.
  void TearDown() override;

  // Before Start. The settings keys of the run, on top of the data's own
  // "assets/settings.xml": by default "hiscorelocal" = "1" (no network) and
  // "statelog" = "1" (the game-state log); tests add "cheatmode", "locale",
  // "voiceoveractive" and the like.
  std::map<std::string, std::string> mSettings;
  EClock mClock = EClock::kStepped;
  // Captures the sound output into Sound() (OpenAL Soft's wave writer);
  // otherwise it goes to OpenAL Soft's null output.
  bool mCaptureSound = false;
  // The X server's screen, made in SetUp: a fixture's constructor may ask
  // for one larger than the game's, to see where its window goes.
  int mScreenWidth = 800;
  int mScreenHeight = 600;

  // An input script whose shots go to this test's folder.
  TInputScript Input() const { return TInputScript(mDir + "/shots"); }
  // Profile keys written before the run (global, or user >= 0).
  bool SeedProfile(const std::vector<TProfileSet>& sets);

  // Starts the program with the input; more is environment set last (an
  // empty value unsets). A program still running from an earlier Start is
  // stopped first, as at the end of the test. The debug log is on
  // (ODETTE_DEBUG). False, with a test failure, when it cannot start.
  bool Start(const TInputScript& input, const TProgramRun::TEnvironment& more = {});
  TProgramRun& Run() { return *mRun; }
  // Stops a program still running as at the end of the test (SIGTERM),
  // failing the test when it does not take its way out as a player's would.
  void StopProgram();
  // The program's error stream (its debug log), line by line in order:
  // each wait takes a line after the one the previous wait took.
  std::optional<std::string> WaitForLine(const std::string& text, double seconds = kStartSeconds);
  // The exit status, or -1 while it still runs after the time given.
  int WaitForExit(double seconds = kStartSeconds);

  // After Start. A shot of the input once it is written; not Ok() when it is
  // not written by then (or the program ended without it).
  TFrame WaitForFrame(const std::string& name, double seconds = kStartSeconds);
  // A mark of the input once it was reached (the waits' place is left alone).
  std::optional<TMark> WaitForMark(const std::string& name, double seconds = kStartSeconds);
  // The sound captured so far (whole once the program has ended).
  TWaveFile Sound() const;
  // Every profile key as the run left it.
  std::optional<TProfileDump> ReadProfile();

  // A file of the data copy, and of its assets.
  std::string DataPath(const std::string& relative) const { return mDir + "/data/" + relative; }
  std::string Asset(const std::string& name) const { return DataPath("assets/" + name); }
  // The game's user folder (where "prefsdb.dat" lives) of this test.
  std::string UserFolder() const { return mDir + "/home/Quorlan/odette-hollis"; }
  const std::string& DisplayName() const { return mXvfb->Display(); }

  std::string mDir;

 private:
  bool WriteSettings();
  bool WriteSoundSettings() const;
  std::string AlsoftSettingsPath() const { return mDir + "/alsoft.conf"; }
  TProgramRun::TEnvironment Environment() const;
  TProfileTool Profile() const { return TProfileTool(DataPath(""), UserFolder()); }

  std::unique_ptr<TXvfb> mXvfb;
  std::unique_ptr<TProgramRun> mRun;
  std::string mDataSettings;  // the copy's own settings file, or ""
};

}  // namespace testsupport
