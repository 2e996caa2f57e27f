// ctest-labels: foundation;display
#include <gtest/gtest.h>

#include "support/e2e_fixture.h"
#include "support/test_support.h"
// Xlib after gtest and the harness: its macros (None, Bool) clash with their names.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

// The few Xlib calls the test needs, loaded at run time so that the test
// links like every other one.
struct Xlib {
  void* lib = dlopen("libX11.so.6", RTLD_NOW);
  template <typename F>
  F Get(const char* name) {
    return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
  }
  decltype(&XOpenDisplay) OpenDisplay = Get<decltype(&XOpenDisplay)>("XOpenDisplay");
  decltype(&XCloseDisplay) CloseDisplay = Get<decltype(&XCloseDisplay)>("XCloseDisplay");
  decltype(&XQueryTree) QueryTree = Get<decltype(&XQueryTree)>("XQueryTree");
  decltype(&XFetchName) FetchName = Get<decltype(&XFetchName)>("XFetchName");
  decltype(&XFree) Free = Get<decltype(&XFree)>("XFree");
  decltype(&XGetWindowAttributes) GetAttributes =
      Get<decltype(&XGetWindowAttributes)>("XGetWindowAttributes");
  decltype(&XInternAtom) InternAtom = Get<decltype(&XInternAtom)>("XInternAtom");
  decltype(&XSendEvent) SendEvent = Get<decltype(&XSendEvent)>("XSendEvent");
  decltype(&XFlush) Flush = Get<decltype(&XFlush)>("XFlush");
  decltype(&XSync) Sync = Get<decltype(&XSync)>("XSync");
  decltype(&XSetErrorHandler) SetErrorHandler = Get<decltype(&XSetErrorHandler)>("XSetErrorHandler");
  decltype(&XGetWindowProperty) GetProperty = Get<decltype(&XGetWindowProperty)>("XGetWindowProperty");
  bool Ok() const {
    return OpenDisplay && QueryTree && FetchName && SendEvent && InternAtom && Sync && SetErrorHandler &&
           GetProperty;
  }
};

// The program opens and closes windows of its own while it starts (SDL's
// OpenGL set-up does): a window listed by XQueryTree may be gone by the next
// request. Xlib's default handler would end the test process (leaving the
// game running); a gone window simply does not match.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The process id the window's owner recorded in _NET_WM_PID, or -1.
long WindowPid(Xlib& x, Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (x.GetProperty(display, window, x.InternAtom(display, "_NET_WM_PID", False), 0, 1, False, AnyPropertyType,
                    &type, &format, &items, &after, &data) == Success &&
      data != nullptr && format == 32 && items == 1)
    pid = *reinterpret_cast<long*>(data);
  if (data != nullptr) x.Free(data);
  return pid;
}

// A viewable top-level window of process owner whose title is name, or 0.
Window FindWindow(Xlib& x, Display* display, const char* name, pid_t owner) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!x.QueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* title = nullptr;
    XWindowAttributes attributes;
    if (x.FetchName(display, children[i], &title) && title != nullptr) {
      if (std::strcmp(title, name) == 0 && WindowPid(x, display, children[i]) == owner &&
          x.GetAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
        found = children[i];
      x.Free(title);
    }
  }
  if (children != nullptr) x.Free(children);
  x.Sync(display, False);  // errors of this pass are handled before the caller trusts found
  return found;
}

// What a window manager sends when the user clicks the close box.
void SendDeleteWindow(Xlib& x, Display* display, Window window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = x.InternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(x.InternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  x.SendEvent(display, window, False, NoEventMask, &event);
  x.Flush(display);
}

class PlayTest : public testsupport::TGameTest {};

const char* const kTitle = "Odette Hollis under test";

TEST_F(PlayTest, WindowStaysUpUntilClosedAndConfirmedThenExitsZero) {
  Xlib x;
  ASSERT_TRUE(x.Ok()) << "libX11 not found";
  // The close box opens the quit confirmation; these clicks land on its Yes
  // button once it is up and on nothing before.
  testsupport::TInputScript input = Input();
  for (int i = 0; i < 60; ++i) input.Wait(500).Click(310, 330);
  // The title is the string "windowtitle" of the data.
  std::string strings = testsupport::ReadFile(Asset("strings.xml"));
  size_t title = strings.find(">Odette Hollis<");
  ASSERT_NE(title, std::string::npos);
  strings.replace(title + 1, 13, kTitle);
  ASSERT_TRUE(testsupport::WriteFile(Asset("strings.xml"), strings));
  // On the real clock, as a person plays.
  mClock = EClock::kReal;
  ASSERT_TRUE(Start(input));
  x.SetErrorHandler(IgnoreXError);
  Display* display = x.OpenDisplay(DisplayName().c_str());
  ASSERT_NE(display, nullptr);
  Window window = 0;
  for (int i = 0; i < int(kStartSeconds * 20) && window == 0; ++i) {
    window = FindWindow(x, display, kTitle, Run().Pid());
    if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_NE(window, 0u) << "no window appeared";
  XWindowAttributes attributes;
  ASSERT_TRUE(x.GetAttributes(display, window, &attributes));
  EXPECT_EQ(attributes.width, 800);
  EXPECT_EQ(attributes.height, 600);

  // Nothing ends it on its own.
  ASSERT_EQ(WaitForExit(1), -1) << "the game ended on its own";
  SendDeleteWindow(x, display, window);
  EXPECT_EQ(WaitForExit(), 0);
  x.CloseDisplay(display);
}

}  // namespace
