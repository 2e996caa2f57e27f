#include "sdl/eventscript.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/base/debug.h"
#include "core/base/event.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "core/render/displayhandler.h"
#include "core/render/renderer.h"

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

uint32_t MainWindowId() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  return window ? SDL_GetWindowID(window) : 0;
}

void PushMouse(uint32_t type, int x, int y) {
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

void PushKey(const std::string& name) {
  SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) {
    WriteDbg("event script: unknown key %s", name.c_str());
    return;
  }
  for (uint32_t type : {uint32_t(SDL_KEYDOWN), uint32_t(SDL_KEYUP)}) {
    SDL_Event e = {};
    e.type = type;
    e.key.windowID = MainWindowId();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
    // A keyboard sends the character of a printable key as text too.
    if (type == SDL_KEYDOWN && name.size() == 1 && name[0] > ' ' && name[0] < 127) PushText(name);
  }
}

void PushClose() {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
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
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (const TColor32& pixel : pixels) {
    uint32_t c = pixel.mColor;
    char rgb[3] = {char((c >> 16) & 0xFF), char((c >> 8) & 0xFF), char(c & 0xFF)};
    out.write(rgb, 3);
  }
  if (!out) WriteDbg("event script: cannot write %s", file.c_str());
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
    } else if (c == "key" || c == "text" || c == "shot") {
      std::getline(words >> std::ws, step.text);
      if (step.text.empty()) step.command = "bad";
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
  if (!Done()) WakeForNextStep();
}

TEventScript::~TEventScript() {
  TPlatform* platform = TPlatform::GetInstance();
  if (mWake && platform && platform->OrphanTask(mWake)) delete mWake;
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
  while (!Done()) {
    if (int32_t(TPlatform::Timer() - mWaitUntil) < 0) return;
    const TStep& step = mSteps[mNext++];
    if (step.command == "wait") {
      mWaitUntil = TPlatform::Timer() + uint32_t(step.x > 0 ? step.x : 0);
      continue;
    }
    Run(step);
    // One input step per frame, so each is handled and drawn before the next.
    return;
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
  } else if (c == "key") PushKey(step.text);
  else if (c == "text") PushText(step.text);
  else if (c == "shot") WriteShot(step.text);
  else if (c == "close") PushClose();
}

}  // namespace vodad
