/*
 * Runs a title card from level data: the constructor stops the music, initialisation unfreezes
 * time and saves the profile, and once the child windows exist the level table feeds the view and
 * the sound settings. Each tick then lets the view type its title, then its subtitle, and finally
 * count up the delay. When the view reports completion, the window asks the level manager for the
 * next level and does no more work once that launch has started.
 */
#include "game/screens/chapter.h"

#include "core/base/debug.h"
#include "core/render/sprite.h"
#include "core/script/luaobject.h"
#include "core/text/textsprite.h"
#include "core/ui/windowstyle.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/screenservices.h"
#include "game/core/settings.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/screens/screensprites.h"
#include "game/screens/screensupport.h"
#include "game/screens/screenwindows.h"

VODAD_IMPLEMENT_WINDOW(Chapter)
VODAD_IMPLEMENT_WINDOW(ChapterView)

namespace {

const TColor kWhite(1, 1, 1, 1);
constexpr const char* kTypeSounds[] = {
    "audio/sound/typewriter_type1.ogg", "audio/sound/typewriter_type2.ogg", "audio/sound/typewriter_type3.ogg",
    "audio/sound/typewriter_type4.ogg", "audio/sound/typewriter_type5.ogg",
};
// Two keystrokes in seven are silent.
constexpr int kTypeSoundChoices = 7;

// The line starts empty because TypeText takes the sprite's own text as the record of how far
// typing has got.
std::shared_ptr<TTextSprite> MakeLine(unsigned lineHeight, float y) {
  auto sprite = TTextSprite::Create(800, 100, 4, ChapterView::kFont, lineHeight, kWhite, 0);
  hud::SetSpritePosition(*sprite, 200, y);
  sprite->SetText("");
  return sprite;
}

// The length of text up to the end of the character that starts at from.
size_t NextCharacterEnd(const str& text, size_t from) {
  const char* bytes = text.c_str();
  // Expects from to lie inside the text. UTF-8 continuation bytes begin with the bits 10, so for é
  // (C3 A9) at 0, end starts at 1, skips A9 and returns 2; a cut at 1 would split the character.
  size_t end = from + 1;
  while (end < text.length() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) ++end;
  return end;
}

}  // namespace

Chapter::Chapter() {
  if (Settings* settings = Settings::mInstance__) settings->StopMusic();
}

Chapter::~Chapter() = default;

void Chapter::Init(TWindowStyle& style) {
  TWindow::Init(style);
  if (Settings* settings = Settings::mInstance__) settings->mFreezeTime = false;
  if (CurProfile* profile = CurProfile::mInstance__) profile->Save();
  StartWindowAnimation(16, true, true, false);
}

void Chapter::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  std::unique_ptr<TLuaTable> level = screens::LevelTable(style, true);
  // A missing table or entry gives chapter 0, which is recorded too.
  int chapter = level ? level->GetInt("chapter", 0) : 0;
  if (CurProfile* profile = CurProfile::mInstance__) profile->SetCurChapter(chapter);
  mView = TWindow::GetCast<ChapterView>(GetChildWindow("view", -1));
  if (!mView) WriteDbg("ERROR: chapter card %s has no child \"view\": it moves on at once", screens::CurrentLevel().c_str());
  if (!level) return;
  if (mView) mView->Load(*level);
  Settings* settings = Settings::mInstance__;
  if (!settings) return;
  str music = level->GetString("bgm", "");
  if (music == "stop") settings->StopMusic();
  else if (music.length() > 0) settings->PlayMusic(music);
  str effect = level->GetString("sfx", "");
  if (effect.length() > 0) settings->PlaySfx(effect);
}

bool Chapter::OnTaskAnimate() {
  if (mDone) return true;
  screenservices::TickFrame();
  if (mView) mView->Evolve();
  // A launch asked for during a transition would not start: wait for its end.
  bool complete = !mView || mView->IsComplete();
  if (complete && !screens::IsTransitionRunning() && LevelManager::mInstance__)
    mDone = LevelManager::mInstance__->LaunchNext();
  return true;
}

ChapterView::ChapterView() : mRoot(TSprite::Create(0)) {}

ChapterView::~ChapterView() = default;

void ChapterView::Load(TLuaTable& level) {
  mTitleSprite = MakeLine(36, 200);
  mSubtitleSprite = MakeLine(30, 300);
  mDelay = level.GetInt("delay", 0);
  mRoot->AddChild(mTitleSprite);
  mRoot->AddChild(mSubtitleSprite);
  mTitle = screens::StringText(level.GetString("label", ""));
  mSubtitle = screens::StringText(level.GetString("labelsub", ""));
}

void ChapterView::Evolve() {
  // Each early return holds back the next stage until the current text is complete. Both lines
  // share one countdown, so the subtitle's first character also waits 125 ms after the title's
  // last.
  if (mTitleSprite && TypeText(*mTitleSprite, mTitle, mKeystrokeCountdown)) return;
  if (mSubtitleSprite && TypeText(*mSubtitleSprite, mSubtitle, mKeystrokeCountdown)) return;
  mTimeAfterTyping += hud::FrameTime(true);
}

bool ChapterView::TypeText(TTextSprite& sprite, const str& text, int& countdown) {
  size_t shown = sprite.GetText().length();
  if (shown >= text.length()) return false;
  int frame = hud::FrameTime(false);
  // With 16 ms frames the countdown falls from 125 to 13 in seven frames; the eighth is not below
  // 13, so it types a character and resets to 125. One call adds at most one character, however
  // long the frame.
  if (frame < countdown) {
    countdown -= frame;
    return true;
  }
  countdown = kKeystrokeMs;
  sprite.SetText(text.substr(0, NextCharacterEnd(text, shown)));
  PlayRandomTypeSound();
  // For the end-to-end tests, which read the card back as it types.
  WriteDbg("ChapterView: %d characters shown", ++mTypedCount);
  return true;
}

void ChapterView::PlayRandomTypeSound() {
  Settings* settings = Settings::mInstance__;
  if (!settings) return;
  float r = settings->GetRandom(true)->RandFloat();
  // The product is truncated to an index: 0.5 gives 3 and plays the fourth sound, while 0.8 gives
  // 5, past the five sounds, and stays silent.
  int k = static_cast<int>(r * kTypeSoundChoices);
  if (k < 5) settings->PlaySfx(kTypeSounds[k]);
}

void ChapterView::Draw() { screens::DrawRoot(*mRoot); }
