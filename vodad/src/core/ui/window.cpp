/*
 * Keeps the tree of windows and does the work common to them: layout from styles, routing of
 * events and messages, drawing and animation. Rectangles are relative to the parent, so code that
 * crosses levels adds or subtracts the ancestors' offsets. Events start at one window and move to
 * siblings behind it and then to the parent, while messages climb straight up; both stop at a
 * modal window. Drawing runs the other way, from a window down to its children, back to front.
 * Changes of size, flags or parent also keep the modal layer's record of opaque windows up to
 * date, which is why links to the parent are cut last.
 */
#include "core/ui/window.h"

#include <cstdint>
#include <vector>

#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/base/event.h"
#include "core/base/event.h"
#include "core/ui/modalwindow.h"
#include "core/ui/screenwindow.h"
#include "core/ui/windowhost.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowmessage.h"
#include "core/ui/windowstyle.h"

int32_t TWindow::sWindowId = 0;
bool gIgnoreNextChar = false;

VODAD_IMPLEMENT_WINDOW(TWindow)

namespace {

void Invalidate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}

// The event types whose coordinates have to be converted when they move to another window.
bool IsMouseType(int type) {
  return type == TEvent::kMouseDown || type == TEvent::kExtendedMouse || type == TEvent::kMouseUp ||
         type == TEvent::kMouseMove || type == TEvent::kHover;
}

// Sizes can come from styles: keep window edges inside 32 bits.
int32_t ClampEdge(int64_t edge) {
  if (edge > INT32_MAX) return INT32_MAX;
  if (edge < INT32_MIN) return INT32_MIN;
  return int32_t(edge);
}

}  // namespace

TWindowAnim::~TWindowAnim() {
  // The task list may delete the task while the window lives on. The window then has to lose its
  // pointer, just as ForgetWindow clears the opposite one when the window goes first.
  if (mWindow) mWindow->mAnim = nullptr;
}

bool TWindowAnim::Animate() { return mWindow ? mWindow->OnTaskAnimate() : false; }

TWindow::TWindow() : mId(sWindowId++) {}

TWindow::~TWindow() {
  if (mAnim) {
    // The layer's task list owns the task, so it is only detached here, not deleted.
    mAnim->ForgetWindow();
    mAnim = nullptr;
  }
  Invalidate();
  // Needs the parent links, so it must run while this window can still reach its layer.
  if (TModalWindow* modal = FindParentModal()) modal->SetOpaqueChild(this, false);
  // Children are deleted at once; each still sees this window as its parent,
  // which no longer answers as a modal layer.
  while (!mChildren.empty()) {
    TWindow* child = mChildren.front();
    // Unlinked before the delete, so the list holds no pointer to a child that is being destroyed.
    mChildren.pop_front();
    delete child;
  }
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->OnDestroyWindow(this);
}

TWindow* TWindow::CreateFromId(TClassId id) {
  // The id is used as an address without further checks, so apart from 0 it must come from some
  // class's ClassId.
  const TWindowClassInfo* info = reinterpret_cast<const TWindowClassInfo*>(id);
  if (!info || !info->mCreate) return nullptr;
  return info->mCreate();
}

lua_State* TWindow::BindingState() { return TWindowManager::GetScriptState(); }

void TWindow::RefuseBinding(const char* name, const str& type) {
  WriteDbg("ERROR: %s cannot bind %s to a member of a class it is not; not bound", type.c_str(), name);
}

bool TWindow::OnMouseHover(const TPoint& point) {
  TWindowManager* manager = TWindowManager::GetInstance();
  return manager ? manager->OnMouseHover(this, point) : false;
}

// ---- Tree ----

