/*
 * Turns one SDL event into engine event records plus action bits that the caller has to carry out.
 * Translate picks a helper by SDL type, and the helpers append to one shared result; whatever left
 * no record gets an idle one, text notices excepted. Keys are first reduced to a character, which
 * then leaves as key records or takes the text path, depending on the two unicode flags.
 * Modifiers, flags and window id come from the caller's input state. A high surrogate is
 * remembered between text units, so events must be translated in arrival order.
 */
#include "sdl/eventtranslate.h"

#include "core/base/event.h"
#include "core/base/str.h"

namespace {

// Shared by all function keys; the separate key code tells them apart and is 0 past F4.
constexpr int32_t kFunctionKeyChar = 16;

// Touches ASCII a to z only, so control codes and other characters pass through unchanged.
int32_t UpperCased(int32_t ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }

int32_t FunctionKeyCode(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_F1: return kKeyCodeF1;
    case SDLK_F2: return kKeyCodeF2;
    case SDLK_F3: return kKeyCodeF3;
    case SDLK_F4: return kKeyCodeF4;
    default: return 0;
  }
}

// Two ranges, because SDL's codes for F13 to F24 do not follow directly on F12.
bool IsFunctionKey(SDL_Keycode sym) {
  return (sym >= SDLK_F1 && sym <= SDLK_F12) || (sym >= SDLK_F13 && sym <= SDLK_F24);
}

// The letter a function key stands for; 0 for keys past F4.
int32_t FunctionKeyLetter(int32_t keyCode) {
  switch (keyCode) {
    case kKeyCodeF1: return 'p';
    case kKeyCodeF2: return 'q';
    case kKeyCodeF3: return 'r';
    case kKeyCodeF4: return 's';
    default: return 0;
  }
}

}  // namespace

// Returns 0 for a key without a character here, which callers treat as nothing typed. keyCode is
// cleared first and becomes nonzero only for F1 to F4.
int32_t KeyCharacter(const SDL_Keysym& key, int32_t modifiers, int32_t* keyCode) {
  *keyCode = 0;
  if (IsFunctionKey(key.sym)) {
    *keyCode = FunctionKeyCode(key.sym);
    return kFunctionKeyChar;
  }
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return TEvent::kEnter;
    case SDLK_ESCAPE: return TEvent::kEscape;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_DELETE: return TEvent::kDelete;
    case SDLK_LEFT: return TEvent::kLeft;
    case SDLK_RIGHT: return TEvent::kRight;
    case SDLK_UP: return 30;
    case SDLK_DOWN: return 31;
    case SDLK_HOME: return 1;
    case SDLK_END: return 4;
    case SDLK_PAGEUP: return 11;
    case SDLK_PAGEDOWN: return 12;
    default: break;
  }
  // SDL places keypad 0 after keypad 9, so it needs its own test. Keypad 3 gives '1' + 2, which is
  // '3'.
  if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_9) return '1' + (key.sym - SDLK_KP_1);
  if (key.sym == SDLK_KP_0) return '0';
  if (key.sym < 32 || key.sym > 126) return 0;
  int32_t ch = key.sym;
  // The key symbol is the unshifted key, and Shift changes letters only: Shift+a gives 'A', but
  // Shift+1 stays '1'.
  if ((modifiers & TEvent::kShiftKey) != 0) ch = UpperCased(ch);
  return ch;
}

TEvent TEventTranslator::Translated(int32_t type, int32_t key, int32_t x, int32_t y,
                                    const TInputState& s) const {
  TEvent e;
  e.type = type;
  e.key = key;
  e.x = x;
  e.y = y;
  e.modifiers = s.modifiers;
  return e;
}

TTranslation TEventTranslator::Translate(const SDL_Event& event, const TInputState& state) {
  TTranslation out;
  switch (event.type) {
    case SDL_KEYDOWN: TranslateKeyDown(event.key, state, &out); break;
    case SDL_KEYUP: TranslateKeyUp(event.key, state, &out); break;
    // Returns at once to bypass the idle fallback, so with both unicode flags off a text notice
    // yields an empty list.
    case SDL_TEXTINPUT: TranslateText(event.text.text, state, &out); return out;
    case SDL_MOUSEBUTTONDOWN: TranslateButton(event.button, true, state, &out); break;
    case SDL_MOUSEBUTTONUP: TranslateButton(event.button, false, state, &out); break;
    case SDL_MOUSEMOTION:
      out.events.push_back(Translated(TEvent::kMouseMove, 0, event.motion.x, event.motion.y, state));
      out.actions |= kActionInvalidateScreen;
      break;
    case SDL_MOUSEWHEEL: TranslateWheel(event.wheel, state, &out); break;
    case SDL_WINDOWEVENT: TranslateWindow(event.window, state, &out); break;
    case SDL_QUIT: out.actions |= kActionCloseRequest; break;
    case SDL_DISPLAYEVENT: out.actions |= kActionRebuildDisplay; break;
    default: break;
  }
  // Every event but a text notice yields a record; the plain ones are idle.
  if (out.events.empty())
    out.events.push_back(Translated(TEvent::kIdle, 0, 0, 0, state));
  return out;
}

