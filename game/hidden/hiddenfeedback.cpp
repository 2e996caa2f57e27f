/*
 * Plays the scripted prompts of a hidden-object scene by polling game states every frame. Evolve
 * lets the base class work first, then runs the tutorial of the current level code, if there is
 * one; EvolveGeneral holds the prompts that depend on no single tutorial. The scripts keep their
 * progress in mSentinels and their waiting times in mStepTimers, so two scripts that can run in
 * the same scene must not share an index.
 */
#include "game/hidden/hiddenfeedback.h"

#include <algorithm>
#include <cstdint>

#include "core/base/debug.h"
#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/core/levelmanager.h"
#include "game/core/statekeys.h"
#include "game/hidden/hiddengame.h"
#include "game/hidden/hiddenview.h"
#include "game/hud/hudservices.h"
#include "game/hud/popup.h"

namespace {

constexpr int kPopupTextFlags = 4;
constexpr unsigned kPopupLineHeight = 19;
// The popup's text keeps 19 pixels from each edge.
constexpr int kPopupMargin = 38;
constexpr int kGinjointMinChain = 7;
constexpr int kSparkleEveryMs = 500;
const TPoint kInventoryTab(399, 513);
const TVec2 kUnscaled(1, 1);

// The places of the chain tutorial's seven arrows and sparkles.
const TPoint kChainPoints[] = {{331, 369}, {424, 398}, {483, 438}, {346, 59}, {421, 493}, {256, 370}, {499, 360}};

bool StateIs(const char* key, const char* value) { return gamestate::Get(key) == str(value); }

str CurrentLevel() { return LevelManager::mInstance__ ? LevelManager::mInstance__->mCurrent : str(); }

}  // namespace

// The function's own address is the id, cut to 31 bits so that it is not negative. It may differ
// between runs, so it must not be saved.
int HiddenFeedback::ClassId() { return int(reinterpret_cast<intptr_t>(&HiddenFeedback::ClassId) & 0x7fffffff); }

HiddenView* HiddenFeedback::View() const { return mGame ? mGame->GetView() : nullptr; }

void HiddenFeedback::Evolve() {
  Feedback::Evolve();
  const str level = CurrentLevel();
  if (level == "hog_ginjointalley01")
    EvolveTutorialGinjointAlley01();
  else if (level == "hog_odettelivingroomclean00")
    EvolveTutorialOdetteLivingroomClean00();
  else if (level == "hog_odettelivingroomclean01")
    EvolveTutorialOdetteLivingroomClean01();
  else if (level == "hog_subwaycar01")
    EvolveTutorialSubwaycar01();
  else if (level == "hog_wendellsoffice03a")
    EvolveTutorialWendellsOffice03a();
}

void HiddenFeedback::ShowTutorialPopup(int width, int height, const TPoint& at, const str& id, const str& image,
                                       const str& text) {
  WriteDbg("HiddenFeedback: the popup %s shows at level time %d", id.c_str(), mLevelTime);
  std::shared_ptr<Popup> popup = Popup::Create(unsigned(width), unsigned(height), 0);
  popup->SetPosition(at.x, at.y);
  const std::shared_ptr<TTexture> picture = image.length() ? hud::LoadTexture(image) : nullptr;
  const int imageWidth = picture ? picture->GetWidth() : 0;
  // Positions count from the popup's centre. A width of 420 and a picture of 60 give -210 + 30 +
  // 19 = -161, which puts the picture's left edge 19 pixels inside the popup's.
  if (picture) popup->AddImage(TSprite::Create(0, picture), TPoint(-width / 2 + imageWidth / 2 + 19, 0));
  // The text gets what picture and margin leave, here 420 - 60 - 38 = 322. The lower limit of 1
  // keeps a negative rest from becoming a huge unsigned size.
  auto label = TTextSprite::Create(unsigned(std::max(1, width - imageWidth - kPopupMargin)),
                                   unsigned(std::max(1, height - kPopupMargin)), kPopupTextFlags, kPopupFont,
                                   kPopupLineHeight, TColor(0, 0, 0, 1), 0);
  label->SetText(text.length() ? text : hud::Text(id));
  // The width can be read only after SetText. Half the picture's width is the middle of the space
  // to its right, and taking off half the text's width centres the text there: 30 - 100 = -70 for
  // a text of 200.
  popup->AddText(label, TPoint(int(float(imageWidth / 2) - float(label->GetTextWidth()) * 0.5f), 0));
  AddCurrentPopup(popup);
}

