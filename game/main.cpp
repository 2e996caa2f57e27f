// Program entry: the game's start-up hook, then the engine.
#include "core/platform/platform.h"
#include "game/core/venturn.h"

int main(int argc, char** argv) {
  // ODETTE_DATA names the data folder; else the source tree's, else an
  // installed copy beside the program.
  vodad::SetResourceSearch("ODETTE_DATA", {ODETTE_SOURCE_DATA, "../share/odette-hollis"});
  VenturnInit();
  QuorlanExec(argc, argv, Main, false);
  return 0;
}
