// ctest-labels: foundation
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/event.h"
#include "sdl/eventtranslate.h"

namespace {

// The id the translator is told is the main window's. Window notices built below carry it unless a
// case asks for another.
constexpr uint32_t kWindow = 7;
constexpr int32_t kShift = TEvent::kShiftKey, kCtrl = TEvent::kControlKey,
                  kAlt = TEvent::kOptionKey;

// Builds an expected event in the field order that Describe prints, so a row of the table can be
// compared with a failure message by eye.
TEvent E(int32_t type, int32_t key, int32_t x, int32_t y, int32_t mods) {
  TEvent e;
  e.type = type;
  e.key = key;
  e.x = x;
  e.y = y;
  e.modifiers = mods;
  return e;
}

// Turns a list into one string, so that a single comparison covers the count, the order and the
// fields, and a failure prints both lists. For example, E(13, 'a', 40, 30, 0) gives
// "(13,97,40,30,0)", and an empty list gives an empty string.
std::string Describe(const std::vector<TEvent>& events) {
  std::string out;
  for (const TEvent& e : events)
    out += "(" + std::to_string(e.type) + "," + std::to_string(e.key) + "," +
           std::to_string(e.x) + "," + std::to_string(e.y) + "," + std::to_string(e.modifiers) +
           ")";
  return out;
}

// Sets only the key symbol. Modifiers are not taken from the SDL event in these tests: each case
// passes them through TInputState.
SDL_Event Key(uint32_t type, SDL_Keycode sym) {
  SDL_Event e = {};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event Button(uint32_t type, uint8_t button, int x, int y) {
  SDL_Event e = {};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The id can be overridden to stand for a notice that belongs to another window.
SDL_Event Window(uint8_t event, uint32_t id = kWindow) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.windowID = id;
  return e;
}

// A flipped direction reverses the meaning of the sign: y = 1 is then expected as wheel down, key
// 5 instead of 4.
SDL_Event Wheel(int x, int y, uint32_t direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.x = x;
  e.wheel.y = y;
  e.wheel.direction = direction;
  return e;
}

SDL_Event Motion(int x, int y) {
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// The text field of an SDL event is a fixed array, so the copy is bounded and ends in a null. The
// bytes are UTF-8: C3 A9 is one character, 0xE9.
SDL_Event Text(const char* utf8) {
  SDL_Event e = {};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
  return e;
}

SDL_Event Plain(uint32_t type) {
  SDL_Event e = {};
  e.type = type;
  return e;
}

// One row of the table: an SDL event, the input state it arrives in, and what the translator must
// return for it.
struct Case {
  const char* name;
  SDL_Event event;
  // Copied into the state and expected back in the events of the row, idle ones included.
  int32_t modifiers;
  // When set, characters come from text notices as type 14 and the raw key down of a letter
  // becomes idle, otherwise each letter would arrive twice. Return and backspace still have to be
  // made from the key, since SDL sends no text notice for them. Key up stays raw in both modes.
  bool unicode;  // utf8mode
  // While set, alt+return yields a plain idle event and no full screen action.
  bool flash;
  // Order matters: a character comes before its key down, and a button release comes after the
  // move to the place where it happened.
  std::vector<TEvent> events;  // in the order they are appended
  // The kAction bits the caller must carry out besides handing on the events; 0 for none.
  unsigned actions;
};

// The pointer sits at (40, 30) for every case.
std::vector<Case> Cases() {
  // Must equal the pointer position the test puts in the state. Key and wheel events take it from
  // there, as does the leave notice, while clicks and moves use the coordinates of the SDL event
  // itself, such as (5, 6). Text events carry (0, 0).
  const int X = 40, Y = 30;
  // Has no modifiers, so rows with a modifier held spell out their own idle event.
  const TEvent idle = E(1, 0, 0, 0, 0);
  // Some rows guard against mix-ups between neighbouring rules. F1 is reported as 'p', yet alt+P
  // must not toggle the HUD as alt+F1 does. Control and option each change a click's button
  // number, to 1 and 3, and with both held the result is 1. Wheel steps are buttons too, 4 to 7,
  // and the distance does not count: y = -2 gives a single event. A notice with no meaning for the
  // game still yields one idle event, whereas text outside unicode mode yields none.
  return {
      {"letter: char then key down, both with position", Key(SDL_KEYDOWN, 'a'), 0, false, false,
       {E(13, 'a', X, Y, 0), E(11, 'A', X, Y, 0)}, 0},
      {"shifted letter", Key(SDL_KEYDOWN, 'a'), kShift, false, false,
       {E(13, 'A', X, Y, kShift), E(11, 'A', X, Y, kShift)}, 0},
      {"return", Key(SDL_KEYDOWN, SDLK_RETURN), 0, false, false,
       {E(13, 13, X, Y, 0), E(11, 13, X, Y, 0)}, 0},
      {"arrows and delete use the windows' codes", Key(SDL_KEYDOWN, SDLK_LEFT), 0, false, false,
       {E(13, 28, X, Y, 0), E(11, 28, X, Y, 0)}, 0},
      {"forward delete", Key(SDL_KEYDOWN, SDLK_DELETE), 0, false, false,
       {E(13, 127, X, Y, 0), E(11, 127, X, Y, 0)}, 0},
      {"F1 is 'p' without a character", Key(SDL_KEYDOWN, SDLK_F1), 0, false, false,
       {E(11, 'p', X, Y, 0)}, 0},
      {"F4 is 's'", Key(SDL_KEYDOWN, SDLK_F4), 0, false, false, {E(11, 's', X, Y, 0)}, 0},
      {"F5 has no letter", Key(SDL_KEYDOWN, SDLK_F5), 0, false, false, {E(11, 0, X, Y, 0)}, 0},
      {"function key up keeps 16", Key(SDL_KEYUP, SDLK_F2), 0, false, false,
       {E(12, 16, X, Y, 0)}, 0},
      {"alt+F1 toggles the HUD", Key(SDL_KEYDOWN, SDLK_F1), kAlt, false, false,
       {E(1, 0, 0, 0, kAlt)}, kActionToggleHUD},
      {"alt+P is a plain key", Key(SDL_KEYDOWN, 'p'), kAlt, false, false,
       {E(13, 'p', X, Y, kAlt), E(11, 'P', X, Y, kAlt)}, 0},
      {"alt+return toggles full screen", Key(SDL_KEYDOWN, SDLK_RETURN), kAlt, false, false,
       {E(19, 0, 0, 0, kAlt)}, kActionToggleFullscreen},
      {"alt+return while a movie plays", Key(SDL_KEYDOWN, SDLK_RETURN), kAlt, false, true,
       {E(1, 0, 0, 0, kAlt)}, 0},
      {"unicode mode: the raw key is idle", Key(SDL_KEYDOWN, 'a'), 0, true, false, {idle}, 0},
      {"unicode mode: return takes the text path", Key(SDL_KEYDOWN, SDLK_RETURN), 0, true,
       false, {E(14, 13, 0, 0, 0), E(11, 13, 0, 0, 0), idle}, 0},
      {"unicode mode: backspace too", Key(SDL_KEYDOWN, SDLK_BACKSPACE), 0, true, false,
       {E(14, 8, 0, 0, 0), E(11, 8, 0, 0, 0), idle}, 0},
      {"unicode mode: function keys stay idle", Key(SDL_KEYDOWN, SDLK_F2), 0, true, false,
       {idle}, 0},
      {"unicode mode: key up still raw", Key(SDL_KEYUP, 'a'), 0, true, false,
       {E(12, 'A', X, Y, 0)}, 0},
      {"modifier key alone", Key(SDL_KEYDOWN, SDLK_LSHIFT), kShift, false, false,
       {E(1, 0, 0, 0, kShift)}, 0},
      {"ascii text: unicode char then key down", Text("a"), 0, true, false,
       {E(14, 'a', 0, 0, 0), E(11, 'A', 0, 0, 0)}, 0},
      {"accented text: no key down", Text("\xC3\xA9"), 0, true, false, {E(14, 0xE9, 0, 0, 0)},
       0},
      {"astral text combines into one code point", Text("\xF0\x9F\x98\x80"), 0, true, false,
       {E(14, 0x1F600, 0, 0, 0)}, 0},
      {"only the first character of a notice", Text("xy"), 0, true, false,
       {E(14, 'x', 0, 0, 0), E(11, 'X', 0, 0, 0)}, 0},
      {"text without unicode mode is ignored", Text("a"), 0, false, false, {}, 0},
      {"left down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6), 0, false, false,
       {E(5, 0, 5, 6, 0)}, 0},
      {"left up: move first, handed out after", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6),
       0, false, false, {E(8, 0, 5, 6, 0), E(7, 0, 5, 6, 0)}, 0},
      {"right down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6), 0, false, false,
       {E(6, 1, 5, 6, 0)}, 0},
      {"middle up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 5, 6), 0, false, false,
       {E(8, 0, 5, 6, 0), E(6, 2, 5, 6, 0)}, 0},
      {"control-click is secondary", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6), kCtrl,
       false, false, {E(6, 1, 5, 6, kCtrl)}, 0},
      {"option-click is tertiary", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6), kAlt,
       false, false, {E(6, 3, 5, 6, kAlt)}, 0},
      {"control wins over option", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6),
       kCtrl | kAlt, false, false, {E(6, 1, 5, 6, kCtrl | kAlt)}, 0},
      {"other button down is idle", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 6), 0, false,
       false, {idle}, 0},
      {"move redraws", Motion(9, 8), 0, false, false, {E(8, 0, 9, 8, 0)},
       kActionInvalidateScreen},
      {"wheel up", Wheel(0, 1), 0, false, false, {E(6, 4, X, Y, 0)}, 0},
      {"wheel down", Wheel(0, -2), 0, false, false, {E(6, 5, X, Y, 0)}, 0},
      {"flipped wheel", Wheel(0, 1, SDL_MOUSEWHEEL_FLIPPED), 0, false, false, {E(6, 5, X, Y, 0)},
       0},
      {"horizontal wheel right", Wheel(3, 0), 0, false, false, {E(6, 6, X, Y, 0)}, 0},
      {"horizontal wheel left", Wheel(-3, 0), 0, false, false, {E(6, 7, X, Y, 0)}, 0},
      {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), 0, false, false, {E(18, 1, 0, 0, 0)},
       kActionActivate},
      {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), 0, false, false, {E(18, 0, 0, 0, 0)},
       kActionDeactivate},
      {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), 0, false, false, {E(18, 0, 0, 0, 0)},
       kActionCollapse},
      {"restored", Window(SDL_WINDOWEVENT_RESTORED), 0, false, false, {E(18, 1, 0, 0, 0)},
       kActionExpand},
      {"mouse leaves", Window(SDL_WINDOWEVENT_LEAVE), 0, false, false, {E(9, 0, X, Y, 0)},
       kActionMouseExited},
      {"mouse enters", Window(SDL_WINDOWEVENT_ENTER), 0, false, false, {idle},
       kActionMouseEntered},
      {"close box", Window(SDL_WINDOWEVENT_CLOSE), 0, false, false, {idle}, kActionCloseRequest},
      {"another window's notice", Window(SDL_WINDOWEVENT_CLOSE, kWindow + 1), 0, false, false,
       {idle}, 0},
      {"system quit request", Plain(SDL_QUIT), 0, false, false, {idle}, kActionCloseRequest},
      {"display change", Plain(SDL_DISPLAYEVENT), 0, false, false, {idle},
       kActionRebuildDisplay},
      {"anything else", Plain(SDL_JOYAXISMOTION), 0, false, false, {idle}, 0},
  };
}

