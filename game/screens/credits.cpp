/*
 * Turns the credits file into three parallel column texts once and afterwards only moves them.
 * Init reads the style, ReadFile passes each line to AddLine, and Layout makes the text graphics.
 * Draw works out the scroll from the clock and gives all three columns the same offset, while
 * OnTaskAnimate merely asks for repaints. If Init stops early, mLeft stays null and Draw does
 * nothing.
 */
#include "game/screens/credits.h"

#include "core/base/debug.h"
#include "core/files/file.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/text/textgraphic.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"

VODAD_IMPLEMENT_WINDOW(Credits)

namespace {

// A credits file is a few pages; more than this is not read.
constexpr long kMaxFileBytes = 1 << 20;
const TColor kWhite(1, 1, 1, 1);

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// " [Art] " with the colour ffffffff becomes "<font color='ffffffff'>Art</font>" and a line feed.
// A null or blank part still gives the line feed, so an empty side keeps its row.
str CreditLine(const char* text, str color) {
  std::string part(text ? text : "");
  size_t begin = 0;
  size_t end = part.size();
  while (end > begin && IsBlank(part[end - 1])) --end;
  while (begin < end && IsBlank(part[begin])) ++begin;
  std::string out;
  for (size_t i = begin; i < end; ++i) {
    if (part[i] == '[') out += "<font color='" + std::string(color.c_str()) + "'>";
    else if (part[i] == ']') out += "</font>";
    else out += part[i];
  }
  out += '\n';
  return str(out.c_str());
}

str HeaderColorText(const TColor& color) {
  TColor32 packed(color);
  return str::getFormatted("%02x%02x%02x%02x", packed.Red(), packed.Green(), packed.Blue(), packed.Alpha());
}

std::vector<std::string> SplitCreditLines(const std::string& text, size_t maxLength) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
      continue;
    }
    // Testing before the character is added avoids an empty follower after a line of exactly
    // maxLength: with 3, "abc" stays whole and "abcd" becomes "abc" and "d". A maxLength of 0
    // turns splitting off.
    if (maxLength > 0 && line.size() == maxLength) {
      lines.push_back(line);
      line.clear();
    }
    line += c;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

Credits::Credits() {
  LevelManager* levels = LevelManager::mInstance__;
  if (levels && levels->mPrevious == kFinalCutscene) {
    if (Settings* settings = Settings::mInstance__) settings->PlayMusic(kMusic);
  }
}

Credits::~Credits() {
  TTextGraphic::Destroy(mLeft);
  TTextGraphic::Destroy(mRight);
  TTextGraphic::Destroy(mCentre);
}

TTextGraphic* Credits::GetColumn(int index) const {
  switch (index) {
    case 0: return mLeft;
    case 1: return mRight;
    case 2: return mCentre;
    default: return nullptr;
  }
}

void Credits::Init(TWindowStyle& style) {
  TWindow::Init(style);
  ReadStyle(style);
  StartWindowAnimation(16, true, true, false);
  // Must come before the font size is used as a divisor, below and in Draw.
  if (mTime == 0 || mFontSize <= 0) {
    WriteDbg("ERROR: credits need a positive \"time\" and \"fontsize\" (time %u, fontsize %d): nothing is shown",
             mTime, mFontSize);
    return;
  }
  str left = "\n", right = "\n", centre = "\n";
  if (!ReadFile(left, right, centre)) return;
  unsigned height = GetWindowHeight();
  // Blank lines worth about one window height part the end from the next beginning: 600 pixels at
  // font size 20 add 30 lines.
  for (unsigned i = 0; i < height / unsigned(mFontSize); ++i) {
    left += "\n";
    right += "\n";
    centre += "\n";
  }
  Layout(left, right, centre);
}

void Credits::ReadStyle(TWindowStyle& style) {
  int time = style.GetInt("time", 0);
  mTime = time > 0 ? uint32_t(time) : 0;
  int pause = style.GetInt("intropause", 0);
  mIntroPause = pause > 0 ? uint32_t(pause) : 0;
  mColumnGap = style.GetInt("columngap", 0);
  mColumnWidth = style.GetInt("columnwidth", 0);
  mFont = style.GetString("font", "");
  mFontSize = style.GetInt("fontsize", 16);
  mFontColor = style.GetColor("fontcolor", kWhite);
  mHeaderColor = HeaderColorText(style.GetColor("headercolor", kWhite));
  mFile = style.GetString("file", "");
}

