#pragma once
// The five game services as Main creates them, on a preferences database and
// hi-score file in a scratch folder, with a hand-driven platform timer and
// no platform: nothing opens a window or plays a sound. The fixture owns the
// game-state store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/gamestate.h"
#include "core/base/timer.h"
#include "core/files/file.h"
#include "core/files/prefsdb.h"
#include "core/platform/platform.h"
#include "core/script/luaobject.h"
#include "core/script/script.h"
#include "game/app/gameservices.h"
#include "game/core/curprofile.h"
#include "game/core/identity.h"
#include "game/core/levelmanager.h"
#include "game/core/particlemanager.h"
#include "game/core/service.h"
#include "game/core/settings.h"
#include "game/core/transitionmanager.h"
#include "lua.h"
#include "support/test_support.h"

namespace gamecoretest {

class GameCoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mDir = testsupport::MakeTempDir("gamecore");
    // Names resolved for an earlier test would lead into its folder.
    mSavedMap = TFile::mResourceMap;
    TFile::mResourceMap.clear();
    mSavedUser = TFile::mUserDir;
    mSavedCommon = TFile::mCommonDir;
    TFile::mUserDir = (mDir + "/user").c_str();
    TFile::mCommonDir = (mDir + "/common").c_str();
    testsupport::WriteFile(mDir + "/user/.keep", "");
    testsupport::WriteFile(mDir + "/common/.keep", "");
    TPlatform::SetConfig(TPlatform::kEncryptionKey, gameidentity::EncryptionKey());
    TPlatform::SetConfig(TPlatform::kInstallKey, "");
    mState = std::make_unique<TGameState>();
    StartServices();
  }
  void TearDown() override {
    StopServices();
    mState.reset();
    TFile::mResourceMap = mSavedMap;
    TFile::mUserDir = mSavedUser;
    TFile::mCommonDir = mSavedCommon;
    TPlatform::SetConfig(TPlatform::kEncryptionKey, "");
    testsupport::RemoveTree(mDir);
  }

  void StartServices() { CreateGameServices(); }
  void StopServices() {
    testing::internal::CaptureStderr();
    Core::UnInitServices();
    testing::internal::GetCapturedStderr();
  }
  // A restart: what the database holds survives it.
  void RestartServices() {
    StopServices();
    StartServices();
  }

  CurProfile& Profile() { return *CurProfile::mInstance__; }
  Settings& Prefs() { return *Settings::mInstance__; }
  LevelManager& Levels() { return *LevelManager::mInstance__; }
  TPrefsDB& Database() { return *Settings::mInstance__->mPrefsDB; }
  TGameState& State() { return *mState; }

  // A player, made current.
  void AddPlayer(const char* name) { Prefs().CreateNewUser(name); }

  // A Lua table from its source text, alive while the fixture is.
  TLuaTable* Table(const std::string& source) {
    mScript.DoLuaString(str(("__table = " + source).c_str()));
    lua_State* L = mScript.GetState();
    lua_pushstring(L, "__table");
    lua_gettable(L, LUA_GLOBALSINDEX);
    mTables.emplace_back(new TLuaTable(L));
    return mTables.back().get();
  }

  vodad::TFakePlatformTimer mTimer{1000};
  std::unique_ptr<TGameState> mState;
  std::string mDir;
  TScript mScript;
  std::vector<std::unique_ptr<TLuaTable>> mTables;

 private:
  TResourceMap mSavedMap;
  str mSavedUser;
  str mSavedCommon;
};

}  // namespace gamecoretest
