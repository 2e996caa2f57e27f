/*
 * Runs a guard through timed states and keeps its footsteps, speech bubble and looping sounds in
 * step with them. SetState does the work of entering a state; Evolve then counts time each frame
 * and calls SetState when a limit is reached. mWait is shared: it holds the pause left during an
 * interval and the walk left during an approach. Create runs Init, which must come before Evolve
 * because the frame's fade uses the bubble made there. Loading enters the saved state first and
 * lays the saved counters over it afterwards.
 */
#include "game/hidden/hiddenpatrol.h"

#include <algorithm>
#include <cstdint>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/audio/sound.h"
#include "core/base/color.h"
#include "core/base/debug.h"
#include "core/base/random.h"
#include "core/script/luaobject.h"
#include "core/text/textgraphic.h"
#include "game/core/curprofile.h"
#include "game/core/intrange.h"
#include "game/core/settings.h"
#include "game/core/statekeys.h"
#include "game/hud/hudservices.h"
#include "game/hud/speechbubble.h"
#include "game/hud/spritetree.h"

namespace {

const TVec2 kDefaultPosition(400.0f, 300.0f);
constexpr unsigned kChallengeLineHeight = 16;
constexpr unsigned kChallengeFlags = 5;
constexpr float kCueRate = 0.5f;

void ReadPositions(TLuaTable& patrol, const char* key, std::array<TVec2, 2>& positions) {
  std::unique_ptr<TLuaTable> list = patrol.GetOwnedTable(key);
  // Without the list both positions keep what they held, the constructor's default on a first
  // Init. A point that lacks x or y gets 0 for it, not the default.
  if (!list) return;
  list->ForEachTable(
      [&positions](int i, TLuaTable& point) {
        positions[size_t(i)] = TVec2(float(point.GetNumber("x", 0)), float(point.GetNumber("y", 0)));
      },
      int(positions.size()));
}

void FadeAlpha(TAnimatedSprite& sprite, bool in, int elapsed) {
  const float change = kCueRate * float(elapsed);
  sprite.SetAlpha(in ? std::min(1.0f, sprite.GetAlpha() + change) : std::max(0.0f, sprite.GetAlpha() - change));
}

}  // namespace

// The function's own address serves as the type id, so it may differ from run to run and must not
// be stored.
int HiddenPatrol::ClassId() { return int(reinterpret_cast<intptr_t>(&HiddenPatrol::ClassId) & 0x7fffffff); }

HiddenPatrol::HiddenPatrol(int layer) : TSprite(layer) {
  mChallengePos.fill(kDefaultPosition);
  mFootPos.fill(kDefaultPosition);
  mGuard = TAnimatedSprite::Create(0);
  mGuard->SetAlpha(0);
  AddChild(mGuard);
}

HiddenPatrol::~HiddenPatrol() {
  gamestate::Set("patrol_started", 0);
  // The voices are started looping, so they are killed here instead of being left to end by
  // themselves.
  KillVoice(mApproach);
  KillVoice(mRetreat);
}

std::shared_ptr<HiddenPatrol> HiddenPatrol::Create(int layer, TLuaTable& patrol) {
  auto made = std::make_shared<HiddenPatrol>(layer);
  made->Init(patrol);
  return made;
}

void HiddenPatrol::Init(TLuaTable& patrol) {
  mInitialWait = patrol.GetInt("initialwait", 0);
  mIntervalMin = patrol.GetInt("intervalmin", 0);
  mIntervalMax = patrol.GetInt("intervalmax", 0);
  mEta = patrol.GetInt("eta", 0);
  ReadPositions(patrol, "footpos", mFootPos);
  ReadPositions(patrol, "challengepos", mChallengePos);
  InitChallenge(patrol.GetString("challengetext", ""));
  // Comes after the positions are read and the bubble is made, since it places both.
  SetRoomIndex(0);
  SetState(kInitial);
}

