/*
 * Turns asset names into held assets: backslashes become slashes, the name is split at '?' into
 * file and options, an existing file is probed for, and its extension picks the loader and the key
 * shared with the asset manager. The manager is asked before the loader runs, so an asset it
 * already holds is reused. The loader table is one static for the whole program, so a loader has
 * to be installed before the first load of its kind, while each map keeps its own handles.
 */
#include "core/files/assetmap.h"

#include <cstdlib>

#include "core/base/debug.h"
#include "core/files/file.h"
#include "core/files/model.h"

namespace {

struct TKindLoader {
  int mClassId = 0;
  TAssetLoader mLoad;
};

TKindLoader* KindLoaders() {
  static TKindLoader sLoaders[int(EAssetKind::kCount)];
  // The mesh default is filled in on the first call only. SetLoader comes through here too, so a
  // loader it installs is written after the default and is not overwritten by it.
  static bool sDefaults = false;
  if (!sDefaults) {
    sDefaults = true;
    // TModel::Get registers the model under the load name and LoadKind registers it under the
    // given one, so "ship" ends up as both "ship.mesh" and "ship".
    sLoaders[int(EAssetKind::kMesh)] = {TModel::ClassId(), [](str name) { return std::shared_ptr<TAsset>(TModel::Get(name)); }};
  }
  return sLoaders;
}

str ForwardSlashes(str name) {
  name.replace("\\", "/", str::kAll);
  return name;
}

// The order decides between files of one base name: with logo.xml and logo.png present, "logo"
// finds logo.xml.
const char* const kProbedExtensions[] = {".xml", ".anm", ".jpg", ".jp2", ".png", ".spx", ".ogg", ".mesh", ".lua"};

// The existing file for a base name: the name itself or the name with the
// first standard extension that exists; empty when there is none.
str FindAssetFile(const str& base) {
  if (TFile::Exists(base)) return base;
  for (const char* extension : kProbedExtensions) {
    str candidate = base + extension;
    if (TFile::Exists(candidate)) return candidate;
  }
  return str();
}

struct TKindKey {
  EAssetKind mKind;
  str mKey;
};

// The kind of a file extension and the manager key the map uses for it;
// false for an extension of no known kind.
bool KindOf(const str& extension, const str& given, const str& options, TKindKey* out) {
  if (extension == "jpg" || extension == "png" || extension == "jp2") {
    // The texture cache key of the given name with every flag off.
    *out = {EAssetKind::kTexture, given + options + ":tex"};
  } else if (extension == "xml" || extension == "anm") {
    // The animated-texture key: the name and two empty texts, joined by ':'.
    *out = {EAssetKind::kAnimatedTexture, given + options + "::"};
  } else if (extension == "ogg" || extension == "spx") {
    *out = {EAssetKind::kSound, SoundHandle(given, options)};
  } else if (extension == "lua") {
    *out = {EAssetKind::kScript, given};
  } else if (extension == "mesh") {
    *out = {EAssetKind::kMesh, given};
  } else {
    return false;
  }
  return true;
}

std::shared_ptr<TAsset> LoadKind(const TKindKey& kindKey, const str& loadName) {
  const TKindLoader& loader = KindLoaders()[int(kindKey.mKind)];
  TAssetManager* manager = TAssetManager::GetInstance();
  std::shared_ptr<TAsset> asset;
  if (manager) {
    asset = manager->GetAsset(kindKey.mKey);
    // An asset of another class under this key is dropped here, so the loader runs as if the
    // manager held nothing.
    if (asset && !asset->IsKindOf(loader.mClassId)) asset.reset();
  }
  if (!asset && loader.mLoad) asset = loader.mLoad(loadName);
  if (asset && manager) manager->AddAsset(kindKey.mKey, asset);
  return asset;
}

}  // namespace

str SoundHandle(str name, str options) {
  int group = 0;
  int at = options.length() ? options.find("group=") : -1;
  // Skips the 6 characters of "group=". With "?group=3" the find gives 1, atoi starts at 7, and
  // "a.ogg" gets the key "a.ogg;0;3"; text that is no number gives 0.
  if (at >= 0) group = std::atoi(options.c_str() + at + 6);
  return str::getFormatted("%s;%d;%d", name.c_str(), 0, group);
}

void TAssetMap::SetLoader(EAssetKind kind, int classId, TAssetLoader loader) {
  // kCount is the size of the table, so it would index one past the last slot.
  if (kind < EAssetKind::kTexture || kind >= EAssetKind::kCount) return;
  KindLoaders()[int(kind)] = {classId, std::move(loader)};
}

void TAssetMap::AddAsset(str name, std::shared_ptr<TAsset> asset, bool quiet) {
  str given = ForwardSlashes(name);
  if (asset) {
    mAssets[given] = std::move(asset);
    return;
  }
  // The options keep their '?': "a.png?x" splits into "a.png", which is looked up, and "?x", which
  // is put back for the loader.
  int question = given.find('?');
  str options = question >= 0 ? given.substr(question) : str();
  str base = question >= 0 ? given.substr(0, question) : given;

  str found = FindAssetFile(base);
  if (!found.length()) {
    if (!quiet) {
      WriteDbg("TAssetMap::AddAsset: Failed to find asset %s with any standard extension (jpg/jp2/png/anm/xml/ogg/mesh)",
               given.c_str());
    }
    return;
  }
  int dot = found.find('.', str::kBackwards);
  str extension = dot >= 0 ? found.substr(dot + 1) : str();
  str loadName = found + options;

  TKindKey kindKey;
  std::shared_ptr<TAsset> loaded;
  if (KindOf(extension, given, options, &kindKey)) loaded = LoadKind(kindKey, loadName);
  if (loaded) {
    mAssets[given] = std::move(loaded);
  } else if (!quiet) {
    WriteDbg("TAssetMap::AddAsset: Error loading %s", loadName.c_str());
  }
}

void TAssetMap::AddAssets(const char** names) {
  if (!names) return;
  for (; *names; ++names) AddAsset(*names, nullptr, false);
}

bool TAssetMap::QueryAsset(str name) const {
  auto found = mAssets.find(ForwardSlashes(name));
  return found != mAssets.end() && found->second;
}

std::shared_ptr<TAsset> TAssetMap::FindTexture(str name, int textureClassId) {
  str key = ForwardSlashes(name);
  auto found = mAssets.find(key);
  // A held asset is returned whatever its class; the cast in GetTexture turns one of another kind
  // into null.
  if (found != mAssets.end() && found->second) return found->second;
  if (mAutoLoad) {
    AddAsset(key, nullptr, false);
    found = mAssets.find(key);
    if (found != mAssets.end() && found->second && found->second->IsKindOf(textureClassId)) return found->second;
  }
  WriteDbg("Texture asset not found: %s (auto load set to %s)", key.c_str(), mAutoLoad ? "true" : "false");
  return std::shared_ptr<TAsset>();
}
