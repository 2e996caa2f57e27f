/*
 * Converts a Lua sequence table into plain step data and holds the timing arithmetic that is
 * applied to it. ReadSteps walks the outer table and builds the items through StoryItem::Read, so
 * the timing functions work on copied fields without the table. ApplyAction changes a pose in
 * place and Countdown turns a clip length into a wait. No state is kept between calls: what a
 * frame does not set stays as the caller's pose had it.
 */
#include "game/screens/storystep.h"

#include <memory>

#include "core/base/debug.h"
#include "core/script/luanumber.h"
#include "core/script/luaobject.h"

int StoryItem::TypeOf(str name) {
  if (name == "text") return kText;
  if (name == "anim") return kAnim;
  if (name == "voice") return kVoice;
  if (name == "voiceloop") return kVoiceLoop;
  return kImage;
}

StoryItem StoryItem::Read(TLuaTable& entry) {
  StoryItem item;
  item.img = entry.GetString("img", "");
  item.x = float(entry.GetNumber("x", 0));
  item.y = float(entry.GetNumber("y", 0));
  item.sx = float(entry.GetNumber("sx", 0));
  item.x2 = float(entry.GetNumber("x2", 0));
  item.y2 = float(entry.GetNumber("y2", 0));
  item.action = entry.GetString("action", "");
  item.flip = entry.GetInt("flip", 0);
  item.type = TypeOf(entry.GetString("type", ""));
  item.delay = entry.GetInt("delay", 0);
  item.duration = entry.GetInt("duration", 0);
  return item;
}

namespace storystep {

std::vector<StoryStep> ReadSteps(TLuaTable* sequence) {
  std::vector<StoryStep> steps;
  if (!sequence) return steps;
  // A position that is no table still takes its place, as an empty step or
  // an item that does nothing.
  sequence->ForEachEntry([&steps](int s, TLuaTable* list) {
    StoryStep step;
    int items = list ? list->GetSize() : 0;
    // The size is read only for this log line; the limit itself is enforced by the kMaxItems
    // passed to ForEachEntry below.
    if (items > kMaxItems)
      WriteDbg("ERROR: story step %d has %d items; only the first %d are shown", s + 1, items, kMaxItems);
    if (list)
      list->ForEachEntry(
          [&step](int, TLuaTable* entry) { step.push_back(entry ? StoryItem::Read(*entry) : StoryItem()); },
          kMaxItems);
    steps.push_back(step);
  });
  return steps;
}

void ApplyAction(const StoryItem& item, int stepTime, StoryPose& pose) {
  if (stepTime < item.delay) return;
  // An action of no length is at its end at once (and stays there).
  bool instant = item.duration <= 0;
  // The strict comparison lets the frame exactly at the end still run with t = 1. With delay 100
  // and duration 200, time 300 gives the end pose, while 301 sets x alone and leaves y, alpha and
  // visible untouched.
  if (!instant && stepTime > item.delay + item.duration) {
    pose.x = item.x;
    return;
  }
  pose.visible = true;
  float t = instant ? 1.0f : float(stepTime - item.delay) / float(item.duration);
  if (item.action == "slide") {
    // Runs from (x2, y2) to (x, y): with x2 = 100, x = 300 and t = 0.25 the sprite is at 150.
    pose.x = item.x2 + (item.x - item.x2) * t;
    pose.y = item.y2 + (item.y - item.y2) * t;
  } else if (item.action == "slidein" || item.action == "slideout") {
    // Both names share one formula from sx to x, so the direction comes from the data; y is left
    // alone.
    pose.x = item.sx + (item.x - item.sx) * t;
  } else if (item.action == "fadein") {
    pose.alpha = t;
  } else if (item.action == "fadeout") {
    pose.alpha = 1 - t;
  }
}

int Countdown(float longestVoiceSeconds) {
  // A clip of 1.25 s gives 1250 + 500 = 1750 ms; the -1 for no clip falls below 1 and leaves the
  // plain 500.
  int voice = LuaNumberToInt(double(longestVoiceSeconds) * 1000.0);
  return voice >= 1 ? kContinueMs + voice : kContinueMs;
}

}  // namespace storystep
