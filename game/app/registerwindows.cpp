// The game's window types, one line each, grouped by the part of the game
// that builds them.
#include "game/app/registerwindows.h"

#include <vector>

#include "core/ui/window.h"
#include "core/ui/windowmanager.h"
#include "game/core/screenservices.h"
#include "game/hidden/hiddencaught.h"
#include "game/hidden/hiddengame.h"
#include "game/hidden/hiddengameover.h"
#include "game/hidden/hiddenlist.h"
#include "game/hidden/hiddenview.h"
#include "game/hud/customtextedit.h"
#include "game/hud/minigameover.h"
#include "game/hud/rolloverwindow.h"
#include "game/hud/tutorialpopup.h"
#include "game/journal/profile.h"
#include "game/journal/profileview.h"
#include "game/journal/recap.h"
#include "game/journal/recapview.h"
#include "game/minigames/equipmentview.h"
#include "game/minigames/headlinegame.h"
#include "game/minigames/headlineview.h"
#include "game/minigames/linegame.h"
#include "game/minigames/lineview.h"
#include "game/minigames/photoexposeview.h"
#include "game/minigames/photolabgames.h"
#include "game/minigames/photopourview.h"
#include "game/minigames/photoshakeview.h"
#include "game/minigames/spotgame.h"
#include "game/minigames/tornpictureview.h"
#include "game/minigames/wordsearchgame.h"
#include "game/minigames/wordsearchview.h"
#include "game/minigames/writegame.h"
#include "game/minigames/writeview.h"
#include "game/screens/achievementmenu.h"
#include "game/screens/chapter.h"
#include "game/screens/chooseplayer.h"
#include "game/screens/credits.h"
#include "game/screens/cutscene.h"
#include "game/screens/demomenu.h"
#include "game/screens/hiscore.h"
#include "game/screens/mainmenu.h"
#include "game/screens/mainmenuview.h"
#include "game/screens/map.h"
#include "game/screens/newspapers.h"
#include "game/screens/options.h"
#include "game/screens/roomhub.h"
#include "game/screens/scoretally.h"
#include "game/screens/scoretallyview.h"
#include "game/screens/serversubmit.h"
#include "game/screens/storyscene.h"
#include "game/screens/storysceneview.h"
#include "game/screens/summary.h"
#include "game/screens/summaryview.h"

namespace {

// The list is a local static, so it is built on first use. A hook can therefore be added from
// another file's static initialiser, before main runs, without depending on the order in which the
// files' globals are constructed.
std::vector<TWindowTypesHook>& Hooks() {
  static std::vector<TWindowTypesHook> sHooks;
  // Returned by reference, because AddWindowTypesHook must append to the one shared list; a copy
  // would lose the hook as soon as the call ended.
  return sHooks;
}

}  // namespace

// Only stores the pointer; nothing is registered until RegisterWindows runs. A hook added twice is
// called twice, and one added after RegisterWindows has finished its loop waits for another call
// to it. The pointer must not be null, since it is called without a test.
void AddWindowTypesHook(TWindowTypesHook hook) { Hooks().push_back(hook); }