bool TWindow::AdoptChild(TWindow* child, bool notify) {
  bool listed = false;
  // A child that is already listed is not added twice and keeps its place in the stacking order,
  // but it can still be notified.
  for (TWindow* c : mChildren) listed = listed || c == child;
  if (!listed) {
    mChildren.push_front(child);
    child->mParent = this;
  }
  // The child is linked before the call so that OnNewParent can look up through its parents. If it
  // answers false, the adoption is undone and the caller still has the child.
  if (!notify || child->OnNewParent()) return true;
  child->mParent = nullptr;
  mChildren.remove(child);
  child->SetWindowSize(child->GetWindowWidth(), child->GetWindowHeight());
  return false;
}

void TWindow::UnregisterOpaqueTree(TModalWindow* modal) {
  modal->SetOpaqueChild(this, false);
  for (TWindow* c : mChildren) c->UnregisterOpaqueTree(modal);
}

void TWindow::OrphanChild(TWindow* child) {
  // Only unlinks: the child is not deleted, and whoever called this must destroy it or adopt it
  // elsewhere.
  for (auto it = mChildren.begin(); it != mChildren.end(); ++it) {
    if (*it == child) {
      Invalidate();
      mChildren.erase(it);
      break;
    }
  }
  // The whole subtree leaves the layer: a registration left behind would
  // keep the layer marked as covered.
  if (TModalWindow* modal = child->FindParentModal()) child->UnregisterOpaqueTree(modal);
  // Cleared last, because FindParentModal above climbs through this pointer.
  child->mParent = nullptr;
}

void TWindow::DestroyAllChildren() {
  // The visitor removes the very child it is given, which the forward walk of ForEachChild allows.
  ChildrenDelete spider(this);
  ForEachChild(&spider, false);
}

TWindow* TWindow::GetChildWindow(str name, int depth) {
  // Searches depth first with the topmost children first, and the first match wins. Depth 0 tests
  // this window alone; a negative depth never counts down to 0 and so covers the whole subtree.
  if (mName == name) return this;
  if (depth == 0) return nullptr;
  for (TWindow* c : mChildren) {
    if (TWindow* found = c->GetChildWindow(name, depth - 1)) return found;
  }
  return nullptr;
}

bool TWindow::IsEffectivelyVisible() const {
  if (!HasFlag(kWindowVisible)) return false;
  // A modal window depends on its own flag alone; for others the climb ends at the nearest modal
  // window, so hidden windows above that layer do not matter.
  if (HasFlag(kWindowModal) || !mParent) return true;
  for (const TWindow* w = mParent; w; w = w->mParent) {
    if (!w->HasFlag(kWindowVisible)) return false;
    if (w->HasFlag(kWindowModal) || !w->mParent) return true;
  }
  return true;
}

// The point is in this window's client coordinates. Returning this window itself means that no
// visible child from the given position onwards contains the point.
TWindow* TWindow::NextChildWindowFromPoint(const TPoint& point, TChildList::iterator from) {
  for (auto it = from; it != mChildren.end(); ++it) {
    TWindow* c = *it;
    if (c->IsEffectivelyVisible() && c->mRect.Contains(point)) return c;
  }
  return this;
}

TWindow* TWindow::ChildWindowFromPoint(const TPoint& point, int depth) {
  if (depth == 0) return nullptr;
  TWindow* child = NextChildWindowFromPoint(point, mChildren.begin());
  if (child == this) return this;
  // Each level converts to the child's coordinates: point (50,40) over a child at (30,10) becomes
  // (20,30). With a positive depth, the result is null when the hit lies deeper than the limit.
  TPoint inner(point.x - child->mRect.left, point.y - child->mRect.top);
  return child->ChildWindowFromPoint(inner, depth - 1);
}

void TWindow::ForEachChild(TWindowSpider* spider, bool reverse) {
  if (!reverse) {
    for (auto it = mChildren.begin(); it != mChildren.end();) {
      // The successor is taken before the call, so a visitor may remove the current child. It must
      // not remove the next one.
      auto next = std::next(it);
      if (!spider->Process(*it)) break;
      it = next;
    }
    return;
  }
  // Walks a snapshot, so the visitor may change the child list, but it must not delete a window
  // that is still to be visited.
  std::vector<TWindow*> backToFront(mChildren.rbegin(), mChildren.rend());
  for (TWindow* c : backToFront) {
    if (!spider->Process(c)) break;
  }
}

