#pragma once
// Turns SDL events into engine events. Pure apart from the pending UTF-16
// high surrogate it keeps between text notices, so it runs without a display.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "core/base/event.h"

// What the platform layer knows at the moment an event is translated.
struct TInputState {
  int32_t modifiers = 0;  // keyboard state now: 1 shift, 2 control, 4 option
  int32_t mouseX = 0;     // pointer now, main-window content coordinates
  int32_t mouseY = 0;
  bool vxUnicode = false;       // text arrives as Unicode characters (type 14)
  bool tarquilUnicode = false;  // text arrives as 8-bit characters (type 13)
  bool flashPlaying = false;    // a movie blocks the full-screen toggle
  uint32_t mainWindowId = 0;    // window notices of other windows are ignored
};

// Side effects the platform layer performs for a translated event.
enum EPlatformAction : unsigned {
  kActionNone = 0,
  kActionToggleFullscreen = 1u << 0,
  kActionToggleHUD = 1u << 1,
  kActionCloseRequest = 1u << 2,
  kActionActivate = 1u << 3,     // application came to the front
  kActionDeactivate = 1u << 4,   // application went to the back
  kActionCollapse = 1u << 5,     // main window minimised
  kActionExpand = 1u << 6,       // main window restored
  kActionInvalidateScreen = 1u << 9,
  kActionMouseEntered = 1u << 10,
  kActionMouseExited = 1u << 11,
  kActionRebuildDisplay = 1u << 12,
};

struct TTranslation {
  // Records in the order they go onto the event queue; the queue hands out
  // the last one first. Empty only for a text notice that completes nothing.
  std::vector<TEvent> events;
  unsigned actions = kActionNone;
};

// Hardware key codes of the first four function keys, which the engine turns
// into the letters 'p' to 's'.
enum EFunctionKeyCode { kKeyCodeF1 = 122, kKeyCodeF2 = 120, kKeyCodeF3 = 99, kKeyCodeF4 = 118 };

// The character a key produces before upper-casing (0 for none), in the
// codes the windows expect: 13 return, 27 escape, 8 backspace, 127 delete,
// 28 to 31 the arrows, 16 any function key. *keyCode receives the function
// key's hardware code (0 for other keys).
int32_t KeyCharacter(const SDL_Keysym& key, int32_t modifiers, int32_t* keyCode);

class TEventTranslator {
 public:
  TTranslation Translate(const SDL_Event& event, const TInputState& state);
  // One UTF-16 code unit of typed text.
  void TranslateTextUnit(uint16_t unit, const TInputState& state, TTranslation* out);
  uint16_t PendingHighSurrogate() const { return mPendingHigh; }

 private:
  TEvent Translated(int32_t type, int32_t key, int32_t x, int32_t y, const TInputState& s) const;
  void TranslateKeyDown(const SDL_KeyboardEvent& key, const TInputState& s, TTranslation* out);
  void TranslateKeyUp(const SDL_KeyboardEvent& key, const TInputState& s, TTranslation* out);
  void TranslateText(const char* utf8, const TInputState& s, TTranslation* out);
  void TranslateButton(const SDL_MouseButtonEvent& button, bool down, const TInputState& s,
                       TTranslation* out);
  void TranslateWheel(const SDL_MouseWheelEvent& wheel, const TInputState& s, TTranslation* out);
  void TranslateWindow(const SDL_WindowEvent& window, const TInputState& s, TTranslation* out);

  uint16_t mPendingHigh = 0;
};