// Each line pairs the name that scripts use with the id of the class to build. The compiler cannot
// check the strings against the scripts, so changing one breaks the scripts that still ask for the
// old name, and a new window class stays unknown to them until it gets a line here.
void RegisterWindows() {
  TWindowManager* windows = TWindowManager::GetInstance();
  // Without a window manager the whole function is skipped: the hooks do not run either, and the
  // journal hand-over further down is not set.
  if (!windows) return;
  // Hidden-object scenes (game/hidden).
  windows->AddWindowType("HiddenCaught", HiddenCaught::ClassId());
  windows->AddWindowType("HiddenGame", HiddenGame::ClassId());
  windows->AddWindowType("HiddenGameOver", HiddenGameOver::ClassId());
  // The game-over window and its view are two types with two names, as with the other pairs below;
  // a script that builds both needs both lines.
  windows->AddWindowType("HiddenGameOverView", HiddenGameOverView::ClassId());
  windows->AddWindowType("HiddenView", HiddenView::ClassId());
  windows->AddWindowType("HiddenList", HiddenList::ClassId());

  // Story flow, menus and score screens (game/screens).
  windows->AddWindowType("AchievementMenu", AchievementMenu::ClassId());
  windows->AddWindowType("Chapter", Chapter::ClassId());
  windows->AddWindowType("ChapterView", ChapterView::ClassId());
  windows->AddWindowType("ChoosePlayer", ChoosePlayer::ClassId());
  windows->AddWindowType("Credits", Credits::ClassId());
  windows->AddWindowType("Cutscene", Cutscene::ClassId());
  windows->AddWindowType("DemoMenu", DemoMenu::ClassId());
  // The small "m" in "DemomenuView" belongs to the name and differs from "DemoMenu" above, so a
  // script has to spell the two differently.
  windows->AddWindowType("DemomenuView", DemomenuView::ClassId());
  // The script name is not the class name here: scripts ask for "HiscoreWindow" and get the class
  // Hiscore.
  windows->AddWindowType("HiscoreWindow", Hiscore::ClassId());
  windows->AddWindowType("MainMenu", MainMenu::ClassId());
  windows->AddWindowType("MainMenuView", MainMenuView::ClassId());
  windows->AddWindowType("Map", Map::ClassId());
  windows->AddWindowType("MapView", MapView::ClassId());
  windows->AddWindowType("Newspapers", Newspapers::ClassId());
  windows->AddWindowType("NewspapersView", NewspapersView::ClassId());
  windows->AddWindowType("Options", Options::ClassId());
  windows->AddWindowType("RoomHub", RoomHub::ClassId());
  windows->AddWindowType("RoomHubView", RoomHubView::ClassId());
  // This class is the exception in the list: it does its own registration, so the name it goes by
  // is found in its Register and not here. Being below the manager test, it is skipped along with
  // the rest when there is no manager.
  ServerSubmit::Register();
  windows->AddWindowType("ScoreTally", ScoreTally::ClassId());
  windows->AddWindowType("ScoreTallyView", ScoreTallyView::ClassId());
  windows->AddWindowType("StoryScene", StoryScene::ClassId());
  windows->AddWindowType("StorySceneView", StorySceneView::ClassId());
  windows->AddWindowType("Summary", Summary::ClassId());
  windows->AddWindowType("SummaryView", SummaryView::ClassId());

  // Shared game widgets (game/hud). "TextEdit" replaces the engine's own
  // field of that name for every script.
  windows->AddWindowType("MiniGameOver", MiniGameOver::ClassId());
  windows->AddWindowType("RolloverWindow", RolloverWindow::ClassId());
  windows->AddWindowType("TextEdit", CustomTextEdit::ClassId());
  windows->AddWindowType("TutorialPopup", TutorialPopup::ClassId());

  // Journal and dossier (game/journal).
  windows->AddWindowType("Profile", Profile::ClassId());
  // "Profile" and "ProfileView" are journal windows; the player's saved values are kept by the
  // CurProfile service, which is not a window.
  windows->AddWindowType("ProfileView", ProfileView::ClassId());
  windows->AddWindowType("Recap", Recap::ClassId());
  windows->AddWindowType("RecapView", RecapView::ClassId());
  // Not a window type but a function pointer handed over at start-up. Through it the screen
  // services in game/core can call the recap view without including a header from game/journal. It
  // has to be set before a screen relies on the hand-over, which holds because Main runs its first
  // script after RegisterWindows.
  screenservices::SetJournalHandOver(&RecapView::HandHintValueToJournal);

  // Photo-lab and assembly mini-games (game/minigames).
  windows->AddWindowType("EquipmentGame", EquipmentGame::ClassId());
  windows->AddWindowType("EquipmentView", EquipmentView::ClassId());
  windows->AddWindowType("PhotoExposeGame", PhotoExposeGame::ClassId());
  windows->AddWindowType("PhotoExposeView", PhotoExposeView::ClassId());
  windows->AddWindowType("PhotoPourGame", PhotoPourGame::ClassId());
  windows->AddWindowType("PhotoPourView", PhotoPourView::ClassId());
  windows->AddWindowType("PhotoShakeGame", PhotoShakeGame::ClassId());
  windows->AddWindowType("PhotoShakeView", PhotoShakeView::ClassId());
  windows->AddWindowType("SpotGame", SpotGame::ClassId());
  windows->AddWindowType("SpotView", SpotView::ClassId());
  windows->AddWindowType("TornPictureGame", TornPictureGame::ClassId());
  windows->AddWindowType("TornPictureView", TornPictureView::ClassId());

  // Word and writing mini-games (game/minigames).
  windows->AddWindowType("HeadlineGame", HeadlineGame::ClassId());
  windows->AddWindowType("HeadlineView", HeadlineView::ClassId());
  windows->AddWindowType("LineGame", LineGame::ClassId());
  windows->AddWindowType("LineView", LineView::ClassId());
  windows->AddWindowType("WordSearchGame", WordSearchGame::ClassId());
  windows->AddWindowType("WordSearchView", WordSearchView::ClassId());
  windows->AddWindowType("WriteGame", WriteGame::ClassId());
  windows->AddWindowType("WriteView", WriteView::ClassId());

  // The hooks run last, in the order they were added, when the game's own names are already
  // registered. A hook must not call AddWindowTypesHook: growing the vector during this loop could
  // move its storage and leave the loop reading freed memory.
  for (TWindowTypesHook hook : Hooks()) hook();
}