TModalWindow* TWindow::FindParentModal() {
  // Starts at the parent, so a modal window finds the layer around it and not itself.
  for (TWindow* w = mParent; w; w = w->mParent) {
    if (w->HasFlag(kWindowModal)) return w->GetCast<TModalWindow>();
  }
  return nullptr;
}

TModalWindow* TWindow::NearestModalAncestor() const { return const_cast<TWindow*>(this)->FindParentModal(); }

// ---- Geometry ----

void TWindow::GetWindowRect(TRect* out) const {
  TRect r = mRect;
  for (const TWindow* p = mParent; p; p = p->mParent) {
    // Right and bottom move by the parent's left and top, which keeps the size: (10,5,60,25) in a
    // parent at (100,200) becomes (110,205,160,225).
    r.left += p->mRect.left;
    r.right += p->mRect.left;
    r.top += p->mRect.top;
    r.bottom += p->mRect.top;
  }
  *out = r;
}

void TWindow::ClientToParent(TPoint* point) const {
  point->x += mRect.left;
  point->y += mRect.top;
}

void TWindow::ScreenToClient(TPoint* point) const {
  TRect r;
  GetWindowRect(&r);
  point->x -= r.left;
  point->y -= r.top;
}

void TWindow::SetWindowPos(int x, int y) {
  // Taken before the edges move, so the size survives. Only when a far edge would pass the 32-bit
  // range does the clamp shrink it.
  int32_t width = mRect.Width();
  int32_t height = mRect.Height();
  mRect.left = x;
  mRect.top = y;
  mRect.right = ClampEdge(int64_t(x) + width);
  mRect.bottom = ClampEdge(int64_t(y) + height);
  Invalidate();
}

void TWindow::UpdateOpaqueRegistration(unsigned width, unsigned height) {
  TModalWindow* modal = FindParentModal();
  if (!modal) return;
  // A window counts as covering the layer only if it has the opaque flag and exactly the given
  // size; otherwise any earlier registration is withdrawn.
  bool opaque = HasFlag(kWindowOpaque) && GetWindowWidth() == width && GetWindowHeight() == height;
  modal->SetOpaqueChild(this, opaque);
}

void TWindow::SetWindowSize(unsigned w, unsigned h) {
  mRect.right = ClampEdge(int64_t(mRect.left) + w);
  mRect.bottom = ClampEdge(int64_t(mRect.top) + h);
  Invalidate();
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindow* screen = manager ? static_cast<TWindow*>(manager->GetScreen()) : nullptr;
  // The screen's size is the measure when there is a screen, and the layer's own size otherwise.
  if (screen) {
    UpdateOpaqueRegistration(screen->GetWindowWidth(), screen->GetWindowHeight());
  } else if (TModalWindow* modal = FindParentModal()) {
    UpdateOpaqueRegistration(modal->GetWindowWidth(), modal->GetWindowHeight());
  }
}

void TWindow::SetFlags(unsigned flags) {
  // Only bits 8 to 15 come from the caller. The low byte, with modal, focusable and cacheable, is
  // kept, and higher bits are dropped: 0x0102 with the argument 0x0801 becomes 0x0802.
  unsigned updated = (flags & 0xff00u) | (mFlags & 0x00ffu);
  if ((updated ^ mFlags) & kWindowVisible) Invalidate();
  mFlags = updated;
  // The opaque bit may just have changed, so the registration is worked out again.
  if (TModalWindow* modal = FindParentModal())
    UpdateOpaqueRegistration(modal->GetWindowWidth(), modal->GetWindowHeight());
}

void TWindow::FitToChildren() {
  // Starts from the current size, so the window can grow but not shrink: 100 by 50 with a child
  // ending at (140,30) becomes 140 by 50.
  GetLargest largest(mRect.Width(), mRect.Height());
  ForEachChild(&largest, false);
  SetWindowSize(unsigned(largest.mRight < 0 ? 0 : largest.mRight), unsigned(largest.mBottom < 0 ? 0 : largest.mBottom));
}

