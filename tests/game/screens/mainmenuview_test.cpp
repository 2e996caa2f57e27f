// ctest-labels: game;display
// The main menu with its view: the greeting and the change-profile button
// with and without players, the buttons' hover sound, clicks and scripts,
// the developer corner, the menu's launches, the background clips, each
// read once, and frames only when the menu's picture changes.
#include "game/screens/mainmenuview.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/anim/animatedtexture.h"
#include "core/base/config.h"
#include "core/ui/textwindow.h"
#include "core/ui/windowmanager.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/hud/hudbutton.h"
#include "game/screens/mainmenu.h"
#include "storytestsupport.h"

namespace {

// Inside the first button (Play, at (180, 349)) and nowhere near any.
const TPoint kPlay(180, 349);
// Lies on button 3, whose click runs OnOptionsClick.
const TPoint kOptions(210, 427);
const TPoint kNowhere(600, 100);

// Make builds the menu from a script, and the tests then talk to the view directly or send events
// through Mouse. The helpers look windows up by name at each call, so they can be used again after
// another Make.
class MainMenuViewTest : public storytest::StoryScreenFixture {
 protected:
  // A skip in the base SetUp leaves that function only, hence the check before anything else is
  // prepared. The pictures, the clips and the two Lua functions have to be there before Make
  // builds the view.
  void SetUp() override {
    StoryScreenFixture::SetUp();
    if (IsSkipped()) return;
    for (const char* state : {"up", "down", "over"}) Picture(std::string("ui/mainmenu/mainmenu_button_") + state, 300, 30);
    for (int i = 0; i < MainMenuView::kClipCount; ++i) Animation(MainMenuView::ClipName(i).c_str(), 1, 8);
    // Each function notes its name in gClicked, which lets a test see which button's script ran.
    Lua("function OnMainMenuPlayClick() gClicked = 'play' end function OnOptionsClick() gClicked = 'options' end");
  }
  // Cheat mode is set through the static TConfig and would carry over into later tests.
  void TearDown() override {
    TConfig::SetConfig(TConfig::kCheatMode, "");
    StoryScreenFixture::TearDown();
  }
  // The text in more is pasted between the view and the welcome text as further children, so it
  // has to end with a comma. Labels start as 'x', which shows whether the menu has written its own
  // text.
  MainMenu* Make(const std::string& more = "") {
    Screen("{}", "scripts/mainmenu.lua",
           "MainMenu{ name = 'mainmenu', x = 0, y = 0, w = 800, h = 600,"
           " MainMenuView{ name = 'view', x = 0, y = 0, w = 800, h = 600 }," + more +
           " Text{ name = 'welcome', x = 10, y = 10, w = 300, h = 20, label = 'x' },"
           " Text{ name = 'welcome_label', x = 10, y = 40, w = 300, h = 20, label = 'x' },"
           " Window{ name = 'changeplayer', x = 10, y = 70, w = 30, h = 30 },"
           " Window{ name = 'moregames', x = 10, y = 110, w = 30, h = 30 } }");
    return Find<MainMenu>("mainmenu");
  }
  MainMenuView& View() { return *Find<MainMenuView>("view"); }
  bool Visible(const char* name) { return Find<TWindow>(name)->HasFlag(TWindow::kWindowVisible); }
  // A mouse event through the window manager, as the platform hands it in.
  void Mouse(int type, const TPoint& point) {
    // Goes through HandleEvent, so the manager decides which window gets the event. Calling the
    // view's OnMouseMove directly would bypass that choice.
    TEvent event;
    event.type = type;
    event.x = point.x;
    event.y = point.y;
    mManager->HandleEvent(&event);
  }
};

TEST_F(MainMenuViewTest, WithoutPlayersTheGreetingHidesAndChangeProfileIsDisabledAtHalfAlpha) {
  ASSERT_TRUE(Make());
  EXPECT_FALSE(Visible("welcome"));
  EXPECT_FALSE(Visible("changeplayer"));
  EXPECT_FALSE(Visible("moregames"));  // no cross-sell description
  // The label is overwritten even without a player; the script's 'x' must not stay.
  EXPECT_EQ(Find<TText>("welcome_label")->GetText(), str("#####"));
  // Button 1 is the change-profile button. It is drawn at half alpha while disabled, and Play,
  // button 0, stays usable.
  HudButton& change = *View().GetButton(1);
  EXPECT_EQ(change.GetState(), HudButton::kDisabled);
  EXPECT_FLOAT_EQ(change.GetAlpha(), 0.5f);
  EXPECT_EQ(View().GetButton(0)->GetState(), HudButton::kUp);
}

TEST_F(MainMenuViewTest, APlayerIsGreetedAndTheButtonStatesFollowWhenTheScriptAsks) {
  AddPlayer("Ann");
  ASSERT_TRUE(Make());
  EXPECT_TRUE(Visible("welcome"));
  EXPECT_TRUE(Visible("changeplayer"));
  EXPECT_EQ(View().GetButton(1)->GetState(), HudButton::kUp);
  EXPECT_FLOAT_EQ(View().GetButton(1)->GetAlpha(), 1.0f);
  // User 0 is the only one, so no player is left. The menu was built while there was one, and the
  // states are worked out anew by the script's call below.
  Prefs().DeleteUser(0);
  // The parentheses are part of the global's name, so ordinary call syntax can't reach it. It has
  // to be fetched from _G by its full string and then called.
  Lua("_G['MainMenuInitButtonStates()']()");
  EXPECT_EQ(View().GetButton(1)->GetState(), HudButton::kDisabled);
}

TEST_F(MainMenuViewTest, APlayerMadeAMomentAgoIsNotWelcomedBack) {
  UseStrings({{"welcome_back", "back"}, {"welcome_new", "new"}});
  AddPlayer("Ann");
  struct Case {
    const char* what;
    int chapter;
    const char* level;
    const char* greeting;
  } const cases[] = {
      {"just made", -1, "", "new"},
      {"quit during the introduction", 0, "", "back"},
      {"in the middle of the story", 1, "hog_sample01", "back"},
      {"past the end of the story", 1, "", "back"},
  };
  for (const Case& c : cases) {
    // Chapter 0 with no level is already greeted with "back", so a started introduction is enough;
    // only the profile as AddPlayer left it gets "new".
    if (c.chapter >= 0) Profile().SetCurChapter(c.chapter);
    Levels().mCurrent = c.level;
    Profile().Save();
    ASSERT_TRUE(Make());
    EXPECT_EQ(Find<TText>("welcome_label")->GetText(), str(c.greeting)) << c.what;
  }
}

TEST_F(MainMenuViewTest, HoverPlaysTheOverSoundOnceAndOnlyOneButtonIsOver) {
  ASSERT_TRUE(Make());
  // Drops whatever was played while the menu was built, since TakeSounds hands over the sounds so
  // far and starts afresh.
  TakeSounds();
  View().OnMouseMove(kPlay);
  // A second move within the same button must not play the sound again; the list below holds
  // exactly one entry.
  View().OnMouseMove(kPlay);
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{MainMenuView::kOverSound});
  EXPECT_EQ(View().GetButton(0)->GetState(), HudButton::kOver);
  // Moving straight from one button to another has to release the first and light the second in a
  // single step, with one more sound.
  View().OnMouseMove(kOptions);
  EXPECT_EQ(View().GetButton(0)->GetState(), HudButton::kUp);
  EXPECT_EQ(View().GetButton(3)->GetState(), HudButton::kOver);
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{MainMenuView::kOverSound});
  View().OnMouseMove(kNowhere);
  EXPECT_EQ(View().GetButton(3)->GetState(), HudButton::kUp);
}

