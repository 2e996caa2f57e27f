// ctest-labels: game;display
// One layout rule for every screen of the sample data, checked from the
// windows each screen script builds (the window manager's layout log,
// "layoutlog": every visible window of the top screen each time what it
// shows changes), not from pictures:
// - no control (a button, an edit field, a slider, a text showing text)
//   lies over another, unless one holds the other (a button's label);
// - no control lies over an area a screen keeps for its heads-up display;
// - no window runs off the 800 x 600 screen;
// - every text fits its box.
// Each run below walks through a group of screens the way a player reaches
// them; every layout the run logs is checked, so the screens on the way
// count too.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "chapterplaces.h"
#include "mainmenu.h"
#include "support/e2e_fixture.h"

namespace {

using testsupport::TInputScript;

// One window line of the log. The index is used as the window's position in
// TScreenLayout::windows, so parent links can be followed by plain indexing; -1 as the parent
// means there is none. The text rectangle is read just for the kinds "text" and "edit".
struct TLaidOut {
  int index = 0, parent = -1;
  std::string kind, name, type;
  TRect rect, text;
};

// Everything logged from one "screen" line up to the next. The windows must stay in logged order,
// numbered from 0 without gaps: sorting or filtering the list would make the parent indices point
// at other windows.
struct TScreenLayout {
  std::string name;  // the modal window's name, or its first window's type
  std::vector<TRect> reserved;
  std::vector<TLaidOut> windows;
};

// The layouts of the log, in order.
std::vector<TScreenLayout> ReadLayouts(const std::string& log) {
  std::vector<TScreenLayout> layouts;
  std::istringstream lines(log);
  std::string line;
  const std::string prefix = "Layout: ";
  while (std::getline(lines, line)) {
    // The prefix may stand anywhere in the line, so text in front of it does no harm; lines
    // without it are skipped.
    size_t at = line.find(prefix);
    if (at == std::string::npos) continue;
    std::istringstream fields(line.substr(at + prefix.size()));
    std::string first;
    fields >> first;
    if (first == "screen") {
      layouts.emplace_back();
      std::string modal, type;
      fields >> modal >> type;
      // A "-" stands for no modal window, and the type then names the screen: "screen - Probe" is
      // stored as "Probe".
      layouts.back().name = modal != "-" ? modal : type;
    } else if (layouts.empty() || first == "end") {
      // A line before the first "screen" has no layout to go to, and back() on an empty vector is
      // undefined. An "end" line adds nothing, since the next "screen" starts the new layout by
      // itself.
      continue;
    } else if (first == "reserved") {
      std::string what;
      TRect r;
      fields >> what >> r.left >> r.top >> r.right >> r.bottom;
      layouts.back().reserved.push_back(r);
    } else {
      TLaidOut w;
      // Whatever is not a known word must be a window's number: std::stoi throws on other text, so
      // a new sort of layout line needs its own branch above. The fields are split at white space,
      // so a name or type holding a space would shift all the numbers behind it.
      w.index = std::stoi(first);
      fields >> w.parent >> w.kind >> w.name >> w.type >> w.rect.left >> w.rect.top >> w.rect.right >> w.rect.bottom;
      // The kind must already be read here, as it decides whether four more numbers follow for the
      // bounds of the text.
      if (w.kind == "text" || w.kind == "edit") fields >> w.text.left >> w.text.top >> w.text.right >> w.text.bottom;
      layouts.back().windows.push_back(w);
    }
  }
  return layouts;
}

// The kinds that may not cover each other. Images and plain windows lie under controls as a matter
// of course, so they are left out; the kind "area" is left out too, but Faults still holds it
// against the reserved areas.
bool IsControl(const TLaidOut& w) {
  return w.kind == "button" || w.kind == "edit" || w.kind == "slider" || w.kind == "text";
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at x = 200 and one starting at x = 200 are fine side by side.
bool Overlap(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Shared edges count as inside. The slack widens the outer rectangle on each side: with a slack of
// 1, a text ending at x = 201 still fits a box ending at x = 200.
bool Inside(const TRect& inner, const TRect& outer, int slack = 0) {
  return inner.left >= outer.left - slack && inner.top >= outer.top - slack && inner.right <= outer.right + slack &&
         inner.bottom <= outer.bottom + slack;
}

// The exact form matters: LayoutRuleTest looks for these strings, and LayoutTest tells a repeated
// fault by comparing whole lines.
std::string Show(const TRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

std::string Show(const TLaidOut& w) { return w.kind + " \"" + w.name + "\" " + Show(w.rect); }

// Whether a holds b, at any depth.
bool Holds(const std::vector<TLaidOut>& windows, const TLaidOut& a, const TLaidOut& b) {
  // Climbs from b's parent to the root, so a window does not hold itself. Each step uses the
  // parent's number as a position in the list.
  for (int at = b.parent; at >= 0; at = windows[size_t(at)].parent) {
    if (at == a.index) return true;
  }
  return false;
}

// The hidden-object list and its page arrows are windows of the display's
// own list: they lie in its area by design.
bool IsDisplaysOwn(const std::vector<TLaidOut>& windows, const TLaidOut& w) {
  // The climb starts at the window itself, so the list counts as well as all that lies in it.
  for (int at = w.index; at >= 0; at = windows[size_t(at)].parent) {
    const TLaidOut& a = windows[size_t(at)];
    if (a.type == "HiddenList") return true;
    // Only the first step of the climb may match an arrow, and only when its direct parent is the
    // HiddenView. A button of the same name elsewhere, or a window inside an arrow, gets no
    // exemption from this test.
    if (at == w.index && w.parent >= 0 && windows[size_t(w.parent)].type == "HiddenView" &&
        (w.name == "buttonleft" || w.name == "buttonright"))
      return true;
  }
  return false;
}

// A dialog's background: a picture at the top left corner of a window
// smaller than the screen.
const TLaidOut* Background(const std::vector<TLaidOut>& windows, const TLaidOut& window) {
  // Both sides must fill the screen for a window to be passed over; one of full width but less
  // height is still taken for a dialog.
  if (window.rect.Width() >= 800 && window.rect.Height() >= 600) return nullptr;
  // Only direct children count, and the first match wins. The picture's size is not compared with
  // the window's, because a panel smaller than its window is just what Faults needs to know about.
  // The result points into the list and is valid only as long as the list is.
  for (const TLaidOut& w : windows) {
    if (w.parent == window.index && w.kind == "image" && w.rect.left == window.rect.left &&
        w.rect.top == window.rect.top)
      return &w;
  }
  return nullptr;
}

// What breaks the rule on one screen, a line each.
std::vector<std::string> Faults(const TScreenLayout& screen) {
  std::vector<std::string> faults;
  const TRect kScreen(0, 0, 800, 600);
  const std::vector<TLaidOut>& windows = screen.windows;
  for (const TLaidOut& w : windows) {
    const TRect& r = w.rect;
    // This holds for every window, pictures and containers included, not just for controls.
    if (!Inside(r, kScreen)) faults.push_back(Show(w) + " runs off the screen");
    // A pixel of slack: the text's bounds are rounded outward.
    if (!w.text.IsEmpty() && !Inside(w.text, r, 1))
      faults.push_back(Show(w) + "'s text " + Show(w.text) + " does not fit its box");
    // A dialog's window can be larger than the picture drawn for it, so its controls are held
    // against the picture. In the handwritten log the dialog reaches down to y = 400 but its panel
    // to 300: the button ending at 360 is inside the window and yet off the panel.
    if (const TLaidOut* panel = Background(windows, w)) {
      for (const TLaidOut& c : windows) {
        if (IsControl(c) && Holds(windows, w, c) && !Inside(c.rect, panel->rect))
          faults.push_back(Show(c) + " is not on its dialog's panel " + Show(*panel));
      }
    }
    // From here on just controls and areas matter. An area is checked against the reserved places,
    // then dropped before the comparison of controls with each other.
    if (!IsControl(w) && w.kind != "area") continue;
    if (!IsDisplaysOwn(windows, w)) {
      for (const TRect& area : screen.reserved) {
        if (Overlap(r, area)) faults.push_back(Show(w) + " lies over the heads-up display " + Show(area));
      }
    }
    if (!IsControl(w)) continue;
    for (const TLaidOut& other : windows) {
      // Looking only at higher numbers compares each pair once and never a window with itself.
      if (other.index <= w.index || !IsControl(other)) continue;
      // Both directions are needed, since the numbers alone do not say which of the two is the
      // holder.
      if (Holds(windows, w, other) || Holds(windows, other, w)) continue;
      if (Overlap(r, other.rect)) faults.push_back(Show(w) + " and " + Show(other) + " overlap");
    }
  }
  return faults;
}

// The rule itself, on a log written by hand: a dialog whose panel ends
// above its button, a button over the display, two texts over each other
// and a text too long for its box; a label inside its button is fine.
TEST(LayoutRuleTest, TellsEachKindOfFault) {
  // Windows are numbered from 0 and name their parents by number, as in a real log. Window 4 is
  // the label of button 3, and both sit in dialog 1, so both are held against panel 2. Texts 6 and
  // 7 share the strip from x = 150 to 200, and the text of 7 runs to 340 in a box ending at 300.
  const std::vector<TScreenLayout> layouts = ReadLayouts(
      "Layout: screen - Probe\n"
      "Layout: reserved hud 0 446 800 600\n"
      "Layout: 0 -1 window - TModalWindow 0 0 800 600\n"
      "Layout: 1 0 window dialog TWindow 100 100 500 400\n"
      "Layout: 2 1 image panel TImage 100 100 500 300\n"
      "Layout: 3 1 button ok TButton 300 320 460 360\n"
      "Layout: 4 3 text ok_label TText 300 328 460 352 360 328 400 346\n"
      "Layout: 5 0 button skip TButton 620 540 780 580\n"
      "Layout: 6 0 text a TText 10 10 200 40 10 10 150 30\n"
      "Layout: 7 0 text b TText 150 20 300 50 150 20 340 40\n"
      "Layout: end\n");
  ASSERT_EQ(layouts.size(), 1u);
  std::vector<std::string> faults = Faults(layouts[0]);
  // Searches for a part of a fault, so the expectations below can leave out the end of a message,
  // such as the panel's or the display's rectangle.
  auto told = [&faults](const std::string& text) {
    for (const std::string& f : faults) {
      if (f.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(told("button \"ok\" (300, 320)-(460, 360) is not on its dialog's panel"));
  EXPECT_TRUE(told("button \"skip\" (620, 540)-(780, 580) lies over the heads-up display"));
  EXPECT_TRUE(told("text \"a\" (10, 10)-(200, 40) and text \"b\" (150, 20)-(300, 50) overlap"));
  EXPECT_TRUE(told("text \"b\" (150, 20)-(300, 50)'s text (150, 20)-(340, 40) does not fit its box"));
  // The exact count also catches faults that should not be told, such as one for the label lying
  // over its own button.
  EXPECT_EQ(faults.size(), 5u) << "and the label of ok, off its panel too";
}

// One run: how to reach the screens, and the screens it must have logged.
struct TTour {
  const char* name;
  // The test adds curuser and the player's name itself and stores each pair given here under
  // player 0. An empty list seeds no profile at all, so the walk then has to create its player.
  std::vector<std::pair<std::string, std::string>> profile;  // global (curuser) and player 0's keys
  // Only queues steps: it runs before the program is started, so it cannot look at the log or
  // choose its way by what happened.
  std::function<void(TInputScript&)> walk;
  // Compared whole with TScreenLayout::name, so a screen without a modal window is listed by its
  // type.
  std::vector<std::string> screens;  // modal window names the log must show
};

// Tests are named after their tour.
void PrintTo(const TTour& tour, std::ostream* out) { *out << tour.name; }

// One run of the program for each tour. The script is built first, and the log is judged only
// after the program has ended.
class LayoutTest : public testsupport::TGameTest, public ::testing::WithParamInterface<TTour> {
 protected:
  static TInputScript& AtMenu(TInputScript& input) { return input.Until("scripts/mainmenu.lua shown").Wait(300); }
  // Added after every walk. A walk must therefore end on a screen from which the close request and
  // this click end the program, or the check of the exit code fails.
  static TInputScript& Quit(TInputScript& input) { return input.Close().Wait(300).Click(310, 330); }
};

TEST_P(LayoutTest, NoControlOverlapsAnotherOrTheDisplayAndEveryTextFits) {
  const TTour& tour = GetParam();
  // The layouts are read from the log, so this must be set before Start.
  mSettings["layoutlog"] = "1";
  mSettings["cheatmode"] = "1";
  if (!tour.profile.empty()) {
    std::vector<testsupport::TProfileSet> sets = {{"curuser", "0"}, {"name", "Ann", 0}};
    for (const auto& [key, value] : tour.profile) sets.push_back({key, value, 0});
    ASSERT_TRUE(SeedProfile(sets));
  }
  TInputScript input = Input();
  tour.walk(input);
  ASSERT_TRUE(Start(Quit(input)));
  // Not fatal, so the layouts logged before a walk got stuck are still checked below.
  EXPECT_EQ(WaitForExit(240), 0) << "the walk did not get through: its folder stays";
  std::vector<TScreenLayout> layouts = ReadLayouts(Run().Err());
  // Without layouts the search for faults would have nothing to look at and would find none.
  ASSERT_FALSE(layouts.empty()) << Run().Err();
  for (const std::string& name : tour.screens) {
    bool seen = false;
    for (const TScreenLayout& layout : layouts) seen = seen || layout.name == name;
    EXPECT_TRUE(seen) << "no layout of " << name;
  }
  // A screen is logged again each time what it shows changes, so one fault can turn up many times.
  // The line starts with the screen's name: the same fault is told once per screen, but again on
  // another one.
  std::vector<std::string> reported;
  for (const TScreenLayout& layout : layouts) {
    for (const std::string& fault : Faults(layout)) {
      std::string line = layout.name + ": " + fault;
      bool again = false;
      for (const std::string& r : reported) again = again || r == line;
      if (again) continue;
      reported.push_back(line);
      // Does not end the test, so one run lists all the faults of its tour.
      ADD_FAILURE() << line;
    }
  }
}

// Every tour with a seeded profile starts here; Play then resumes the level in "curgame".
void Play(TInputScript& input) {
  input.Until("STATE MainMenuScreenTime=1").Wait(300).Click(e2etest::kMenuPlay.x, e2etest::kMenuPlay.y);
}
// Also serves as the wait for the way back from a room, as Room returns right after its click on
// the map button.
TInputScript& Hub(TInputScript& input) { return input.Until("scripts/roomhub.lua shown").Wait(500); }
// Into a room of the hub and, once its view has loaded, back by the map button.
TInputScript& Room(TInputScript& input, const TPoint& room, const std::string& loaded) {
  // The view stays open for 600 ms after its log line before the map button is clicked.
  Hub(input).Click(room.x, room.y).Until(loaded).Wait(600);
  return input.Click(e2etest::kHudMap.x, e2etest::kHudMap.y);
}

const std::vector<std::pair<std::string, std::string>> kInHub = {{"curgame", "rss_nightdesk"}, {"curchapter", "1"}};

// "Result" of scripts/demomenu.lua: the hidden-object scene's result screen.
constexpr int kHiddenGameOverLink = 27;
// The options' Done, the pause screen's Resume, the summary's button.
const TPoint kOptionsDone(400, 500), kPauseResume(400, 330), kSummaryQuit(400, 540);
// The sample screen's Choose and Main menu, the caught screen's Quit.
const TPoint kSampleChoose(500, 360), kSampleMainMenu(500, 540), kCaughtQuit(500, 400);

// The steps wait for log lines wherever one tells that a screen is there, and for a fixed time
// after that. A changed log text stops a walk at its Until, and the steps behind it are not
// reached.
const TTour kTours[] = {
    {"MainMenuAndItsDialogs",
     {},
     [](TInputScript& input) {
       // No profile is seeded, so the walk first goes through the new-player dialogs.
       input.Until("scripts/mainmenu.lua shown").Wait(400);
       input.Click(e2etest::kMenuNewPlayer.x, e2etest::kMenuNewPlayer.y).Wait(600);
       input.Click(e2etest::kNameField.x, e2etest::kNameField.y).Type("Ann").Wait(200);
       input.Click(e2etest::kCreate.x, e2etest::kCreate.y).Wait(500).Click(e2etest::kOk.x, e2etest::kOk.y).Wait(600);
       input.Click(e2etest::kMenuHelp.x, e2etest::kMenuHelp.y).Wait(600).Key("Escape").Wait(600);
       input.Click(e2etest::kMenuOptions.x, e2etest::kMenuOptions.y).Until("scripts/options.lua shown").Wait(300);
       input.Click(kOptionsDone.x, kOptionsDone.y).Until("scripts/mainmenu.lua shown").Wait(300);
       input.Click(e2etest::kMenuHighscore.x, e2etest::kMenuHighscore.y).Until("scripts/achievementmenu.lua shown");
       input.Wait(300).Click(400, 260).Until("scripts/hiscore.lua shown").Wait(300).Key("Escape");
       input.Until("scripts/achievementmenu.lua shown").Wait(300).Click(400, 320).Until("scripts/medals.lua shown");
       input.Wait(300).Key("Escape").Until("scripts/achievementmenu.lua shown").Wait(300).Key("Escape");
       input.Until("scripts/mainmenu.lua shown").Wait(300).Click(e2etest::kMenuWidgets.x, e2etest::kMenuWidgets.y);
       input.Wait(800).Click(kSampleChoose.x, kSampleChoose.y).Wait(600).Click(400, 290).Wait(300);
       input.Click(kSampleMainMenu.x, kSampleMainMenu.y).Until("scripts/mainmenu.lua shown").Wait(300);
     },
     {"MainMenu", "scripts/chooseplayer.lua", "scripts/help.lua", "Options", "AchievementMenu", "Hiscore",
      "TWindow", "screens/choose.lua", "screens/quitverify.lua"}},
    {"TheChapterOpening",
     {{"curchapter", "-1"}},
     [](TInputScript& input) {
       Play(input);
       input.Until("Cutscene: showing").Wait(300).Click(400, 300).Until("ChapterView: 11 characters shown");
       input.Until("Newspapers: the page spins in").Wait(1200).Click(400, 300);
       input.Until("launching dia_nightdesk01").Until("PROGRESS: N").Wait(300);
       // Skip is answered with No, so the question's layout is logged and the scene goes on; the
       // clicks in the middle of the screen then lead through the rest of it.
       input.Click(e2etest::kStorySkip.x, e2etest::kStorySkip.y).Until("MiniGameOver: skip mode").Wait(300);
       input.Click(e2etest::kSkipNo.x, e2etest::kSkipNo.y).Wait(300).Click(400, 300).Wait(300).Click(400, 300);
       input.Until("launching snc_nightdesk01").Wait(300).Click(400, 300).Until("launching dia_nightdesk02");
       input.Until("PROGRESS: N").Click(400, 300).Wait(300).Click(400, 300).Wait(300).Click(400, 300);
       input.Until("scripts/map.lua shown").Wait(300).Click(e2etest::kNewsroom.x, e2etest::kNewsroom.y);
       Hub(input);
     },
     {"Cutscene", "Chapter", "Newspapers", "StoryScene", "MiniGameOver", "Map", "RoomHub"}},
    {"TheHiddenObjectSceneItsJournalAndPause",
     {{"curgame", "hog_odettebathroomclean01"}, {"curchapter", "1"}},
     [](TInputScript& input) {
       Play(input);
       input.Until("STATE room_id=0").Wait(800).Click(e2etest::kInventoryTab.x, e2etest::kInventoryTab.y).Wait(300);
       input.Click(e2etest::kHudJournal.x, e2etest::kHudJournal.y).Until("RecapView: chapter").Wait(500);
       input.Click(e2etest::kJournalContinue.x, e2etest::kJournalContinue.y).Wait(600);
       input.Click(e2etest::kHudMenu.x, e2etest::kHudMenu.y).Until("STATE pause=1").Wait(400);
       // Waits for the layout line itself, so this step depends on "layoutlog" being on. Opened
       // from the pause screen, the options are logged by their script's path; the first tour
       // expects them as "Options".
       input.Click(e2etest::kPauseOptions.x, e2etest::kPauseOptions.y).Until("Layout: screen scripts/options.lua");
       input.Wait(400).Click(kOptionsDone.x, kOptionsDone.y).Wait(400).Click(kPauseResume.x, kPauseResume.y);
       input.Until("STATE pause=0").Wait(300);
     },
     {"HiddenGame", "Recap", "scripts/pause.lua", "scripts/options.lua"}},
    {"ThePhotoLabRooms",
     kInHub,
     [](TInputScript& input) {
       Play(input);
       Room(input, e2etest::kRooms[e2etest::kEquipmentRoom], "EquipmentView: loaded");
       Room(input, e2etest::kRooms[e2etest::kPourRoom], "PhotoPourView: loaded");
       Room(input, e2etest::kRooms[e2etest::kShakeRoom], "PhotoShakeView: loaded");
       Room(input, e2etest::kRooms[e2etest::kExposeRoom], "PhotoExposeView: loaded");
       Room(input, e2etest::kRooms[e2etest::kTornRoom], "TornPictureView: loaded");
       // Waits until the hub is back from the last room, so that Quit does not fall into the
       // change of screens.
       Hub(input);
     },
     {"EquipmentGame", "PhotoPourGame", "PhotoShakeGame", "PhotoExposeGame", "TornPictureGame"}},
    {"TheWordRooms",
     kInHub,
     [](TInputScript& input) {
       Play(input);
       Room(input, e2etest::kRooms[e2etest::kHeadlineRoom], "HeadlineView: loaded");
       Room(input, e2etest::kRooms[e2etest::kPersuasionRoom], "LineView: loaded");
       Room(input, e2etest::kRooms[e2etest::kWordSearchRoom], "WordSearchView: loaded");
       // The skip's question, once the game has run ten seconds.
       Hub(input).Click(e2etest::kRooms[e2etest::kStoryRoom].x, e2etest::kRooms[e2etest::kStoryRoom].y);
       // The wait is half a second longer than the ten seconds the skip needs; a shorter one would
       // leave the question unopened and the next Until waiting.
       input.Until("WriteView: loaded").Wait(10500).Click(e2etest::kMiniGameSkip.x, e2etest::kMiniGameSkip.y);
       input.Until("MiniGameOver: skip mode").Wait(300).Click(e2etest::kSkipNo.x, e2etest::kSkipNo.y).Wait(300);
     },
     {"HeadlineGame", "LineGame", "WordSearchGame", "WriteGame", "MiniGameOver"}},
    {"TheTutorialTheTimedSceneAndTheGuard",
     kInHub,
     [](TInputScript& input) {
       Play(input);
       Hub(input).Click(e2etest::kRooms[e2etest::kAlleyRoom].x, e2etest::kRooms[e2etest::kAlleyRoom].y);
       // Room is not used in this tour, because these scenes are left only after a popup, the
       // intro or the guard has had its turn.
       input.Until("the popup tut_hog_ginjointalley01_welcome1 shows").Wait(600);
       input.Click(e2etest::kHudMap.x, e2etest::kHudMap.y);
       Hub(input).Click(e2etest::kRooms[e2etest::kOfficeRoom].x, e2etest::kRooms[e2etest::kOfficeRoom].y);
       input.Until("HiddenView: the intro shows Go!").Wait(1500).Click(e2etest::kHudMap.x, e2etest::kHudMap.y);
       Hub(input).Click(e2etest::kRooms[e2etest::kNightOfficeRoom].x, e2etest::kRooms[e2etest::kNightOfficeRoom].y);
       input.Until("STATE room_id=0").Wait(800).Click(200, 200).Until("HiddenPatrol: state 4");
       // The "-" is the missing modal name, so this layout is stored under its type, the
       // "HiddenCaught" listed below.
       input.Until("Layout: screen - HiddenCaught").Wait(600).Click(kCaughtQuit.x, kCaughtQuit.y);
       input.Until("scripts/mainmenu.lua shown").Wait(300);
     },
     {"HiddenGame", "HiddenCaught"}},
    {"TheHubWithEveryRoomDone",
     {{"curgame", "rss_nightdesk"}, {"curchapter", "1"}, {"hog_odettebathroomclean01", "1"},
      {"hog_editorsoffice01", "1"}, {"mag_nightdesk01", "1"}, {"pd1_nightdesk01", "1"}, {"pd2_nightdesk01", "1"},
      {"pd3_nightdesk01", "1"}, {"tpg_NewspaperAffair", "1"}, {"hog_ginjointalley01", "1"},
      {"hog_editorsoffice02", "1"}, {"hlg_nightdesk01", "1"}, {"plg_ChiefPruitt", "1"}, {"wsg_Wendell", "1"},
      {"swg_Breakfast", "1"}},
     [](TInputScript& input) {
       Play(input);
       // The pointer only rests on the exit: a click could leave the hub whose layout is wanted.
       Hub(input).Move(e2etest::kHubExit.x, e2etest::kHubExit.y).Wait(300);
     },
     {"RoomHub"}},
    {"TheChapterEnd",
     {{"curgame", "ode_nightdesk"}, {"curchapter", "1"}, {"rss_nightdesk", "1"}},
     [](TInputScript& input) {
       Play(input);
       input.Until("RecapView: chapter").Wait(500).Click(e2etest::kJournalContinue.x, e2etest::kJournalContinue.y);
       input.Until("scripts/map.lua shown").Wait(300).Click(e2etest::kTallyPlace.x, e2etest::kTallyPlace.y);
       // Seven seconds pass by the clock between the launch of the tally and the click on its
       // button; no log line marks that moment here.
       input.Until("launching sco_nightdesk").Wait(7000).Click(e2etest::kTallyContinue.x, e2etest::kTallyContinue.y);
       input.Until("Cutscene: showing").Wait(300).Click(400, 300).Until("scripts/credits.lua shown").Wait(1000);
       input.Click(e2etest::kCreditsBack.x, e2etest::kCreditsBack.y).Until("scripts/mainmenu.lua shown").Wait(300);
     },
     {"Recap", "Map", "ScoreTally", "Credits"}},
    {"TheSampleScreensBesideTheChapter",
     {{"curgame", "scripts/summary.lua"}, {"curchapter", "1"}},
     [](TInputScript& input) {
       // The saved level is a script's path here, which takes Play straight to the summary.
       Play(input);
       input.Until("scripts/summary.lua shown").Wait(600).Click(kSummaryQuit.x, kSummaryQuit.y);
       input.Until("scripts/mainmenu.lua shown");
       input.Wait(600).Click(761, 561).Until("scripts/demomenu.lua shown").Wait(400);
       input.Click(e2etest::DemoLink(kHiddenGameOverLink).x, e2etest::DemoLink(kHiddenGameOverLink).y).Until("scripts/hiddengameover.lua shown");
       input.Wait(500);
     },
     {"Summary", "DemoMenu", "HiddenGameOver"}},
};

// The tour's name becomes the last part of the test's name. GoogleTest accepts only letters,
// digits and underscores there and wants each name once, so a new tour needs a name of its own
// without spaces.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest, ::testing::ValuesIn(kTours),
                         [](const ::testing::TestParamInfo<TTour>& info) { return std::string(info.param.name); });

}  // namespace
