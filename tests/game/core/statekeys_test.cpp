// ctest-labels: game
// The game's reads and writes of the game-state store: numbers as decimal
// text, "++" counters, and nothing at all without a store, as at start-up
// and shutdown.
#include "game/core/statekeys.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/gamestate.h"

namespace {

std::string Text(const char* key) { return gamestate::Get(key).c_str(); }

TEST(StateKeys, NumbersAndCountersGoThroughTheStoreAsText) {
  TGameState store;
  gamestate::Set("score", 42);
  EXPECT_EQ(std::string(store.GetState("score").c_str()), "42");
  gamestate::Set("fruit", str("7 apples"));
  EXPECT_EQ(gamestate::GetInt("fruit"), 7);
  EXPECT_TRUE(gamestate::Is("fruit", "7 apples"));
  EXPECT_FALSE(gamestate::Is("fruit", "7"));
  EXPECT_EQ(gamestate::GetInt("absent"), 0);
  gamestate::Count("score");
  gamestate::Count("fresh");
  EXPECT_EQ(Text("score"), "43");
  EXPECT_EQ(Text("fresh"), "1");
  gamestate::Set("score", -3);
  EXPECT_EQ(gamestate::GetInt("score"), -3);
}

TEST(StateKeys, WithoutAStoreReadsAreEmptyAndWritesAreDropped) {
  // No platform here, so none is made on first use.
  ASSERT_EQ(TGameState::GetInstance(), nullptr);
  gamestate::Set("score", 1);
  gamestate::Set("name", str("Ann"));
  gamestate::Count("score");
  EXPECT_EQ(Text("score"), "");
  EXPECT_EQ(gamestate::GetInt("score"), 0);
  EXPECT_FALSE(gamestate::Is("name", "Ann"));
  EXPECT_EQ(TGameState::GetInstance(), nullptr);
}

}  // namespace
