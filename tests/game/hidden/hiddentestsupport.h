#pragma once
// The screen fixture (game services, window manager, script host, a
// hand-driven clock and an OpenGL context) with what the hidden-object tests
// add: pictures of a given alpha written into the data folder under their
// asset names, and a scene built the way its screen script builds it, whose
// frames and presses are run by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/core/statelogger.h"
#include "game/hidden/hiddengame.h"
#include "game/hidden/hiddenlist.h"
#include "game/hidden/hiddenview.h"
#include "game/hud/screentestsupport.h"
#include "support/image_files.h"

namespace hiddentest {

class HiddenFixture : public hudtest::ScreenFixture {
 protected:
  static constexpr const char* kLevel = "hog_test01";

  void SetUp() override {
    ScreenFixture::SetUp();
    if (IsSkipped()) return;
    mManager->AddWindowType("HiddenGame", HiddenGame::ClassId());
    mManager->AddWindowType("HiddenView", HiddenView::ClassId());
    mManager->AddWindowType("HiddenList", HiddenList::ClassId());
    AddPlayer("Ann");
    Levels().mCurrent = kLevel;
  }

  // An RGBA picture of width x height, white, with the alpha alphaLeft in
  // its left half and alphaRight in its right half, found as name.
  void Picture(const std::string& name, int width, int height, unsigned alphaLeft, unsigned alphaRight) {
    testsupport::TPngImage image;
    image.width = width;
    image.height = height;
    image.colorType = 6;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        image.samples.insert(image.samples.end(), {255, 255, 255, x < width / 2 ? alphaLeft : alphaRight});
    Put(name + ".png", testsupport::EncodePng(image));
  }

  // A 20 x 20 opaque object of the name centred at (x, y), as an entry of
  // the "objects" of a folder "scene/".
  static std::string Object(const std::string& name, int x, int y, const std::string& more = "") {
    return "{ name = '" + name + "', image = 'box', imageX = " + std::to_string(x) + ", imageY = " + std::to_string(y) +
           (more.empty() ? "" : ", " + more) + " },";
  }

  // The screen with the level table (Lua source); its next level is
  // "map_next". Null when the script made no game window.
  HiddenGame* BuildScene(const std::string& level) {
    Picture("scene/box", 20, 20, 255, 255);
    Build("gFlow = { { name = '" + std::string(kLevel) + "', table = " + level + ", next = 'map_next' } }\n"
          "HiddenGame{ name = 'basewindow', x = 0, y = 0, w = 800, h = 600, flow = gFlow,\n"
          "  HiddenView{ name = 'view', x = 0, y = 0, w = 800, h = 600 },\n"
          "  HiddenList{ name = 'list', x = 0, y = 502, w = 800, h = 98 },\n"
          "}()");
    TWindow* found = mManager->GetTopModalWindow()->GetChildWindow("basewindow", -1);
    mGame = TWindow::GetCast<HiddenGame>(found);
    EXPECT_TRUE(mGame) << "the scene script made no HiddenGame";
    mView = mGame ? mGame->GetView() : nullptr;
    mList = mGame ? mGame->GetList() : nullptr;
    return mGame;
  }
  // A scene of one folder "scene/" with the object entries.
  HiddenGame* BuildObjects(const std::string& objects, const std::string& keys) {
    return BuildScene("{ " + keys + ", assets = { { folder = 'scene/', objects = { " + objects + " } } } }");
  }

  // One frame of ms of the game window.
  void Tick(uint32_t ms = 16) {
    mTimer.Advance(ms);
    TAnimatedSprite::GetTaskList()->DoAll(TTask::kEventPass);
    mGame->OnTaskAnimate();
  }
  void Ticks(int count, uint32_t ms = 16) {
    for (int i = 0; i < count; ++i) Tick(ms);
  }
  bool Press(int x, int y) { return mView->OnMouseDown(TPoint(x, y)); }
  bool Release(int x, int y) { return mView->OnMouseUp(TPoint(x, y)); }
  bool Drag(int x, int y) { return mView->OnMouseMove(TPoint(x, y)); }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  HiddenObject& ObjectAt(size_t index) { return *mGame->GetObjects()[index]; }

  // Every write to the game state while the action runs, as "key=value".
  template <class Action>
  std::vector<std::string> StateWrites(Action action) {
    if (!mLogging) State().AddHandler(new TGameStateLogger);
    mLogging = true;
    testing::internal::CaptureStderr();
    action();
    std::istringstream log(testing::internal::GetCapturedStderr());
    std::vector<std::string> writes;
    for (std::string line; std::getline(log, line);)
      if (line.rfind("STATE ", 0) == 0) writes.push_back(line.substr(6));
    return writes;
  }

  HiddenGame* mGame = nullptr;
  HiddenView* mView = nullptr;
  HiddenList* mList = nullptr;
  bool mLogging = false;
};

}  // namespace hiddentest
