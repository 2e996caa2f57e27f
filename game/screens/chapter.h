#pragma once
// The chapter title card, the window "Chapter" of "scripts/chapter.lua" with
// its child "view" ("ChapterView"): records the level table's "chapter" as
// the player's current chapter, starts the chapter's music ("bgm", "stop"
// stops it) and effect ("sfx"), types the title ("label") and then the
// subtitle ("labelsub") one character per 125 ms of play time with
// typewriter sounds, and "delay" ms of real time after the last character
// launches the next level. The card counts as done only once that launch
// started, so it asks again on later ticks while a transition runs. A card
// without its view has nothing to show and moves on at once. It takes no
// mouse or key input and reports nothing. Main thread only.
#include <memory>

#include "core/base/str.h"
#include "core/ui/window.h"

class ChapterView;
class TLuaTable;
class TSprite;
class TTextSprite;

class Chapter : public TWindow {
  VODAD_WINDOW_CLASS(Chapter, TWindow)

 public:
  Chapter();
  ~Chapter() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  bool IsDone() const { return mDone; }

 private:
  ChapterView* mView = nullptr;
  bool mDone = false;
};

class ChapterView : public TWindow {
  VODAD_WINDOW_CLASS(ChapterView, TWindow)

 public:
  static constexpr int kKeystrokeMs = 125;
  static constexpr const char* kFont = "fonts/typewriter.mvec";

  ChapterView();
  ~ChapterView() override;

  void Load(TLuaTable& level);
  // One frame of typing, or of the wait after it.
  void Evolve();
  bool IsComplete() const { return mDelay < mTimeAfterTyping; }

  void Draw() override;
  bool OnMouseDown(const TPoint&) override { return false; }
  bool OnMouseUp(const TPoint&) override { return false; }
  bool OnMouseMove(const TPoint&) override { return false; }

  const std::shared_ptr<TTextSprite>& GetTitle() const { return mTitleSprite; }
  const std::shared_ptr<TTextSprite>& GetSubtitle() const { return mSubtitleSprite; }

 private:
  // One frame of typing the text into the sprite; false once it is all
  // shown. A character is a whole UTF-8 sequence, and the rest of a long
  // frame is dropped, not carried over.
  bool TypeText(TTextSprite& sprite, const str& text, int& countdown);
  static void PlayRandomTypeSound();

  std::shared_ptr<TSprite> mRoot;
  std::shared_ptr<TTextSprite> mTitleSprite;
  std::shared_ptr<TTextSprite> mSubtitleSprite;
  int mTimeAfterTyping = 0;
  int mDelay = 0;
  str mTitle;
  str mSubtitle;
  int mKeystrokeCountdown = kKeystrokeMs;
  int mTypedCount = 0;
};