TEST_F(MainMenuViewTest, AClickPlaysTheButtonsSoundAndRunsItsScriptFunction) {
  ASSERT_TRUE(Make());
  View().OnMouseMove(kOptions);
  // Clears the hover sound, so the next list holds the press sound alone.
  TakeSounds();
  EXPECT_TRUE(View().OnMouseDown(kOptions));
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"audio/sound/clickselect1.ogg"});
  EXPECT_TRUE(View().OnMouseUp(kOptions));
  EXPECT_EQ(Global("gClicked"), "options");
  // Away from the buttons both calls return false, which tells the caller that the view did not
  // use the event.
  EXPECT_FALSE(View().OnMouseDown(kNowhere));
  EXPECT_FALSE(View().OnMouseUp(kNowhere));
}

TEST_F(MainMenuViewTest, TheFirstClickOnPlayAfterThePointerLeftAScriptButtonRunsIt) {
  // The script's player button, hovered when its dialog closes under the
  // pointer; then one move straight onto Play.
  const TPoint kPlayerButton(540, 460);
  // The button covers x 460 to 620 and y 440 to 480, with kPlayerButton at its centre.
  ASSERT_TRUE(Make(" Button{ name = 'newplayer', x = 460, y = 440, w = 160, h = 40 },"));
  Mouse(TEvent::kMouseMove, kPlayerButton);
  // Makes sure that the script button really holds the mouse before the pointer leaves; without
  // this the test could pass without meeting the situation.
  ASSERT_TRUE(mManager->IsMouseListener(Find<TWindow>("newplayer")));
  Mouse(TEvent::kMouseMove, kPlay);
  EXPECT_EQ(View().GetButton(0)->GetState(), HudButton::kOver);
  // No second move comes before the press, so the one move above must have been enough for the
  // view to receive the click.
  Mouse(TEvent::kMouseDown, kPlay);
  Mouse(TEvent::kMouseUp, kPlay);
  EXPECT_EQ(Global("gClicked"), "play");
}