// ---- Animation ----

TAnimTask* TWindow::GetWindowAnim() {
  if (mAnim) return mAnim;
  // A modal window runs its animation on its own layer; any other window uses the layer above it.
  TModalWindow* modal = GetCast<TModalWindow>();
  if (!modal) modal = FindParentModal();
  if (!modal) {
    WriteDbg("ERROR: window '%s' is in no modal layer and cannot be animated", mName.c_str());
    return nullptr;
  }
  mAnim = new TWindowAnim(this, modal->GetClock());
  modal->AdoptTask(mAnim);  // deletes it (clearing mAnim) once the layer has no task list
  return mAnim;
}

unsigned TWindow::StartWindowAnimation(int delayMs, bool repeat, bool fromNow, bool catchUp) {
  TAnimTask* anim = GetWindowAnim();
  if (!anim) return 0;
  // A negative delay counts as 0. The result is the period of a repeating animation; 0 is returned
  // for a single run and for a window without a layer.
  unsigned delay = delayMs < 0 ? 0 : unsigned(delayMs);
  anim->SetDelay(delay, repeat, fromNow, catchUp);
  return repeat ? delay : 0;
}

void TWindow::StopWindowAnimation() {
  if (!mAnim) return;
  // The task stays in the layer's list but no longer reaches this window, and Animate then answers
  // false. A later start creates a new task.
  mAnim->ForgetWindow();
  mAnim = nullptr;
}

// ---- Layout ----

void TWindow::Init(TWindowStyle& style) {
  mName = style.GetString("name", "");
  SizeAndPositionFromStyle(style);
}

void TWindow::PostChildrenInit(TWindowStyle& style) {
  // Fitting comes first, so that the layout pass below can align the window by the size its
  // children gave it.
  if (style.GetBool("fit", false)) FitToChildren();
  SizeAndPositionFromStyle(style);
}

void TWindow::SizeAndPositionFromStyle(TWindowStyle& style) {
  int x = style.GetInt("x", 0);
  int y = style.GetInt("y", 0);
  int w = style.GetInt("w", int(GetWindowWidth()));
  int h = style.GetInt("h", int(GetWindowHeight()));
  if (mParent) {
    // Such values are measured from the parent's extent. While that is still 0 nothing is set, and
    // a later pass such as PostChildrenInit can try again.
    if ((w < 0 || x < 0 || w > 80000 || x > 40000) && mParent->GetWindowWidth() == 0) return;
    if ((h < 0 || y < 0 || h > 80000 || y > 40000) && mParent->GetWindowHeight() == 0) return;
  }
  // These positions also depend on the window's own size, so they wait until it is known.
  if ((x < 0 || x > 40000) && w == 0) return;
  if ((y < 0 || y > 40000) && h == 0) return;
  int align = style.GetInt("align", -1);
  // Any explicit align, even 0, makes a negative position literal; without one it counts back from
  // the parent's far edge.
  bool aligned = align != -1;
  unsigned bits = aligned ? unsigned(align) : 0u;
  FixSize(&x, &w, &TWindow::GetWindowWidth, bits & 1, bits & 2, aligned);
  FixSize(&y, &h, &TWindow::GetWindowHeight, bits & 4, bits & 8, aligned);
  // A coordinate that is already nonzero wins over the style, so a second pass does not move a
  // placed window. The value 0 counts as not yet set, and the same goes for the sizes below.
  if (mRect.left != 0) x = mRect.left;
  if (mRect.top != 0) y = mRect.top;
  SetWindowPos(x, y);
  if (GetWindowWidth() != 0) w = int(GetWindowWidth());
  if (GetWindowHeight() != 0) h = int(GetWindowHeight());
  // A size still negative here is meaningless; a wrapped unsigned one would
  // put the far edge anywhere.
  SetWindowSize(unsigned(w < 0 ? 0 : w), unsigned(h < 0 ? 0 : h));
}

