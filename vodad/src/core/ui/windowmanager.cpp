/*
 * Runs the window system from one entry, HandleEvent: an idle event runs the top layer's tasks,
 * drains the message queue and draws a frame if one is requested and due, while input goes to the
 * focus window, the mouse listeners or the window under the pointer. Layers sit in mModalStack
 * with the top one at the front. Windows are deleted late: SafeDestroyWindow queues them and a
 * later event frees them, so a handler can close the window it runs in. mListenersChanged and
 * mStackChanged tell loops in progress that a handler altered the lists they walk.
 */
#include "core/ui/windowmanager.h"

#include <algorithm>
#include <vector>

#include "core/base/config.h"
#include "core/base/event.h"
#include "core/render/screenlink.h"
#include "core/ui/modalwindow.h"
#include "core/ui/screenwindow.h"
#include "core/ui/windowhost.h"
#include "core/ui/windowmessage.h"
#include "core/ui/windowscript.h"
#include "core/ui/xsellwindow.h"

TWindowManager* TWindowManager::sInstance = nullptr;

namespace {

bool OverlayMouse() { return TConfig::GetConfig(TConfig::kOverlayWindowMouseEvents, "0").to_int() != 0; }

// Frames are drawn at most this often: 12 ms in the foreground, and never
// faster than the display refreshes, even where the display does not hold
// the swap to its refresh; 200 ms behind.
constexpr uint32_t kForegroundFrameUs = 12000;
constexpr uint32_t kBackgroundFrameUs = 200000;
// The longer period wins: a display reporting 16667 gives 16667, one reporting 8333 gives 12000,
// and so does 0, the value for no limit.
uint32_t FramePeriodUs(TWindowPlatformLink* link) {
  if (!link->IsForeground()) return kBackgroundFrameUs;
  const uint32_t display = link->DisplayFramePeriodUs();
  return display > kForegroundFrameUs ? display : kForegroundFrameUs;
}

// A window counts as inside itself; a null window is inside nothing.
bool IsInside(TWindow* window, TWindow* ancestor) {
  for (TWindow* w = window; w; w = w->GetParent()) {
    if (w == ancestor) return true;
  }
  return false;
}

// The renderer's and text's view of the live manager's screen.
class TManagerScreenLink : public TScreenLink {
 public:
  // On failure the outputs are left untouched, so the caller must look at the result before using
  // them.
  bool GetScreenSize(unsigned* width, unsigned* height) override {
    TWindowManager* manager = TWindowManager::GetInstance();
    TScreen* screen = manager ? manager->GetScreen() : nullptr;
    if (!screen) return false;
    *width = screen->GetWindowWidth();
    *height = screen->GetWindowHeight();
    return true;
  }
  void InvalidateScreen() override {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  }
};

TManagerScreenLink sScreenLink;

}  // namespace

// Managers can nest: the new one becomes the live one and remembers its predecessor, which the
// destructor puts back. The shared screen link looks up the live manager on each call, so it needs
// no change when that happens.
TWindowManager::TWindowManager() : mPrevious(sInstance) {
  sInstance = this;
  TScreenLink::SetCurrent(&sScreenLink);
}

// The order matters. Popping the layers only queues them, so ClearDestroyedWindows must follow to
// delete them. Deleted windows call back into OnDestroyWindow, which walks the lists and the
// messages, so each entry leaves its list before it is deleted, and sInstance is reset last.
TWindowManager::~TWindowManager() {
  // The script host may already be gone at shutdown: it hears no more.
  mScript = nullptr;
  mMouseListeners.clear();
  while (!mModalStack.empty()) _PopModal();
  ClearDestroyedWindows();
  while (!mOverlays.empty()) {
    TWindow* overlay = mOverlays.front();
    mOverlays.pop_front();
    delete overlay;
  }
  while (!mMessages.empty()) {
    TMessage* message = mMessages.front();
    mMessages.pop_front();
    delete message;
  }
  mBackground.reset();
  if (sInstance == this) sInstance = mPrevious;
}

TWindowManager* TWindowManager::GetInstance() { return sInstance; }

// ---- Script binding ----

