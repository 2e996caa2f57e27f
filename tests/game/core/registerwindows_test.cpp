// ctest-labels: game;windows
// Every window type of the game has its script name and a class of its own;
// "TextEdit" is the game's own field.
#include "game/core/registerwindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/ui/windowscript.h"
#include "core/windowtestsupport.h"
#include "game/hud/customtextedit.h"
#include "game/screens/mainmenu.h"

namespace {

const char* const kTypes[] = {
    "AchievementMenu", "Chapter", "ChapterView", "ChoosePlayer", "Credits", "Cutscene", "DemoMenu",
    "DemomenuView", "EquipmentGame", "EquipmentView", "HeadlineGame", "HeadlineView", "HiddenCaught",
    "HiddenGame", "HiddenGameOver", "HiddenGameOverView", "HiddenView", "HiddenList", "HiscoreWindow",
    "LineGame", "LineView", "MainMenu", "MainMenuView", "Map", "MapView", "MiniGameOver", "Newspapers",
    "NewspapersView", "Options", "PhotoExposeGame", "PhotoExposeView", "PhotoPourGame", "PhotoPourView",
    "PhotoShakeGame", "PhotoShakeView", "Profile", "ProfileView", "Recap", "RecapView", "RolloverWindow",
    "RoomHub", "RoomHubView", "SubmitWindow", "ScoreTally", "ScoreTallyView", "SpotGame", "SpotView",
    "StoryScene", "StorySceneView", "Summary", "SummaryView", "TornPictureGame", "TornPictureView",
    "TextEdit", "TutorialPopup", "WordSearchGame", "WordSearchView", "WriteGame", "WriteView",
};

class RegisterWindowsTest : public windowtest::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    mHost = new TWindowScript();
    mManager->AttachWindowScript(mHost);
    RegisterWindows();
  }
  void TearDown() override {
    mManager->AttachWindowScript(nullptr);
    WindowFixture::TearDown();
  }
  TWindowScript* mHost = nullptr;
};

TEST_F(RegisterWindowsTest, All59TypesHaveTheirNamesAndDistinctClasses) {
  ASSERT_EQ(sizeof kTypes / sizeof kTypes[0], 59u);
  std::set<TClassId> ids;
  for (const char* type : kTypes) {
    TClassId id = mHost->FindWindowType(type);
    EXPECT_NE(id, 0) << type;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 59u);
  EXPECT_EQ(mHost->FindWindowType("TextEdit"), CustomTextEdit::ClassId());
  EXPECT_EQ(mHost->FindWindowType("MainMenu"), MainMenu::ClassId());
}

TEST_F(RegisterWindowsTest, AScriptsTextEditIsTheGamesField) {
  mHost->DoLuaString("PushModal('dialog'); TextEdit{ name = 'field', x = 0, y = 0, w = 100, h = 20 }()");
  TModalWindow* top = mManager->GetTopModalWindow();
  ASSERT_NE(top, nullptr);
  TWindow* field = top->GetChildWindow("field", -1);
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->IsKindOf(CustomTextEdit::ClassId()));
  EXPECT_EQ(field->GetTypeName(), str("CustomTextEdit"));
}

}  // namespace