namespace {

// Position P of a window of size S (S >= 0) in a parent of extent E.
int64_t ResolvePosition(int64_t p, int64_t s, int64_t e, bool aligned) {
  // In a parent of extent 800, position 159990 gives 790, ten before the far edge. Position 80000
  // with size 200 gives 300, which is centred, and an unaligned -10 gives 790.
  if (p > 106666) return e + p - 160000;
  if (p > 40000) return p - 80000 + e / 2 - s / 2;
  if (!aligned && p < 0) return e + p;
  return p;
}

}  // namespace

void TWindow::FixSize(int* pos, int* size, TExtentFunction extent, bool centre, bool far, bool aligned) {
  // 64-bit arithmetic: style values are the script's and may be anything.
  int64_t p = *pos;
  int64_t s = *size;
  auto store = [&]() {
    *pos = ClampEdge(p);
    *size = ClampEdge(s);
  };
  // Positions measured from the parent's middle skip this step, since ResolvePosition already
  // allows for half the size there. For others, position 100 with size 40 becomes 80 when centred
  // and 60 when far-aligned; a size of 0 leaves nothing to align by.
  if (p < 40000 || p > 106666) {
    if (centre) {
      if (s == 0) return store();
      p -= s / 2;
    } else if (far) {
      if (s == 0) return store();
      p -= s;
    }
  }
  // Without a parent there is no extent to measure against, so the values are stored as they
  // stand.
  if (!mParent) return store();
  int64_t e = (mParent->*extent)();
  if (s >= 0 && s <= 80000) {
    p = ResolvePosition(p, s, e, aligned);
    return store();
  }
  if (s >= -80000 && s < 0) {
    // A negative size extends backwards from the position: position 300 with size -50 becomes
    // position 250 with size 50.
    s = -s;
    p = ResolvePosition(p, s, e, aligned) - s;
    return store();
  }
  if (s > 80000) {
    if (p <= 40000) {
      if (p < 0 && !aligned) p = e + p;
      // The size is measured to the parent's far edge. With extent 800 and position 10, size
      // 160000 gives 790, and 159990 leaves a margin of ten by giving 780.
      s = e + s - p - 160000;
      return store();
    }
  } else {
    s = -s;
    if (p <= 40000) {
      if (p < 0 && !aligned) p = e + p;
      s = p;
      p = 160000 - p;
      return store();
    }
  }
  // Position and size both depend on the parent here. Up to 106666 the position is an offset from
  // the middle, and the size shrinks by twice that offset so that the window stays inside. With
  // extent 800 and size 160000, position 80020 gives 40 to 800 and position 79980 gives 0 to 760.
  p = p <= 106666 ? p - 80000 : e + p - 160000;
  if (p < 0) {
    s = e + s - 160000 + 2 * p;
    p = 0;
  } else {
    s = e + s - 160000 - 2 * p;
    p = 2 * p;
  }
  store();
}

// ---- Events ----

bool TWindow::CallHandler(const TEvent& e) {
  TPoint point(e.x, e.y);
  switch (e.type) {
    case TEvent::kMouseDown: return OnMouseDown(point);
    case TEvent::kExtendedMouse:
      return OnExtendedMouseEvent(point, TExtendedMouseCodes::ExtendedMouseEvents(e.key));
    case TEvent::kMouseUp: return OnMouseUp(point);
    case TEvent::kMouseMove: return OnMouseMove(point);
    case TEvent::kHover: return OnMouseHover(point);
    case TEvent::kKeyDown: return OnKeyDown(char(e.key), unsigned(e.modifiers));
    case TEvent::kKeyUp: return OnKeyUp(char(e.key));
    case TEvent::kChar: return OnChar(char(e.key));
    // A window that declines the UTF-8 form is offered the character again through OnChar, but
    // only if it encodes to a single byte. A character such as é has no such second chance.
    case TEvent::kUnicodeChar: {
      str text = str::from_utf32(unsigned(e.key));
      if (OnUTF8Char(text)) return true;
      return text.length() == 1 && OnChar(char(e.key));
    }
    default: return false;
  }
}

