/*
 * Runs the real program in a private folder on a virtual X display and lets a test follow it from
 * outside. SetUp copies the data and starts the display; Start then writes the settings, sound
 * configuration and input script and launches the program with a matching environment. The waiting
 * methods read the program's log or look for the files it leaves. StopProgram ends the run and
 * turns an unclean exit into a test failure, both before a new start and at the end of the test.
 */
#include "support/e2e_fixture.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/test_support.h"

namespace testsupport {

namespace {

constexpr const char* kSettingsFile = "assets/settings.xml";

std::string XmlEscaped(const std::string& text) {
  std::string out;
  // Each source character is handled once, so the ampersand of an inserted entity is not escaped
  // again.
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// The end of a long log, which says how the program ended.
std::string LastLines(const std::string& text, int count) {
  size_t at = text.size();
  // Steps back over count + 1 newlines, since the first one found normally ends the last line. For
  // "a\nb\nc\n" and 2 it stops after "a" and returns "b\nc\n". A shorter text comes back whole.
  for (int n = 0; n <= count && at != std::string::npos && at > 0; ++n) at = text.rfind('\n', at - 1);
  return at == std::string::npos || at == 0 ? text : text.substr(at + 1);
}

bool IsTagName(const std::string& name) {
  if (name.empty()) return false;
  // The cast is needed because isalnum is undefined for negative values, which a plain char may
  // hold.
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

}  // namespace

void TGameTest::SetUp() {
  mDir = MakeTempDir("game");
  ASSERT_FALSE(mDir.empty());
  // The run works on a copy, because its settings file gets rewritten.
  std::filesystem::copy(SourcePath("data"), mDir + "/data", std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(mDir + "/shots");
  // Kept as the starting point for every Start, so keys from an earlier run do not pile up in the
  // file.
  mDataSettings = ReadFile(DataPath(kSettingsFile));
  mSettings = {{"hiscorelocal", "1"}, {"statelog", "1"}};
  mXvfb = std::make_unique<TXvfb>(mScreenWidth, mScreenHeight);
  ASSERT_TRUE(mXvfb->Ok()) << mXvfb->Error();
}

void TGameTest::TearDown() {
  // The program must end before its display does. It also has to come before the HasFailure check,
  // as a bad exit adds a failure and the files should then be kept.
  StopProgram();
  mRun.reset();
  mXvfb.reset();
  if (HasFailure())
    std::fprintf(stderr, "the run's files stay in %s\n", mDir.c_str());
  else
    RemoveTree(mDir);
}

void TGameTest::StopProgram() {
  if (!mRun || !mRun->Running()) return;  // it ended by itself: the test judged that
  // -1 means the program outlasted the grace period. Above 128 the status is 128 plus a signal
  // number, so 139 stands for signal 11. Even status 0 is not enough: the log must also show that
  // the progress was saved.
  const int status = mRun->Stop(kStopSeconds);
  if (status == -1) {
    ADD_FAILURE() << "the program still ran " << kStopSeconds << " s after SIGTERM and was killed\n"
                  << LastLines(mRun->Err(), 40);
  } else if (status != 0) {
    ADD_FAILURE() << "the program ended with status " << status
                  << (status > 128 ? " (killed by a signal)" : "") << " after SIGTERM\n" << LastLines(mRun->Err(), 40);
  } else if (!mRun->FindLine("Way out: saved the progress of", 0)) {
    ADD_FAILURE() << "the program ended after SIGTERM without its way out (no \"Way out: saved\" line): "
                     "the player's progress was not saved\n"
                  << LastLines(mRun->Err(), 40);
  }
}

bool TGameTest::SeedProfile(const std::vector<TProfileSet>& sets) {
  TProfileTool tool = Profile();
  bool seeded = tool.Seed(sets);
  EXPECT_TRUE(seeded) << "profile tool: " << tool.Errors();
  return seeded;
}

std::optional<TProfileDump> TGameTest::ReadProfile() {
  TProfileTool tool = Profile();
  std::optional<TProfileDump> dump = tool.Dump();
  EXPECT_TRUE(dump) << "profile tool: " << tool.Errors();
  return dump;
}

bool TGameTest::WriteSettings() {
  // Later elements win: the test's keys go after the data's own.
  std::string keys;
  for (const auto& setting : mSettings) {
    // Keys become element names without escaping, so a space or bracket in one would break the
    // file.
    if (!IsTagName(setting.first)) {
      ADD_FAILURE() << "not a settings key: " << setting.first;
      return false;
    }
    keys += "<" + setting.first + ">" + XmlEscaped(setting.second) + "</" + setting.first + ">\n";
  }
  std::string text = mDataSettings;
  // The last closing tag is the end of the document. If there is none, the text is replaced by a
  // document holding just the test's keys.
  size_t end = text.rfind("</settings>");
  if (end == std::string::npos)
    text = "<settings>\n" + keys + "</settings>\n";
  else
    text.insert(end, keys);
  return WriteFile(DataPath(kSettingsFile), text);
}

bool TGameTest::WriteSoundSettings() const {
  // Read by OpenAL Soft after the machine's own settings, so these win; the
  // wave writer is only used when the drivers name it.
  return WriteFile(AlsoftSettingsPath(), "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                                         "[wave]\nfile = " + mDir + "/sound.wav\n");
}

TProgramRun::TEnvironment TGameTest::Environment() const {
  // The empty values hide what the tester's own session may have set, so that the program opens
  // its window on the virtual display.
  return {
      {"DISPLAY", DisplayName()},
      {"WAYLAND_DISPLAY", ""},
      {"SDL_VIDEODRIVER", ""},
      {"XDG_CONFIG_HOME", mDir + "/config"},
      {"ODETTE_DATA", mDir + "/data"},
      {"ODETTE_DEBUG", "1"},
      {"ODETTE_TEST_EVENTS", mDir + "/events.txt"},
      {"ODETTE_TEST_CLOCK", mClock == EClock::kStepped ? "step" : ""},
      {"ALSOFT_CONF", AlsoftSettingsPath()},
      {"ALSOFT_DRIVERS", mCaptureSound ? "wave" : "null"},
  };
}

bool TGameTest::Start(const TInputScript& input, const TProgramRun::TEnvironment& more) {
  // A run still going is stopped and judged first, since its files are about to be rewritten.
  StopProgram();
  mRun.reset();
  // Otherwise Sound could return the recording of an earlier run.
  std::filesystem::remove(mDir + "/sound.wav");
  if (!WriteSettings() || !WriteSoundSettings() || !WriteFile(mDir + "/events.txt", input.Text())) {
    ADD_FAILURE() << "cannot write the run's files in " << mDir;
    return false;
  }
  TProgramRun::TEnvironment environment = Environment();
  environment.insert(environment.end(), more.begin(), more.end());
  mRun = std::make_unique<TProgramRun>(mDir);
  if (!mRun->Start(environment)) {
    ADD_FAILURE() << "build the program first: " << TProgramRun::ProgramPath();
    return false;
  }
  return true;
}

std::optional<std::string> TGameTest::WaitForLine(const std::string& text, double seconds) {
  return mRun ? mRun->WaitForLine(text, seconds) : std::nullopt;
}

int TGameTest::WaitForExit(double seconds) { return mRun ? mRun->Wait(seconds) : -1; }

TFrame TGameTest::WaitForFrame(const std::string& name, double seconds) {
  // The program writes a shot beside and renames it: once there it is whole.
  std::string path = Input().ShotPath(name);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!std::filesystem::exists(path)) {
    bool running = mRun && mRun->Running();
    // The second look is needed because the program may write the shot and exit between the loop's
    // check and the one for running. If it ended without a shot, an empty frame is returned at
    // once instead of at the deadline.
    if (!running && !std::filesystem::exists(path)) return TFrame();
    if (std::chrono::steady_clock::now() > end) return TFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return TFrame::Read(path);
}

std::optional<TGameTest::TMark> TGameTest::WaitForMark(const std::string& name, double seconds) {
  // The " at " closes the name, so waiting for "menu" does not match "menu up".
  std::string prefix = "event script: mark " + name + " at ";
  std::optional<std::string> line = mRun ? mRun->FindLine(prefix, seconds) : std::nullopt;
  if (!line) return std::nullopt;
  unsigned long gameMs = 0;
  long long soundMs = -1;
  // Reads on from behind the prefix, wherever in the line that stands. "1000 ms (sound -1 ms)"
  // gives 1000 and -1; both numbers are required.
  if (std::sscanf(line->c_str() + line->find(prefix) + prefix.size(), "%lu ms (sound %lld ms)", &gameMs, &soundMs) != 2)
    return std::nullopt;
  TMark mark;
  mark.gameMs = uint32_t(gameMs);
  // A negative time means there is no sound position and stays -1; otherwise 2500 becomes 2.5.
  mark.soundSeconds = soundMs < 0 ? -1 : double(soundMs) / 1000;
  return mark;
}

TWaveFile TGameTest::Sound() const { return TWaveFile::Read(mDir + "/sound.wav"); }

}  // namespace testsupport
