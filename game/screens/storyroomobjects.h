#pragma once
// The scene objects in a story scene's room: one per object entry of the
// level's "assets" groups (each with its "folder" in front of its image
// paths), layered by their place in their group, and put into the found
// state when the level's "found" list names them. Main thread only.
#include <memory>
#include <vector>

class HiddenObject;
class TLuaTable;
class TSprite;

class StoryRoomObjects {
 public:
  StoryRoomObjects();
  ~StoryRoomObjects();

  // Builds the objects of "assets" into the room.
  void Load(TLuaTable& level, TSprite& room);
  // Every object named in "found" (all of a name, none for an unknown one).
  void MarkFound(TLuaTable& level);
  int GetCount() const { return mCount; }
  const std::vector<std::shared_ptr<HiddenObject>>& GetObjects() const { return mObjects; }

 private:
  std::vector<std::shared_ptr<HiddenObject>> mObjects;
  int mCount = 0;
};
