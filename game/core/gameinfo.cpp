#include "game/core/gameinfo.h"

namespace game {
// Keeps the game library non-empty while its screens are being written.
const char* GameHandle() { return kGameHandle; }
}  // namespace game
