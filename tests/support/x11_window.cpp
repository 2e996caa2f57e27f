/*
 * Asks the X server for the direct children of the root window and reports the place of the first
 * one whose name matches exactly. The connection is opened and closed within each call, so no
 * state is kept between calls.
 */
#include "support/x11_window.h"

#include <X11/Xlib.h>

#include <memory>

namespace testsupport {

namespace {

struct TDisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

// A window without a name counts as no match. Xlib allocates the fetched string, so it is freed
// once compared.
bool HasName(Display* display, Window window, const std::string& name) {
  char* fetched = nullptr;
  if (!XFetchName(display, window, &fetched) || !fetched) return false;
  const bool same = name == fetched;
  XFree(fetched);
  return same;
}

}  // namespace

std::optional<TWindowPlace> FindWindowPlace(const std::string& displayName, const std::string& name) {
  std::unique_ptr<Display, TDisplayCloser> display(XOpenDisplay(displayName.c_str()));
  if (!display) return std::nullopt;
  Window root = DefaultRootWindow(display.get()), parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display.get(), root, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<TWindowPlace> place;
  for (unsigned i = 0; i < count && !place; ++i) {
    // The attributes are relative to the parent, which is the root here, so x and y are screen
    // positions.
    XWindowAttributes attributes;
    if (!HasName(display.get(), children[i], name) || !XGetWindowAttributes(display.get(), children[i], &attributes))
      continue;
    place = TWindowPlace{attributes.x, attributes.y, attributes.width, attributes.height};
  }
  // The list stays null when the root has no children.
  if (children) XFree(children);
  return place;
}

}  // namespace testsupport
