#pragma once
// Finding the data folder (the folder that holds "assets").
#include <string>

#include "core/platform/platform.h"

namespace vodad {

// The folder to work in, by what SetResourceSearch (core/platform/platform.h)
// was told; empty when none of the places has one.
std::string FindResourceFolder();

// The running program's folder (from /proc/self/exe).
std::string ExecutableFolder();

}  // namespace vodad