void TWindowManager::AttachWindowScript(TWindowScriptLink* script) {
  // Null detaches the host. A host attached late is brought up to date: it gets the layer already
  // on top as its current window before the globals are registered.
  mScript = script;
  if (!script) return;
  AddWindowType("XSellWindow", TXSellWindow::ClassId());
  if (TModalWindow* top = GetTopModalWindow()) script->PushWindow(top);
  script->RegisterManagerGlobals(this);
  if (TTask* task = script->TakeTask()) TWindowPlatformLink::Current()->AdoptTask(task);
}

lua_State* TWindowManager::GetScriptState() {
  TWindowScript* script = sInstance ? sInstance->GetWindowScript() : nullptr;
  return script ? script->GetState() : nullptr;
}

void TWindowManager::AddWindowType(str name, TClassId id) {
  if (mScript) mScript->AddWindowType(name, id);
}

bool TWindowManager::EnableStringTable(bool enable) { return mScript ? mScript->EnableStringTable(enable) : false; }

void TWindowManager::RunScript(TWindow* parent, const char* file) {
  if (!mScript) return;
  // The parent is the script's current window just while the file runs; push and pop must stay
  // paired.
  mScript->PushWindow(parent);
  mScript->RunScript(file);
  mScript->PopWindow();
}

void TWindowManager::DoLuaString(TWindow* parent, str source) {
  if (!mScript) return;
  mScript->PushWindow(parent);
  mScript->DoLuaString(source);
  mScript->PopWindow();
}

// The message is consumed either way: the host takes it, or it is deleted here.
void TWindowManager::OnScriptMessage(TMessage* message, TLuaFunction* function) {
  if (mScript)
    mScript->OnMessage(message, function);
  else
    delete message;
}

// ---- Modal stack ----

TModalWindow* TWindowManager::GetTopModalWindow() const {
  return mModalStack.empty() ? nullptr : mModalStack.front();
}

// mFocus is set before the window is told, so a handler that moves the focus on again has the last
// word. The previous window is not notified here; null simply clears the focus.
void TWindowManager::SetFocus(TWindow* window) {
  TWindow* previous = mFocus;
  mFocus = window;
  if (window) window->OnSetFocus(previous);
}

void TWindowManager::PushModal(TModalWindow* modal) {
  // The new layer takes the mouse from whoever held it. The list is swapped out first because
  // OnMouseLeave may add or remove listeners, which would otherwise alter the list being walked.
  if (!mMouseListeners.empty()) {
    TListenerList listeners;
    listeners.swap(mMouseListeners);
    mListenersChanged = true;
    for (TWindow* w : listeners) w->OnMouseLeave();
  }
  TModalWindow* previousTop = GetTopModalWindow();
  mModalStack.push_front(modal);
  // The new layer becomes a child of the old top, so following parents from the top leads down the
  // stack; PopModal and the flag clearing in DrawStack rely on this. The old top's clock stands
  // still until PopModal starts it again.
  if (previousTop) {
    previousTop->AdoptChild(modal, false);
    previousTop->GetClock()->Pause();
  }
  SetFocus(modal);
  // The next idle event replays the pointer's place to the new layer.
  mPointerUnseen = true;
  if (mScript) mScript->NewModalWindow(modal);
  modal->OnNewParent();
  // A layer still without a width after OnNewParent takes its parent's whole size, height
  // included.
  if (modal->GetWindowWidth() == 0 && modal->GetParent())
    modal->SetWindowSize(modal->GetParent()->GetWindowWidth(), modal->GetParent()->GetWindowHeight());
  InvalidateScreen();
}

// Removes the top layer without restarting the clock of the one below, which PopModal does once
// after its last pop. The layer is only queued for deletion, so it can still be used in the rest
// of this method.
void TWindowManager::_PopModal() {
  if (mModalStack.empty()) return;
  TModalWindow* top = mModalStack.front();
  mLayoutLog.Forget(top);
  if (TWindow* parent = top->GetParent()) parent->OrphanChild(top);
  SafeDestroyWindow(top);
  mModalStack.pop_front();
  top->DestroyTasks();
  // SafeDestroyWindow has cleared a focus that lay inside the popped layer, so the new top takes
  // it here; keys would otherwise have just the fallback in HandleEvent.
  if (TModalWindow* newTop = GetTopModalWindow()) {
    if (mScript) mScript->NewModalWindow(newTop);
    SetFocus(newTop);
  } else if (mScript) {
    mScript->NewModalWindow(nullptr);
  }
  // The children are visited last, when stack, script and focus already show the new top.
  TModalPoppedSpider popped;
  top->ForEachChild(&popped, false);
  InvalidateScreen();
  // Stops a DrawLayer in progress, whose iterators may no longer be valid, and makes DrawStack ask
  // for another frame.
  mStackChanged = true;
  mPointerUnseen = true;
}