// The bubble is the narrowest of 3 to 5 tiles that keeps the text on one
// line (6 when none does), two lines of text to a row of tiles.
void HiddenPatrol::InitChallenge(const str& textId) {
  const str text = hud::Text(textId);
  TTextGraphic* layout = TTextGraphic::Create(text, 10, 10, kChallengeFlags, kChallengeFont, kChallengeLineHeight,
                                              TColor(0, 0, 0, 1));
  int columns = 3;
  for (; columns <= 5; ++columns) {
    layout->SetTextRect(unsigned(32 * columns), unsigned(32 * columns));
    if (layout->GetLineCount() == 1) break;
  }
  // When no width fits, columns has run on to 6 but this count was measured at 5 tiles (160 wide).
  // A text of 5 lines there gets a bubble of 6 by 3 tiles; one that fits a single line at 128 gets
  // 4 by 1.
  const int lines = layout->GetLineCount();
  TTextGraphic::Destroy(layout);
  // A repeated Init replaces the old bubble instead of stacking a second one over it.
  if (mChallenge) RemoveChild(mChallenge);
  mChallenge = SpeechBubble::Create(0, columns, (lines + 1) / 2, 0, "", "", "", 1);
  mChallenge->SetInput(text);
  mChallenge->Skip();
  mChallenge->SetAlpha(0);
  AddChild(mChallenge);
}

void HiddenPatrol::SetClock(TClock* clock) { mGuard->SetClock(clock); }

void HiddenPatrol::SetRoomIndex(int room) {
  // The position arrays hold two entries, so another index must not get past this line.
  if (room != 0 && room != 1) return;
  const TVec2& foot = mFootPos[size_t(room)];
  hud::SetSpritePosition(*mGuard, foot.x, foot.y);
  if (mChallenge) mChallenge->SetPosition(mChallengePos[size_t(room)].x, mChallengePos[size_t(room)].y);
}

// ---- States ----

void HiddenPatrol::SetState(int state) {
  WriteDbg("HiddenPatrol: state %d", state);
  switch (state) {
    case kInitial:
      gamestate::Set("patrol_started", 0);
      mState = kInitial;
      break;
    case kInterval: {
      gamestate::Set("patrol_started", 0);
      mState = kInterval;
      // Both ends count, hence the + 1, and the subtraction is done in double so that extreme
      // bounds cannot overflow an int. With 10000 to 20000 and a draw of 0.5, span is 10001 and
      // the wait 10000 + 5000 = 15000. Without settings the draw is 0 and the wait is the minimum.
      const double span = double(mIntervalMax) - double(mIntervalMin) + 1;
      const double draw = Settings::mInstance__ ? Settings::mInstance__->GetRandom(false)->RandDouble() : 0;
      mWait = AddClamped(mIntervalMin, (long long)(span * draw));
      KillVoice(mApproach);
      KillVoice(mRetreat);
      break;
    }
    case kApproaching:
      gamestate::Set("patrol_started", 1);
      mState = kApproaching;
      mWait = mEta;
      mDarkTime = 0;
      mGuard->SetTexture(hud::LoadAnimation(kStepAnimations[0]));
      mGuard->Play("DoAnim");
      mStep = 0;
      // Resuming makes the voice if the last interval dropped it, so it has to come before the
      // rewind below, which does nothing without an instance.
      PauseApproachingSound(false);
      PauseRetreatingSound(true);
      RewindVoice(mApproach);
      hud::PlaySound(kAlertSound);
      break;
    case kAtDoor:
      mState = kAtDoor;
      // patrol_started is not written in this state, so a guard arriving from its walk leaves it
      // at 1.
      PauseApproachingSound(true);
      PauseRetreatingSound(true);
      hud::PlaySound(kKnockSound);
      break;
    default:
      PauseApproachingSound(true);
      PauseRetreatingSound(true);
      gamestate::Set("patrol_started", 0);
      mState = kOff;
      break;
  }
}

void HiddenPatrol::Evolve() {
  switch (mState) {
    case kInitial:
      EvolveInitial();
      break;
    case kInterval:
      EvolveInterval();
      break;
    case kApproaching:
      EvolveApproach();
      break;
    default:
      break;
  }
  // Runs in every state, so the footsteps and the bubble also fade out after the state that showed
  // them has ended.
  EvolveVisualCue();
}

void HiddenPatrol::EvolveInitial() {
  if (gamestate::GetInt("num_found") >= mInitialWait && gamestate::GetInt("room_id") == 0) SetState(kApproaching);
}

void HiddenPatrol::EvolveInterval() {
  if (mDarkness) return;
  mWait = AddClamped(mWait, -(long long)hud::FrameTime());
  if (mWait <= 0) SetState(kApproaching);
}