TEST_F(MainMenuViewTest, InDeveloperModeOnlyAPressBeyondTheCornerOpensTheDeveloperMenu) {
  // The limits themselves are outside the corner: x must be above 760 and y above 560. So (761,
  // 561) opens the menu, while (760, 561) and (761, 560) do not.
  struct Case {
    bool cheat;
    TPoint point;
    bool opens;
  } const cases[] = {
      {true, TPoint(761, 561), true},
      {true, TPoint(760, 561), false},
      {true, TPoint(761, 560), false},
      {false, TPoint(790, 590), false},
  };
  for (const Case& c : cases) {
    TConfig::SetConfig(TConfig::kCheatMode, c.cheat ? "1" : "");
    ASSERT_TRUE(Make());
    // A known starting level, so that a launch shows as a change to kDemoScript and a refused
    // press leaves it alone.
    Levels().mCurrent = "scripts/mainmenu.lua";
    View().OnMouseDown(c.point);
    EXPECT_EQ(Levels().mCurrent == str(MainMenuView::kDemoScript), c.opens) << c.point.x << "," << c.point.y;
    // Ends a transition the press may have started, before the next case builds its menu.
    FinishTransition();
  }
}

TEST_F(MainMenuViewTest, TheMenusGlobalsLaunchTheirScreens) {
  struct Case {
    const char* call;
    const char* level;
  } const cases[] = {
      {"MainMenuOnBtnOptionsClick()", MainMenu::kOptionsScript},
      {"MainMenuOnBtnAchiementMenuClick()", MainMenu::kAchievementScript},
      {"MainMenuOnBtnPlayDemoClick()", MainMenu::kDemoScript},
      {"MainMenuOnBtnQuitClick() MainMenuOnBtnMoreClick()", "scripts/mainmenu.lua"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Make());
    // The last case runs two globals in one go, and both must leave the menu's own script as the
    // current level.
    Lua(c.call);
    EXPECT_EQ(Levels().mCurrent, str(c.level)) << c.call;
    FinishTransition();
  }
}