// Closes the named layer and all those above it. With dialog, menu and screen on the stack, top
// first, "menu" pops the dialog and then the menu. A name that matches nothing pops nothing.
void TWindowManager::PopModal(str nameOrId) {
  TModalWindow* top = GetTopModalWindow();
  if (!top) return;
  for (TWindow* w = top; w; w = w->GetParent()) {
    if (!(w->GetName() == nameOrId) && !(w->GetIdText() == nameOrId)) continue;
    while (!mModalStack.empty()) {
      TModalWindow* popped = mModalStack.front();
      _PopModal();
      // Comparing the address still works after the pop because deletion is deferred.
      if (popped == w) break;
    }
    break;
  }
  // Undoes the pause from PushModal for the layer that is on top now.
  if (TModalWindow* newTop = GetTopModalWindow()) newTop->GetClock()->Start();
}

// PushModal already ran OnNewParent, but before the size was known, so it runs again once the
// viewport's size is set. Negative extents become 0, since converting them to unsigned would give
// huge sizes.
void TWindowManager::SetScreen(TScreen* screen) {
  mScreen = screen;
  PushModal(screen);
  TRect viewport;
  TWindowPainter::Current()->GetViewport(&viewport);
  screen->SetWindowSize(unsigned(viewport.Width() < 0 ? 0 : viewport.Width()),
                        unsigned(viewport.Height() < 0 ? 0 : viewport.Height()));
  screen->OnNewParent();
}

// Just drops the pointers: the layer is being destroyed, so none of the steps of a normal pop are
// taken.
void TWindowManager::ForgetModal(TModalWindow* modal) {
  mModalStack.remove(modal);
  mLayoutLog.Forget(modal);
}

// ---- Overlays and mouse listeners ----

void TWindowManager::AdoptOverlayWindow(TWindow* window) {
  // The manager owns the overlay from here until OrphanOverlayWindow; its destructor deletes those
  // left. The newest is at the front and is offered the mouse first.
  mOverlays.push_front(window);
  InvalidateScreen();
}

// Hands the overlay back without deleting it; false means it was not in the list and nothing
// changed.
bool TWindowManager::OrphanOverlayWindow(TWindow* window) {
  auto it = std::find(mOverlays.begin(), mOverlays.end(), window);
  if (it == mOverlays.end()) return false;
  mOverlays.erase(it);
  InvalidateScreen();
  return true;
}

void TWindowManager::AddMouseListener(TWindow* window) {
  // A window is listed once at most. New listeners go to the front, so one added during a walk,
  // which moves towards the back, is not visited by that walk.
  if (!IsMouseListener(window)) mMouseListeners.push_front(window);
}

void TWindowManager::RemoveMouseListener(TWindow* window) {
  auto it = std::find(mMouseListeners.begin(), mMouseListeners.end(), window);
  if (it != mMouseListeners.end()) mMouseListeners.erase(it);
  // Set even when the window was not listed; that costs a walk no more than one extra check.
  mListenersChanged = true;
}

void TWindowManager::SetMouseListener(TWindow* window, bool listening) {
  if (listening)
    AddMouseListener(window);
  else
    RemoveMouseListener(window);
}

bool TWindowManager::IsMouseListener(TWindow* window) const {
  return std::find(mMouseListeners.begin(), mMouseListeners.end(), window) != mMouseListeners.end();
}

// The pointer is looked up by address and never dereferenced, as the window may be gone. If it no
// longer listens the walk ends there, and listeners behind it do not get this event.
TWindow* TWindowManager::NextListenerWindow(TWindow* next) {
  mListenersChanged = false;
  return next && IsMouseListener(next) ? next : nullptr;
}

// ---- Messages ----

void TWindowManager::PostWindowMessage(TMessage* message) {
  if (message) mMessages.push_back(message);
}

void TWindowManager::PostWindowMessage(std::unique_ptr<TMessage> message) { PostWindowMessage(message.release()); }

void TWindowManager::DispatchMessages() {
  // Each message leaves the queue before its handler runs. Messages posted by handlers join the
  // end and are dispatched in this same loop, so a handler that always posts another would keep it
  // from ending.
  while (!mMessages.empty()) {
    TMessage* message = mMessages.front();
    mMessages.pop_front();
    DispatchWindowMessage(message);
  }
}

