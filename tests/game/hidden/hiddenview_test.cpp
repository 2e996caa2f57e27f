// ctest-labels: game;display
// The hidden-object scene view: which objects a level activates, presses
// that find, misses that exhaust the heroine, combo chains with their timer
// and bonus, the hint magnifier, batteries and bells, the timed scene's
// intro and the end of a scene.
#include "game/hidden/hiddenview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/anim/animatedsprite.h"
#include "core/text/textsprite.h"
#include "game/hud/battery.h"
#include "game/hud/bellbar.h"
#include "game/hud/extendedtext.h"
#include "game/hidden/hiddenfeedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"
#include "game/hud/popup.h"
#include "hiddentestsupport.h"

namespace {

using Sounds = std::vector<std::string>;

// Runs a scene built from a Lua level table and reads it back from outside: by the objects'
// states, the string keys of the game state, the profile and the sounds played. A typical test
// builds, runs one Tick, empties the sound record with TakeSounds so that setup sounds do not mix
// in, then presses or drags and checks the result. Time moves by Tick alone, so presses with no
// Tick between them fall at the same instant. A second build within a test replaces mGame, mView
// and mList, but the profile keeps its entries.
class HiddenViewTest : public hiddentest::HiddenFixture {
 protected:
  // The states of the objects, one digit each.
  std::string States() {
    // The digit at index i belongs to ObjectAt(i), in the order of the level's entries. This holds
    // for states 0 to 9; a state of 10 would show as ':'.
    std::string states;
    for (const auto& object : mGame->GetObjects()) states += char('0' + object->GetState());
    return states;
  }
  bool Played(const Sounds& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
  }
  int Int(const char* key) { return State().GetState(key).to_int(); }
  const HiddenClicksAndCombos& Clicks() { return mView->GetClicksAndCombos(); }
};

// Each row builds the same six objects with other level keys and compares the digits one by one. A
// '-' in the expected string marks an object that the random choice may or may not activate, so it
// is left out of the comparison.
TEST_F(HiddenViewTest, LevelKeysChooseTheObjectsToFind) {
  const std::string objects = Object("Key", 10, 10) + Object("Key", 30, 10) + Object("Cup", 50, 10) +
                              Object("Rug", 70, 10) + Object("Vase", 90, 10) + Object("Map", 110, 10);
  // In the second row 'Nothing' matches no object and uses up no pick, so Cup, Map and Rug fill
  // the three places: indexes 2, 5 and 3 give "001101". In the third row Cup is the first name,
  // Vase is already found (4) and Map is excluded (0), so the second name is drawn from Key and
  // Rug, whose three digits stay open.
  struct {
    const char* keys;
    const char* states;  // of Key Key Cup Rug Vase Map
  } const cases[] = {
      // "num" counts names: the repeated Key is one of them.
      {"num = 2, objects = { 'Key', 'Cup', 'Rug' }", "111000"},
      {"num = 3, objects = { 'Nothing', 'Cup', 'Map', 'Rug' }", "001101"},
      {"num = 2, objects = { 'Cup' }, found = { 'Vase' }, exclude = { 'Map' }", "--1-40"},
      {"num = 0, objects = { 'Key' }", "000000"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(BuildObjects(objects, c.keys));
    const std::string states = States();
    for (size_t i = 0; i < states.size(); ++i)
      if (c.states[i] != '-') { EXPECT_EQ(states[i], c.states[i]) << c.keys << " object " << i; }
    // Random activation tops the names up to "num": each pick brings its namesakes.
    EXPECT_EQ(std::count(states.begin(), states.end(), '1') > 0, std::string(c.keys).find("num = 0") == std::string::npos)
        << c.keys;
  }
  // Two names left for three picks: activation gives up without error.
  ASSERT_TRUE(BuildObjects(Object("Key", 10, 10) + Object("Cup", 50, 10), "num = 5, objects = {}"));
  // Both names are active although "num" asks for five, so a level may ask for more than its scene
  // holds.
  EXPECT_EQ(States(), "11");
}

// Groups are numbered by the first appearance of a repeated name: Key gets 0 and Cup gets 1. An
// object that cannot be chained has group -1.
TEST_F(HiddenViewTest, RepeatedNamesFormComboGroups) {
  ASSERT_TRUE(BuildObjects(Object("Key", 10, 10) + Object("Cup", 50, 10) + Object("Key", 90, 10) +
                               Object("Pen", 130, 10) + Object("Cup", 170, 10) + Object("Cup", 210, 10) +
                               Object("Pen", 250, 10, "type = 'scenery'"),
                           "num = 3, objects = { 'Key', 'Cup', 'Pen' }"));
  std::vector<int> groups;
  for (const auto& object : mGame->GetObjects()) groups.push_back(object->GetComboGroup());
  // Pen occurs twice, but its second entry is scenery and does not count as a namesake. That
  // leaves one Pen to find, so neither of the two gets a group.
  EXPECT_EQ(groups, (std::vector<int>{0, 1, 0, -1, 1, 1, -1}));
  EXPECT_TRUE(mView->IsComboAble(0));
  EXPECT_FALSE(mView->IsComboAble(3));
}

TEST_F(HiddenViewTest, ClickingAnObjectFindsIt) {
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100) + Object("Lamp", 200, 100), "num = 2, objects = { 'Cup', 'Lamp' }"));
  Tick();
  TakeSounds();
  EXPECT_TRUE(Press(100, 100));
  EXPECT_EQ(ObjectAt(0).GetState(), HiddenObject::kFoundAnim);
  EXPECT_EQ(ObjectAt(0).GetLayer(), 3);  // above every object
  EXPECT_EQ(Get("num_found"), "1");
  EXPECT_EQ(Get("clicked"), "1");
  // Two objects were listed and one is found, so the Lamp is the one item left.
  EXPECT_EQ(Get("one_item_left"), "1");
  EXPECT_EQ(Get("RegularClicksUseful"), "1");
  EXPECT_EQ(mView->GetItemsFound(), 1);
  EXPECT_EQ(TakeSounds(), Sounds{"audio/sound/clickobject_correct1.ogg"});
  // Objects in their found animation or done are not found again.
  EXPECT_FALSE(Press(100, 100));
  // The second press on the same spot leaves the find counter alone and is booked as a click that
  // was not useful.
  EXPECT_EQ(Get("num_found"), "1");
  EXPECT_EQ(Get("RegularClicksNotUseful"), "1");
}