// ---- Every scene ----

void HiddenFeedback::EvolveGeneral() {
  EvolveSneaking();
  EvolveInventorySparkle();
}

// Follows one patrol. s[0] turns 1 once the light is seen on, s[1] is 1 after it was put out, and
// s[2] is the stage of the reminders for a light left on, where 3 means that no more are due. A
// patrol that meets only darkness brings no thought, as the later branches need s[0].
void HiddenFeedback::EvolveSneaking() {
  auto& s = mSentinels;
  int& lightOnTime = mStepTimers[0];
  const bool lightOn = StateIs("light_on", "1"), lightOff = StateIs("light_on", "0");
  const bool patrol = StateIs("patrol_started", "1"), noPatrol = StateIs("patrol_started", "0");
  if (lightOn && patrol && s[0] == 0) {
    lightOnTime = 0;
    s[0] = 1;
    AddCurrentThought("sneaking_00", true, false);
  }
  if (lightOff && patrol && s[0] == 1 && s[1] == 0) {
    s[1] = 1;
    s[2] = 3;
    AddCurrentThought("sneaking_01", true, false);
  }
  if (lightOn && patrol && s[0] == 1) {
    lightOnTime += hud::FrameTime(true);
    // One stage a frame: stages a long frame skipped follow on the next ones.
    if (lightOnTime >= 21000 && s[2] == 2) {
      s[2] = 3;
      if (CurrentLevel() == "hog_ginjointstoreroom01") {
        ShowTutorialPopup(400, 100, TPoint(550, 300), "tut_hog_ginjointstoreroom01_offlight");
        StartArrowPointer(TPoint(600, 175), 0, true, 0);
      } else {
        AddCurrentThought("sneaking_06", true, false);
      }
    } else if (lightOnTime >= 18000 && s[2] == 1) {
      s[2] = 2;
      AddCurrentThought("sneaking_05", true, false);
    } else if (lightOnTime >= 10000 && s[2] == 0) {
      s[2] = 1;
      AddCurrentThought("sneaking_04", true, false);
    }
    // s[1] is 1 only if the light was out until now, so this comes once each time it goes back on.
    // A stage 3 reached by waiting finds s[1] at 0 and stays silent.
    if (s[2] == 3 && s[1] == 1) AddCurrentThought("sneaking_03", true, false);
    s[1] = 0;
  }
  // Must run before the reset below, which clears the sentinels tested here.
  if (lightOff && noPatrol && s[0] == 1 && s[1] == 1) {
    s[1] = 2;
    AddCurrentThought("sneaking_02", true, false);
  }
  if (noPatrol) {
    s[0] = s[1] = s[2] = 0;
    lightOnTime = 0;
  }
}

void HiddenFeedback::EvolveInventorySparkle() {
  int& sinceSparkle = mStepTimers[2];
  // The time also runs while the conditions fail, so the first sparkle need not wait once they are
  // met.
  sinceSparkle += hud::FrameTime(true);
  HiddenView* view = View();
  if (gamestate::GetInt("only_puzzle_left") == 1 && gamestate::GetInt("cur_tab") != 1 && view &&
      view->GetNumInventory() >= 1 && sinceSparkle > kSparkleEveryMs - 1) {
    AddAnimFx(kSparkle, 500, kInventoryTab, kUnscaled);
    sinceSparkle = 0;
  }
}

// ---- The level tutorials ----

void HiddenFeedback::EvolveTutorialGinjointAlley01() {
  // In this scene only chains of seven or more count.
  if (HiddenView* view = View()) view->SetMinChain(kGinjointMinChain);
  // Leaving before the timer is advanced makes the waits of the steps count from the popup's
  // closing.
  if (IsPopup()) return;
  mStepTimers[1] += hud::FrameTime(false);
  RunGinjointAlleyStep();
}