void TEventTranslator::TranslateKeyDown(const SDL_KeyboardEvent& key, const TInputState& s,
                                        TTranslation* out) {
  int32_t keyCode = 0;
  int32_t typed = KeyCharacter(key.keysym, s.modifiers, &keyCode);
  if (typed == 0) return;  // modifier keys and the like: idle
  // Upper-casing comes before the function key letter is put in: a typed p becomes 'P' while F1
  // becomes 'p', so the test for 'p' below matches F1 and not the letter.
  int32_t ch = UpperCased(typed);
  bool functionKey = ch == kFunctionKeyChar;
  if (functionKey) ch = FunctionKeyLetter(keyCode);
  bool option = (s.modifiers & TEvent::kOptionKey) != 0;

  if (ch == TEvent::kEnter && option) {
    if (s.flashPlaying) return;
    out->actions |= kActionToggleFullscreen;
    out->events.push_back(Translated(TEvent::kDisplayModeChanged, 0, 0, 0, s));
    return;
  }
  if (ch == 'p' && option) {
    out->actions |= kActionToggleHUD;
    return;
  }
  // Printable keys add nothing here, since their text notice brings the character and it would
  // otherwise arrive twice. Both shortcuts above are tested first, so they work in the text modes
  // too.
  if (s.tarquilUnicode || s.vxUnicode) {
    // Typed text comes as text notices, but SDL sends none for control
    // characters (return, escape, backspace, tab, arrows, delete): those
    // take the text path here, ahead of the raw key's idle record.
    bool control = typed < 32 || typed == TEvent::kDelete;
    // The function key marker 16 is below 32 and would pass as a control character, hence the
    // second test.
    if (control && !functionKey) {
      TranslateTextUnit(static_cast<uint16_t>(typed), s, out);
      out->events.push_back(Translated(TEvent::kIdle, 0, 0, 0, s));
    }
    return;
  }
  // The character record keeps its case and precedes the upper-cased key record: a gives 97, then
  // 65. F2 gives only a key record, with 'q'.
  if (!functionKey)
    out->events.push_back(
        Translated(TEvent::kChar, static_cast<int8_t>(typed), s.mouseX, s.mouseY, s));
  out->events.push_back(Translated(TEvent::kKeyDown, ch, s.mouseX, s.mouseY, s));
}

void TEventTranslator::TranslateKeyUp(const SDL_KeyboardEvent& key, const TInputState& s,
                                      TTranslation* out) {
  int32_t keyCode = 0;
  int32_t typed = KeyCharacter(key.keysym, s.modifiers, &keyCode);
  if (typed == 0) return;
  out->events.push_back(Translated(TEvent::kKeyUp, UpperCased(typed), s.mouseX, s.mouseY, s));
}

void TEventTranslator::TranslateText(const char* utf8, const TInputState& s, TTranslation* out) {
  // With both flags off, the key press has already produced the character record.
  if (!s.vxUnicode && !s.tarquilUnicode) return;
  // Only the first character of a notice counts, as one or two UTF-16 units.
  unsigned cp = str::to_utf32(utf8);
  if (cp == 0) return;
  if (cp >= 0x10000) {
    // U+1F600 leaves v = 0xF600, which splits into 0xD83D and 0xDE00.
    unsigned v = cp - 0x10000;
    TranslateTextUnit(static_cast<uint16_t>(0xD800 + (v >> 10)), s, out);
    TranslateTextUnit(static_cast<uint16_t>(0xDC00 + (v & 0x3FF)), s, out);
  } else {
    TranslateTextUnit(static_cast<uint16_t>(cp), s, out);
  }
}

void TEventTranslator::TranslateTextUnit(uint16_t unit, const TInputState& s, TTranslation* out) {
  if (!s.vxUnicode) {
    // Units from 256 up become '?', so a character sent as a surrogate pair arrives as two
    // question marks.
    int32_t ch = unit >= 256 ? '?' : unit;
    out->events.push_back(Translated(TEvent::kChar, ch, 0, 0, s));
    out->events.push_back(Translated(TEvent::kKeyDown, UpperCased(ch), 0, 0, s));
    return;
  }
  if (unit >= 0xD800 && unit < 0xDC00) {
    // Nothing is emitted until the low half comes; a second high half replaces the first.
    mPendingHigh = unit;
    return;
  }
  if (unit >= 0xDC00 && unit < 0xE000) {
    int32_t cp = unit;
    // 0xD83D and 0xDE00 give 0x10000 + 61 * 1024 + 512 = 0x1F600. A low half with none pending is
    // passed on as it is.
    if (mPendingHigh != 0) cp = 0x10000 + (mPendingHigh - 0xD800) * 1024 + (unit - 0xDC00);
    mPendingHigh = 0;
    out->events.push_back(Translated(TEvent::kUnicodeChar, cp, 0, 0, s));
    return;
  }
  // A high surrogate without its low half is dropped.
  mPendingHigh = 0;
  out->events.push_back(Translated(TEvent::kUnicodeChar, unit, 0, 0, s));
  // ASCII also needs a key record, because the key press itself sent none in this mode.
  if (unit <= 127) out->events.push_back(Translated(TEvent::kKeyDown, UpperCased(unit), 0, 0, s));
}

