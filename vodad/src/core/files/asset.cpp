/*
 * Issues class ids for checked casts and looks up cached assets by name without keeping them
 * alive.
 */
#include "core/files/asset.h"

int TAsset::NewClassId() {
  static int sNext = 0;
  return ++sNext;
}

int TAsset::ClassId() {
  // Runs once per class, on first call, so ids depend on call order and should not be stored.
  static const int sId = NewClassId();
  return sId;
}

TAssetManager* TAssetManager::sInstance = nullptr;

TAssetManager::TAssetManager() {
  if (!sInstance) sInstance = this;
}

TAssetManager::~TAssetManager() {
  if (sInstance == this) sInstance = nullptr;
}

TAssetManager* TAssetManager::GetInstance() { return sInstance; }

void TAssetManager::AddAsset(str name, std::shared_ptr<TAsset> asset) { mAssets[name] = asset; }

std::shared_ptr<TAsset> TAssetManager::GetAsset(str name) {
  auto found = mAssets.find(name);
  if (found == mAssets.end()) return std::shared_ptr<TAsset>();
  std::shared_ptr<TAsset> asset = found->second.lock();
  // The last handle is gone, so the dead entry is dropped here.
  if (!asset) mAssets.erase(found);
  return asset;
}

void TAssetManager::RemoveAsset(str name) { mAssets.erase(name); }
