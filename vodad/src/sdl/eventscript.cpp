#include "sdl/eventscript.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/base/debug.h"
#include "core/base/event.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "core/render/displayhandler.h"
#include "core/render/renderer.h"
#include "sdl/soundmanagerdata.h"

namespace vodad {

// Due when the script's next step is; its only work is to end the event
// wait, so that an idle event follows.
class TEventScriptWake : public TAnimTask {
 public:
  TEventScriptWake() { Pause(); }
  bool Animate() override {
    Pause();
    return true;
  }
};

namespace {

// How often a held "until" looks at the log again.
constexpr uint32_t kUntilPollMs = 16;

uint32_t MainWindowId() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  return window ? SDL_GetWindowID(window) : 0;
}

void PushMouse(uint32_t type, int x, int y) {
  // The pointer goes there too, as a person's hand takes it: the cursor is
  // drawn, and pointer notices are placed, where the system has it.
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_WarpMouseInWindow(window, x, y);
  SDL_Event e = {};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = MainWindowId();
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = 0;
  } else {
    e.button.windowID = MainWindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

// One text event a character, as a keyboard sends them.
void PushText(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = MainWindowId();
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text.substr(i, length).c_str());
    SDL_PushEvent(&e);
    i += length;
  }
}

// "Alt+Shift+Return": the modifiers before the last '+' (a lone "+" is the
// key itself); false for a modifier of no known name.
bool SplitModifiers(const std::string& combination, SDL_Keymod* modifiers, std::string* key) {
  *modifiers = KMOD_NONE;
  size_t start = 0;
  for (size_t plus = combination.find('+'); plus != std::string::npos && plus + 1 < combination.size();
       plus = combination.find('+', start)) {
    std::string name = combination.substr(start, plus - start);
    if (name == "Shift") *modifiers = SDL_Keymod(*modifiers | KMOD_LSHIFT);
    else if (name == "Ctrl") *modifiers = SDL_Keymod(*modifiers | KMOD_LCTRL);
    else if (name == "Alt") *modifiers = SDL_Keymod(*modifiers | KMOD_LALT);
    else return false;
    start = plus + 1;
  }
  *key = combination.substr(start);
  return true;
}

// The modifiers are read from SDL's keyboard state when the key events are
// translated, so they are set there and kept until the events were handled.
// Returns whether any are held.
bool PushKey(const std::string& combination) {
  SDL_Keymod modifiers = KMOD_NONE;
  std::string name;
  SDL_Keycode key = SDLK_UNKNOWN;
  if (SplitModifiers(combination, &modifiers, &name)) key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) {
    WriteDbg("event script: unknown key %s", combination.c_str());
    return false;
  }
  SDL_SetModState(modifiers);
  for (uint32_t type : {uint32_t(SDL_KEYDOWN), uint32_t(SDL_KEYUP)}) {
    SDL_Event e = {};
    e.type = type;
    e.key.windowID = MainWindowId();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = Uint16(modifiers);
    SDL_PushEvent(&e);
    // A keyboard sends the character of a printable key as text too, unless
    // a command modifier turns it into a shortcut.
    bool command = (modifiers & (KMOD_CTRL | KMOD_ALT)) != 0;
    if (type == SDL_KEYDOWN && !command && name.size() == 1 && name[0] > ' ' && name[0] < 127)
      PushText(std::string(1, (modifiers & KMOD_SHIFT) ? char(std::toupper(static_cast<unsigned char>(name[0])))
                                                        : name[0]));
  }
  return modifiers != KMOD_NONE;
}

void PushWindowEvent(SDL_WindowEventID event) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.windowID = MainWindowId();
  SDL_PushEvent(&e);
}

void WriteShot(const std::string& file) {
  TPlatform* platform = TPlatform::GetInstance();
  TRenderer* renderer = TRenderer::GetInstance();
  if (!platform || !renderer || !renderer->GetDisplayHandler()) return;
  unsigned width = 0, height = 0;
  bool fullscreen = false;
  platform->GetDisplay(&width, &height, &fullscreen);
  std::vector<TColor32> pixels = renderer->GetDisplayHandler()->ReadFrame(TRect(0, 0, int(width), int(height)));
  // A test that waits for the file reads it whole.
  std::string partial = file + ".part";
  {
    std::ofstream out(partial, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const TColor32& pixel : pixels) {
      uint32_t c = pixel.mColor;
      char rgb[3] = {char((c >> 16) & 0xFF), char((c >> 8) & 0xFF), char(c & 0xFF)};
      out.write(rgb, 3);
    }
    if (!out) {
      WriteDbg("event script: cannot write %s", file.c_str());
      return;
    }
  }
  if (std::rename(partial.c_str(), file.c_str()) != 0) WriteDbg("event script: cannot write %s", file.c_str());
}

void LogMark(const std::string& name) {
  WriteDbg("event script: mark %s at %u ms (sound %lld ms)", name.c_str(), TPlatform::Timer(),
           static_cast<long long>(MsSinceSoundOutputOpened()));
}

}  // namespace

