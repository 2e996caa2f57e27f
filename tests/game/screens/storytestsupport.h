#pragma once
// The screen fixture on the HUD's fixture (an OpenGL context, textures and
// animations from files written here) for the story and menu screens: a
// test builds a screen the way its script does, with the level flow in the
// default style, drives its ticks on the hand-driven clock and reads the
// profile, the level flow and the effect channels.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/files/stringtable.h"
#include "game/hud/hudservices.h"
#include "game/hud/hudtestsupport.h"
#include "screentestsupport.h"

namespace storytest {

class StoryScreenFixture : public screentest::ScreenFixtureOn<hudtest::HudFixture> {
 protected:
  using Base = screentest::ScreenFixtureOn<hudtest::HudFixture>;
  using Base::Tick;

  void Lua(const std::string& source) { Run(source); }
  // The value of a Lua expression as text ("nil" when it is nil).
  std::string Global(const std::string& expression) { return Eval("tostring(" + expression + ")"); }
  // The flow, the current level, and a screen built in a new modal layer
  // from its Lua constructor source, as the screen script would.
  TModalWindow* Screen(const std::string& flow, const std::string& level, const std::string& source) {
    Levels().mCurrent = level.c_str();
    Run("SetDefaultStyle({ flow = " + flow + " })");
    Run("PushModal('screen'); " + source + "()");
    return mManager->GetTopModalWindow();
  }
  template <class T>
  T* Find(const char* name) {
    TModalWindow* top = mManager->GetTopModalWindow();
    return top ? TWindow::GetCast<T>(top->GetChildWindow(name, -1)) : nullptr;
  }
  // One tick of ms: the clock moves on and the window's task runs once.
  template <class T>
  void Tick(T& window, uint32_t ms = 16) {
    mTimer.Advance(ms);
    window.OnTaskAnimate();
  }
  // Ticks until the transition is over.
  void FinishTransition() {
    TransitionManager& transitions = *TransitionManager::mInstance__;
    for (int i = 0; i < 2000 && transitions.IsRunning(); ++i) {
      mTimer.Advance(16);
      transitions.Animate();
    }
  }
  // An opaque PNG of one colour, found under its name (no extension).
  void Picture(const std::string& name, int width, int height, std::vector<unsigned char> rgba = {255, 255, 255, 255}) {
    testsupport::TPngImage image;
    image.width = width;
    image.height = height;
    image.colorType = 6;
    for (int i = 0; i < width * height; ++i) image.samples.insert(image.samples.end(), rgba.begin(), rgba.end());
    Put(name + ".png", testsupport::EncodePng(image));
  }
  // The screens' string lookups answer from these rows (id, text) until
  // the test ends.
  void UseStrings(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string table = "<Workbook><Table>";
    for (const auto& row : rows)
      table += "<Row><Cell><Data>" + row.first + "</Data></Cell><Cell><Data>" + row.second + "</Data></Cell></Row>";
    table += "</Table></Workbook>";
    mStrings.MergeStringTableBytes(table.data(), table.size(), "test");
    hud::SetStringTableForTesting(&mStrings);
  }
  void TearDown() override {
    hud::SetStringTableForTesting(nullptr);
    Base::TearDown();
  }

  TStringTable mStrings;
};

}  // namespace storytest
