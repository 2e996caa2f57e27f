// ctest-labels: game
// The game-state logger of test runs: one "STATE key=value" line per write,
// counters with their new value, and the store keeps every value.
#include "game/app/statelogger.h"

#include <gtest/gtest.h>

#include "core/base/config.h"

namespace {

TEST(StateLoggerTest, LogsEveryWriteOnOneLineOnlyWhenEnabled) {
  TGameState store;
  TConfig::SetConfig(TGameStateLogger::kConfigKey, "0");
  EXPECT_FALSE(TGameStateLogger::AttachWhenEnabled(&store));
  TConfig::SetConfig(TGameStateLogger::kConfigKey, "1");
  ASSERT_TRUE(TGameStateLogger::AttachWhenEnabled(&store));
  testing::internal::CaptureStderr();
  store.SetState("SessionTime", 1);
  store.SetState("++num_found", "");
  store.SetState("++num_found", "");
  store.SetState("name", "Ann\nSTATE curuser=9");
  std::string log = testing::internal::GetCapturedStderr();
  TConfig::SetConfig(TGameStateLogger::kConfigKey, "");
  EXPECT_EQ(log.find("STATE SessionTime=1\nSTATE num_found=1\nSTATE num_found=2\nSTATE name=Ann"), 0u) << log;
  EXPECT_EQ(log.find("\nSTATE curuser"), std::string::npos) << log;
  EXPECT_EQ(store.GetState("num_found"), str("2"));
  EXPECT_EQ(store.GetState("SessionTime"), str("1"));
}

}  // namespace