// Five recent misses bring on the exhausted state, and recent misses decay with time. In the third
// row four misses stand at 300 ms; after 2100 ms more one has decayed, so the next miss makes four
// again and the heroine stays awake. The fourth row adds another miss 100 ms later, which is the
// fifth.
TEST_F(HiddenViewTest, MissesDecayEveryTwoSeconds) {
  struct {
    std::vector<int> gaps;  // ms before each miss
    bool exhausted;
  } const cases[] = {
      {{0, 100, 100, 100, 100}, true},
      {{0, 100, 100, 100}, false},
      {{0, 100, 100, 100, 2100}, false},  // one decayed before the fifth
      {{0, 100, 100, 100, 2100, 100}, true},
      {{0, 500, 500, 500, 500}, true},
      {{0, 1000, 1000, 1000, 1000, 1000, 1000}, true},  // one a second outpaces the decay
      {{0, 2100, 2100, 2100, 2100, 2100, 2100}, false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "num = 1, objects = { 'Cup' }"));
    Tick();
    for (int gap : c.gaps) {
      // The gap is played in frames of 20 ms so that the decay runs as it would in a game: 2100 ms
      // are 105 frames, and a gap of 0 presses without a frame.
      for (int t = 0; t < gap; t += 20) Tick(20);
      EXPECT_FALSE(Press(400, 300));
    }
    EXPECT_EQ(mView->GetState() == HiddenView::kExhausted, c.exhausted) << c.gaps.size();
    // Presses while asleep are not counted as misses, so in an exhausted row this also proves that
    // the last press, not an earlier one, brought on the sleep. With gaps of 1000 ms that is the
    // seventh miss: two of the seven have decayed and five are left.
    EXPECT_EQ(Int("num_missclick"), int(c.gaps.size())) << c.gaps.size();
  }
}

