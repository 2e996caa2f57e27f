// Program entry: the game's start-up hook, then the engine.
#include <cstdio>
#include <cstdlib>

#include "core/files/file.h"
#include "core/platform/platform.h"
#include "core/platform/resourcefolder.h"
#include "game/app/venturn.h"

int main(int argc, char** argv) {
  // ODETTE_DATA names the data folder; else the source tree's, else an
  // installed copy beside the program.
  vodad::SetResourceSearch("ODETTE_DATA", {ODETTE_SOURCE_DATA, "../share/odette-hollis"});
  if (vodad::FindResourceFolder().empty()) {
    std::fprintf(stderr, "No data folder: %s\n", vodad::DescribeResourceSearch().c_str());
    return EXIT_FAILURE;
  }
  // What the build makes for the data (its fonts) lies in "assets" beside
  // the program; the data folder's own files win over it.
  TFile::mAssetFolders.push_back((vodad::ExecutableFolder() + "/assets").c_str());
  VenturnInit();
  QuorlanExec(argc, argv, Main, false);
  return GameExitStatus();
}
