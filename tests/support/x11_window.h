#pragma once
// The program's window as the X server has it, for end-to-end tests that
// check what the display really did (full screen), not what the program
// says it did.
#include <optional>
#include <string>

namespace testsupport {

struct TWindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The place on the screen of the top-level window of that name on the X
// display (":N"); none when the display or the window is not there.
std::optional<TWindowPlace> FindWindowPlace(const std::string& display, const std::string& name);

}  // namespace testsupport
