#pragma once
// One input or system event as the platform hands it to the game loop.
#include <cstdint>

// Codes carried in the key field of extended mouse events; the platform
// facade offers them too (TPlatform::kWheelUp).
struct TExtendedMouseCodes {
  enum ExtendedMouseEvents {
    kSecondaryUp = 0,
    kSecondaryDown = 1,
    kTertiaryUp = 2,
    kTertiaryDown = 3,
    kWheelUp = 4,
    kWheelDown = 5,
    kWheelRight = 6,
    kWheelLeft = 7,
  };
};

struct TEvent {
  // Type numbers; what each means to the windows is the window manager's business.
  enum EType : int32_t {
    kIdle = 1,
    kIgnored = 2,
    kCloseRequest = 3,
    kQuit = 4,
    kMouseDown = 5,
    kExtendedMouse = 6,
    kMouseUp = 7,
    kMouseMove = 8,
    kMouseLeave = 9,
    kHover = 10,
    kKeyDown = 11,
    kKeyUp = 12,
    kChar = 13,
    kUnicodeChar = 14,
    kRedrawNow = 15,
    kReleaseBackground = 17,
    kActivation = 18,
    kDisplayModeChanged = 19,
  };

  // Bits of the modifiers field.
  enum EModifier : int32_t {
    kShiftKey = 1,
    kControlKey = 2,
    kOptionKey = 4,
  };

  // Key characters the windows test for.
  static constexpr int32_t kEnter = 13;
  static constexpr int32_t kEscape = 27;
  static constexpr int32_t kDelete = 127;
  static constexpr int32_t kLeft = 28;
  static constexpr int32_t kRight = 29;
  static constexpr int32_t kPaste = 0;

  int32_t type = kIdle;
  int32_t key = 0;  // key character, code point or extended-mouse sub-code
  int32_t x = 0;    // main-window content coordinates
  int32_t y = 0;
  int32_t modifiers = 0;
};

inline bool operator==(const TEvent& a, const TEvent& b) {
  return a.type == b.type && a.key == b.key && a.x == b.x && a.y == b.y &&
         a.modifiers == b.modifiers;
}
inline bool operator!=(const TEvent& a, const TEvent& b) { return !(a == b); }
