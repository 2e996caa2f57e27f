// ctest-labels: game;windows
// Every window type the game registers is named after a class of its own
// that scripts can create (three take other names); "TextEdit" is the
// game's own field.
#include "game/core/registerwindows.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/ui/windowscript.h"
#include "core/windowtestsupport.h"
#include "game/hud/customtextedit.h"
#include "game/screens/mainmenu.h"

namespace {

// The types whose names differ from their class's name.
const std::map<std::string, std::string> kRenamed = {
    {"HiscoreWindow", "Hiscore"}, {"SubmitWindow", "ServerSubmit"}, {"TextEdit", "CustomTextEdit"}};

// A class id is the address of the class's description record.
const TWindowClassInfo& ClassOf(TClassId id) { return *reinterpret_cast<const TWindowClassInfo*>(id); }

class RegisterWindowsTest : public windowtest::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    mHost = new TWindowScript();
    mManager->AttachWindowScript(mHost);
    mEngineTypes = mHost->GetWindowTypes();
    RegisterWindows();
  }
  void TearDown() override {
    mManager->AttachWindowScript(nullptr);
    WindowFixture::TearDown();
  }
  // What RegisterWindows added to the engine's own types, or replaced.
  std::map<str, TClassId> GameTypes() const {
    std::map<str, TClassId> game;
    for (const auto& [name, id] : mHost->GetWindowTypes()) {
      auto engine = mEngineTypes.find(name);
      if (engine == mEngineTypes.end() || engine->second != id) game[name] = id;
    }
    return game;
  }
  TWindowScript* mHost = nullptr;
  std::map<str, TClassId> mEngineTypes;
};

TEST_F(RegisterWindowsTest, All59TypesAreNamedAfterDistinctClassesScriptsCanCreate) {
  const std::map<str, TClassId> types = GameTypes();
  EXPECT_EQ(types.size(), 59u);
  std::set<TClassId> ids;
  for (const auto& [name, id] : types) {
    ASSERT_NE(id, 0) << name.c_str();
    ids.insert(id);
    auto renamed = kRenamed.find(name.c_str());
    const std::string className = renamed == kRenamed.end() ? std::string(name.c_str()) : renamed->second;
    EXPECT_EQ(ClassOf(id).mName, className) << name.c_str();
    EXPECT_NE(ClassOf(id).mCreate, nullptr) << name.c_str();
  }
  EXPECT_EQ(ids.size(), types.size());
  for (const auto& [name, className] : kRenamed) EXPECT_EQ(types.count(name.c_str()), 1u) << name;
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
