#pragma once
// A private X server for one end-to-end test: Xvfb on a display number it
// picks itself, with one screen of the game's size, so that no other test's
// windows, pointer or focus reach the program under test.
#include <sys/types.h>

#include <string>

namespace testsupport {

class TXvfb {
 public:
  // Starts the server and waits until it takes connections; Ok() says
  // whether it did, Error() why not.
  explicit TXvfb(int width = 800, int height = 600, int depth = 24);
  // Stops the server.
  ~TXvfb();
  TXvfb(const TXvfb&) = delete;
  TXvfb& operator=(const TXvfb&) = delete;

  bool Ok() const { return !mDisplay.empty(); }
  // ":N", for DISPLAY.
  const std::string& Display() const { return mDisplay; }
  const std::string& Error() const { return mError; }

 private:
  pid_t mPid = -1;
  std::string mDisplay;
  std::string mError;
};

}  // namespace testsupport