TEST_F(HiddenViewTest, FiveQuickMissesPutTheHeroineToSleepFor5s) {
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "num = 1, objects = { 'Cup' }"));
  Tick();
  TakeSounds();
  // No frame runs between these presses, so none of the misses can decay before the fifth.
  for (int i = 0; i < 5; ++i) Press(400 + i, 300);
  Sounds sounds = TakeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "audio/sound/clickobject_error.ogg"), 5);
  ASSERT_EQ(mView->GetState(), HiddenView::kExhausted);
  EXPECT_TRUE(Clicks().GetZzz()->IsVisible());
  EXPECT_EQ(mView->GetMissedClicks(), 5);
  // The sleep sign follows the pointer while she is exhausted; row 2 of the matrix holds the
  // sprite's position.
  Drag(300, 200);
  EXPECT_EQ(Clicks().GetZzz()->mSpec.mMatrix[2].x, 300);
  // These are 49 frames of 100 ms. The presses aim at the Cup itself, to show that even a good
  // press is refused until the sleep is over.
  for (int t = 0; t < 4900; t += 100) {
    Tick(100);
    EXPECT_FALSE(Press(100, 100)) << t;
  }
  EXPECT_EQ(ObjectAt(0).GetState(), HiddenObject::kListed);
  EXPECT_EQ(Get("num_missclick"), "5");  // presses while asleep are no misses
  // Two more frames bring the sleep to 5100 ms, just past its 5000.
  Ticks(2, 100);
  EXPECT_EQ(mView->GetState(), HiddenView::kNormal);
  EXPECT_FALSE(Clicks().GetZzz()->IsVisible());
  // Waking clears the recent misses; if the five were kept, the next miss would put her straight
  // back to sleep.
  EXPECT_EQ(Clicks().GetRecentMisses(), 0);
  EXPECT_TRUE(Press(100, 100));
}

// The piece on its own, with a host that records the states it asks for: a
// miss outside the normal state is only counted, and the fifth quick one in
// it asks for the exhausted state.
TEST_F(HiddenViewTest, OnItsOwnTheClicksPieceAsksForSleepOnTheFifthQuickMiss) {
  // One object stands in for both hosts. It records a request without carrying it out, so
  // IsNormalState() keeps the answer the test has set, even after the exhausted state was asked
  // for.
  struct StateHost final : HiddenClicksAndCombos::Host, HiddenInventory::Host {
    void EnterComboState() override { asked.push_back(HiddenView::kCombo); }
    void EnterExhaustedState() override { asked.push_back(HiddenView::kExhausted); }
    void EnterNormalState() override { asked.push_back(HiddenView::kNormal); }
    bool IsNormalState() const override { return normal; }
    bool TriggerEvent(int) override { return false; }
    void ShowArrow(const char*, bool) override {}
    bool normal = false;
    std::vector<int> asked;
  } host;
  // The scene needs its root and feedback layer before the pieces are built on it. The clicks
  // piece takes the scene, both other pieces and the host, so it is declared last and is therefore
  // destroyed first.
  HiddenScene scene;
  scene.mRoot = TSprite::Create(0);
  scene.mFeedback = HiddenFeedback::Create(2001);
  HiddenPatrolAndLight patrolAndLight(scene);
  HiddenInventory inventory(scene, host);
  HiddenClicksAndCombos clicks(scene, patrolAndLight, inventory, host);
  clicks.InitSprites();
  clicks.Miss(TPoint(400, 300));
  // With the host outside the normal state, the miss reaches the "num_missclick" key but neither
  // the scene's own count nor the recent misses that lead to sleep.
  EXPECT_EQ(scene.mMissedClicks, 0);
  EXPECT_EQ(clicks.GetRecentMisses(), 0);
  EXPECT_EQ(Int("num_missclick"), 1);
  host.normal = true;
  for (int i = 0; i < 4; ++i) clicks.Miss(TPoint(400 + i, 300));
  EXPECT_TRUE(host.asked.empty());
  clicks.Miss(TPoint(410, 300));
  EXPECT_EQ(host.asked, std::vector<int>{HiddenView::kExhausted});
  // The five remain, since the host merely noted the request and no sleep has run that could clear
  // them.
  EXPECT_EQ(clicks.GetRecentMisses(), 5);
  EXPECT_EQ(scene.mMissedClicks, 5);
  // One miss outside the normal state and five inside it make six, one more than
  // scene.mMissedClicks.
  EXPECT_EQ(Int("num_missclick"), 6);
}