void TEventTranslator::TranslateButton(const SDL_MouseButtonEvent& button, bool down,
                                       const TInputState& s, TTranslation* out) {
  // The engine numbers buttons 1 primary, 2 secondary, 3 tertiary.
  int number = 0;
  if (button.button == SDL_BUTTON_LEFT) number = 1;
  if (button.button == SDL_BUTTON_RIGHT) number = 2;
  if (button.button == SDL_BUTTON_MIDDLE) number = 3;
  // A held modifier overrides whichever button was pressed, and Control wins over Option.
  if ((s.modifiers & TEvent::kControlKey) != 0)
    number = 2;
  else if ((s.modifiers & TEvent::kOptionKey) != 0)
    number = 3;

  // A release first reports a move to its own position, so it yields two records.
  if (!down) out->events.push_back(Translated(TEvent::kMouseMove, 0, button.x, button.y, s));
  TEvent e = Translated(0, 0, button.x, button.y, s);
  if (number == 1) e.type = down ? TEvent::kMouseDown : TEvent::kMouseUp;
  if (number == 2) {
    e.type = TEvent::kExtendedMouse;
    e.key = down ? TExtendedMouseCodes::kSecondaryDown : TExtendedMouseCodes::kSecondaryUp;
  }
  if (number == 3) {
    e.type = TEvent::kExtendedMouse;
    e.key = down ? TExtendedMouseCodes::kTertiaryDown : TExtendedMouseCodes::kTertiaryUp;
  }
  // Type 0 means that no number matched, as with an extra side button.
  if (e.type == 0) e = Translated(TEvent::kIdle, 0, 0, 0, s);
  out->events.push_back(e);
}

void TEventTranslator::TranslateWheel(const SDL_MouseWheelEvent& wheel, const TInputState& s,
                                      TTranslation* out) {
  // Flipped scrolling arrives with its signs reversed, and this undoes it. Only the direction is
  // used, so a y of 3 still makes one record, and vertical movement wins over horizontal.
  int sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
  int32_t dx = wheel.x * sign;
  int32_t dy = wheel.y * sign;
  int32_t key = dy >= 0 ? TExtendedMouseCodes::kWheelUp : TExtendedMouseCodes::kWheelDown;
  if (dy == 0 && dx != 0) key = dx > 0 ? TExtendedMouseCodes::kWheelRight : TExtendedMouseCodes::kWheelLeft;
  out->events.push_back(Translated(TEvent::kExtendedMouse, key, s.mouseX, s.mouseY, s));
}

void TEventTranslator::TranslateWindow(const SDL_WindowEvent& window, const TInputState& s,
                                       TTranslation* out) {
  // Notices for other windows cause no action and end as a plain idle record.
  if (window.windowID != s.mainWindowId) return;
  // Focus loss and minimising send the same record, with 0 for inactive; only the action bit tells
  // them apart.
  auto activation = [&](unsigned action, int32_t active) {
    out->actions |= action;
    out->events.push_back(Translated(TEvent::kActivation, active, 0, 0, s));
  };
  switch (window.event) {
    case SDL_WINDOWEVENT_ENTER: out->actions |= kActionMouseEntered; break;
    case SDL_WINDOWEVENT_LEAVE:
      out->actions |= kActionMouseExited;
      out->events.push_back(Translated(TEvent::kMouseLeave, 0, s.mouseX, s.mouseY, s));
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: activation(kActionActivate, 1); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: activation(kActionDeactivate, 0); break;
    case SDL_WINDOWEVENT_MINIMIZED: activation(kActionCollapse, 0); break;
    case SDL_WINDOWEVENT_RESTORED: activation(kActionExpand, 1); break;
    // Hidden and shown notices are left alone: the platform layer's own
    // hiding and showing causes them, and SDL itself leaves the game's mode
    // while a full-screen window is minimised and returns to it on restore.
    case SDL_WINDOWEVENT_CLOSE: out->actions |= kActionCloseRequest; break;
    default: break;
  }
}