TEST(EventTranslatorTest, TranslatesEachKindOfEvent) {
  for (const Case& c : Cases()) {
    // A fresh translator for each row, because it can hold half a surrogate pair from one call to
    // the next.
    TEventTranslator translator;
    TInputState state;
    state.modifiers = c.modifiers;
    state.mouseX = 40;
    state.mouseY = 30;
    state.vxUnicode = c.unicode;
    state.flashPlaying = c.flash;
    // The row for another window uses kWindow + 1, so its close notice must not ask the program to
    // close.
    state.mainWindowId = kWindow;
    TTranslation t = translator.Translate(c.event, state);
    // The row's name is printed on failure, as the loop gives no other hint which case went wrong.
    EXPECT_EQ(Describe(t.events), Describe(c.events)) << c.name;
    EXPECT_EQ(t.actions, c.actions) << c.name;
  }
}

// Feeds UTF-16 units one at a time and returns the events they gave. The translator belongs to the
// caller and keeps a pending high surrogate between calls, which lets a test split a pair over two
// of them.
std::vector<TEvent> Units(TEventTranslator* translator, std::vector<uint16_t> units,
                          bool vxUnicode = true) {
  TInputState state;
  state.vxUnicode = vxUnicode;
  // Exactly one of the two text modes is on: the unicode one, giving type 14, or the eight-bit
  // one, giving type 13.
  state.tarquilUnicode = !vxUnicode;
  TTranslation out;
  for (uint16_t u : units) translator->TranslateTextUnit(u, state, &out);
  return out.events;
}

