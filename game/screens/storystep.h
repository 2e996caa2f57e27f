#pragma once
// The steps of a story scene's dialogue, as the level table's "sequence"
// gives them (an array of steps, each an array of items), and the timing
// rules the scene and its view share: how an item's action moves, fades or
// shows its sprite at a time into the step, and when a step continues by
// itself. Main thread only.
#include <vector>

#include "core/base/str.h"

class TLuaTable;

struct StoryItem {
  enum EType : int { kAnim = 0, kImage = 1, kText = 2, kVoice = 3, kVoiceLoop = 4 };

  // A texture, animation or sound name, or a string-table label (text).
  str img;
  float x = 0;
  float y = 0;
  float sx = 0;
  float x2 = 0;
  float y2 = 0;
  str action;
  int flip = 0;
  int type = kImage;
  int delay = 0;
  int duration = 0;

  // "text", "anim", "voice" and "voiceloop"; anything else is an image.
  static int TypeOf(str name);
  static StoryItem Read(TLuaTable& entry);
};

using StoryStep = std::vector<StoryItem>;

// What an item's action decides of its sprite.
struct StoryPose {
  bool visible = true;
  float x = 0;
  float y = 0;
  float alpha = 1;
};

namespace storystep {

// A step holds at most this many items, one per bubble slot of the view.
constexpr int kMaxItems = 10;
// The step time stops growing here.
constexpr int kLongestStepMs = 60000;
// A step continues by itself this long after its longest voice clip.
constexpr int kContinueMs = 500;

// The steps of "sequence"; null gives none. A step of more items keeps its
// first ten and logs one line.
std::vector<StoryStep> ReadSteps(TLuaTable* sequence);
// One frame of the item's action at the time into the step, from the pose
// the sprite has; an item whose delay has not passed is left as it is. Once
// the action is over only x is set to the item's x; an action that lasts 0
// ms or less is at its end as soon as its delay has passed.
void ApplyAction(const StoryItem& item, int stepTime, StoryPose& pose);
// Milliseconds until a step with the longest voice clip (seconds, -1 for
// none) continues by itself.
int Countdown(float longestVoiceSeconds);

}  // namespace storystep
