#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "core/base/debugterminal.h"
#include "core/base/str.h"
#include "core/platform/platform.h"
#include "core/render/displayhandler.h"
#include "core/render/renderer.h"
#include "sdl/entry.h"
#include "sdl/platformdata.h"

namespace {

void ApplyCheatArguments(int argc, char** argv) {
  str code;
  for (int i = 1; i < argc; ++i)
    if (vodad::CheatCodeFromArgument(argv[i], &code)) TPlatform::SetConfig(kCheatCode, code);
}

void ChooseTextInput() {
  str tarquil = TPlatform::GetConfig("TarquilUnicode", "");
  bool utf8 = TPlatform::IsEnabled(TPlatform::kUTF8Mode);
  gbTarquilUnicode = false;
  gbVXUnicode = false;
  if (tarquil.length() > 0 || utf8) {
    gbTarquilUnicode = tarquil.length() > 0;
    gbVXUnicode = utf8;
  }
}

void ChooseTerminalLog(int argc, char** argv) {
  const bool asked = vodad::DebugLogAsked(argc, argv);
  SetDbgTerminal(asked ? EDbgTerminal::kEverything : EDbgTerminal::kProblems);
  // OpenAL Soft writes its own log to the terminal; a level the user set
  // stays.
  if (!asked) setenv("ALSOFT_LOGLEVEL", "0", 0);
}

void RunEngine(int argc, char** argv, TMainFunction mainFunction) {
  ChooseTerminalLog(argc, argv);
  auto layer = std::make_unique<TSdlPlatformData>(argc > 0 ? argv[0] : nullptr);
  TSdlPlatformData* data = layer.get();
  str commandLine = vodad::AssembleCommandLine(argc, argv);
  data->mCommandLine = commandLine;
  // Owned here, so that an exception from the game unwinds through the
  // facade's destructor, which stops the sound thread before the process
  // exits: left running, it would lock the sound manager's mutex while the
  // exit destroys it.
  auto platform = std::make_unique<TPlatform>(data, commandLine.c_str());
  layer.release();  // the facade deletes its platform layer
  TRenderer* renderer = TRenderer::GetInstance();
  data->mMainFunction = mainFunction;
  ApplyCheatArguments(argc, argv);
  renderer->GetDisplayHandler()->RebuildDisplay();
  if (SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE && data->IsMouseInContent())
    SDL_ShowCursor(SDL_DISABLE);
  // There is no menu bar or web-view framework to set up. SDL delivers the
  // application, window, text, quit and display notices through its one
  // event queue, which the event fetch reads.
  ChooseTextInput();
  platform->CreateApplicationWindow();
  platform->InitSound();
  // The game runs inside this one call; there is no other system loop.
  if (data->mMainFunction != nullptr) data->mMainFunction(platform.get(), data->mCommandLine.c_str());
}

}  // namespace

namespace vodad {

str AssembleCommandLine(int argc, char** argv) {
  str text;
  for (int i = 1; i < argc; ++i) {
    text += str(argv[i]);
    text += ' ';
  }
  return text;
}

bool CheatCodeFromArgument(const char* argument, str* code) {
  const unsigned kCheatSkip = 8;  // "--cheat" and one separator character
  str text(argument);
  int at = text.find("--cheat");
  if (at < 0) return false;
  unsigned start = static_cast<unsigned>(at) + kCheatSkip;
  *code = start < text.length() ? text.substr(start) : str();
  return true;
}

bool DebugLogAsked(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], "--debug") == 0) return true;
  const char* variable = std::getenv("ODETTE_DEBUG");
  return variable && *variable && std::strcmp(variable, "0") != 0;
}

}  // namespace vodad

void QuorlanExec(int argc, char** argv, TMainFunction mainFunction, bool flag) {
  const EDbgTerminal shown = GetDbgTerminal();
  try {
    RunEngine(argc, argv, mainFunction);
    SetDbgTerminal(shown);
  } catch (...) {
    std::fputs("Unhandled exception\n", stderr);
    std::exit(EXIT_FAILURE);
  }
}