bool Credits::ReadFile(str& left, str& right, str& centre) const {
  TFile file;
  if (mFile.length() == 0 || !file.Open(mFile, kFileReadBinary)) {
    WriteDbg("ERROR: the credits file \"%s\" cannot be read: nothing is shown", mFile.c_str());
    return false;
  }
  long size = file.Size();
  if (size > kMaxFileBytes) {
    WriteDbg("ERROR: the credits file \"%s\" is longer than %ld bytes: the rest is not shown", mFile.c_str(),
             kMaxFileBytes);
    size = kMaxFileBytes;
  }
  std::string text(size > 0 ? size_t(size) : 0, '\0');
  // Keeps just the bytes really read, so a short read leaves no zero characters in the text.
  text.resize(file.Read(text.data(), (unsigned long)text.size()));
  file.Close();
  for (const std::string& line : SplitCreditLines(text, kMaxLineLength)) AddLine(line, left, right, centre);
  return true;
}

// Each call adds a line to all three texts, which keeps them level. Only the first bar divides:
// "Art | Ann" gives "Art" left, "Ann" right and an empty centre line.
void Credits::AddLine(const std::string& line, str& left, str& right, str& centre) const {
  size_t bar = line.find('|');
  if (bar == std::string::npos) {
    left += "\n";
    right += "\n";
    centre += CreditLine(line.c_str(), mHeaderColor);
    return;
  }
  left += CreditLine(line.substr(0, bar).c_str(), mHeaderColor);
  right += CreditLine(line.substr(bar + 1).c_str(), mHeaderColor);
  centre += "\n";
}

void Credits::Layout(str left, str right, str centre) {
  unsigned height = GetWindowHeight();
  unsigned side = mColumnWidth > 0 ? unsigned(mColumnWidth) : 0;
  int middle = mColumnGap + 2 * mColumnWidth;
  const char* font = mFont.c_str();
  // Each text is laid out twice in a row, so when the first copy has scrolled away the second
  // stands in its place and the jump back to 0 does not show. Half the height is therefore one
  // pass.
  mLeft = TTextGraphic::Create(left + left, side, height, 1, font, unsigned(mFontSize), mFontColor);
  mRight = TTextGraphic::Create(right + right, side, height, 1, font, unsigned(mFontSize), mFontColor);
  mCentre = TTextGraphic::Create(centre + centre, middle > 0 ? unsigned(middle) : 0, height, 1, font,
                                 unsigned(mFontSize), mFontColor);
  TRect bounds;
  mLeft->GetTextBounds(&bounds, 1.0f);
  mScrollSpan = bounds.bottom / 2;
}

int Credits::ScrollOffset(uint32_t elapsedMs) const {
  if (mTime == 0) return 0;
  uint32_t scrolled = elapsedMs < mIntroPause ? 0 : elapsedMs - mIntroPause;
  // With a pause of 2000, a time of 60000 and a span of 1200, 32000 ms give 30000 * 1200 / 60000 =
  // 600, and 62000 ms wrap to 0. The product is 64 bits wide because long passes overflow 32.
  uint64_t into = uint64_t(scrolled % mTime) * uint64_t(mScrollSpan > 0 ? mScrollSpan : 0);
  return int(into / mTime);
}

void Credits::Draw() {
  if (!IsReady()) return;
  uint32_t now = TPlatform::Timer();
  // 0 marks a clock not yet started. The unsigned difference below stays right when the timer
  // wraps.
  if (mStartTime == 0) mStartTime = now;
  float scroll = float(ScrollOffset(now - mStartTime)) / float(mFontSize);
  int width = int(GetWindowWidth());
  int half = int(unsigned(width) / 2);
  int gap = int(unsigned(mColumnGap) / 2);
  TBegin2d block;
  DrawColumn(mLeft, mColumnGap, half - gap, scroll);
  DrawColumn(mRight, half + gap, width - mColumnGap, scroll);
  DrawColumn(mCentre, mColumnGap, width - mColumnGap, scroll);
}

void Credits::DrawColumn(TTextGraphic* text, int left, int right, float scroll) const {
  int height = int(GetWindowHeight());
  // The area reaches past the window at top and bottom, leaving room for lines that are only
  // partly in view.
  TRect rect(left, -mFontSize, right, height + 2 * mFontSize);
  text->mScroll = scroll;
  text->Draw(rect, 1.0f, 0, 1.0f, nullptr);
}

bool Credits::OnTaskAnimate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  return true;
}
