/*
 * Runs one hidden-object scene as a window. Init reads the level table and builds the objects;
 * PostChildrenInit hands them to the view and the list and starts the animations and sounds.
 * OnTaskAnimate then drives both children every frame until the scene is complete or the heroine
 * is caught. mDone marks the end, also after a failed load, and from then on no frame evolves the
 * children. EndScene picks the way out, and OnPop stops the sounds and reports the counters.
 */
#include "game/hidden/hiddengame.h"

#include <algorithm>
#include <cmath>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/audio/sound.h"
#include "core/base/debug.h"
#include "core/script/luaobject.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowstyle.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/particlemanager.h"
#include "game/core/screenservices.h"
#include "game/core/settings.h"
#include "game/core/statekeys.h"
#include "game/core/transitionmanager.h"
#include "game/hidden/hiddenlist.h"
#include "game/hidden/hiddenview.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"

VODAD_IMPLEMENT_WINDOW(HiddenGame)

namespace {

constexpr const char* kPlayTimer = "StoryModePlayTime";
// The counters of the "SearchVenueExit" report, zeroed for every scene.
const char* const kReportCounters[] = {"RegularClicksNotUseful", "RegularClicksUseful", "InventoryClicksUseful",
                                       "InventoryClicksNotUseful", "MagnifyingGlass"};

str CurrentLevel() { return LevelManager::mInstance__ ? LevelManager::mInstance__->mCurrent : str(); }

std::unique_ptr<TLuaTable> LevelTable(TWindowStyle& style) {
  std::unique_ptr<TLuaTable> flow = style.GetOwnedTable("flow");
  if (!flow || !LevelManager::mInstance__) return nullptr;
  return LevelManager::mInstance__->ExtractLevelTable(flow.get());
}

// Zero and negative values give the fallback too. The callers read a missing entry as 0, so a
// level without "time" gets kDefaultTimeLimitMs.
int PositiveOr(double value, int fallback) {
  const int whole = LuaNumberToInt(value);
  return whole > 0 ? whole : fallback;
}

}  // namespace

HiddenGame::HiddenGame() {
  BindLuaGlobal("HiddenGameOnBtnQuitClick", &HiddenGame::OnBtnQuitClick);
  const str level = CurrentLevel();
  gamestate::Set("hog_progress_level", level);
  Settings::SetMetricTimer(kPlayTimer, true);
  gamestate::Set("Venue", level);
  gamestate::Set("PlayTime", "restart");
  // Holds while the scene has not ended: EndScene looks for 1, and a finished scene sets 0.
  gamestate::Set("EndState", 2);
  gamestate::Set("HintsUsed", 0);
  for (const char* counter : kReportCounters) gamestate::Set(counter, 0);
}

HiddenGame::~HiddenGame() { StopAnimSounds(); }

int HiddenGame::TimeLimitOf(TLuaTable& level) { return PositiveOr(level.GetNumber("time", 0), kDefaultTimeLimitMs); }

int HiddenGame::ScoreBaseOf(TLuaTable& level) { return PositiveOr(level.GetNumber("scorebase", 0), kDefaultScoreBase); }

void HiddenGame::Init(TWindowStyle& style) {
  BaseWindow::Init(style);
  if (Settings::mInstance__) Settings::mInstance__->mFreezeTime = false;
  // Comes before the save, so that a new seed is saved with the profile, and before
  // DrawAnimCountdown first draws from the generator.
  InitRandomSeed();
  if (CurProfile::mInstance__) CurProfile::mInstance__->Save();
  std::unique_ptr<TLuaTable> flow = style.GetOwnedTable("flow");
  std::unique_ptr<TLuaTable> level;
  if (flow && LevelManager::mInstance__) {
    level = LevelManager::mInstance__->ExtractLevelTable(flow.get());
    LevelManager::mInstance__->InitNextLink(flow.get());
  }
  if (level) {
    mNonGame = level->GetBoolean("nongame", false);
    mTimeLimit = TimeLimitOf(*level);
    mScoreBase = ScoreBaseOf(*level);
    mObjectTarget = unsigned(std::max(0, level->GetInt("num", 0)));
    InitObjects(*level);
    if (std::unique_ptr<TLuaTable> effects = level->GetOwnedTable("effects")) InitEffects(*effects);
  }
  StartWindowAnimation(16, true, true, false);
}

