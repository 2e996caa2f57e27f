/*
 * Shows a block of marked-up text in a window and makes its links clickable. Init reads the style,
 * lets the base class settle the size and then has Create build the TTextGraphic, which holds the
 * text and does the drawing, scrolling and link picking. Until Create has succeeded mGraphic is
 * null, and drawing, scrolling and mouse presses do nothing. A press stores the link under the
 * mouse and the release compares against it, so the two handlers work as a pair through
 * mPressedLink.
 */
#include "core/ui/textwindow.h"

#include "core/base/debug.h"
#include "core/base/platformservices.h"
#include "core/files/stringtable.h"
#include "core/render/renderer.h"
#include "core/script/luaobject.h"
#include "core/text/textgraphic.h"
#include "core/ui/button.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"

VODAD_IMPLEMENT_WINDOW(TText)

namespace {

void Invalidate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}

// Accepts digits and dots in any arrangement, so "1.2.3" counts as a number while "-5" does not
// and goes to the string table.
bool IsNumber(const str& text) {
  for (unsigned i = 0; i < text.length(); ++i) {
    const char c = text[i];
    if (!(c == '.' || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The state is read by switching the table on and then writing back what that call returned, so
// this relies on EnableStringTable answering with the former setting.
bool StringTableEnabled() {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return false;
  const bool enabled = manager->EnableStringTable(true);
  manager->EnableStringTable(enabled);
  return enabled;
}

}  // namespace

// kWindowCacheable lies in the low byte, which SetFlags leaves untouched, so the bit has to be set
// raw.
TText::TText(bool cacheable) {
  if (cacheable) RawSetFlags(GetFlags() | kWindowCacheable);
}

TText::~TText() {
  // OnMouseMove may have registered this window as a listener; the manager must not keep a pointer
  // to it.
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->RemoveMouseListener(this);
  TTextGraphic::Destroy(mGraphic);
}

str TText::ResolveLabel(str label, bool lookUp) {
  if (!lookUp || !label.length()) return label;
  // Tested before the number rule, so "#42" gives "42" and "#title" gives "title", neither of them
  // looked up.
  if (label[0] == '#') return label.substr(1);
  if (IsNumber(label)) return label;
  TPlatformServices* platform = TPlatformServices::Current();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label) : label;
}

void TText::Init(TWindowStyle& style) {
  str fontName = "__DEFAULT";
  int size = 16;
  TColor colour(0, 1, 0, 1);
  // The font table holds name, size and colour by position. A missing size gives 16, but an
  // explicit 0 gives 12.
  if (std::unique_ptr<TLuaTable> font = style.GetOwnedTable("font")) {
    fontName = font->GetString(1, "__DEFAULT");
    size = font->GetInt(2, 16);
    if (size == 0) size = 12;
    colour = font->GetColor(3, colour);
  }
  const str name = style.GetString("name", "");
  const str label = ResolveLabel(style.GetString("label", ""), StringTableEnabled());
  const int defFlags = style.GetInt("defflags", 0);
  const unsigned flags = static_cast<unsigned>(style.GetInt("flags", defFlags));
  const int padding = style.GetInt("padding", 0);
  const double rotation = style.GetNumber("rotation", 0);
  int originX = style.GetInt("rotationOriginX", 0);
  int originY = style.GetInt("rotationOriginY", 0);
  const int rotationAlign = style.GetInt("rotationAlign", 0);

  // The base class sets the window size that the check below and Create depend on.
  TWindow::Init(style);
  if (GetWindowWidth() == 0 || GetWindowHeight() == 0) {
    WriteDbg("ERROR: Attempting to create text window of size(0,0): named '%s', label '%s'", name.c_str(),
             label.c_str());
    return;
  }
  mPadding = padding;
  Create(label, GetWindowWidth(), GetWindowHeight(), flags, fontName.c_str(), unsigned(size), colour);
  if (rotation != 0) {
    // FixSize writes through both pointers, so it gets copies and the window's own size stays as
    // it is. Alignment bits 1 and 2 act on the horizontal origin, 4 and 8 on the vertical one.
    int width = int(GetWindowWidth());
    int height = int(GetWindowHeight());
    FixSize(&originX, &width, &TWindow::GetWindowWidth, rotationAlign & 1, rotationAlign & 2, false);
    FixSize(&originY, &height, &TWindow::GetWindowHeight, rotationAlign & 4, rotationAlign & 8, false);
    mGraphic->SetRotation(float(rotation), unsigned(originX), unsigned(originY));
  }
}

bool TText::Create(str text, unsigned width, unsigned height, unsigned flags, const char* font,
                   unsigned lineHeight, const TColor& colour) {
  if (width == 0 || height == 0) return false;
  // Create may be called again: the former graphic is released before its pointer is overwritten.
  TTextGraphic::Destroy(mGraphic);
  mGraphic = TTextGraphic::Create(text, width, height, flags, font, lineHeight, colour);
  SetWindowSize(width, height);
  // SetText is virtual, so a subclass that keeps its own copy, such as TTextEdit, receives the
  // initial text here.
  SetText(text);
  return true;
}

void TText::SetText(str text) {
  if (!mGraphic || text == mGraphic->GetText()) return;
  if (mGraphic->GetText().length()) Invalidate();
  mGraphic->SetText(text);
}

str TText::GetText() { return mGraphic ? mGraphic->GetText() : str(); }

void TText::GetTextBounds(TRect* out) {
  if (mGraphic)
    mGraphic->GetTextBounds(out, 1.0f);
  else
    *out = TRect();
}

void TText::Draw() {
  if (!mGraphic) return;
  TRenderer* renderer = TRenderer::GetInstance();
  // A 2D block opened by the caller stays open.
  const bool began = renderer->Begin2d();
  mGraphic->Draw(TVec2(0, 0), GetWindowHeight(), mScale, mPadding, mAlpha, nullptr);
  if (began) renderer->End2d();
}

void TText::SetScroll(float position, float) {
  if (!mGraphic) return;
  // The position is a fraction of the range and is not clamped here. With a maximum scroll of 10
  // and the slack of 0.5, position 0.5 gives 5.25 and position 1 gives 10.5.
  const float range = float(mGraphic->GetMaxScroll(mScale, mPadding)) + mScrollSlack;
  mGraphic->mScroll = range * position;
  Invalidate();
}

bool TText::OnMouseDown(const TPoint& point) {
  if (!mGraphic) return false;
  mPressedLink = mGraphic->Pick(point, mPadding);
  // Only a press on a link is claimed; any other press stays unhandled and travels on to the
  // windows behind.
  return mPressedLink.length() != 0;
}

bool TText::OnMouseUp(const TPoint& point) {
  if (!mPressedLink.length()) return false;
  // The command runs only when the release is on the same link as the press. Moving off the link
  // cancels it, yet the release still counts as handled.
  if (mGraphic && mGraphic->Pick(point, mPadding) == mPressedLink) {
    TModalWindow* modal = FindParentModal();
    TWindow* target = modal ? modal->GetChildWindow(mPressedLink, -1) : nullptr;
    if (TButton* button = TWindow::GetCast<TButton>(target))
      button->DoCommand();
    else if (target)
      WriteDbg("ERROR: Command window %s not a derived class of TButton", mPressedLink.c_str());
    else
      WriteDbg("ERROR: Command window %s not found", mPressedLink.c_str());
  }
  mPressedLink = str();
  return true;
}

bool TText::OnMouseMove(const TPoint& point) {
  if (!mGraphic) return false;
  if (!mGraphic->Rollover(&point, mPadding)) return false;
  Invalidate();
  // The registration lasts until OnMouseLeave or the destructor takes it back.
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->AddMouseListener(this);
  return true;
}

bool TText::OnMouseLeave() {
  if (mGraphic) {
    mGraphic->Rollover(nullptr, 0);
    Invalidate();
  }
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->RemoveMouseListener(this);
  return true;
}