bool TWindow::FocusFromMouseDown() {
  // The click focuses the nearest focusable window, starting with this one and going up. The
  // result tells whether there was one, so that the event does not shift the focus again further
  // on.
  for (TWindow* w = this; w; w = w->mParent) {
    if (!w->HasFlag(kWindowFocusable)) continue;
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetFocus(w);
    return true;
  }
  return false;
}

bool TWindow::HandleEvent(const TEvent* event, bool focusDone) {
  const TEvent& e = *event;
  // Swallows exactly one character event: the flag is cleared as it is used.
  if ((e.type == TEvent::kChar || e.type == TEvent::kUnicodeChar) && gIgnoreNextChar) {
    gIgnoreNextChar = false;
    return true;
  }
  bool handled = CallHandler(e);
  // Runs even when the handler took the press, so a handled click still moves the focus.
  if (e.type == TEvent::kMouseDown && !focusDone) focusDone = FocusFromMouseDown();
  if (handled) return true;
  // An event nobody took ends at the modal window, so windows outside the layer do not see it. The
  // setting decides only whether a mouse release or key press is also announced, as "mouse:up" or,
  // for the key A, "raw:A".
  if (HasFlag(kWindowModal)) {
    if (TConfig::GetConfig(TConfig::kOverlayWindowMouseEvents, "0").to_int() == 0) {
      str text;
      if (e.type == TEvent::kMouseUp) text = "mouse:up";
      if (e.type == TEvent::kKeyDown) text = str::getFormatted("raw:%c", char(e.key));
      TWindowManager* manager = TWindowManager::GetInstance();
      if (text.length() && manager) manager->PostWindowMessage(std::make_unique<TMessage>(TMessage::kPressAnyKey, text));
    }
    return false;
  }
  return PassEventOn(e, focusDone);
}

bool TWindow::PassEventOn(const TEvent& e, bool focusDone) {
  TEvent copy = e;
  bool mouse = IsMouseType(e.type);
  if (mouse) {
    // From this window's client coordinates to the parent's, in which the siblings' rectangles are
    // given.
    copy.x += mRect.left;
    copy.y += mRect.top;
  }
  TWindow* parent = mParent;
  if (!parent) return false;
  auto after = parent->mChildren.begin();
  while (after != parent->mChildren.end() && *after != this) ++after;
  // The search begins behind this window in the stacking order; siblings in front of it are not
  // asked.
  if (after != parent->mChildren.end()) ++after;
  TPoint point(copy.x, copy.y);
  TWindow* below = parent->NextChildWindowFromPoint(point, after);
  // No sibling behind contains the point, so the parent itself is next, and the copy is already in
  // its coordinates.
  if (below == parent) return parent->HandleEvent(&copy, focusDone);
  TPoint inner(point.x - below->mRect.left, point.y - below->mRect.top);
  TWindow* target = below->ChildWindowFromPoint(inner, -1);
  if (!target) target = below;
  if (mouse) {
    TRect parentRect;
    parent->GetWindowRect(&parentRect);
    // The target may lie several levels down, so the point goes through screen coordinates to
    // reach its client area.
    TPoint client(point.x + parentRect.left, point.y + parentRect.top);
    target->ScreenToClient(&client);
    copy.x = client.x;
    copy.y = client.y;
  }
  return target->HandleEvent(&copy, focusDone);
}

// ---- Messages ----

void TWindow::SendWindowMessage(std::unique_ptr<TMessage> message) { SendWindowMessage(message.release()); }