// Consumes the message. The receiver is its target, else the focus window, else the top layer;
// with none of them it is deleted. Quitting comes first, so it works without any window.
void TWindowManager::DispatchWindowMessage(TMessage* message) {
  if (message->GetKind() == TMessage::kQuitNow) {
    delete message;
    TWindowPlatformLink::Current()->Exit(0);
    return;
  }
  TWindow* from = message->GetTarget();
  if (!from) from = mFocus;
  if (!from) from = GetTopModalWindow();
  if (from)
    from->SendWindowMessage(message);
  else
    delete message;
}

// ---- Deferred destruction ----

bool TWindowManager::IsPendingDestroy(TWindow* window) const {
  return std::find(mDestroyed.begin(), mDestroyed.end(), window) != mDestroyed.end();
}

void TWindowManager::SafeDestroyWindow(TWindow* window) {
  if (!window) return;
  // A window asked to go twice is queued once; a second entry would delete it twice.
  if (!IsPendingDestroy(window)) mDestroyed.push_back(window);
  // Queued messages for the window or its descendants lose their target but stay in the queue, so
  // they later go to the focus window or the top layer.
  for (TMessage* message : mMessages) {
    if (message->GetTarget() && IsInside(message->GetTarget(), window)) message->SetTarget(nullptr);
  }
  mMouseListeners.remove(window);
  mListenersChanged = true;
  // Keys and untargeted messages must not go on reaching a window that has
  // left the tree.
  if (mFocus && IsInside(mFocus, window)) mFocus = nullptr;
}

// Called when a window is deleted, so the pointer serves for comparison and removal here. It also
// takes the window out of mDestroyed, which prevents a second deletion if it was queued but
// deleted some other way.
void TWindowManager::OnDestroyWindow(TWindow* window) {
  if (mFocus == window) mFocus = nullptr;
  mMouseListeners.remove(window);
  mListenersChanged = true;
  for (TModalWindow* layer : mModalStack) {
    if (layer->GetDefaultFocus() == window) layer->SetDefaultFocus(nullptr);
  }
  // Nothing the manager keeps may point at a window that is gone, however
  // it was deleted.
  for (TMessage* message : mMessages) {
    if (message->GetTarget() == window) message->SetTarget(nullptr);
  }
  mDestroyed.remove(window);
  mOverlays.remove(window);
  if (static_cast<TWindow*>(mScreen) == window) mScreen = nullptr;
  if (mScript) mScript->OnWindowDestroyed(window);
}

void TWindowManager::ClearDestroyedWindows() {
  if (mDestroyed.empty()) return;
  // Taken from the front one by one rather than by iterator, because deleting a window calls
  // OnDestroyWindow, which edits this list, and may queue more windows.
  while (!mDestroyed.empty()) {
    TWindow* window = mDestroyed.front();
    mDestroyed.pop_front();
    delete window;
  }
  InvalidateScreen();
}

// ---- Events ----

void TWindowManager::HandleEvent(TEvent* event) {
  if (event->type == TEvent::kIgnored) return;
  if (event->type == TEvent::kReleaseBackground) mBackground.reset();
  if (event->type == TEvent::kCloseRequest && mScript) mScript->Resume(0);
  // Queued windows are freed before this event reaches a window, so routing below does not meet
  // them.
  ClearDestroyedWindows();
  if (mModalStack.empty()) return;
  // Handlers get a copy, so their changes do not reach the caller's event; the default case alone
  // passes the original.
  TEvent copy = *event;
  TModalWindow* top = mModalStack.front();
  if (!top) {
    TWindowPlatformLink::Current()->Exit(0);
    return;
  }
  switch (event->type) {
    case TEvent::kIdle:
      // Tasks and messages go before drawing so that the frame shows their results; the second
      // dispatch handles what drawing and its tasks posted.
      top->DoModalProcess(TTask::kEventPass);
      DispatchMessages();
      if (mPointerUnseen) ShowPointerToNewTop();
      DrawStack();
      DispatchMessages();
      break;
    case TEvent::kRedrawNow:
      // Requests a whole frame, but DrawStack still applies its pace. If the frame is not due yet,
      // the request stays set for a later idle event.
      InvalidateScreen();
      DispatchMessages();
      DrawStack();
      DispatchMessages();
      break;
    case TEvent::kKeyDown:
    case TEvent::kKeyUp:
    case TEvent::kChar:
    case TEvent::kUnicodeChar:
      (mFocus ? mFocus : top)->HandleEvent(&copy, false);
      DispatchMessages();
      break;
    case TEvent::kMouseLeave:
      // The last place is out of date now, so ShowPointerToNewTop must not replay it.
      mPointerKnown = false;
      if (!mMouseListeners.empty()) WalkListeners(copy);
      DispatchMessages();
      break;
    case TEvent::kMouseDown:
    case TEvent::kExtendedMouse:
    case TEvent::kMouseUp:
    case TEvent::kMouseMove:
    case TEvent::kHover:
      mPointer = TPoint(copy.x, copy.y);
      mPointerKnown = true;
      RouteMouse(copy);
      break;
    case TEvent::kActivation:
      break;
    default:
      DispatchMessages();
      top->HandleEvent(event, false);
      break;
  }
}