TEST_F(HiddenViewTest, AMissShowsTheCrossWhereThePressWas) {
  // The picture is written before the scene is built, so that the cross has a texture by which it
  // can be found below.
  Picture(HiddenClicksAndCombos::kCrossTexture, 16, 16, 255, 255);
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "num = 1, objects = { 'Cup' }"));
  Tick();
  // The count is copied now because GetChildren() is read again after the press, when the cross
  // has joined the list.
  const size_t before = mView->GetFeedback()->GetChildren().size();
  EXPECT_FALSE(Press(400, 300));
  EXPECT_EQ(Get("num_missclick"), "1");
  const auto& children = mView->GetFeedback()->GetChildren();
  EXPECT_EQ(children.size(), before + 1);
  auto cross = std::find_if(children.begin(), children.end(), [](const TSpriteRef& child) {
    // The search relies on LoadTexture giving the same texture for the same name. The first test
    // skips children without a texture; if the picture failed to load, they would otherwise match
    // its null.
    return child->GetTexture() && child->GetTexture() == hud::LoadTexture(HiddenClicksAndCombos::kCrossTexture);
  });
  ASSERT_NE(cross, children.end());
  EXPECT_EQ((*cross)->mSpec.mMatrix[2].x, 400);
  EXPECT_EQ((*cross)->mSpec.mMatrix[2].y, 300);
}

TEST_F(HiddenViewTest, ATutorialPopupFreezesTheSceneUntilAPress) {
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "num = 1, objects = { 'Cup' }"));
  Tick();
  mView->GetFeedback()->AddCurrentPopup(Popup::Create(200, 100, 0));
  // The scene notices the popup in its next frame, and there it enters the tutorial state and
  // freezes the time.
  Tick();
  EXPECT_EQ(mView->GetState(), HiddenView::kTutorial);
  EXPECT_TRUE(Prefs().mFreezeTime);
  // Read after the freeze, so the five frames that follow, 80 ms on the clock, must leave it
  // unchanged.
  const int elapsed = mGame->GetTimeElapsed();
  Ticks(5);
  EXPECT_EQ(mGame->GetTimeElapsed(), elapsed);
  // The press leaves the prompt and goes on to the scene: it finds the cup.
  EXPECT_TRUE(Press(100, 100));
  EXPECT_EQ(mView->GetState(), HiddenView::kNormal);
  EXPECT_FALSE(Prefs().mFreezeTime);
  EXPECT_EQ(ObjectAt(0).GetState(), HiddenObject::kFoundAnim);
}

TEST_F(HiddenViewTest, APressThatClosesATutorialPopupOnNothingIsNoMiss) {
  // "Click anywhere to continue", in the prompt state and in the frame
  // before the scene has entered it.
  for (bool prompt : {true, false}) {
    SCOPED_TRACE(prompt ? "prompt state" : "normal state");
    ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "num = 1, objects = { 'Cup' }"));
    Tick();
    mView->GetFeedback()->AddCurrentPopup(Popup::Create(200, 100, 0));
    // Without this frame the popup is already up while the view is still in its normal state. The
    // press must close it without a miss in that case too.
    if (prompt) Tick();
    EXPECT_EQ(mView->GetState(), prompt ? HiddenView::kTutorial : HiddenView::kNormal);
    // The press counts as handled although nothing lies at (700, 400), because it closed the
    // popup. The same press further down returns false.
    EXPECT_TRUE(Press(700, 400));
    EXPECT_FALSE(mView->GetFeedback()->IsPopup());
    EXPECT_EQ(mView->GetMissedClicks(), 0);
    EXPECT_EQ(Get("num_missclick"), "0");
    EXPECT_EQ(Get("RegularClicksNotUseful"), "0");
    // The next press on nothing is a miss again.
    EXPECT_FALSE(Press(700, 400));
    EXPECT_EQ(mView->GetMissedClicks(), 1);
  }
}

// The bonus is 1.1225 to the power n, less 1: for n = 2 that is 1.26000625 - 1. From 17 on n stays
// at 17, so a chain of 20 earns the same bonus of about 6.13.
TEST_F(HiddenViewTest, ChainBonusIsCappedAt17) {
  struct {
    int n;
    double bonus;
  } const cases[] = {{1, 0.1225}, {2, 0.26000625}, {3, 0.41435701}, {17, std::pow(1.1225, 17) - 1},
                     {20, std::pow(1.1225, 17) - 1}};
  for (const auto& c : cases) EXPECT_NEAR(HiddenClicksAndCombos::ChainBonus(c.n), c.bonus, 1e-5) << c.n;
}