// A scene without progress (-1) gets a new seed, drawn from the other generator and kept in the
// profile. A resumed one reuses the stored seed, so its generator repeats the same sequence. A
// draw of 0.25 gives the seed 16384.
void HiddenGame::InitRandomSeed() {
  CurProfile* profile = CurProfile::mInstance__;
  Settings* settings = Settings::mInstance__;
  if (!profile || !settings) return;
  const str level = CurrentLevel();
  if (profile->GetInt(level + "_progress") == -1) {
    const int seed = int(settings->GetRandom(true)->RandDouble() * 65536);
    settings->GetRandom(false)->Seed(unsigned(seed));
    profile->SetInt(level + "_randseed", seed, true);
  } else {
    settings->GetRandom(false)->Seed(unsigned(profile->GetInt(level + "_randseed")));
  }
}

// The object index runs on across folders, while the layer is the entry's place in its own folder.
// After a first folder with objects 0 to 2, the next folder's first object gets index 3. The size
// must be read before push_back for this to hold.
void HiddenGame::InitObjects(TLuaTable& level) {
  std::unique_ptr<TLuaTable> assets = level.GetOwnedTable("assets");
  if (!assets) return;
  std::unique_ptr<TLuaTable> types = level.GetOwnedTable("types");
  assets->ForEachTable([&](int a, TLuaTable& folder) {
    std::unique_ptr<TLuaTable> entries = folder.GetOwnedTable("objects");
    if (!entries) return;
    const str path = LevelManager::ReadFolder(folder, "folder");
    entries->ForEachTable([&](int j, TLuaTable& entry) {
      auto object = HiddenObject::Create(0);
      object->Init(entry, path);
      object->SetLayer(j);
      object->SetObjectIndex(int(mObjects.size()));
      object->SetFolderIndex(a);
      if (types) UpdateObjectTypeInfo(*object, *types);
      mObjects.push_back(object);
    });
  });
}

// The loop does not stop at a match, so of two entries with the same name the later one wins. An
// object without an entry keeps what it had.
void HiddenGame::UpdateObjectTypeInfo(HiddenObject& object, TLuaTable& types) {
  types.ForEachTable([&object](int, TLuaTable& type) {
    if (!(type.GetString("name", "") == object.GetName())) return;
    object.SetType(type.GetString("type", ""));
    object.SetIconPath(type.GetString("icon", ""));
  });
}

// Needs the objects to be built already, since "attach" entries look them up by their index across
// all folders. An "attach" entry without an index goes to object 0.
void HiddenGame::InitEffects(TLuaTable& effects) {
  effects.ForEachTable([this](int, TLuaTable& element) {
    const TEmitterId id = ParticleEmitter::Create(element.GetString("path", ""));
    ParticleEmitter* emitter = ParticleManager::mInstance__ ? ParticleManager::mInstance__->FindEmitter(id) : nullptr;
    if (emitter) emitter->mPosition = TVec2(float(element.GetInt("x", 0)), float(element.GetInt("y", 0)));
    if (!(element.GetString("type", "") == "attach")) return;
    const int index = element.GetInt("index", 0);
    for (const auto& object : mObjects)
      if (object->GetObjectIndex() == index) object->AttachEffect(id);
  });
}

// Reads the level table a second time, because the one in Init was a local that ended with that
// call.
void HiddenGame::PostChildrenInit(TWindowStyle& style) {
  BaseWindow::PostChildrenInit(style);
  std::unique_ptr<TLuaTable> level = LevelTable(style);
  mView = TWindow::GetCast<HiddenView>(GetChildWindow("view", -1));
  mList = TWindow::GetCast<HiddenList>(GetChildWindow("list", -1));
  const char* missing = !level ? "level entry in its flow" : !mView ? "HiddenView \"view\"" : !mList ? "HiddenList \"list\"" : nullptr;
  if (missing) {
    WriteDbg("ERROR: hidden-object scene %s has no %s; back to the main menu", CurrentLevel().c_str(), missing);
    // With mDone and mLeaving set, later frames only try to leave and do not touch the null view
    // and list.
    mDone = true;
    mView = nullptr;
    mList = nullptr;
    mLeaving = true;
    LeaveForMainMenu();
    return;
  }
  mView->SetOwner(this);
  mView->LoadObjects(mObjects);
  mView->Init(*level);
  mView->LoadProgress();
  mList->SetParent(this);
  mList->Init(*level);
  mList->LoadObjects(mObjects, *level);
  if (std::unique_ptr<TLuaTable> anims = level->GetOwnedTable("anims")) InitAnims(*anims);
  InitAudio(*level);
}

