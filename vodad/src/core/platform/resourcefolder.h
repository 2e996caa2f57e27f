#pragma once
// Finding the data folder (the folder that holds "assets"): what the program
// entry tells the engine before QuorlanExec, and asks of it. The platform
// layer implements these (vodad/src/sdl/resourcefolder.cpp).
#include <string>
#include <vector>

namespace vodad {

// Tells the engine where the program's data may be: envVariable names a
// folder that wins when set; the candidates are tried in order, relative
// ones against the executable's folder. Call before QuorlanExec.
void SetResourceSearch(const std::string& envVariable, const std::vector<std::string>& candidates);

// The folder to work in, or empty when none of the places has one (a folder
// named by the variable is the only one tried, and must exist).
std::string FindResourceFolder();
// Where FindResourceFolder looked, for the line that says it found nothing.
std::string DescribeResourceSearch();

// The running program's folder (from /proc/self/exe).
std::string ExecutableFolder();

}  // namespace vodad