TEST_F(HiddenViewTest, DraggingOverNamesakesMakesAChain) {
  ASSERT_TRUE(BuildObjects(Object("Key", 100, 100) + Object("Key", 200, 100) + Object("Key", 300, 100) +
                               Object("Cup", 400, 100),
                           "num = 2, objects = { 'Key', 'Cup' }"));
  Tick();
  const float reserve = mView->GetHud()->GetPowerReserveTarget();
  // Starting from 4 shows that the chain adds its length to the counter, to reach 7, and does not
  // overwrite it.
  State().SetState("num_found", "4");
  TakeSounds();
  EXPECT_TRUE(Press(200, 100));
  EXPECT_EQ(mView->GetState(), HiddenView::kCombo);
  EXPECT_EQ(ObjectAt(1).GetState(), HiddenObject::kChained);
  // Passing over empty ground neither breaks the chain nor counts against it, so the pointer may
  // wander between namesakes.
  Drag(250, 100);  // nothing under it
  Drag(300, 100);
  Drag(100, 100);
  EXPECT_EQ(Clicks().GetChainLength(), 3);
  EXPECT_EQ(std::string(Clicks().GetChainText()->GetText().c_str()), "x3");
  EXPECT_TRUE(Clicks().GetLink(0)->IsVisible());
  // The third Key leaves no namesake to join, yet the chain is still open here; it closes on the
  // next move of the pointer.
  EXPECT_EQ(mView->GetState(), HiddenView::kCombo);
  Drag(120, 100);  // no namesake is left listed: the chain ends
  EXPECT_EQ(TakeSounds(), (Sounds{"audio/sound/clickobject_correct1.ogg", "audio/sound/clickobject_correct2.ogg",
                                  "audio/sound/clickobject_correct3.ogg", "audio/sound/clickobject_combo.ogg"}));
  EXPECT_EQ(mView->GetState(), HiddenView::kNormal);
  EXPECT_EQ(Get("num_found"), "7");
  EXPECT_EQ(Get("Combo"), "3");
  EXPECT_EQ(Get("ItemType"), "Key");
  EXPECT_EQ(Get("num_object_chained"), "3");
  EXPECT_EQ(Get("combo_strung"), "1");
  EXPECT_EQ(mView->GetHighCombo(), 3);
  EXPECT_EQ(mView->GetComboScore(), 3);
  // The power reserve grows by ChainBonus(3), 0.41435701.
  EXPECT_NEAR(mView->GetHud()->GetPowerReserveTarget() - reserve, 0.4144, 1e-4);
  // The three Keys have moved on to state 2, while the Cup, which is no part of the chain, is
  // still listed.
  EXPECT_EQ(States(), "2221");
  EXPECT_NEAR(Clicks().GetDescText()->mSpec.mAlpha, 1.0f, 1e-6);
}

// A chain may last 3000 ms and 1000 ms more for each object joined. With two Keys that is 5000 ms,
// so it is still open after 49 frames of 100 ms and closed after 51. The third Key was never
// touched and stays listed.
TEST_F(HiddenViewTest, AChainEndsWhenItsTimerRunsOut) {
  ASSERT_TRUE(BuildObjects(Object("Key", 100, 100) + Object("Key", 200, 100) + Object("Key", 300, 100),
                           "num = 1, objects = { 'Key' }"));
  Tick();
  // The presses and frames run inside the action because StateWrites records state writes just
  // while it is running.
  std::vector<std::string> writes = StateWrites([&] {
    Press(100, 100);
    Drag(200, 100);  // two joined: 3000 + 2 x 1000 ms
    for (int t = 0; t < 4900; t += 100) Tick(100);
    EXPECT_EQ(mView->GetState(), HiddenView::kCombo);
    Ticks(2, 100);
  });
  EXPECT_EQ(mView->GetState(), HiddenView::kNormal);
  EXPECT_EQ(States(), "221");
  EXPECT_EQ(Get("num_found"), "2");
  // The search wants these five writes directly one after another. Other writes may come before or
  // after the report, but one in between would fail the test.
  const std::vector<std::string> report = {"begin-status=ConnectTheDotsExit", "add-state=Venue", "add-state=Combo",
                                           "add-state=ItemType", "end-status=ConnectTheDotsExit"};
  auto at = std::search(writes.begin(), writes.end(), report.begin(), report.end());
  EXPECT_NE(at, writes.end());
}

