#include "core/ui/layoutlog.h"

#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/ui/button.h"
#include "core/ui/imagewindow.h"
#include "core/ui/modalwindow.h"
#include "core/ui/window.h"
#include "core/ui/slider.h"
#include "core/ui/texteditwindow.h"
#include "core/ui/textwindow.h"

const char* const TLayoutLog::kConfigKey = "layoutlog";

namespace {

std::string Corners(const TRect& r) { return str::getFormatted("%d %d %d %d", r.left, r.top, r.right, r.bottom).c_str(); }

// Names and types are one word each on the line.
std::string Word(const str& text) {
  std::string word = LogSafe(text.c_str());
  if (word.empty()) return "-";
  for (char& c : word) {
    if (c == ' ') c = '_';
  }
  return word;
}

const char* Kind(TWindow* window, bool* showsText) {
  *showsText = false;
  if (window->IsKindOf(TButton::ClassId())) {
    for (TWindow* child : window->GetChildren()) {
      if (child->IsKindOf(TImage::ClassId())) return "button";
    }
    return "area";
  }
  if (window->IsKindOf(TSlider::ClassId())) return "slider";
  if (window->IsKindOf(TTextEdit::ClassId())) {
    *showsText = true;
    return "edit";
  }
  if (TText* text = TWindow::GetCast<TText>(window)) {
    *showsText = text->GetText().length() != 0 && text->GetAlpha() > 0;
    return *showsText ? "text" : "blank";
  }
  if (window->IsKindOf(TImage::ClassId())) return "image";
  return "window";
}

}  // namespace

bool TLayoutLog::IsEnabled() { return TConfig::IsEnabled(kConfigKey); }

void TLayoutLog::Update(TModalWindow* top) {
  if (!top || !IsEnabled()) return;
  std::vector<std::string> lines = Describe(top);
  // A caret's blink goes back and forth between two layouts: one written
  // lately is not written again.
  for (const std::vector<std::string>& recent : mRecent) {
    if (lines == recent) return;
  }
  for (const std::string& line : lines) WriteDbg("Layout: %s", line.c_str());
  mRecent.push_front(std::move(lines));
  if (mRecent.size() > kRecent) mRecent.pop_back();
}

void TLayoutLog::Reserve(TModalWindow* modal, str what, const TRect& area) {
  if (modal) mReserved[modal].push_back({what, area});
}

void TLayoutLog::Forget(TModalWindow* modal) { mReserved.erase(modal); }

std::vector<std::string> TLayoutLog::Describe(TModalWindow* top) const {
  std::vector<std::string> lines;
  // Screens that a transition runs have no name of their own: their first
  // window's type says which they are.
  str type;
  for (TWindow* child : top->GetChildren()) {
    // The children run from the top one down: the last is the first made.
    if (!child->IsKindOf(TImage::ClassId())) type = child->GetTypeName();
  }
  lines.push_back("screen " + Word(top->GetName()) + " " + Word(type));
  auto reserved = mReserved.find(top);
  if (reserved != mReserved.end()) {
    for (const TReserved& r : reserved->second) lines.push_back("reserved " + Word(r.what) + " " + Corners(r.area));
  }
  int next = 0;
  DescribeWindow(top, -1, &next, &lines);
  lines.push_back("end");
  return lines;
}

void TLayoutLog::DescribeWindow(TWindow* window, int parent, int* next, std::vector<std::string>* lines) const {
  const int index = (*next)++;
  bool showsText = false;
  const char* kind = Kind(window, &showsText);
  TRect rect;
  window->GetWindowRect(&rect);
  std::string line = str::getFormatted("%d %d %s ", index, parent, kind).c_str() + Word(window->GetName()) + " " +
                     Word(window->GetTypeName()) + " " + Corners(rect);
  if (showsText) {
    TRect bounds;
    static_cast<TText*>(window)->GetTextBounds(&bounds);
    bounds.left += rect.left;
    bounds.right += rect.left;
    bounds.top += rect.top;
    bounds.bottom += rect.top;
    line += " " + Corners(bounds);
  }
  lines->push_back(line);
  // A button's pictures change as the pointer passes: only its label counts.
  const bool button = window->IsKindOf(TButton::ClassId());
  for (TWindow* child : window->GetChildren()) {
    if (!child->IsEffectivelyVisible() || child->HasFlag(TWindow::kWindowModal)) continue;
    if (button && child->IsKindOf(TImage::ClassId())) continue;
    DescribeWindow(child, index, next, lines);
  }
}