// An entry whose maximum delay is 0 plays at once and is skipped by EvolveAnims. mAnims and
// mAnimParams are parallel, so each entry must add to both.
void HiddenGame::InitAnims(TLuaTable& anims) {
  TModalWindow* modal = FindParentModal();
  anims.ForEachTable([this, modal](int, TLuaTable& element) {
    auto sprite = TAnimatedSprite::Create(element.GetInt("layer", 0));
    sprite->SetTexture(hud::LoadAnimation(element.GetString("path", "")));
    hud::SetSpritePosition(*sprite, float(element.GetNumber("x", 0)), float(element.GetNumber("y", 0)));
    mView->AddSprite(sprite);
    sprite->SetClock(modal ? modal->GetClock() : nullptr);
    HiddenGameAnimParam param;
    param.mMinDelay = unsigned(std::max(0, element.GetInt("delaymin", 0)));
    param.mMaxDelay = unsigned(std::max(0, element.GetInt("delaymax", 0)));
    DrawAnimCountdown(param);
    if (param.mMaxDelay == 0) sprite->Play("DoAnim");
    const str sound = element.GetString("sound", "");
    if (sound.length()) {
      param.mSound = TSound::Get(sound, false, 1);
      if (param.mSound) mAnimVoices.push_back(param.mSound->Play(true));
    }
    mAnims.push_back(sprite);
    mAnimParams.push_back(param);
  });
}

// The 1 in the span makes the maximum reachable: delays of 1000 to 3000 and a draw of 0.5 give
// 1000 + int(1000.5) = 2000. Doubles let a maximum below the minimum give a negative span instead
// of a wrapped unsigned one. Without settings the minimum is used.
void HiddenGame::DrawAnimCountdown(HiddenGameAnimParam& param) {
  const double span = double(param.mMaxDelay) - double(param.mMinDelay) + 1;
  const double draw = Settings::mInstance__ ? Settings::mInstance__->GetRandom(false)->RandDouble() : 0;
  param.mCountdown = int(param.mMinDelay) + int(span * draw);
}

// The countdown is tested before the frame's time is taken off: 30 ms with frames of 16 goes to
// 14, then -2, and the animation starts on the third frame. The next pause is drawn at the last
// frame, so playing time is not part of it.
void HiddenGame::EvolveAnims() {
  for (size_t i = 0; i < mAnims.size(); ++i) {
    HiddenGameAnimParam& param = mAnimParams[i];
    TAnimatedSprite& sprite = *mAnims[i];
    if (param.mMaxDelay == 0) continue;
    if (sprite.IsPlaying(-1)) {
      if (sprite.GetCurrentFrame() >= sprite.GetNumFrames() - 1) {
        sprite.Stop();
        DrawAnimCountdown(param);
      }
      continue;
    }
    if (param.mCountdown <= 0) {
      // Without the rewind the sprite could still stand on its last frame, and the test above
      // would stop it again.
      sprite.SetCurrentFrame(0);
      sprite.Play("DoAnim");
    }
    param.mCountdown -= hud::FrameTime();
  }
}

void HiddenGame::StopAnimSounds() {
  for (const auto& voice : mAnimVoices)
    if (voice) voice->Kill();
  mAnimVoices.clear();
}

void HiddenGame::LeaveForMainMenu() {
  // The screen is built while its own transition runs, which would drop a
  // launch (and log it): wait for its end, then ask once.
  TransitionManager* transitions = TransitionManager::mInstance__;
  // Called every frame once mDone is set, but only a failed load sets mLeaving, so other endings
  // return here. A refused launch leaves it set, and the next frame asks again.
  if (!mLeaving || (transitions && transitions->IsRunning())) return;
  if (LevelManager::mInstance__ && LevelManager::mInstance__->LaunchGame(LevelManager::kMainMenuScript))
    mLeaving = false;
}

// Play time is counted before the end is tested, so the last frame is part of the time that
// SaveScoreStates stores. A scene both complete and caught in one frame counts as complete.
bool HiddenGame::OnTaskAnimate() {
  if (mDone) {
    LeaveForMainMenu();
    return true;
  }
  screenservices::TickFrame();
  mView->Evolve();
  mList->Evolve();
  if (ParticleManager::mInstance__) ParticleManager::mInstance__->Update();
  EvolveAnims();
  CountPlayTime();
  if (mView->IsComplete()) {
    EndScene();
    return true;
  }
  if (mView->IsCaught()) {
    mDone = true;
    mView->HidePuzzleMouseAnim();
    screenservices::OpenModalScript(kCaughtScript);
  }
  return true;
}

