// ctest-labels: hud;windows
#include "game/hud/tutorialpopup.h"

#include "core/base/gamestate.h"
#include "core/ui/textwindow.h"
#include "core/ui/windowscript.h"
#include "core/windowtestsupport.h"

namespace {

// Opens question dialogs from Lua and checks both directions of their link to the game state: the
// string ids they read from it and the answers their buttons write to it. Open runs a script that
// pushes a modal layer named after the dialog and looks the dialog up on that top layer. The
// buttons are reached through global Lua functions, which belong to the dialog opened last. Keys
// therefore have to be set before Open for the texts, and reset between clicks for the answers.
class TutorialPopupTest : public windowtest::WindowFixture {
 protected:
  // Scripts build the dialog by its type name.
  void SetUp() override {
    WindowFixture::SetUp();
    mManager->AttachWindowScript(mHost = new TWindowScript());
    mManager->AddWindowType("TutorialPopup", TutorialPopup::ClassId());
  }
  void TearDown() override {
    // Detached while the manager still exists; the base teardown comes after.
    mManager->AttachWindowScript(nullptr);
    WindowFixture::TearDown();
    mState.reset();
  }
  // The question dialog as a screen script builds it.
  TutorialPopup* Open(const char* name) {
    mHost->DoLuaString(str::getFormatted(
        "PushModal('%s_layer'); TutorialPopup{ name = '%s', x = 0, y = 0, w = 400, h = 200,"
        " Text{ name = 'header', x = 0, y = 0, w = 400, h = 30, label = 'Own header' },"
        " Text{ name = 'bodytext', x = 0, y = 40, w = 400, h = 100, label = 'Own body' } }()",
        name, name));
    // Null when no modal is open, which the tests check before using the dialog.
    TModalWindow* top = mManager->GetTopModalWindow();
    return top ? TWindow::GetCast<TutorialPopup>(top->GetChildWindow(name, -1)) : nullptr;
  }
  static std::string TextOf(TWindow* dialog, const char* child) {
    TText* text = TWindow::GetCast<TText>(dialog->GetChildWindow(child, -1));
    return text ? windowtest::Text(text->GetText()) : "(none)";
  }
  std::string State(const char* key) { return windowtest::Text(mState->GetState(key)); }

  // Released after the base teardown, so the game state outlives the window fixture's own cleanup.
  std::unique_ptr<TGameState> mState = std::make_unique<TGameState>();
  TWindowScript* mHost = nullptr;
};

TEST_F(TutorialPopupTest, TheTextsComeFromTheStringIdsInTheGameState) {
  mState->SetState(TutorialPopup::kHeaderKey, "");
  mState->SetState(TutorialPopup::kBodyKey, "tut_question_body");
  TutorialPopup* popup = Open("question");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf(popup, "header"), "Own header") << "an empty id keeps the child's text";
  EXPECT_EQ(TextOf(popup, "bodytext"), "#####") << "an id without a text (no table here)";
  EXPECT_NE(popup->GetWindowAnim(), nullptr) << "it keeps the frame clock running";
  EXPECT_TRUE(popup->OnTaskAnimate());
}

TEST_F(TutorialPopupTest, TheButtonsRecordTheAnswerAndANewerDialogRebinds) {
  mState->SetState(TutorialPopup::kYesKey, 0);
  mState->SetState(TutorialPopup::kNoKey, 0);
  ASSERT_NE(Open("first"), nullptr);
  // Clicking twice still leaves "1": the button sets the key, it does not count or toggle.
  mHost->DoLuaString("TutorialPopupOnBtnYesClick(); TutorialPopupOnBtnYesClick()");
  EXPECT_EQ(State(TutorialPopup::kYesKey), "1");
  EXPECT_EQ(State(TutorialPopup::kNoKey), "0");
  // No leaves the earlier Yes in place, so both keys can be 1 at once and whoever asks must clear
  // them first.
  mHost->DoLuaString("TutorialPopupOnBtnNoClick()");
  EXPECT_EQ(State(TutorialPopup::kYesKey), "1");
  EXPECT_EQ(State(TutorialPopup::kNoKey), "1");
  EXPECT_NE(mManager->GetTopModalWindow()->GetChildWindow("first", -1), nullptr) << "neither closes the dialog";

  // Once the dialog is gone its globals do nothing; the next one rebinds them.
  mState->SetState(TutorialPopup::kNoKey, 0);
  // Popping alone leaves the window waiting for destruction; the second call finishes it off.
  mManager->PopModal("first_layer");
  mManager->ClearDestroyedWindows();
  // Whatever the orphaned global prints is swallowed; only the key matters here.
  testing::internal::CaptureStderr();
  mHost->DoLuaString("TutorialPopupOnBtnNoClick()");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(State(TutorialPopup::kNoKey), "0");
  ASSERT_NE(Open("second"), nullptr);
  mHost->DoLuaString("TutorialPopupOnBtnNoClick()");
  EXPECT_EQ(State(TutorialPopup::kNoKey), "1");
}

}  // namespace
