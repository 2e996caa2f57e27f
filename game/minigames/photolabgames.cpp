/*
 * Builds the fixed rules of five mini-game screens and hands them to the shell class that runs
 * them. A shared helper fills in what all five have to state, each static GameRules adds what is
 * special to its game, and the constructor passes the result to the base class. The constructors
 * do nothing else, so a screen's skip, report and completion are changed by changing its rules.
 */
#include "game/minigames/photolabgames.h"

VODAD_IMPLEMENT_WINDOW(EquipmentGame)
VODAD_IMPLEMENT_WINDOW(PhotoExposeGame)
VODAD_IMPLEMENT_WINDOW(PhotoPourGame)
VODAD_IMPLEMENT_WINDOW(PhotoShakeGame)
VODAD_IMPLEMENT_WINDOW(TornPictureGame)

namespace {

MiniGameShell::Rules MakeRules(const char* skipGlobal, const char* reportName, std::vector<str> counters,
                               MiniGameShell::ECompletion completion) {
  // Fields not set here, such as loseKey and countsActivity, keep the defaults of Rules; a game
  // that needs another value sets it on the returned copy.
  MiniGameShell::Rules rules;
  rules.skipGlobal = skipGlobal;
  rules.reportName = reportName;
  rules.reportCounters = std::move(counters);
  rules.completion = completion;
  return rules;
}

}  // namespace

MiniGameShell::Rules EquipmentGame::GameRules() {
  return MakeRules("EquipmentGameOnBtnSkipClick", "AssemblyPuzzleExit",
                   {"HintsUsed", "RegularClicksNotUseful", "RegularClicksUseful"}, kCompletionWon);
}

// GameRules can be called here, before the base is constructed, because it is static and touches
// no member.
EquipmentGame::EquipmentGame() : MiniGameShell(GameRules()) {}

MiniGameShell::Rules PhotoExposeGame::GameRules() {
  return MakeRules("PhotoExposeGameOnBtnSkipClick", "ExposurePhotoPuzzle", {"FocuserClicks", "SizingClicks"},
                   kCompletionSkipAwareWon);
}

PhotoExposeGame::PhotoExposeGame() : MiniGameShell(GameRules()) {}

MiniGameShell::Rules PhotoPourGame::GameRules() {
  Rules rules = MakeRules("PhotoPourGameOnBtnSkipClick", "pHBalancePhotoPuzzle", {"NumPours"}, kCompletionWon);
  rules.countsActivity = false;
  return rules;
}

PhotoPourGame::PhotoPourGame() : MiniGameShell(GameRules()) {}

MiniGameShell::Rules PhotoShakeGame::GameRules() {
  Rules rules = MakeRules("PhotoShakeGameOnBtnSkipClick", "ShakingPhotoPuzzle", {"NumShaken"}, kCompletionView);
  rules.loseKey = "minigame_lose_photoshake00";
  return rules;
}

PhotoShakeGame::PhotoShakeGame() : MiniGameShell(GameRules()) {}

MiniGameShell::Rules TornPictureGame::GameRules() {
  Rules rules = MakeRules("TornPictureGameOnBtnSkipClick", "TornPhotoPuzzleExit",
                          {"RegularClicksNotUseful", "RegularClicksUseful"}, kCompletionSkipAwareView);
  rules.loseKey = "minigame_lose_TornPicture00";
  return rules;
}

TornPictureGame::TornPictureGame() : DressedMiniGame(GameRules()) {}
