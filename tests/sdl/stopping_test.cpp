// ctest-labels: foundation
// What ends or refuses a run at the platform layer: the stop signals, the
// video drivers that show no window, and the search for the data folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/event.h"
#include "sdl/display.h"
#include "sdl/platformdata.h"
#include "core/platform/resourcefolder.h"
#include "support/test_support.h"

namespace {

TEST(StopSignalTest, EachStopSignalGivesTheQuitEventWithoutACloseRequest) {
  std::string home = testsupport::MakeTempDir("stopping");
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Each signal gets a platform of its own, so the check that its action is restored covers every
  // one.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    auto platform = std::make_unique<TSdlPlatformData>("stopping");
    TEvent event;
    platform->GetEvent(&event);
    EXPECT_EQ(event.type, TEvent::kIdle);
    // The platform has to exist by now: with the default action still in place, any of these
    // signals would end the test process.
    raise(signal);
    platform->GetEvent(&event);
    EXPECT_EQ(event.type, TEvent::kQuit);
    // One signal gives one quit event; afterwards the queue is idle again.
    for (int i = 0; i < 3; ++i) {
      platform->GetEvent(&event);
      EXPECT_EQ(event.type, TEvent::kIdle);
    }
    // The old action comes back when the platform is destroyed, so this must precede the query.
    platform.reset();
    // Without a platform the signal does what it did before.
    struct sigaction now = {};
    sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
  }
  testsupport::RemoveTree(home);
}

TEST(VideoDriverTest, OnlyDriversThatShowWindowsCountUnlessAskedForByName) {
  struct Case {
    const char* driver;
    // The user's request, a comma-separated list compared without regard to case: "x11,Offscreen"
    // admits "offscreen". Null and an empty string both ask for nothing.
    const char* requested;
    bool shows;
  } const cases[] = {
      {"x11", nullptr, true},           {"wayland", "x11", true},       {"offscreen", nullptr, false},
      {"offscreen", "x11", false},      {"offscreen", "offscreen", true}, {"offscreen", "x11,Offscreen", true},
      {"dummy", "", false},             {"dummy", "dummy", true},       {nullptr, "x11", false},
  };
  // A driver with windows counts whatever was requested, and having no driver fails even when one
  // was.
  for (const Case& c : cases)
    EXPECT_EQ(TSdlDisplay::DriverShowsWindows(c.driver, c.requested), c.shows)
        << (c.driver ? c.driver : "(none)") << " / " << (c.requested ? c.requested : "(none)");
}

TEST(ResourceSearchTest, NamedFolderIsTheOnlyOneTriedAndTheMessageSaysWhereItLooked) {
  std::string root = testsupport::MakeTempDir("resource-search");
  testsupport::WriteFile(root + "/good/assets/x.txt", "x");
  testsupport::WriteFile(root + "/bare/readme.txt", "x");
  // Takes the name of the variable that may name a folder, then the candidates in the order they
  // are tried. "none" does not exist, so the search moves on to "good", which holds "assets".
  vodad::SetResourceSearch("ODETTE_SEARCH_TEST", {root + "/none", root + "/good"});
  unsetenv("ODETTE_SEARCH_TEST");
  EXPECT_EQ(vodad::FindResourceFolder(), root + "/good");

  // Here the second candidate exists but lacks "assets", which a searched folder needs.
  vodad::SetResourceSearch("ODETTE_SEARCH_TEST", {root + "/none", root + "/bare"});
  EXPECT_EQ(vodad::FindResourceFolder(), "");
  EXPECT_EQ(vodad::DescribeResourceSearch(), "no folder holding \"assets\" in " + root + "/none, " + root +
                                                 "/bare (ODETTE_SEARCH_TEST is not set)");

  // A named folder wins even without "assets"; one that does not exist is no folder.
  setenv("ODETTE_SEARCH_TEST", (root + "/bare").c_str(), 1);
  EXPECT_EQ(vodad::FindResourceFolder(), root + "/bare");
  // There is no falling back to the candidates once the variable is set, and the message names the
  // bad path instead of the list.
  setenv("ODETTE_SEARCH_TEST", (root + "/gone").c_str(), 1);
  EXPECT_EQ(vodad::FindResourceFolder(), "");
  EXPECT_EQ(vodad::DescribeResourceSearch(), "ODETTE_SEARCH_TEST names no folder: " + root + "/gone");
  unsetenv("ODETTE_SEARCH_TEST");
  // The search settings outlive the test, so they are emptied for the tests that follow.
  vodad::SetResourceSearch("", {});
  testsupport::RemoveTree(root);
}

}  // namespace
