// ctest-labels: foundation
// A script's coroutine driven by the platform's task list, writing to the
// game-state store the platform made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/base/gamestate.h"
#include "core/script/luagamestate.h"
#include "core/platform/platform.h"
#include "core/script/script.h"
#include "core/base/task.h"
#include "core/base/timer.h"
#include "sdl/platformdata.h"
#include "support/test_support.h"

namespace {

TEST(ScriptTaskTest, CoroutineAdvancesOneStepPerPlatformPass) {
  std::string folder = testsupport::MakeTempDir("scripttask");
  // Both variables must be set before the platform is built, so that it starts without a real
  // display and with its data under the temporary folder.
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  vodad::TFakePlatformTimer timer(5000);
  {
    // Lives in an inner scope so that it is gone before its folder is removed.
    TPlatform platform(new TSdlPlatformData("scripttask"), "");
    // The platform may run tasks of its own (the window script).
    const size_t ownTasks = platform.GetTaskList()->Count();
    TScript* script = new TScript;
    RegisterGameStateGlobals(script->GetState());
    platform.AdoptTask(script);
    TGameState* store = TGameState::GetInstance();
    ASSERT_NE(store, nullptr);

    // The chunk returns a function, which becomes the coroutine. Its first step runs inside this
    // call, so the count is 1 before any pass.
    script->DoLuaString(
        "return function()\n"
        "  for i = 1, 3 do _SetState('++passes', '') coroutine.yield() end\n"
        "end");
    EXPECT_EQ(store->GetState("passes"), str("1"));
    for (int expected = 2; expected <= 3; ++expected) {
      timer.Advance(16);
      platform.GetTaskList()->DoAll(TTask::kEventPass);
      EXPECT_EQ(store->GetState("passes"), str::getFormatted("%d", expected));
    }
    // This pass resumes after the third yield: the loop ends and nothing is added.
    timer.Advance(16);
    platform.GetTaskList()->DoAll(TTask::kEventPass);
    EXPECT_TRUE(script->IsPaused());
    // A finished script ignores further passes but stays in the task list, hence the one extra
    // task.
    platform.GetTaskList()->DoAll(TTask::kEventPass);
    EXPECT_EQ(store->GetState("passes"), str("3"));
    EXPECT_EQ(platform.GetTaskList()->Count(), ownTasks + 1);
  }
  testsupport::RemoveTree(folder);
}

}  // namespace