TEST_F(MainMenuViewTest, TheClipsPlayInOrderAndWrapFromTheLastToTheFirst) {
  ASSERT_TRUE(Make());
  MainMenuView& view = View();
  auto clipShown = [&]() { return std::string(view.GetSlot(view.GetCurrentSlot())->GetName().c_str()); };
  std::vector<std::string> shown{clipShown()};
  // The step limit, 4000 times 16 ms or 64 seconds of game time, keeps the loop from running
  // forever if the clips stop changing.
  for (int i = 0; i < 4000 && shown.size() < 15; ++i) {
    Step(16);
    view.Evolve();
    if (clipShown() != shown.back()) shown.push_back(clipShown());
  }
  // Fifteen clips are one full round of 13 and two more: entry 13 must be clip 0 again and entry
  // 14 clip 1. The names are compared by their beginning, since rfind with position 0 matches
  // there alone.
  ASSERT_EQ(shown.size(), 15u);
  // Animations are named after their picture file.
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(shown[size_t(i)].rfind(MainMenuView::ClipName(i % 13).c_str(), 0), 0u) << i << " " << shown[size_t(i)];
}

// Each clip is read once while the menu is shown: the second time round it
// is the same picture, not a new copy of the file.
TEST_F(MainMenuViewTest, EachClipIsReadOnceWhileTheMenuIsShown) {
  ASSERT_TRUE(Make());
  MainMenuView& view = View();
  // Weak pointers keep no clip alive. If the view let one go and read it again, lock would give
  // null or another object, and the comparison would fail.
  std::map<std::string, std::weak_ptr<TAnimatedTexture>> first;
  int changes = 0;
  const TAnimatedTexture* last = nullptr;
  // Thirty changes go through the 13 clips twice and four further, so every clip comes round at
  // least once more.
  for (int i = 0; i < 4000 && changes < 30; ++i) {
    Step(16);
    view.Evolve();
    const std::shared_ptr<TAnimatedTexture>& shown = view.GetSlot(view.GetCurrentSlot());
    if (shown.get() == last) continue;
    last = shown.get();
    ++changes;
    // emplace does not replace an existing entry, so the map keeps the first picture seen under
    // each name, and a false second marks a repeat.
    auto known = first.emplace(shown->GetName().c_str(), shown);
    if (!known.second) {
      EXPECT_EQ(known.first->second.lock(), shown) << shown->GetName().c_str();
    }
  }
  EXPECT_EQ(first.size(), size_t(MainMenuView::kClipCount));
}

// Left alone, the menu presents a frame only when its picture changes: at
// each new clip, and once for a button the pointer moves onto.
TEST_F(MainMenuViewTest, TheMenuAsksForFramesOnlyWhenItsPictureChanges) {
  MainMenu* menu = Make();
  ASSERT_TRUE(menu);
  TWindowManager& manager = *TWindowManager::GetInstance();
  MainMenuView& view = View();
  // Drawing must clear the invalid mark. Otherwise the next check would count the old request as a
  // new one.
  auto drawn = [&] {
    Step(20);
    manager.DrawStack();
    ASSERT_FALSE(manager.IsInvalid());
  };
  // The first tick always asks: the menu has not seen its picture yet.
  menu->OnTaskAnimate();
  drawn();
  int asked = 0, clips = 0;
  const TAnimatedTexture* last = view.GetSlot(view.GetCurrentSlot()).get();
  for (int tick = 0; tick < 300; ++tick) {
    Step(16);
    menu->OnTaskAnimate();
    const TAnimatedTexture* shown = view.GetSlot(view.GetCurrentSlot()).get();
    // Counted apart from the requests for a frame, so the two totals can be compared at the end.
    if (shown != last) ++clips;
    last = shown;
    if (!manager.IsInvalid()) continue;
    ++asked;
    drawn();
  }
  // Guards the next comparison, which would also hold if no clip had changed and no frame had been
  // asked for.
  EXPECT_GT(clips, 5);
  EXPECT_EQ(asked, clips);
  view.OnMouseMove(kPlay);
  menu->OnTaskAnimate();
  EXPECT_TRUE(manager.IsInvalid());
  drawn();
  // The pointer is already on the button, so this move changes nothing and no frame may be asked
  // for.
  view.OnMouseMove(kPlay);
  menu->OnTaskAnimate();
  EXPECT_FALSE(manager.IsInvalid());
}

}  // namespace