// Finds the child under the point, or the root itself when there is none. The client point is
// converted afresh from screen coordinates, since the hit window has its own origin.
TWindow* TWindowManager::HitWindow(TWindow* root, const TPoint& screenPoint, TPoint* client) {
  TPoint local = screenPoint;
  root->ScreenToClient(&local);
  TWindow* hit = root->ChildWindowFromPoint(local, -1);
  if (!hit) hit = root;
  *client = screenPoint;
  hit->ScreenToClient(client);
  return hit;
}

bool TWindowManager::DeliverMouse(TWindow* window, const TEvent& event, const TPoint& client) {
  TEvent copy = event;
  copy.x = client.x;
  copy.y = client.y;
  return window->HandleEvent(&copy, false);
}

// Listeners come first and normally keep the event to themselves. Otherwise it goes to the
// overlays, if they take the mouse, until one handles it, and then to the top layer.
void TWindowManager::RouteMouse(const TEvent& event) {
  if (!mMouseListeners.empty()) {
    TModalWindow* before = GetTopModalWindow();
    WalkListeners(event);
    // A move that took the pointer off the last listener also reaches the
    // window now under it: otherwise that window never sees the pointer
    // arrive, and a sprite button there, which takes a press only once
    // hovered, ignores the click that follows.
    if (event.type != TEvent::kMouseMove || !mMouseListeners.empty() || GetTopModalWindow() != before) return;
  }
  if (event.type == TEvent::kMouseMove && TWindowPlatformLink::Current()->GetCursorMode() == 1) return;
  TPoint point(event.x, event.y);
  bool overlayMouse = OverlayMouse();
  bool handled = false;
  if (overlayMouse) {
    // A copy, because a handler may adopt or orphan overlays during the loop.
    std::vector<TWindow*> overlays(mOverlays.begin(), mOverlays.end());
    for (TWindow* overlay : overlays) {
      TPoint client;
      TWindow* hit = HitWindow(overlay, point, &client);
      if ((handled = DeliverMouse(hit, event, client))) break;
    }
  }
  // Read after the overlays ran, as one of their handlers may have pushed or popped a layer.
  TModalWindow* top = GetTopModalWindow();
  if (!handled && top) {
    TPoint client;
    TWindow* hit = HitWindow(top, point, &client);
    handled = DeliverMouse(hit, event, client);
  }
  if (!handled && overlayMouse && event.type == TEvent::kMouseUp)
    PostWindowMessage(std::make_unique<TMessage>(TMessage::kPressAnyKey, "mouse:up"));
  DispatchMessages();
}

void TWindowManager::ShowPointerToNewTop() {
  // Cleared before routing, so that a layer pushed in response to this move sets it again and gets
  // its own turn.
  mPointerUnseen = false;
  // A window that listens to the mouse holds it (a drag goes on).
  if (!mPointerKnown || !mMouseListeners.empty() || mModalStack.empty()) return;
  TEvent move;
  move.type = TEvent::kMouseMove;
  move.x = mPointer.x;
  move.y = mPointer.y;
  RouteMouse(move);
}

