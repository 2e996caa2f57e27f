#pragma once
// The screen scripts the game runs by path, each named here once: the level
// flow's screens (chosen by a level code's prefix) and the screens and
// dialogs the game opens itself.
namespace screenscripts {

// Start-up and the way out.
constexpr const char* kMainLoop = "Scripts/MainLoop.lua";
constexpr const char* kQuitVerify = "scripts/quitverify.lua";

// The level flow's screens.
constexpr const char* kChapter = "scripts/chapter.lua";
constexpr const char* kCutscene = "scripts/cutscene.lua";
constexpr const char* kStoryScene = "scripts/storyscene.lua";
constexpr const char* kHeadlineGame = "scripts/headlinegame.lua";
constexpr const char* kHiddenGame = "scripts/hiddengame.lua";
constexpr const char* kEquipmentGame = "scripts/equipmentgame.lua";
constexpr const char* kMap = "scripts/map.lua";
constexpr const char* kPhotoPourGame = "scripts/photopourgame.lua";
constexpr const char* kPhotoShakeGame = "scripts/photoshakegame.lua";
constexpr const char* kPhotoExposeGame = "scripts/photoexposegame.lua";
constexpr const char* kLineGame = "scripts/linegame.lua";
constexpr const char* kRoomHub = "scripts/roomhub.lua";
constexpr const char* kScoreTally = "scripts/scoretally.lua";
constexpr const char* kWriteGame = "scripts/writegame.lua";
constexpr const char* kTornPictureGame = "scripts/tornpicturegame.lua";
constexpr const char* kWordSearchGame = "scripts/wordsearchgame.lua";
// The journal, a level of its own and a dialog over any screen.
constexpr const char* kJournal = "scripts/recap.lua";

// Menus.
constexpr const char* kMainMenu = "scripts/mainmenu.lua";
constexpr const char* kOptions = "scripts/options.lua";
constexpr const char* kAchievementMenu = "scripts/achievementmenu.lua";
constexpr const char* kDemoMenu = "scripts/demomenu.lua";
constexpr const char* kHiscore = "scripts/hiscore.lua";
constexpr const char* kMedals = "scripts/medals.lua";
constexpr const char* kCredits = "scripts/credits.lua";

// Dialogs over a screen.
constexpr const char* kPause = "scripts/pause.lua";
constexpr const char* kResultDialog = "scripts/minigameover.lua";
constexpr const char* kHiddenCaught = "scripts/hiddencaught.lua";
constexpr const char* kTalkGameOver = "scripts/talkgameover.lua";
constexpr const char* kProfile = "scripts/profile.lua";

}  // namespace screenscripts
