#pragma once
// A small owner of named assets of any kind: loads each by file name (probing
// the standard extensions), keeps strong handles to them and registers them in
// the asset manager so that other loaders share them.
#include <functional>
#include <map>
#include <memory>

#include "core/base/str.h"
#include "core/files/asset.h"

class TTexture;

// The kinds an asset map can load, chosen by file extension.
enum class EAssetKind { kTexture, kAnimatedTexture, kSound, kScript, kMesh, kCount };

// Loads an asset of one kind from its load name (file name and options);
// null when it cannot.
using TAssetLoader = std::function<std::shared_ptr<TAsset>(str loadName)>;

// The "%s;%d;%d" key of a sound: the name, 0 and the number after "group=" in
// options (0 without one).
str SoundHandle(str name, str options);

class TAssetMap {
 public:
  TAssetMap() = default;
  virtual ~TAssetMap() = default;
  TAssetMap(const TAssetMap&) = delete;
  TAssetMap& operator=(const TAssetMap&) = delete;

  // Each kind's loader is installed by the code of that kind (meshes are
  // built in); classId is the kind's class id, used to accept an asset the
  // manager already holds. Without a loader a kind's files fail to load.
  static void SetLoader(EAssetKind kind, int classId, TAssetLoader loader);

  // Keeps the asset under the name, or, for a null asset, finds and loads the
  // named file. quiet: no message when the file is missing or fails to load.
  void AddAsset(str name, std::shared_ptr<TAsset> asset, bool quiet);
  // AddAsset(name, null, false) for each name of a null-terminated list.
  void AddAssets(const char** names);
  bool QueryAsset(str name) const;

  // The texture kept under the name (null for an asset of another kind);
  // with auto-load a name not held yet is loaded first.
  template <class T = TTexture>
  std::shared_ptr<T> GetTexture(str name) {
    return TAsset::GetCast<T>(FindTexture(name, T::ClassId()));
  }

  void SetAutoLoad(bool autoLoad) { mAutoLoad = autoLoad; }
  bool GetAutoLoad() const { return mAutoLoad; }

 private:
  std::shared_ptr<TAsset> FindTexture(str name, int textureClassId);

  std::map<str, std::shared_ptr<TAsset>> mAssets;
  bool mAutoLoad = false;
};