void TWindowManager::WalkListeners(const TEvent& event) {
  mListenersChanged = false;
  TModalWindow* firstTop = GetTopModalWindow();
  TPoint point(event.x, event.y);
  int cursorMode = TWindowPlatformLink::Current()->GetCursorMode();
  TWindow* window = mMouseListeners.empty() ? nullptr : mMouseListeners.front();
  while (window) {
    auto at = std::find(mMouseListeners.begin(), mMouseListeners.end(), window);
    TWindow* next = nullptr;
    // The successor is noted before the window is called, because the window may remove itself and
    // its place in the list would be lost.
    if (at != mMouseListeners.end() && std::next(at) != mMouseListeners.end()) next = *std::next(at);
    if (event.type == TEvent::kMouseLeave) {
      window->OnMouseLeave();
    } else {
      TRect rect;
      window->GetWindowRect(&rect);
      bool listening = true;
      // With cursor mode 0, a listener the pointer has left is told so first. It gets the event as
      // well if it goes on listening, as a window being dragged would need.
      if (!rect.Contains(point) && cursorMode == 0) {
        window->OnMouseLeave();
        listening = IsMouseListener(window);
      }
      if (listening) {
        TPoint client = point;
        // In any other cursor mode a move keeps its x and y as they came, without conversion to
        // the window's coordinates.
        if (!(event.type == TEvent::kMouseMove && cursorMode != 0)) window->ScreenToClient(&client);
        DeliverMouse(window, event, client);
      }
    }
    // A changed top layer ends the walk: the remaining listeners were gathered for the old one.
    if (GetTopModalWindow() != firstTop) break;
    if (mListenersChanged) next = NextListenerWindow(next);
    window = next;
  }
  DispatchMessages();
}

// ---- Drawing ----

void TWindowManager::InvalidateRegion(const TRect& rect) {
  // The first request starts a region and later ones widen it to a rectangle spanning both. If a
  // whole frame is already requested, the region adds nothing.
  if (rect.IsEmpty()) return;
  if (!mInvalid) {
    mInvalid = true;
    mRegionOnly = true;
    mRegion = rect;
  } else if (mRegionOnly) {
    mRegion.Union(mRegion, rect);
  }
}

int32_t TWindowManager::MsUntilIdleWork(int32_t passPaceMs) const {
  if (!mDestroyed.empty() || !mMessages.empty()) return 0;
  if (mModalStack.empty()) return TTask::kNeverReady;
  TModalWindow* top = mModalStack.front();
  if (!top) return 0;  // the next event ends the program
  int32_t wait = top->GetTaskList() ? top->GetTaskList()->MsUntilReady(passPaceMs) : TTask::kNeverReady;
  TWindowPlatformLink* link = TWindowPlatformLink::Current();
  // Uses the same conditions as DrawStack; a request that cannot be drawn now must not cause a
  // wait of 0 again and again. The pacer is copied so that asking does not change the real one.
  // With a task due in 40 ms and a frame in 5, the result is 5.
  if (mInvalid && !mMoviePlaying && link->GetDisplayReady()) {
    TFramePacer pacer = mPacer;
    pacer.SetPeriodUs(FramePeriodUs(link));
    wait = SoonerWait(wait, pacer.MsUntilDue(link->Timer()));
  }
  return wait;
}