std::vector<TEventScript::TStep> TEventScript::FromEnvironment() {
  const char* file = std::getenv("ODETTE_TEST_EVENTS");
  if (!file || !*file) return {};
  // A test reads what scripts print while the program runs.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::ifstream in(file);
  if (!in) {
    WriteDbg("event script: cannot read %s", file);
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

std::vector<TEventScript::TStep> TEventScript::Parse(const std::string& text) {
  std::vector<TStep> steps;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    TStep step;
    if (!(words >> step.command) || step.command[0] == '#') continue;
    const std::string& c = step.command;
    if (c == "move" || c == "down" || c == "up" || c == "click") {
      if (!(words >> step.x >> step.y)) step.command = "bad";
    } else if (c == "wait") {
      if (!(words >> step.x)) step.command = "bad";
    } else if (c == "key" || c == "text" || c == "shot" || c == "until" || c == "mark") {
      std::getline(words >> std::ws, step.text);
      if (step.text.empty()) step.command = "bad";
    } else if (c == "focus") {
      if (!(words >> step.text) || (step.text != "in" && step.text != "out")) step.command = "bad";
    } else if (c != "close") {
      step.command = "bad";
    }
    if (step.command == "bad") {
      WriteDbg("event script: cannot read the line \"%s\"", line.c_str());
      continue;
    }
    steps.push_back(step);
  }
  return steps;
}

TEventScript::TEventScript(std::vector<TStep> steps) : mSteps(std::move(steps)) {
  for (const TStep& step : mSteps)
    if (step.command == "until") mUntilTexts.push_back(step.text);
  if (!mUntilTexts.empty()) WatchLog();
  if (!Done()) WakeForNextStep();
}

TEventScript::~TEventScript() {
  if (mWatchingLog) SetDbgObserver({});
  TPlatform* platform = TPlatform::GetInstance();
  if (mWake && platform && platform->OrphanTask(mWake)) delete mWake;
}

void TEventScript::WatchLog() {
  mWatchingLog = true;
  SetDbgObserver([this](const char* line) { SeeLogLine(line); });
}

void TEventScript::SeeLogLine(const char* line) {
  // Lines come one at a time (the log serialises them); one line answers
  // one "until", the next one looks at the lines after it.
  size_t seen = mUntilsSeen.load();
  if (seen < mUntilTexts.size() && std::strstr(line, mUntilTexts[seen].c_str())) mUntilsSeen = seen + 1;
}

void TEventScript::WakeForNextStep() {
  TPlatform* platform = TPlatform::GetInstance();
  if (!platform) return;
  if (!mWake) {
    mWake = new TEventScriptWake;
    platform->AdoptTask(mWake);
  }
  int32_t wait = int32_t(mWaitUntil - TPlatform::Timer());
  mWake->SetDelay(uint32_t(wait > 0 ? wait : 0), false, true, false);
}

void TEventScript::Start() {
  if (!Done()) WakeForNextStep();
}

void TEventScript::AfterEvent(const TEvent& event) {
  if (event.type != TEvent::kIdle) return;
  RunDueSteps();
  if (!Done()) WakeForNextStep();
}

void TEventScript::RunDueSteps() {
  // The key events of the step before have been handled by now.
  if (mModifiersHeld) {
    SDL_SetModState(KMOD_NONE);
    mModifiersHeld = false;
  }
  while (!Done()) {
    if (int32_t(TPlatform::Timer() - mWaitUntil) < 0) return;
    const TStep& step = mSteps[mNext];
    if (step.command == "until") {
      if (!UntilSatisfied()) {
        // Looked at again on a later frame.
        mWaitUntil = TPlatform::Timer() + kUntilPollMs;
        return;
      }
      ++mUntilsPassed;
      ++mNext;
      continue;
    }
    ++mNext;
    if (step.command == "wait") {
      mWaitUntil = TPlatform::Timer() + uint32_t(step.x > 0 ? step.x : 0);
      continue;
    }
    Run(step);
    // One input step per frame, so each is handled and drawn before the next.
    return;
  }
  if (mWatchingLog) {
    SetDbgObserver({});
    mWatchingLog = false;
  }
}

void TEventScript::Run(const TStep& step) {
  const std::string& c = step.command;
  if (c == "move") PushMouse(SDL_MOUSEMOTION, step.x, step.y);
  else if (c == "down") PushMouse(SDL_MOUSEBUTTONDOWN, step.x, step.y);
  else if (c == "up") PushMouse(SDL_MOUSEBUTTONUP, step.x, step.y);
  else if (c == "click") {
    PushMouse(SDL_MOUSEMOTION, step.x, step.y);
    PushMouse(SDL_MOUSEBUTTONDOWN, step.x, step.y);
    PushMouse(SDL_MOUSEBUTTONUP, step.x, step.y);
  } else if (c == "key") mModifiersHeld = PushKey(step.text);
  else if (c == "text") PushText(step.text);
  else if (c == "shot") WriteShot(step.text);
  else if (c == "close") PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  else if (c == "focus")
    PushWindowEvent(step.text == "in" ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
  else if (c == "mark") LogMark(step.text);
}

}  // namespace vodad
