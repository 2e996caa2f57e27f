#pragma once
// The guard of a sneaking scene, patrolling the corridor outside the room.
// It waits for enough found objects, then walks to the door in "eta" ms with
// footsteps that show in three steps (their pictures change at two thirds
// and one third of the walk), knocks on arrival and shows its challenge
// bubble there. While the room is dark the walk stalls and the footsteps
// fall back; after more than 30 s of darkness the guard gives up and waits
// a random interval (which does not count while dark) before the next walk.
//   0 off, 1 initial wait, 2 interval, 3 approaching, 4 at the door
// The scene view creates it from the level's "patrol" table, evolves it
// every frame, tells it the room shown and the light, and turns state 4
// into its door state. It writes "patrol_started" (1 while it walks or
// stands at the door) and reads "num_found" and "room_id". It saves and
// restores its own fields under the scene's level code. Main thread only.
#include <array>
#include <memory>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "core/render/sprite.h"

class SpeechBubble;
class TAnimatedSprite;
class TClock;
class TLuaTable;
class TSound;
class TSoundInstance;

class HiddenPatrol : public TSprite {
 public:
  enum EState : int { kOff = 0, kInitial = 1, kInterval = 2, kApproaching = 3, kAtDoor = 4 };
  static constexpr int kGiveUpMs = 30000;
  static constexpr int kFirstFallBackMs = 10000;
  static constexpr int kSecondFallBackMs = 20000;
  static constexpr const char* kStepAnimations[3] = {"minigames/hidden/anim/anim_klak01",
                                                     "minigames/hidden/anim/anim_klak02",
                                                     "minigames/hidden/anim/anim_klak03"};
  static constexpr const char* kApproachSound = "audio/sound/approachdoor.ogg";
  static constexpr const char* kRetreatSound = "audio/sound/walkaway.ogg";
  static constexpr const char* kAlertSound = "audio/sound/alert.ogg";
  static constexpr const char* kKnockSound = "audio/sound/doorknock1.ogg";
  static constexpr const char* kChallengeFont = "fonts/dialogfont.mvec";

  static int ClassId();
  str GetTypeName() const override { return "HiddenPatrol"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TSprite::IsKindOf(classId); }

  explicit HiddenPatrol(int layer);
  ~HiddenPatrol() override;
  static std::shared_ptr<HiddenPatrol> Create(int layer, TLuaTable& patrol);

  void Init(TLuaTable& patrol);
  void Evolve();
  // 1 to 4 enter that state; any other value switches the patrol off.
  void SetState(int state);
  int GetState() const { return mState; }
  void SetDarkness(bool dark) { mDarkness = dark; }
  bool IsDark() const { return mDarkness; }
  // Rooms 0 and 1 move the footsteps and the bubble there; others do nothing.
  void SetRoomIndex(int room);
  // The clock the footsteps' animation runs on.
  void SetClock(TClock* clock);

  void SaveProgress(const str& level);
  void LoadProgress(const str& level);
  // Pause (true) or resume the voice, made and started looping first when
  // there is none.
  void PauseApproachingSound(bool pause);
  void PauseRetreatingSound(bool pause);

  int GetWait() const { return mWait; }
  int GetEta() const { return mEta; }
  int GetDarkTime() const { return mDarkTime; }
  int GetStep() const { return mStep; }
  int GetInitialWait() const { return mInitialWait; }
  int GetIntervalMin() const { return mIntervalMin; }
  int GetIntervalMax() const { return mIntervalMax; }
  const std::shared_ptr<SpeechBubble>& GetChallenge() const { return mChallenge; }
  const std::shared_ptr<TAnimatedSprite>& GetGuard() const { return mGuard; }
  const std::shared_ptr<TSoundInstance>& GetApproachVoice() const { return mApproach.mInstance; }
  const std::shared_ptr<TSoundInstance>& GetRetreatVoice() const { return mRetreat.mInstance; }
  TVec2 GetFootPosition(int room) const { return mFootPos[size_t(room)]; }
  TVec2 GetChallengePosition(int room) const { return mChallengePos[size_t(room)]; }

 private:
  struct Voice {
    std::shared_ptr<TSound> mSound;
    std::shared_ptr<TSoundInstance> mInstance;
  };

  void InitChallenge(const str& textId);
  void EvolveInitial();
  void EvolveInterval();
  void EvolveApproach();
  void AdvanceFootsteps();
  void FallBackFootsteps();
  void EvolveVisualCue();
  void ShowStep(int step);
  void PauseVoice(Voice& voice, const char* name, bool pause);
  // Killed voices are dropped, so that the next walk makes fresh ones.
  static void KillVoice(Voice& voice);
  static void RewindVoice(Voice& voice);

  int mState = kOff;
  int mWait = -1;
  int mInitialWait = 0;
  int mIntervalMin = -1;
  int mIntervalMax = -1;
  int mEta = -1;
  bool mDarkness = false;
  int mDarkTime = 0;
  std::shared_ptr<SpeechBubble> mChallenge;
  std::shared_ptr<TAnimatedSprite> mGuard;
  int mStep = 0;
  Voice mApproach;
  Voice mRetreat;
  std::array<TVec2, 2> mChallengePos;
  std::array<TVec2, 2> mFootPos;
};
