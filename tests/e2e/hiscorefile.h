#pragma once
// The hi-score file of an end-to-end run's user folder, opened in the test's
// own process with the game's key for the current player Ann.
#include <string>

#include "core/base/config.h"
#include "core/files/file.h"
#include "core/online/hiscore.h"
#include "game/core/identity.h"
#include "support/test_support.h"

namespace e2etest {

template <class Use>
void WithHiscores(const std::string& userFolder, bool write, Use use) {
  testsupport::WriteFile(userFolder + "/.keep", "");
  str savedUser = TFile::mUserDir;
  // Names resolved for an earlier test would lead into its folder.
  TResourceMap savedMap = TFile::mResourceMap;
  TFile::mResourceMap.clear();
  TFile::mUserDir = userFolder.c_str();
  TConfig::SetConfig(TConfig::kEncryptionKey, gameidentity::EncryptionKey());
  {
    TVxHiscores scores(write);
    scores.SetProperty(TVxHiscores::kCurrentPlayer, "Ann");
    scores.SetProperty(TVxHiscores::kGameMode, gameidentity::kGameModeNames[0]);
    use(scores);
  }
  TConfig::SetConfig(TConfig::kEncryptionKey, "");
  TFile::mUserDir = savedUser;
  TFile::mResourceMap = savedMap;
}

}  // namespace e2etest
