/*
 * Hosts a feedback layer in a window and lets a Lua script put thoughts, tooltips and popups on
 * it. The constructor binds the Lua globals, Init() creates the layer and then starts the
 * animation, and each tick evolves it. Mouse events go straight to the layer, and its answer is
 * the window's answer.
 */
#include "widgetsprobe.h"

#include "core/base/debug.h"
#include "core/render/begin2d.h"
#include "core/script/luabind.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "core/ui/windowstyle.h"
#include "game/app/registerwindows.h"
#include "game/core/settings.h"
#include "game/hud/feedback.h"
#include "game/hud/popup.h"

VODAD_IMPLEMENT_WINDOW(WidgetsProbe)

namespace {

void RegisterWidgetsProbe() {
  if (TWindowManager* windows = TWindowManager::GetInstance())
    windows->AddWindowType("WidgetsProbe", WidgetsProbe::ClassId());
}

const bool sRegistered = (AddWindowTypesHook(&RegisterWidgetsProbe), true);

}  // namespace

// The globals are bound here but the layer they use is made in Init(), so the script must not call
// them before that.
WidgetsProbe::WidgetsProbe() : mRoot(TSprite::Create(0)) {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (TWindowScript* script = manager ? manager->GetWindowScript() : nullptr) {
    lua_State* L = script->GetState();
    LuaBindGlobal(L, "WidgetsProbeThought", this, &WidgetsProbe::Thought);
    LuaBindGlobal(L, "WidgetsProbeLastThought", this, &WidgetsProbe::LastThought);
    LuaBindGlobal(L, "WidgetsProbeTooltip", this, &WidgetsProbe::Tooltip);
    LuaBindGlobal(L, "WidgetsProbeTutorialPopup", this, &WidgetsProbe::TutorialPopup);
  }
}

WidgetsProbe::~WidgetsProbe() = default;

void WidgetsProbe::Init(TWindowStyle& style) {
  TWindow::Init(style);
  mFeedback = Feedback::Create(10);
  TModalWindow* modal = FindParentModal();
  mFeedback->SetClock(modal ? modal->GetClock() : nullptr);
  mFeedback->Init(style.GetInt("tutorialid", 0), style.GetBool("thought", true));
  mRoot->AddChild(mFeedback);
  // Started last, because OnTaskAnimate() uses mFeedback without a null check.
  StartWindowAnimation(16, true, true, false);
  WriteDbg("WidgetsProbe: ready");
}

bool WidgetsProbe::OnTaskAnimate() {
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
  if (Settings::mInstance__) Settings::mInstance__->Update();
  mFeedback->Evolve();
  return true;
}

void WidgetsProbe::Draw() {
  TBegin2d block;
  mRoot->Draw(TDrawSpec(), -1);
}

bool WidgetsProbe::OnMouseDown(const TPoint& point) {
  const bool taken = mFeedback->OnMouseDown(point);
  // The popup state is read after the layer has handled the press, so a press that closes the
  // popup is logged with "down".
  WriteDbg("WidgetsProbe: press %s, popup %s", taken ? "taken" : "not taken", mFeedback->IsPopup() ? "up" : "down");
  return taken;
}

bool WidgetsProbe::OnMouseMove(const TPoint& point) { return mFeedback->OnMouseMove(point); }

bool WidgetsProbe::OnMouseUp(const TPoint& point) { return mFeedback->OnMouseUp(point); }

void WidgetsProbe::Thought(str key) { mFeedback->AddCurrentThought(key, true, false); }

void WidgetsProbe::LastThought() { mFeedback->ShowLastThought(); }

void WidgetsProbe::Tooltip(int x, int y, str text) { mFeedback->AddCurrentTooltip(TPoint(x, y), text, ""); }

// The sizes arrive signed and are converted to unsigned, so the script must pass no negative ones:
// -1 would become 4294967295 with a 32-bit unsigned. The position is the same for every size.
void WidgetsProbe::TutorialPopup(int width, int height) {
  auto popup = Popup::Create(unsigned(width), unsigned(height), 0);
  popup->SetPosition(400, 300);
  mFeedback->AddCurrentPopup(popup);
  WriteDbg("WidgetsProbe: popup up");
}
