#pragma once
// Names the game is known by: its handle, publisher and title.
namespace game {
constexpr const char* kGameHandle = "odettehollis";
constexpr const char* kPublisher = "Vodad";
constexpr const char* kWindowTitle = "Odette Hollis";
}  // namespace game
