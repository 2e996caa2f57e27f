#pragma once
// A scene object of a hidden-object scene (also of the story scenes and the
// scene dressing of three mini-games): a sprite built from one level-table
// entry with up to four images (normal, obscured, whole, shadow), an undrawn
// hit image, a name that is also the string id of its label, a type and a
// state that says what the object is now. The scene view decides the state
// changes; the object runs the set-up of each state and its found animation.
// It may carry a puzzle record. Main thread only.
#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "game/core/particleemitter.h"
#include "game/hidden/hiddenpuzzle.h"
#include "game/hud/actionsprite.h"

class TLuaTable;
class TTexture;

class HiddenObject : public ActionSprite {
 public:
  enum EState : unsigned {
    kInactive = 0,
    kListed = 1,
    kFoundAnim = 2,
    kChained = 3,
    kDone = 4,
    kHidden = 5,
    kPickup = 6,
    kLightSwitch = 7,
    kDoor = 8,
    kDormantPuzzle = 9,
  };
  // The found animation: an 800 ms pulse while it fades over 1600 ms.
  static constexpr int kFoundAnimMs = 1600;
  static constexpr const char* kEyeTexture = "minigames/hidden/common/eye";
  static constexpr const char* kNoTexture = "error::no texture";

  static int ClassId();
  str GetTypeName() const override { return "HiddenObject"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || ActionSprite::IsKindOf(classId); }

  explicit HiddenObject(int layer);
  ~HiddenObject() override;
  static std::shared_ptr<HiddenObject> Create(int layer);

  // Reads the entry (folder goes unchanged in front of every image path)
  // and enters state 0. The owner then sets the layer, object index and
  // folder index.
  void Init(TLuaTable& entry, str folder);
  // Stores the state, restarts the state time and runs the state's set-up.
  void SetState(unsigned state);
  unsigned GetState() const { return mState; }
  int GetStateTime() const { return mStateTime; }

  // Invisible objects are never hit; the hit image counts from alpha 1 when
  // it is a hotspot image and from 50 when it is a drawn one. The caller's
  // threshold is not used, and the hit image stays where it was placed
  // whatever the object's scale or flight.
  bool HitTest(const TPoint& point, const TDrawSpec& spec, int alphaThreshold, int depth) override;

  // The label text; the name itself when the string table has none.
  str GetLabel() const;
  std::shared_ptr<TTexture> GetIcon() const;
  str GetIconPath() const;
  std::shared_ptr<TTexture> GetSilhouette() const;

  bool IsClickable() const { return mState == kListed || mState == kPickup; }
  bool IsTypeInventory() const { return mType == "inventory"; }
  bool IsTypeObserve() const { return mType == "observe"; }
  // A "scenery" object stays scenery.
  void SetType(str type);
  const str& GetType() const { return mType; }
  bool IsItem() const;
  // Only items in states 1, 2, 3, 5 and 9 keep a scene from ending.
  bool IsComplete() const;
  // A listed object counts "++num_found"; listed objects and pickups start
  // their found animation; other states ignore it.
  void Click();
  // The flight or fall, then the found animation in state 2.
  void Evolve();

  void AttachEffect(TEmitterId effect) { mEffect = effect; }
  TEmitterId GetEffect() const { return mEffect; }
  void InitAsPuzzle(TLuaTable* entry);
  void UninitPuzzle() { mPuzzle.reset(); }
  HiddenPuzzle* GetPuzzle() const { return mPuzzle.get(); }
  void InitImage(str path, float x, float y);

  const str& GetName() const { return mName; }
  void SetIconPath(str path) { mIconPath = path; }
  void SetObjectIndex(int index) { mObjectIndex = index; }
  int GetObjectIndex() const { return mObjectIndex; }
  void SetFolderIndex(int index) { mFolderIndex = index; }
  int GetFolderIndex() const { return mFolderIndex; }
  void SetComboGroup(int group) { mComboGroup = group; }
  int GetComboGroup() const { return mComboGroup; }
  const std::shared_ptr<TSprite>& GetHitSprite() const { return mHitSprite; }
  const std::shared_ptr<TSprite>& GetShadow() const { return mShadow; }
  const std::shared_ptr<TSprite>& GetEye() const { return mEye; }

 private:
  static constexpr int kHotspotThreshold = 1;
  static constexpr int kImageThreshold = 50;

  int GetHitThreshold() const { return mHotspot.IsSet() ? kHotspotThreshold : kImageThreshold; }

  struct Image {
    str mPath;
    float mX = 0;
    float mY = 0;
    bool IsSet() const { return mPath.length() > 0; }
  };
  // The first set image of three, or null.
  static const Image* FirstSet(const Image& a, const Image& b, const Image& c);
  void ReadImage(TLuaTable& entry, const char* key, const str& folder, Image& image);
  void InitShadow();
  void InitHitSprite();
  void ActiveSetUp();
  void AnimateSetUp();
  void FoundSetUp();
  void EvolveAnimate();
  void SetScale(float scale);

  unsigned mState = kInactive;
  int mStateTime = 0;
  TEmitterId mEffect = 0;
  str mName;
  str mType;
  std::shared_ptr<TSprite> mHitSprite;
  Image mHotspot;
  Image mImage;
  Image mObscured;
  Image mShadowImage;
  std::shared_ptr<TSprite> mShadow;
  Image mWhole;
  int mObjectIndex = 0;
  int mFolderIndex = 0;
  std::unique_ptr<HiddenPuzzle> mPuzzle;
  str mIconPath;
  std::shared_ptr<TSprite> mEye;
  int mComboGroup = -1;
};