// Takes ownership: every path either deletes the message or hands it to the manager, so the caller
// must not touch it afterwards.
void TWindow::SendWindowMessage(TMessage* message) {
  TWindowManager* manager = TWindowManager::GetInstance();
  for (TWindow* w = this; w; w = w->mParent) {
    if (w->OnMessage(message)) {
      delete message;
      return;
    }
    if (!w->HasFlag(kWindowModal)) continue;
    TModalWindow* modal = w->GetCast<TModalWindow>();
    // Once the climb reaches the modal window without a taker, the layer's default focus is asked.
    // It receives the inner script message if there is one, while the outer message is the one
    // that gets deleted.
    TWindow* defaultFocus = modal ? modal->GetDefaultFocus() : nullptr;
    TMessage* unwrapped = message->GetScriptMessage();
    if (defaultFocus && defaultFocus->OnMessage(unwrapped ? unwrapped : message)) {
      delete message;
      return;
    }
    if (manager)
      manager->OnScriptMessage(message, nullptr);
    else
      delete message;
    return;
  }
  // The root was reached without meeting a modal window, so the message is dropped.
  delete message;
}

// ---- Drawing ----

bool TWindow::DoDraw(EDrawMode mode) {
  if (!HasFlag(kWindowVisible)) return false;
  if (mode == kDrawBackground) {
    // The background pass takes only cacheable windows under a parent already marked as cached.
    // The mark set here lets their own children follow and makes the foreground pass skip them.
    if (!HasFlag(kWindowCacheable) || !mParent || !mParent->HasFlag(kWindowCached)) return false;
    mFlags |= kWindowCached;
  } else if (mode == kDrawForeground && HasFlag(kWindowCached)) {
    return false;
  }
  TWindowPainter* painter = TWindowPainter::Current();
  TRect screen;
  GetWindowRect(&screen);
  TRect clip;
  clip.Intersect(TRect(painter->GetClippingRectangle()), screen);
  // Nothing of the window shows, so its children are skipped as well; they are clipped to this
  // rectangle anyway.
  if (clip.IsEmpty()) return true;
  // Remembered so that the pop after drawing matches the push, even if drawing changes the
  // window's rectangle.
  bool viewport = screen.right != 0;
  if (viewport) painter->PushViewport(screen);
  painter->PushClippingRectangle(TURect(clip));
  Draw();
  // A copy: a child's drawing may orphan windows (deletion waits for the
  // next event, so the pointers stay good).
  std::vector<TWindow*> backToFront(mChildren.rbegin(), mChildren.rend());
  for (TWindow* c : backToFront) {
    // Modal children are not drawn as part of their parent.
    if (!c->HasFlag(kWindowModal)) c->DoDraw(mode);
  }
  // Comes after the children but before the clip is popped, so it paints over them within this
  // window's bounds.
  PostDraw();
  if (viewport) painter->PopViewport();
  painter->PopClippingRectangle();
  return true;
}

// ---- Visitors ----

bool TWindowClearFlags::Process(TWindow* window) {
  // SetFlags keeps the low byte, so the mask can clear only bits 8 to 15.
  window->SetFlags(window->GetFlags() & mMask);
  if (mRecursive) window->ForEachChild(this, false);
  return true;
}

bool TModalPoppedSpider::Process(TWindow* window) {
  TModalPoppedSpider inner;
  // The descendants are told before the window itself.
  window->ForEachChild(&inner, false);
  window->OnParentModalPopped();
  return true;
}

bool ChildrenDelete::Process(TWindow* window) {
  // Unlinked first, so that the parent no longer lists a window that is about to go. With a
  // manager the destruction is left to it; otherwise the window is deleted at once.
  mParent->OrphanChild(window);
  if (TWindowManager* manager = TWindowManager::GetInstance())
    manager->SafeDestroyWindow(window);
  else
    delete window;
  return true;
}

bool GetLargest::Process(TWindow* window) {
  // The two edges are tracked separately and may come from different children.
  if (window->GetRect().right > mRight) mRight = window->GetRect().right;
  if (window->GetRect().bottom > mBottom) mBottom = window->GetRect().bottom;
  return true;
}