TEST(EventTranslatorTest, SurrogatesAcrossNotices) {
  TEventTranslator t;
  // Half a pair is no character yet, so there is no event and the unit is held for the next call.
  EXPECT_EQ(Describe(Units(&t, {0xD83D})), "");
  EXPECT_EQ(t.PendingHighSurrogate(), 0xD83D);
  // The halves combine as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the held unit is then
  // cleared.
  EXPECT_EQ(Describe(Units(&t, {0xDE00})), Describe({E(14, 0x1F600, 0, 0, 0)}));
  EXPECT_EQ(t.PendingHighSurrogate(), 0);
  // A lone low surrogate passes as its own value.
  EXPECT_EQ(Describe(Units(&t, {0xDC01})), Describe({E(14, 0xDC01, 0, 0, 0)}));
  // A high surrogate followed by anything but a low one is dropped.
  EXPECT_EQ(Describe(Units(&t, {0xD83D, 'b'})),
            Describe({E(14, 'b', 0, 0, 0), E(11, 'B', 0, 0, 0)}));
  // Shows that the 0xD83D before 'b' is really gone: had it been kept, this unit would have
  // completed 0x1F600.
  EXPECT_EQ(Describe(Units(&t, {0xDE00})), Describe({E(14, 0xDE00, 0, 0, 0)}));
}

TEST(EventTranslatorTest, EightBitTextMode) {
  TEventTranslator t;
  // A character within Latin-1 keeps its value, and its key down carries the capital letter.
  EXPECT_EQ(Describe(Units(&t, {'q'}, false)),
            Describe({E(13, 'q', 0, 0, 0), E(11, 'Q', 0, 0, 0)}));
  // Beyond Latin-1 becomes '?'.
  EXPECT_EQ(Describe(Units(&t, {0x263A}, false)),
            Describe({E(13, '?', 0, 0, 0), E(11, '?', 0, 0, 0)}));
}

}  // namespace
