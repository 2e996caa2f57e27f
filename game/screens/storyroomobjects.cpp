/*
 * Builds a story scene's objects from its level table and marks those already found; Load must run
 * first, since MarkFound searches only the objects it collected.
 */
#include "game/screens/storyroomobjects.h"

#include "core/render/sprite.h"
#include "core/script/luaobject.h"
#include "game/core/levelmanager.h"
#include "game/hidden/hiddenobject.h"
#include "game/screens/screensupport.h"

StoryRoomObjects::StoryRoomObjects() = default;

StoryRoomObjects::~StoryRoomObjects() = default;

void StoryRoomObjects::Load(TLuaTable& level, TSprite& room) {
  std::unique_ptr<TLuaTable> assets = level.GetOwnedTable("assets");
  if (!assets) return;
  assets->ForEachTable([&](int folderIndex, TLuaTable& group) {
    str folder = LevelManager::ReadFolder(group, "folder");
    std::unique_ptr<TLuaTable> objects = group.GetOwnedTable("objects");
    if (!objects) return;
    objects->ForEachTable([&](int layer, TLuaTable& entry) {
      std::shared_ptr<HiddenObject> object = HiddenObject::Create(0);
      object->Init(entry, folder);
      object->SetLayer(layer);
      // The index runs on across groups: groups of 2 and 3 entries get 0 to 1 and 2 to 4, while
      // the layer comes from the entry's key within its own group.
      object->SetObjectIndex(mCount++);
      object->SetFolderIndex(folderIndex);
      room.AddChild(object);
      mObjects.push_back(object);
    });
  });
}

void StoryRoomObjects::MarkFound(TLuaTable& level) {
  std::unique_ptr<TLuaTable> found = level.GetOwnedTable("found");
  int count = found ? found->GetSize() : 0;
  // The list is a Lua array, counted from 1.
  for (int i = 1; i <= count; ++i) {
    str name = found->GetString(double(i), "");
    for (auto& object : mObjects) {
      if (object->GetName() == name) object->SetState(HiddenObject::kDone);
    }
  }
}