// Each popup step sets t1 back to 0, so t1 is the time since the previous one. A step that applies
// but must still wait returns and so holds back those after it; a step that does not apply yet
// lets them pass.
void HiddenFeedback::RunGinjointAlleyStep() {
  auto& s = mSentinels;
  int& t1 = mStepTimers[1];
  if (s[5] == 0) {
    s[5] = 1;
    t1 = 0;
    ShowTutorialPopup(400, 100, TPoint(276, 330), "tut_hog_ginjointalley01_welcome1");
    AddAnimFx(kSparkle, 2000, TPoint(51, 480), kUnscaled);
    StartArrowPointer(TPoint(54, 450), 180, true, 0);
    return;
  }
  if (s[6] == 0) {
    if (t1 < 10) return;
    s[6] = 1;
    t1 = 0;
    ShowTutorialPopup(420, 130, TPoint(371, 359), "tut_hog_ginjointalley01_welcome2",
                      "ui/common/buttons/battery_up");
    return;
  }
  if (s[7] == 0 && gamestate::GetInt("num_found") > 0) {
    if (t1 < 3000) return;
    s[7] = 1;
    t1 = 0;
    ShowTutorialPopup(360, 100, TPoint(291, 441), "tut_hog_ginjointalley01_welcome3");
    AddAnimFx(kSparkle, 2000, TPoint(152, 549), kUnscaled);
    return;
  }
  if (gamestate::GetInt("inventory_found") == 1) {
    EvolveThoughtConditions("tut_hog_ginjointalley01_inventory1", 8, 0, "", 1, true);
    if (s[9] == 0) {
      s[9] = 1;
      t1 = 0;
      ShowTutorialPopup(400, 120, TPoint(450, 320), "tut_hog_ginjointalley01_inventory2",
                        "ui/hiddenobject/cursor_question");
      return;
    }
  }
  if (s[10] == 0 && (gamestate::GetInt("red_item_clicked") == 1 || gamestate::GetInt("puzzle_item_clicked") == 1 ||
                     gamestate::GetInt("only_puzzle_left") == 1)) {
    if (t1 < 1500) return;
    s[10] = 1;
    t1 = 0;
    ShowTutorialPopup(360, 120, TPoint(371, 359), "tut_hog_ginjointalley01_puzzle");
    return;
  }
  if (GinjointChainStep()) return;
  if (s[11] == 0 && gamestate::GetInt("combo_strung") >= 1 && t1 >= 5000) {
    s[11] = 1;
    t1 = 0;
    ShowTutorialPopup(350, 150, TPoint(554, 300), "tut_hog_ginjointalley01_hint");
  }
}

// The chain popup comes again whenever a chain too short to count ends;
// true when it took the frame.
bool HiddenFeedback::GinjointChainStep() {
  if (gamestate::GetInt("combo_remind") != 1) return false;
  int& t1 = mStepTimers[1];
  // True during the wait as well, so that the hint step cannot take the frame and restart t1.
  if (t1 < 1500) return true;
  gamestate::Set("combo_remind", 0);
  t1 = 0;
  ShowTutorialPopup(450, 190, TPoint(554, 185), "tut_hog_ginjointalley01_chain");
  int index = 0;
  for (const TPoint& point : kChainPoints) StartArrowPointer(TPoint(point.x, point.y - 20), 180, true, index++);
  for (const TPoint& point : kChainPoints) AddAnimFx(kSparkle, 5000, point, kUnscaled);
  return true;
}

// Uses no sentinel and does not look for a popup, so the sparkle repeats as long as the scene
// runs.
void HiddenFeedback::EvolveTutorialOdetteLivingroomClean00() {
  int& t1 = mStepTimers[1];
  t1 += hud::FrameTime(true);
  // After ten seconds, a sparkle about every second.
  if (t1 > 10000) {
    AddAnimFx(kSparkle, 1000, TPoint(174, 185), kUnscaled);
    t1 = 9000;
  }
}

void HiddenFeedback::EvolveTutorialOdetteLivingroomClean01() {
  if (IsPopup()) return;
  mStepTimers[1] += hud::FrameTime(false);
  if (mSentinels[5] != 0) return;
  mSentinels[5] = 1;
  mStepTimers[1] = 0;
  // The string takes two values, so it is filled in here; the popup's own lookup by id passes
  // none.
  ShowTutorialPopup(400, 140, TPoint(436, 260), "tut_bell", "", hud::Text("tut_bell", "5", "100"));
}

void HiddenFeedback::EvolveTutorialSubwaycar01() {
  if (IsPopup() || mSentinels[5] != 0) return;
  mSentinels[5] = 1;
  mStepTimers[1] = 0;
  ShowTutorialPopup(400, 160, TPoint(400, 270), "tut_hog_subwaycar01_00");
}

void HiddenFeedback::EvolveTutorialWendellsOffice03a() {
  EvolveThoughtConditions("thought_hog_wendellsoffice03a_01", 6, 10000, "", 1, true);
}