TEST_F(HiddenViewTest, ShortChainsPutTheirObjectsBackOrCountWithoutStringing) {
  ASSERT_TRUE(BuildObjects(Object("Key", 100, 100) + Object("Key", 200, 100) + Object("Key", 300, 100),
                           "num = 1, objects = { 'Key' }"));
  Tick();
  const float reserve = mView->GetHud()->GetPowerReserveTarget();
  // Shorter than the shortest chain that counts: back on the list.
  mView->SetMinChain(7);
  Press(100, 100);
  Drag(200, 100);
  Release(200, 100);
  EXPECT_EQ(States(), "111");
  EXPECT_EQ(Get("combo_remind"), "1");
  EXPECT_EQ(Get("num_found"), "0");
  EXPECT_EQ(mView->GetHighCombo(), 2);
  // A chain of one (its namesakes left alone) counts the object found.
  mView->SetMinChain(1);
  Press(100, 100);
  Release(100, 100);
  EXPECT_EQ(mView->GetState(), HiddenView::kNormal);
  EXPECT_EQ(States(), "211");
  EXPECT_EQ(Get("num_found"), "1");
  EXPECT_EQ(Get("combo_strung"), "0");
  EXPECT_EQ(Clicks().GetDescText()->mSpec.mAlpha, 0.0f);
  // Neither the chain that was put back nor the chain of one has earned a bonus.
  EXPECT_EQ(mView->GetHud()->GetPowerReserveTarget(), reserve);
}

TEST_F(HiddenViewTest, HintShowsTheMagnifierOnTheFocusedObjectFor3s) {
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100) + Object("Lamp", 200, 150), "num = 2, objects = { 'Cup', 'Lamp' }"));
  Tick();
  // The hint shows the focused entry, so the Lamp is focused first; the Cup would come first in
  // the list.
  mList->SetFocus(1);
  ASSERT_EQ(mGame->GetMagnifiedObject(), 1);
  TakeSounds();
  mView->ActivateHint();
  EXPECT_EQ(TakeSounds(), Sounds{"audio/sound/click_hint.ogg"});
  EXPECT_TRUE(Clicks().IsHintShowing());
  EXPECT_EQ(mView->GetHintsUsed(), 1);
  EXPECT_EQ(Get("hintused"), "1");
  EXPECT_EQ(mView->GetHud()->GetHintChargeMeter(), 0.0f);
  const TSprite& glass = *Clicks().GetHintGlass();
  // The glass sits at an offset of (13.5, 12) from the Lamp's centre at (200, 150).
  EXPECT_EQ(glass.mSpec.mMatrix[2].x, 213.5f);
  EXPECT_EQ(glass.mSpec.mMatrix[2].y, 162.0f);
  // The values fit a fade of 200 ms at either end of the 3000 ms: the alpha is half way at 100 ms
  // and again at 2900. A frame of 20 ms changes it by 0.1, which the tolerance of 0.11 allows for.
  struct {
    int at;
    float alpha;
    bool shown;
  } const steps[] = {{100, 0.5f, true}, {1000, 1.0f, true}, {2900, 0.5f, true}, {3100, 0.0f, false}};
  // The time runs on from step to step, so "at" is counted from the start of the hint.
  int t = 0;
  for (const auto& step : steps) {
    while (t < step.at) {
      Tick(20);
      t += 20;
    }
    EXPECT_EQ(Clicks().GetHintGlass()->IsVisible(), step.shown) << step.at;
    if (step.shown) { EXPECT_NEAR(glass.mSpec.mAlpha, step.alpha, 0.11f) << step.at; }
  }
  // Without a focus the list focuses its first entry; nothing to find gives the error.
  mList->SetFocus(-1);
  mView->ActivateHint();
  EXPECT_EQ(mGame->GetMagnifiedObject(), 0);
  EXPECT_TRUE(Clicks().IsHintShowing());
  Press(100, 100);
  Press(200, 150);
  // These 2400 ms let both found animations finish, so that nothing is listed when the hint is
  // asked for.
  Ticks(120, 20);
  TakeSounds();
  mView->ActivateHint();
  EXPECT_TRUE(TakeSounds().empty());  // nothing listed: no sound at all
  // With nothing to show the meter is full, unlike the 0 right after the hint that brought up the
  // glass.
  EXPECT_EQ(mView->GetHud()->GetHintChargeMeter(), 1.0f);
}

