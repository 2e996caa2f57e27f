#pragma once
// Builds the timed input of an end-to-end run, the steps of the program's
// ODETTE_TEST_EVENTS script (vodad/src/sdl/eventscript.h), one call a step:
//
//   TInputScript input(shots);
//   input.Until("STATE curgame=").Click(400, 300).Wait(500).Shot("menu");
//
// Steps run one a frame, after the frame is drawn; waits count on the
// program's own clock (exact steps of 16 ms on the test clock).
#include <string>
#include <utility>

namespace testsupport {

class TInputScript {
 public:
  // How long the pointer rests on a point before a click presses: buttons
  // take a press only once they are under the pointer.
  static constexpr int kHoverMs = 50;

  // Shots are written to shotFolder/NAME.ppm.
  explicit TInputScript(std::string shotFolder = ".") : mShotFolder(std::move(shotFolder)) {}

  TInputScript& Wait(int ms);
  TInputScript& Move(int x, int y);
  TInputScript& Down(int x, int y);
  TInputScript& Up(int x, int y);
  // A move to the point, a rest of kHoverMs, then press and release there.
  TInputScript& Click(int x, int y);
  // A press of one key by its SDL name ("Return", "Tab", "a"), optionally
  // with modifiers ("Alt+Return", "Shift+Tab", "Ctrl+c").
  TInputScript& Key(const std::string& name);
  // Typed text, one character a text notice.
  TInputScript& Type(const std::string& text);
  // The window's close box.
  TInputScript& Close();
  TInputScript& FocusOut();
  TInputScript& FocusIn();
  // Holds the input until the program's debug log (stderr) has a line with
  // the text, after the line the previous Until matched.
  TInputScript& Until(const std::string& text);
  // Logs "event script: mark NAME at T ms (sound S ms)" (see TGameTest::WaitForMark).
  TInputScript& Mark(const std::string& name);
  // The frame last drawn, as ShotPath(name).
  TInputScript& Shot(const std::string& name);
  // A step line as the program reads it, for what has no call of its own.
  TInputScript& Step(const std::string& line);

  std::string ShotPath(const std::string& name) const { return mShotFolder + "/" + name + ".ppm"; }
  const std::string& Text() const { return mText; }

 private:
  TInputScript& Point(const char* command, int x, int y);
  // One step with free text; a line break in it fails the test (it would
  // end the step).
  TInputScript& WithText(const char* command, const std::string& text);

  std::string mShotFolder;
  std::string mText;
};

}  // namespace testsupport