// Draws at most one frame, and only if one is requested, the display is ready and the pace allows
// it. Otherwise mInvalid stays set and a later event tries again.
void TWindowManager::DrawStack() {
  mStackChanged = false;
  if (mMoviePlaying) return;
  TWindowPlatformLink* link = TWindowPlatformLink::Current();
  if (!mInvalid || !link->GetDisplayReady()) return;
  uint32_t now = link->Timer();
  mPacer.SetPeriodUs(FramePeriodUs(link));
  if (!mPacer.IsDue(now)) return;
  // Counted before painting, so if BeginDraw fails the next attempt waits for the pace too.
  mPacer.FrameBegun(now);
  if (!mModalStack.empty()) {
    // Starts at the bottom layer because each pushed layer is a child of the one below, which puts
    // the whole stack in one tree.
    TWindowClearFlags clearCached(~unsigned(TWindow::kWindowCached), true);
    clearCached.Process(mModalStack.back());
  }
  TModalWindow* top = GetTopModalWindow();
  if (!top) return;
  if (link->GetDisplayReady()) {
    // These tasks may still change the stack. DrawLayer then draws nothing, and the check at the
    // end asks for a new frame.
    link->RunPlatformTasks(TTask::kDrawPass);
    top->DoModalProcess(TTask::kDrawPass);
  }
  TWindowPainter* painter = TWindowPainter::Current();
  bool limited = false;
  // With a background texture the lower layers are drawn into it, and the back buffer gets the
  // screen, the top layer and the overlays. Such a frame is a full one, whatever region was
  // requested.
  if (mBackground) {
    if (painter->BeginRenderTarget(mBackground)) {
      DrawLayer(TWindow::kDrawBackground);
      painter->EndRenderTarget();
    }
    if (painter->BeginDraw()) {
      // Cleared before the windows draw, so that a redraw requested while drawing survives and
      // leads to another frame.
      mInvalid = false;
      mRegionOnly = false;
      if (mScreen) mScreen->DoDraw(TWindow::kDrawNormal);
      DrawLayer(TWindow::kDrawForeground);
      std::vector<TWindow*> overlays(mOverlays.begin(), mOverlays.end());
      for (TWindow* overlay : overlays) overlay->DoDraw(TWindow::kDrawNormal);
      painter->EndDraw();
      NoteFramePresented(link);
    }
  } else if (mRegionOnly ? painter->BeginRegionDraw(mRegion, &limited) : painter->BeginDraw()) {
    mInvalid = false;
    mRegionOnly = false;
    mDrawingRegion = limited;
    // Copied because InvalidateRegion may start a new mRegion while this frame is being drawn.
    mDrawRegion = mRegion;
    DrawLayer(TWindow::kDrawNormal);
    std::vector<TWindow*> overlays(mOverlays.begin(), mOverlays.end());
    for (TWindow* overlay : overlays) overlay->DoDraw(TWindow::kDrawNormal);
    mDrawingRegion = false;
    painter->EndDraw();
    NoteFramePresented(link);
  }
  mLayoutLog.Update(GetTopModalWindow());
  // A layer popped by the draw-pass tasks or while drawing asked for a
  // redraw before this frame cleared the request: ask again, or the new
  // stack would wait for an unrelated change.
  if (mStackChanged) InvalidateScreen();
}

void TWindowManager::NoteFramePresented(TWindowPlatformLink* link) {
  ++mFramesPresented;
  // The times form a ring: frame 9 goes to slot 1 and overwrites frame 1.
  mFrameTimes[mFramesPresented % kFrameTimesKept] = link->Timer();
}

uint32_t TWindowManager::GetFrameTime(unsigned frame) const {
  // After 10 frames, 3 to 10 are known: 10 - 3 is 7, while 10 - 2 is 8 and gives 0. Testing frame
  // against the count first keeps the unsigned subtraction from wrapping.
  if (frame == 0 || frame > mFramesPresented || mFramesPresented - frame >= kFrameTimesKept) return 0;
  return mFrameTimes[frame % kFrameTimesKept];
}

bool TWindowManager::CanPresentFrames() const {
  return !mMoviePlaying && TWindowPlatformLink::Current()->GetDisplayReady();
}

void TWindowManager::DrawLayer(TWindow::EDrawMode mode) {
  if (mStackChanged || !TWindowPlatformLink::Current()->HasPlatform()) return;
  if (mModalStack.empty()) return;
  if (mode == TWindow::kDrawForeground || mTopModalOnly) {
    mModalStack.front()->DoDraw(mode);
    return;
  }
  // Searches from the top for an opaque layer of the screen's size, which hides all below it, and
  // falls back to the bottom layer. With dialog, opaque menu and screen, the menu is drawn and
  // then the dialog.
  auto lowest = std::prev(mModalStack.end());
  for (auto it = mModalStack.begin(); it != mModalStack.end(); ++it) {
    TModalWindow* layer = *it;
    if (mScreen && layer->HasFlag(TWindow::kWindowOpaque) &&
        layer->GetWindowWidth() == mScreen->GetWindowWidth() &&
        layer->GetWindowHeight() == mScreen->GetWindowHeight()) {
      lowest = it;
      break;
    }
  }
  TModalWindow* top = mModalStack.front();
  for (auto it = lowest;; --it) {
    TModalWindow* layer = *it;
    // Worked out before DoDraw, since drawing may pop the layer and invalidate the iterator. The
    // loop leaves here instead of stepping back past begin.
    bool last = it == mModalStack.begin();
    // The background pass leaves out the top layer, which the foreground pass draws.
    if (!(mode == TWindow::kDrawBackground && layer == top)) layer->DoDraw(mode);
    if (mStackChanged || last) break;
  }
}