// The number on offer is 2 less the batteries already collected, and not below 0: one collected
// leaves one, while two and three both leave none. Digit 6 is a battery on offer, digit 4 one
// collected on an earlier visit.
TEST_F(HiddenViewTest, BatteriesOfferedAreAtMostTwoMinusThoseCollected) {
  const std::string five = Object("hintitem", 10, 10) + Object("hintitem", 30, 10) + Object("hintitem", 50, 10) +
                           Object("hintitem", 70, 10) + Object("Cup", 100, 100);
  struct {
    std::vector<int> collected;  // object indexes found on earlier visits
    int offered;
  } const cases[] = {{{}, 2}, {{2}, 1}, {{0, 3}, 0}, {{0, 1, 2}, 0}};
  for (const auto& c : cases) {
    // The profile outlives the scene, so the four entries are reset before each row; otherwise the
    // batteries of the row before would count too.
    for (int i = 0; i < 4; ++i) Profile().SetInt(Battery::MakeBatterySaveId(i, kLevel), 0, true);
    for (int i : c.collected) Profile().SetInt(Battery::MakeBatterySaveId(i, kLevel), 1, true);
    ASSERT_TRUE(BuildObjects(five, "num = 1, objects = { 'Cup' }"));
    // The first four digits are the batteries; the Cup behind them is cut off.
    const std::string states = States().substr(0, 4);
    EXPECT_EQ(std::count(states.begin(), states.end(), '6'), c.offered) << c.collected.size();
    for (int i : c.collected) EXPECT_EQ(states[size_t(i)], '4');
  }
  // A single candidate is offered once.
  for (int i = 0; i < 4; ++i) Profile().SetInt(Battery::MakeBatterySaveId(i, kLevel), 0, true);
  ASSERT_TRUE(BuildObjects(Object("hintitem", 10, 10) + Object("Cup", 100, 100), "num = 1, objects = { 'Cup' }"));
  EXPECT_EQ(States(), "61");
  // A non-game scene offers none.
  ASSERT_TRUE(BuildObjects(Object("hintitem", 10, 10), "nongame = true"));
  EXPECT_EQ(States(), "0");
}

TEST_F(HiddenViewTest, CollectiblesFlyToTheHud) {
  // The bell at object index 2 is marked as collected before the scene is built, so it comes up as
  // 4 and the other bell as 6.
  Profile().SetInt(BellBar::MakeBellSaveId(2, kLevel), 1, true);
  ASSERT_TRUE(BuildObjects(Object("hintitem", 100, 100) + Object("bell", 200, 100) + Object("bell", 300, 100) +
                               Object("Cup", 400, 100),
                           "num = 1, objects = { 'Cup' }"));
  EXPECT_EQ(States(), "6641");
  Tick();
  TakeSounds();
  const int batteries = Profile().GetNumBattery();
  EXPECT_TRUE(Press(100, 100));
  EXPECT_EQ(Profile().GetInt(Battery::MakeBatterySaveId(0, kLevel)), 1);
  // A count below zero is taken as zero, so the first battery makes it 1.
  EXPECT_EQ(Profile().GetNumBattery(), std::max(batteries, 0) + 1);
  EXPECT_TRUE(ObjectAt(0).IsMoving());
  EXPECT_EQ(ObjectAt(0).GetTarget(), TVec2(50, 530));
  EXPECT_EQ(ObjectAt(0).GetLayer(), 1000);
  const int bells = Profile().GetBell();
  EXPECT_TRUE(Press(200, 100));
  EXPECT_EQ(Profile().GetInt(BellBar::MakeBellSaveId(1, kLevel)), 1);
  EXPECT_EQ(Profile().GetBell(), std::max(bells, 0) + 1);
  EXPECT_EQ(ObjectAt(1).GetTarget(), TVec2(787, 576));
  const Sounds sounds = TakeSounds();
  ASSERT_GE(sounds.size(), 2u);
  // Just the first two sounds are compared, as more may follow them; the size check above keeps
  // the iterators in range.
  EXPECT_EQ(Sounds(sounds.begin(), sounds.begin() + 2), (Sounds{"audio/sound/clickbattery.ogg", "audio/sound/clickbell.ogg"}));
  EXPECT_EQ(mView->GetItemsFound(), 0);  // collectibles are not listed objects
  EXPECT_EQ(Get("num_found"), "0");
}

