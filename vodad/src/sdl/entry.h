#pragma once
// Pieces of the engine entry that read the command line.
#include "core/base/str.h"

namespace vodad {

// Every argument after the program name, each followed by one blank.
str AssembleCommandLine(int argc, char** argv);

// For an argument containing "--cheat": true, with the code that starts
// after the switch and one separator character (empty when none follows).
bool CheatCodeFromArgument(const char* argument, str* code);

// Whether the whole debug log is to reach the terminal: an argument
// "--debug", or the environment variable ODETTE_DEBUG set to anything but
// "" or "0". Otherwise the terminal shows warnings and errors only.
bool DebugLogAsked(int argc, char** argv);

}  // namespace vodad
