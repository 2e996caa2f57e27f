#pragma once
// Assets (textures, sounds, meshes, compiled scripts...) are shared through
// std::shared_ptr handles and cached by handle string in the asset manager,
// which holds them weakly: an asset lives while somebody holds a handle.
#include <map>
#include <memory>

#include "core/base/str.h"

class TAsset : public std::enable_shared_from_this<TAsset> {
 public:
  // Unique per class; derived classes declare their own and answer IsKindOf
  // for it and for every base.
  static int ClassId();
  virtual str GetTypeName() const { return "TAsset"; }
  virtual bool IsKindOf(int classId) const { return classId == ClassId(); }
  virtual ~TAsset() = default;
  // Give up and rebuild resources held outside main memory; nothing here.
  virtual void Release() {}
  virtual void Restore() {}

  // The asset as a T when it is one, else null (also for a null asset).
  template <class T>
  static std::shared_ptr<T> GetCast(const std::shared_ptr<TAsset>& asset) {
    if (!asset || !asset->IsKindOf(T::ClassId())) return std::shared_ptr<T>();
    return std::static_pointer_cast<T>(asset);
  }

 protected:
  // A fresh class id for a ClassId implementation.
  static int NewClassId();
};

// The process-wide asset cache. The first manager constructed becomes the
// instance until it is destroyed (the platform layer makes one at start-up).
class TAssetManager {
 public:
  TAssetManager();
  virtual ~TAssetManager();
  TAssetManager(const TAssetManager&) = delete;
  TAssetManager& operator=(const TAssetManager&) = delete;

  static TAssetManager* GetInstance();

  // Keeps a weak reference under the name, replacing what was there.
  void AddAsset(str name, std::shared_ptr<TAsset> asset);
  // The live asset under the name, or null.
  std::shared_ptr<TAsset> GetAsset(str name);
  void RemoveAsset(str name);

 private:
  std::map<str, std::weak_ptr<TAsset>> mAssets;
  static TAssetManager* sInstance;
};
