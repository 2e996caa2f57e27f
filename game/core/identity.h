#pragma once
// The game's identity towards the engine and the hi-score service: its
// handle, its one game mode and its fifteen medals.
#include <cstddef>

namespace gameidentity {

constexpr const char* kGameHandle = "odette-hollis";
constexpr const char* kGameModeNames[] = {"odette-hollis_story"};
constexpr const char* kGameMedalNames[] = {
    "odette-hollis_chapter01", "odette-hollis_chapter02", "odette-hollis_chapter03",
    "odette-hollis_chapter04", "odette-hollis_chapter05", "odette-hollis_chapter06",
    "odette-hollis_chapter07", "odette-hollis_chapter08", "odette-hollis_chapter09",
    "odette-hollis_chapter10", "odette-hollis_chapter11", "odette-hollis_halfbells",
    "odette-hollis_allbells",  "odette-hollis_complete",  "odette-hollis_odettehollis",
};
constexpr int kGameMedalCount = int(sizeof kGameMedalNames / sizeof kGameMedalNames[0]);

// The key of the preferences and hi-score ciphers: a build setting, the same
// for every installation of one build; never shown or logged.
const char* EncryptionKey();

}  // namespace gameidentity
