#pragma once
// Presses in a scene, as a piece of the scene view: finding an object, a
// miss with its cross and the exhausted heroine that more than four quick
// misses cause, combo chains of same-named objects with their halos, lines,
// texts, score and power reserve, the hint magnifier, and the two
// collectibles, batteries ("hintitem") and bells ("bell"). The view's state
// machine owns the states; the piece asks it to change state through
// HiddenClicksAndCombos::Host, and reports a chain whose timer ran out
// through EvolveCombo's return value, since the view's own release ends it.
// Main thread only.
#include <array>
#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "game/hidden/hiddenscene.h"

class HiddenInventory;
class HiddenPatrolAndLight;
class Lightning;
class TAnimatedSprite;
class TClock;
class TSound;
class TTextSprite;

class HiddenClicksAndCombos {
 public:
  static constexpr int kMaxChain = 30;
  static constexpr int kMissDecayMs = 2000;
  static constexpr int kExhaustedMs = 5000;
  static constexpr int kMaxRecentMisses = 4;
  static constexpr int kChainMs = 3000;
  static constexpr int kChainJoinMs = 1000;
  static constexpr int kHintMs = 3000;
  // A chain of n adds 1.1225^min(n, 17) - 1 cells to the power reserve.
  static constexpr int kLongestCountedChain = 17;
  static constexpr const char* kCrossTexture = "ui/common/misc/cross";

  struct ComboTextFx {
    std::shared_ptr<TTextSprite> mPlusText;
    std::shared_ptr<TTextSprite> mDescText;
  };
  // What the piece asks of the view's state machine.
  class Host {
   public:
    // The chain state (1), entered before the first object joins.
    virtual void EnterComboState() = 0;
    // More than four quick misses: the exhausted state (2).
    virtual void EnterExhaustedState() = 0;
    virtual void EnterNormalState() = 0;
    virtual bool IsNormalState() const = 0;
    // The found object's trigger; true when its popup opened.
    virtual bool TriggerEvent(int index) = 0;

   protected:
    ~Host() = default;
  };

  HiddenClicksAndCombos(HiddenScene& scene, HiddenPatrolAndLight& patrolAndLight, HiddenInventory& inventory,
                        Host& host);
  // A sleep that a transition cut short must not loop on under the next screen.
  ~HiddenClicksAndCombos();

  // Loading, in the order the view calls it: the sprites once the root
  // exists, the magnifier above the HUD, then the lightning and the texts.
  void InitSprites();
  void InitHintGlass(int layer, TClock* clock);
  void InitLightning();
  void InitComboTextFx();
  void EvolveLightning();

  // The power reserve a chain of n objects adds.
  static float ChainBonus(int n);

  // Presses. PressObjects takes the press when it lands on an object the
  // list asks for, a collectible or a light switch.
  bool PressObjects(const TPoint& point);
  void HandleClick(int index);
  // A press that nothing took.
  void Miss(const TPoint& point);
  void EvolveMissDecay();

  // The exhausted heroine.
  void InitStateExhausted();
  void EvolveExhausted();
  void PlaceZzz(const TPoint& point);

  // Combo chains.
  void IdentifyCombo();
  bool IsComboAble(int index) const;
  void InitStateCombo();
  void AddConnected(const std::shared_ptr<HiddenObject>& object);
  void EvolveConnections(const TPoint& pointer);
  bool OnComboMouseMove(const TPoint& point);
  bool OnComboMouseUp(const TPoint& point);
  void FadeCombo();
  // A frame of the chain; true when its timer ran out.
  bool EvolveCombo();
  void EvolveComboFadeInNormalState();
  void AddComboTextFx(int which, TVec2 position, str text);
  // Another state takes over: the chain in progress is dropped.
  void DropChain();
  // The guard stands at the door: the chain is dropped and its timer restarts.
  void InitStateDoorOpen();
  void SetMinChain(int n) { mMinChain = n; }

  // The hint and the collectibles.
  void ActivateHint();
  void EvolveHint();
  void InitHintItem();
  void InitBell();
  void AddBattery(int index);
  void AddBell(int index);

  int GetChainLength() const { return mChainLength; }
  int GetRecentMisses() const { return mRecentMisses; }
  bool IsHintShowing() const { return mHintShowing; }
  const std::shared_ptr<TAnimatedSprite>& GetHintGlass() const { return mHintGlass; }
  const std::shared_ptr<TAnimatedSprite>& GetZzz() const { return mZzzAnim; }
  const std::shared_ptr<TTextSprite>& GetChainText() const { return mChainText; }
  const std::shared_ptr<TTextSprite>& GetDescText() const { return mComboText.mDescText; }
  const std::shared_ptr<TAnimatedSprite>& GetLink(int i) const { return mLinks[size_t(i)]; }

 private:
  bool PressObject(int index);
  void EndExhausted();
  void ReportCombo(int count, int lastIndex);
  void ClearListFocusOn(int index);

  HiddenScene& mScene;
  HiddenPatrolAndLight& mPatrolAndLight;
  HiddenInventory& mInventory;
  Host& mHost;

  std::shared_ptr<TAnimatedSprite> mHintGlass;
  bool mHintShowing = false;
  int mHintTime = 0;
  int mRecentMisses = 0;
  int mMissTimer = kMissDecayMs;
  std::shared_ptr<TAnimatedSprite> mZzzAnim;
  std::shared_ptr<TSound> mPenaltySound;
  std::shared_ptr<TTextSprite> mChainText;
  int mChainTimer = 0;
  int mChainGroup = -1;
  int mMinChain = 1;
  std::array<std::shared_ptr<HiddenObject>, kMaxChain> mChain;
  std::array<std::shared_ptr<TAnimatedSprite>, kMaxChain> mHalos;
  std::array<std::shared_ptr<TAnimatedSprite>, kMaxChain> mLinks;
  int mChainLength = 0;
  ComboTextFx mComboText;
  std::shared_ptr<Lightning> mLightning;
};