void HiddenPatrol::EvolveApproach() {
  if (mDarkness) {
    mGuard->SetVisible(false);
    PauseApproachingSound(true);
    // Only the dark time runs here; mWait stands still, so the walk later resumes with the time it
    // had left.
    mDarkTime = AddClamped(mDarkTime, hud::FrameTime());
    FallBackFootsteps();
    if (mDarkTime > kGiveUpMs) SetState(kInterval);
    return;
  }
  mGuard->SetVisible(true);
  // One lit frame clears the count, so giving up takes more than 30 s of unbroken darkness.
  mDarkTime = 0;
  RewindVoice(mRetreat);
  PauseRetreatingSound(true);
  PauseApproachingSound(false);
  mWait = AddClamped(mWait, -(long long)hud::FrameTime());
  if (mWait < 1) SetState(kAtDoor);
  AdvanceFootsteps();
}

void HiddenPatrol::AdvanceFootsteps() {
  // With an eta of 9000 the second picture comes once less than 6000 ms are left and the third
  // below 3000. The product is taken in long long because doubling a large eta could overflow an
  // int. At most one step is made per call.
  if (mStep == 0 && mWait < 2 * (long long)mEta / 3)
    ShowStep(1);
  else if (mStep == 1 && mWait < mEta / 3)
    ShowStep(2);
}

void HiddenPatrol::FallBackFootsteps() {
  // Falling back changes the picture but not mWait. A guard with 2000 of 9000 ms left drops from
  // step 2 to 1 after 10 s of darkness, and returns to step 2 on the first lit frame.
  if (mStep == 2 && mDarkTime > kFirstFallBackMs)
    ShowStep(1);
  else if (mStep == 1 && mDarkTime > kSecondFallBackMs)
    ShowStep(0);
}

// The picture changes under the running animation, which goes on.
void HiddenPatrol::ShowStep(int step) {
  WriteDbg("HiddenPatrol: footsteps step %d at %d ms left", step, mWait);
  mStep = step;
  mGuard->SetTexture(hud::LoadAnimation(kStepAnimations[step]));
}

void HiddenPatrol::EvolveVisualCue() {
  const int elapsed = hud::FrameTime();
  FadeAlpha(*mGuard, mState == kApproaching, elapsed);
  FadeAlpha(*mChallenge, mState == kAtDoor, elapsed);
}

// ---- Saving ----

void HiddenPatrol::SaveProgress(const str& level) {
  CurProfile* profile = CurProfile::mInstance__;
  if (!profile) return;
  profile->SetInt(level + "_state", mState, true);
  profile->SetInt(level + "_wait", mWait, true);
  profile->SetInt(level + "_eta", mEta, true);
  profile->SetInt(level + "_darktime", mDarkTime, true);
  profile->SetInt(level + "_animstep", mStep, true);
}

void HiddenPatrol::LoadProgress(const str& level) {
  CurProfile* profile = CurProfile::mInstance__;
  if (!profile) return;
  // Must come first: entering a state resets the wait, and an approach also the dark time and the
  // step, which would wipe out the values restored below.
  SetState(profile->GetInt(level + "_state"));
  mWait = profile->GetInt(level + "_wait");
  mEta = profile->GetInt(level + "_eta");
  mDarkTime = profile->GetInt(level + "_darktime");
  // A damaged step would pick no picture: the nearest one is taken.
  mStep = std::max(0, std::min(2, profile->GetInt(level + "_animstep")));
  // Entering the approach has put up the first picture, so the one for the restored step replaces
  // it.
  if (mState == kApproaching) ShowStep(mStep);
}

// ---- Voices ----

void HiddenPatrol::PauseApproachingSound(bool pause) { PauseVoice(mApproach, kApproachSound, pause); }

void HiddenPatrol::PauseRetreatingSound(bool pause) { PauseVoice(mRetreat, kRetreatSound, pause); }

void HiddenPatrol::PauseVoice(Voice& voice, const char* name, bool pause) {
  // The instance is made even when the call is to pause, so a later rewind or resume finds one. If
  // the sound or its playback is not to be had, the call ends quietly and the next one tries
  // again.
  if (!voice.mInstance) {
    if (!voice.mSound) voice.mSound = TSound::Get(name, false, 1);
    if (!voice.mSound) return;
    voice.mInstance = voice.mSound->Play(true);
    if (!voice.mInstance) return;
  }
  voice.mInstance->Pause(pause);
}

void HiddenPatrol::KillVoice(Voice& voice) {
  if (voice.mInstance) voice.mInstance->Kill();
  // The sound itself stays in the voice, so the next instance is played from it without another
  // lookup.
  voice.mInstance.reset();
}

void HiddenPatrol::RewindVoice(Voice& voice) {
  if (voice.mInstance) voice.mInstance->SetPosition(0);
}
