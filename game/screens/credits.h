#pragma once
// The credits screen, the window "Credits" of "scripts/credits.lua": a plain
// text file named by the style's "file", one credits line per text line,
// laid out in three columns (a line "left | right" fills the two side
// columns, any other line the centre one; "[" and "]" enclose a header in
// the style's "headercolor") and scrolled upwards in an endless loop, one
// pass per "time" milliseconds after "intropause", counted from the first
// draw. After the final cut-scene it plays the credits music. A missing
// file, or a "time" or "fontsize" that is not positive, logs one line and
// the screen draws nothing. It reports nothing. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/color.h"
#include "core/base/str.h"
#include "core/ui/window.h"

class TTextGraphic;

// One part of a credits line as text mark-up: blanks (spaces, tabs) at both
// ends dropped, "[" and "]" turned into a font colour tag of the colour
// ("rrggbbaa") and its end, and a line feed appended.
str CreditLine(const char* text, str color);
// The colour as eight lowercase hexadecimal digits, each channel times 255
// cut toward zero.
str HeaderColorText(const TColor& color);
// The lines of the text: a line ends at a line feed, a carriage return or
// the pair of both, and its end is not part of it; a last line without an
// end keeps all its characters. Lines longer than maxLength characters go
// on as further lines.
std::vector<std::string> SplitCreditLines(const std::string& text, size_t maxLength);

class Credits : public TWindow {
  VODAD_WINDOW_CLASS(Credits, TWindow)

 public:
  static constexpr const char* kFinalCutscene = "cut_outro01";
  static constexpr const char* kMusic = "audio/music/credit_bgm_loop.ogg";
  static constexpr size_t kMaxLineLength = 1023;

  Credits();
  ~Credits() override;

  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnTaskAnimate() override;

  // The scroll in pixels at the time since the first draw: 0 during the
  // intro pause, then growing to the span over each pass and wrapping.
  int ScrollOffset(uint32_t elapsedMs) const;
  bool IsReady() const { return mLeft != nullptr; }
  int GetScrollSpan() const { return mScrollSpan; }
  const str& GetHeaderColor() const { return mHeaderColor; }
  TTextGraphic* GetColumn(int index) const;

 private:
  void ReadStyle(TWindowStyle& style);
  // False, with a log line, when the file cannot be read.
  bool ReadFile(str& left, str& right, str& centre) const;
  void AddLine(const std::string& line, str& left, str& right, str& centre) const;
  void Layout(str left, str right, str centre);
  void DrawColumn(TTextGraphic* text, int left, int right, float scroll) const;

  TTextGraphic* mLeft = nullptr;
  TTextGraphic* mRight = nullptr;
  TTextGraphic* mCentre = nullptr;
  uint32_t mStartTime = 0;
  int mScrollSpan = 0;
  str mFont;
  int mFontSize = 16;
  int mColumnGap = 0;
  uint32_t mTime = 0;
  uint32_t mIntroPause = 0;
  int mColumnWidth = 0;
  TColor mFontColor;
  str mHeaderColor;
  str mFile;
};
