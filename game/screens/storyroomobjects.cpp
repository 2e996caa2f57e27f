#include "game/screens/storyroomobjects.h"

#include <string>

#include "core/base/debug.h"
#include "core/render/sprite.h"
#include "core/script/luaobject.h"

// The scene objects themselves belong to the hidden-object scenes, which
// are not in the build yet: the objects are counted (the lighting layer sits
// above them) and not shown.
StoryRoomObjects::StoryRoomObjects() = default;

StoryRoomObjects::~StoryRoomObjects() = default;

void StoryRoomObjects::Load(TLuaTable& level, TSprite&) {
  std::unique_ptr<TLuaTable> assets(level.GetTable("assets"));
  int groups = assets ? assets->GetSize() : 0;
  for (int a = 1; a <= groups; ++a) {
    std::unique_ptr<TLuaTable> group(assets->GetTable(double(a)));
    std::unique_ptr<TLuaTable> objects(group ? group->GetTable("objects") : nullptr);
    mCount += objects ? objects->GetSize() : 0;
  }
  if (mCount > 0) WriteDbg("Story scene: %d room objects are not shown (scene objects are not built yet)", mCount);
}

void StoryRoomObjects::MarkFound(TLuaTable&) {}