TEST_F(HiddenViewTest, TimedSceneCountsDownAndEndsAtTimeOut) {
  // An empty string table makes the two intro texts unknown ids, which the comparison below has to
  // allow for.
  Put("strings.xml", "");
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "num = 1, objects = { 'Cup' }, timemode = 1, time = 8000"));
  EXPECT_EQ(mView->GetState(), HiddenView::kIntro);
  EXPECT_TRUE(mGame->IsGameTimePaused());
  TakeSounds();
  struct {
    int at;
    const char* text;
  } const banner[] = {{500, "timemodeintro_00"}, {1100, "3"}, {2100, "2"}, {3100, "1"}, {4100, "timemodeintro_01"}};
  int t = 0;
  int countdowns = 0;
  for (const auto& step : banner) {
    while (t < step.at) {
      Tick(20);
      t += 20;
      // The sounds are collected in each frame and added up over the whole intro, one for each of
      // the numbers 3, 2 and 1.
      for (const std::string& sound : TakeSounds()) countdowns += sound == "audio/sound/countdown.ogg";
    }
    ASSERT_TRUE(mView->GetBanner());
    // Without a string table an id shows the missing-label mark.
    const std::string shown = mView->GetBanner()->GetRememberedText().c_str();
    // The length test keeps the missing-label mark from passing for a digit: "3" must appear as
    // itself, while a longer id may show as "#####".
    EXPECT_TRUE(shown == step.text || (std::string(step.text).size() > 1 && shown == "#####")) << step.at << shown;
  }
  EXPECT_EQ(countdowns, 3);
  EXPECT_FALSE(Press(100, 100));  // the intro ignores the scene
  // Another 1000 ms take the clock from 4100 to 5100 ms, past the end of the intro.
  Ticks(50, 20);
  EXPECT_EQ(mView->GetState(), HiddenView::kNormal);
  EXPECT_FALSE(mView->GetBanner());
  EXPECT_FALSE(mGame->IsGameTimePaused());
  EXPECT_LT(mGame->GetTimeElapsed(), 1000);  // the intro did not count
  // The limit of 600 frames is 12000 ms, more than the 8000 ms of the level, so a scene that never
  // ends fails the test and does not hang it.
  for (int i = 0; i < 600 && !mGame->IsDone(); ++i) Tick(20);
  ASSERT_TRUE(mGame->IsDone());
  EXPECT_EQ(Get("EndState"), "1");
  // Time ran out with the Cup unfound, and ending the scene does not mark it as found.
  EXPECT_EQ(ObjectAt(0).GetState(), HiddenObject::kListed);
}

TEST_F(HiddenViewTest, TheLastFindPlaysTheCongratulationAndEndsTheScene) {
  ASSERT_TRUE(BuildObjects(Object("Cup", 100, 100), "num = 1, objects = { 'Cup' }"));
  Tick();
  Press(100, 100);
  bool over = false;
  // At most 6000 ms are played, so the loop ends even if the scene does not.
  for (int i = 0; i < 300 && !mGame->IsDone(); ++i) {
    Tick(20);
    std::vector<std::string> sounds = TakeSounds();
    if (Played(sounds, "audio/sound/congratulation1.ogg")) over = true;
    // The view must be over in the same frame that plays the congratulation, and stay so until the
    // game is done.
    if (over) { EXPECT_EQ(mView->GetState(), HiddenView::kOver); }
  }
  EXPECT_TRUE(over);
  EXPECT_TRUE(mGame->IsDone());
  EXPECT_TRUE(mList->IsComplete());
}

}  // namespace
