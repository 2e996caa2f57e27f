/*
 * Collects script lines in mText. Every step call reaches Step, which adds the line and its
 * newline and returns the object so calls can be chained. A bad argument fails the test but does
 * not end the chain.
 */
#include "support/input_script.h"

#include <gtest/gtest.h>

namespace testsupport {

TInputScript& TInputScript::Step(const std::string& line) {
  // The line is left out whole, since its second part would be read as another step.
  if (line.find_first_of("\r\n") != std::string::npos) {
    ADD_FAILURE() << "an input step is one line: " << line;
    return *this;
  }
  mText += line + "\n";
  return *this;
}

TInputScript& TInputScript::Point(const char* command, int x, int y) {
  return Step(std::string(command) + " " + std::to_string(x) + " " + std::to_string(y));
}

TInputScript& TInputScript::WithText(const char* command, const std::string& text) {
  // Reports the empty text but still adds the step.
  if (text.empty()) ADD_FAILURE() << command << " needs a text";
  return Step(std::string(command) + " " + text);
}

TInputScript& TInputScript::Wait(int ms) { return Step("wait " + std::to_string(ms)); }
TInputScript& TInputScript::Move(int x, int y) { return Point("move", x, y); }
TInputScript& TInputScript::Down(int x, int y) { return Point("down", x, y); }
TInputScript& TInputScript::Up(int x, int y) { return Point("up", x, y); }
// Click(400, 300) adds four lines: move 400 300, wait 50, down 400 300, up 400 300.
TInputScript& TInputScript::Click(int x, int y) { return Move(x, y).Wait(kHoverMs).Down(x, y).Up(x, y); }
TInputScript& TInputScript::Key(const std::string& name) { return WithText("key", name); }
TInputScript& TInputScript::Type(const std::string& text) { return WithText("text", text); }
TInputScript& TInputScript::Close() { return Step("close"); }
TInputScript& TInputScript::FocusOut() { return Step("focus out"); }
TInputScript& TInputScript::FocusIn() { return Step("focus in"); }
TInputScript& TInputScript::Until(const std::string& text) { return WithText("until", text); }
TInputScript& TInputScript::Mark(const std::string& name) { return WithText("mark", name); }
TInputScript& TInputScript::Shot(const std::string& name) { return WithText("shot", ShotPath(name)); }

}  // namespace testsupport