// Time spent in the tutorial and trigger states or in a pause does not count, so GetTimeLeft
// stands still then. The sum is 64 bits wide so that it cannot overflow before it is cut to the
// limit.
void HiddenGame::CountPlayTime() {
  const int state = mView->GetState();
  if (state == HiddenView::kTutorial || state == HiddenView::kTrigger || mGameTimePaused) return;
  if (mTimeElapsed > kLongestTimeMs - 1) return;
  const long long sum = (long long)mTimeElapsed + hud::FrameTime();
  mTimeElapsed = int(std::min<long long>(sum, kLongestTimeMs));
}

// A game scene out of time opens the result dialog and launches nothing. A non-game scene moves on
// without scores, whatever EndState holds. The rest save their results before LaunchNext.
void HiddenGame::EndScene() {
  mDone = true;
  if (!mNonGame && gamestate::GetInt("EndState") == 1) {
    EndInTimeUp();
    return;
  }
  if (mNonGame) {
    if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchNext();
    gamestate::Set("hog_progress_level", "");
    gamestate::Set("EndState", 0);
    return;
  }
  SaveScoreStates();
  mView->HidePuzzleMouseAnim();
  if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchNext();
}

void HiddenGame::EndInTimeUp() {
  // The result dialog in its lost mode says so; its button plays the scene
  // again from the start, so the scene stops saving itself here.
  mView->HidePuzzleMouseAnim();
  mView->UnregisterSaveScript();
  if (CurProfile* profile = CurProfile::mInstance__) profile->ClearHogProgress(CurrentLevel());
  gamestate::Set("minigame_won", 0);
  gamestate::Set("minigame_skip", 0);
  gamestate::Set("minigame_lose_bodytext", kTimeUpText);
  WriteDbg("HiddenGame: the time is up");
  screenservices::OpenModalScript(kResultDialogScript);
}

void HiddenGame::SaveScoreStates() {
  if (GameHud* hud = mView ? mView->GetHud() : nullptr) hud->SaveCompletion();
  if (mView) mView->UnregisterSaveScript();
  if (CurProfile* profile = CurProfile::mInstance__) {
    const str level = CurrentLevel();
    profile->AddActivityCompleted(level);
    profile->ClearHogProgress(level);
    // Read once, before CompleteLevel, so that time and combo go to the same chapter even if
    // completing the level moves the profile on.
    const int chapter = profile->GetCurChapter();
    profile->AddChapterTimeSpent(chapter, mTimeElapsed);
    if (mView) {
      profile->SetNumBattery(mView->GetNumBattery());
      profile->SetNumReserve(mView->GetNumReserve());
    }
    profile->CompleteLevel(level);
    if (mView && mView->GetHighCombo() > profile->GetChapterHighCombo(chapter))
      profile->SetChapterHighCombo(chapter, mView->GetHighCombo());
  }
  gamestate::Count("NumSearchScreensCompleted");
  // Replaces the 2 from the constructor; a 1, which marks the time as up, stays.
  if (gamestate::GetInt("EndState") != 1) gamestate::Set("EndState", 0);
}

int HiddenGame::GetTimeLeft() const { return std::max(0, mTimeLimit - mTimeElapsed); }

int HiddenGame::GetViewState() const { return mView ? mView->GetState() : 0; }

// Lua calls this through the name bound in the constructor. It skips SaveScoreStates, so the level
// is not recorded as completed.
void HiddenGame::OnBtnQuitClick() {
  if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchNext();
}

void HiddenGame::OnPop() {
  StopAnimSounds();
  Settings::SetMetricTimer(kPlayTimer, false);
  gamestate::Set("HintsUsed", gamestate::GetInt("hintused"));
  // The constructor stored Venue, so the two differ only when another level has become current;
  // otherwise no report is made.
  if (gamestate::Get("Venue") == CurrentLevel()) return;
  // The report is built by the order of these calls. The key "add-state" is set again for each
  // state to include, so all of them must stay between "begin-status" and "end-status".
  gamestate::Set("begin-status", "SearchVenueExit");
  gamestate::Set("add-state", "Venue");
  gamestate::Set("add-timer", "PlayTime");
  for (const char* key : {"EndState", "HintsUsed"}) gamestate::Set("add-state", key);
  for (const char* counter : kReportCounters) gamestate::Set("add-state", counter);
  gamestate::Set("end-status", "SearchVenueExit");
}
