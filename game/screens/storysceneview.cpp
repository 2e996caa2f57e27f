/*
 * Shows the dialogue of a story scene one step at a time. Load builds the fixed backdrop and reads
 * the steps; Progress then either finishes the text on display or has BeginStep swap in the next
 * step's sprites and sounds, and Evolve applies the items' actions by elapsed time. Item j of the
 * current step is shown by slot j of mSlots, a pairing that Progress and Evolve rely on.
 * mCurrentStep is the number of the shown step counted from one, and 0 before the first.
 */
#include "game/screens/storysceneview.h"

#include <algorithm>

#include "core/anim/animatedtexture.h"
#include "core/audio/sound.h"
#include "core/render/drawspec.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "core/text/textgraphic.h"
#include "game/core/settings.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudservices.h"
#include "game/hud/speechbubble.h"
#include "game/hud/spritetree.h"
#include "game/screens/screensprites.h"
#include "game/screens/screensupport.h"

VODAD_IMPLEMENT_WINDOW(StorySceneView)

namespace {

constexpr int kTileSize = 32;
constexpr int kWidestBox = 256;
constexpr int kTextFlags = 5;
constexpr unsigned kTextLineHeight = 16;
// Sprite layers: background and animations, dimming and HUD, images, text.
constexpr int kAnimLayer = 0;
constexpr int kImageLayer = 2;
constexpr int kTextLayer = 3;

// The text is laid out only to be measured, and the layout must be destroyed by hand. A layout
// that could not be made counts as 0 lines.
int LineCount(const str& text, unsigned width, unsigned lineHeight) {
  TTextGraphic* layout = TTextGraphic::Create(text, width, 320, 0, StorySceneView::kDialogFont, lineHeight,
                                              TColor(0, 0, 0, 1));
  int lines = layout ? layout->GetLineCount() : 0;
  TTextGraphic::Destroy(layout);
  return lines;
}

// A sound whose file was not found is kept by the engine but has no data.
std::shared_ptr<TSound> FoundVoice(const str& name) {
  std::shared_ptr<TSound> sound = TSound::Get(name, false, Settings::kGroupVoice);
  return sound && sound->GetData() && sound->GetData()->mDataSource ? sound : nullptr;
}

StoryPose PoseOf(SpeechBubble& sprite) {
  StoryPose pose;
  pose.visible = sprite.IsVisible();
  pose.x = sprite.mSpec.mMatrix[2].x;
  pose.y = sprite.mSpec.mMatrix[2].y;
  pose.alpha = sprite.GetAlpha();
  return pose;
}

}  // namespace

// mVoiceLoop copies mVoice, so mVoice must stay declared before it in the class.
StorySceneView::StorySceneView()
    : mRoot(TSprite::Create(0)),
      mVoice(TSound::Get(kSilentVoice, false, Settings::kGroupVoice)),
      mVoiceLoop(mVoice) {}

StorySceneView::~StorySceneView() {
  // The engine keeps sounds by itself, so without these calls a looping voice could play on after
  // the view is gone.
  if (mVoice) mVoice->Kill();
  if (mVoiceLoop) mVoiceLoop->Kill();
}

void StorySceneView::Load(TLuaTable& level) {
  mLongestVoice = -1;
  str bg = level.GetString("bg", "");
  if (bg.length() > 0) {
    mBackground = TSprite::Create(0, TTexture::Get(bg, 0));
    hud::SetSpritePosition(*mBackground, 400, 300);
    mRoot->AddChild(mBackground);
  }
  mFade = TSprite::Create(1, TTexture::Get(kFadeImage, 0));
  hud::SetSpritePosition(*mFade, 400, 300);
  mFade->mSpec.mAlpha = 0.5f;
  mRoot->AddChild(mFade);
  // Each slot needs a sprite before the first step: BeginStep removes all of them from the root,
  // and Progress dereferences even the slot of a voice item, which never gets a sprite of its own.
  for (auto& slot : mSlots) {
    slot = NewSlot(kAnimLayer, 2, 2, 0);
    slot->ShowSpeech(false);
  }
  mSteps = storystep::ReadSteps(level.GetOwnedTable("sequence").get());
  InitHud(level);
}

void StorySceneView::InitHud(TLuaTable& level) {
  mHud = GameHud::Create(1, screens::AnimationClock(*this));
  mHud->SetButtonState(GameHud::kListTab, HudButton::kHidden);
  mHud->SetButtonState(GameHud::kInventoryTab, HudButton::kHidden);
  for (int button : {GameHud::kMap, GameHud::kMenu, GameHud::kJournal})
    mHud->SetButtonState(button, HudButton::kDisabled);
  mHud->SetOdetteVisible(false);
  mHud->ShowHint(true);
  mHud->SetInstructionText(level.GetString("instruction", ""));
  mHud->EnableHintButton(false);
  mHud->EnableBatteryButton(false);
  mHud->SetHintChargeDuration(-1);
  mHud->SetHintChargeMeter(0);
  mRoot->AddChild(mHud);
}

// With three steps, 0 gives null, 1 gives mSteps[0] and 3 gives mSteps[2].
const StoryStep* StorySceneView::CurrentStep() const {
  return mCurrentStep > 0 && mCurrentStep <= int(mSteps.size()) ? &mSteps[size_t(mCurrentStep - 1)] : nullptr;
}

bool StorySceneView::Progress() {
  if (const StoryStep* step = CurrentStep()) {
    bool completed = false;
    for (size_t j = 0; j < step->size(); ++j) {
      SpeechBubble& bubble = *mSlots[j];
      if (bubble.IsDone()) continue;
      bubble.Skip();
      completed = true;
    }
    if (completed) return true;
  }
  if (mCurrentStep >= int(mSteps.size())) return false;
  // Before the increment mCurrentStep is the index of the next step. The step time restarts so
  // that item delays count from the step's start.
  BeginStep(mSteps[size_t(mCurrentStep)]);
  mStepTime = 0;
  ++mCurrentStep;
  return true;
}

void StorySceneView::BeginStep(const StoryStep& step) {
  for (auto& slot : mSlots) mRoot->RemoveChild(slot);
  // A voice loop does not carry over into the next step; a clip in mVoice does, until InitAsVoice
  // replaces it.
  if (mVoiceLoop) mVoiceLoop->Pause(true);
  mLongestVoice = -1;
  for (size_t j = 0; j < step.size(); ++j) {
    const StoryItem& item = step[j];
    int slot = int(j);
    switch (item.type) {
      case StoryItem::kAnim: InitAsAnim(item, slot); break;
      case StoryItem::kVoice: mLongestVoice = std::max(mLongestVoice, InitAsVoice(item)); break;
      case StoryItem::kVoiceLoop: InitAsVoiceLoop(item); break;
      case StoryItem::kText: InitAsBubble(item, slot); break;
      default: InitAsImage(item, slot); break;
    }
  }
}

// Plain images and animations use a SpeechBubble too, with its speech hidden, so Progress and
// Evolve can treat all slots alike.
std::shared_ptr<SpeechBubble> StorySceneView::NewSlot(int layer, int width, int height, unsigned flags) {
  return SpeechBubble::Create(layer, width, height, 0, "", "", "", flags);
}

void StorySceneView::InitAsAnim(const StoryItem& item, int slot) {
  auto sprite = NewSlot(kAnimLayer, 2, 2, 0);
  sprite->SetTexture(TAnimatedTexture::Get(item.img, "", ""));
  sprite->SetPosition(item.x, item.y);
  sprite->SetVisible(true);
  sprite->ShowSpeech(false);
  sprite->Play("DoAnim");
  mRoot->AddChild(sprite);
  mSlots[size_t(slot)] = sprite;
}

void StorySceneView::InitAsImage(const StoryItem& item, int slot) {
  auto sprite = NewSlot(kImageLayer, 2, 2, 0);
  sprite->SetTexture(TTexture::Get(item.img, 0));
  sprite->SetPosition(item.x, item.y);
  sprite->SetVisible(true);
  sprite->ShowSpeech(false);
  // Sets the pose the action starts from: hidden for slidein and fadein, at sx for slideout, at x2
  // for slide. It holds until the item's delay has passed and EvolveItem takes over.
  if (item.action == "slidein" || item.action == "fadein") sprite->SetVisible(false);
  else if (item.action == "slideout") sprite->SetPosition(item.sx, item.y);
  else if (item.action == "slide") sprite->SetPosition(item.x2, item.y);
  if (item.flip != 0) sprite->mSpec.mFlags |= kDrawMirrorX;
  else sprite->mSpec.mFlags &= ~uint32_t(kDrawMirrorX);
  mRoot->AddChild(sprite);
  mSlots[size_t(slot)] = sprite;
}

void StorySceneView::ComputeTileDimensions(int& width, int& height, str text, unsigned lineHeight) {
  width = 8;
  height = 1;
  int lines = LineCount(text, kWidestBox, lineHeight);
  // Two lines share a tile, rounded up: five lines give (5 + 1) / 2 = 3 tiles.
  height = (lines + 1) / 2;
  if (lines > 1) return;
  // Narrows the box a tile at a time until the line wraps. A text 100 pixels wide still fits at
  // 128 and wraps at 96, so it gets 96 / 32 + 1 = 4 tiles. If it never wraps, w ends at 0 and the
  // width is 1.
  int w = kWidestBox - kTileSize;
  for (; w > 0; w -= kTileSize) {
    if (LineCount(text, unsigned(w), lineHeight) > 1) break;
  }
  width = w / kTileSize + 1;
}

void StorySceneView::InitAsBubble(const StoryItem& item, int slot) {
  str text = screens::TextOrLabel(item.img);
  int width = 0;
  int height = 0;
  ComputeTileDimensions(width, height, text, kTextLineHeight);
  auto bubble = NewSlot(kTextLayer, width, height, kTextFlags);
  bubble->SetPosition(item.x, item.y);
  bubble->SetInput(text);
  bubble->SetVisible(true);
  bubble->ShowSpeech(true);
  bubble->Skip();
  if (item.action == "slide") bubble->SetPosition(item.x2, item.y);
  mRoot->AddChild(bubble);
  mSlots[size_t(slot)] = bubble;
}

float StorySceneView::InitAsVoice(const StoryItem& item) {
  // Killed before the lookup, so a clip without a file leaves silence; its -1 does not change the
  // longest length.
  if (mVoice) mVoice->Kill();
  std::shared_ptr<TSound> voice = FoundVoice(item.img);
  if (!voice) return -1;
  mVoice = voice;
  Settings* settings = Settings::mInstance__;
  // The length is returned even with voices switched off, so the scene keeps the same pace.
  if (settings && settings->IsVoiceEnabled()) mVoice->Play(false);
  return mVoice->GetSoundLength();
}

void StorySceneView::InitAsVoiceLoop(const StoryItem& item) {
  if (mVoiceLoop) mVoiceLoop->Kill();
  std::shared_ptr<TSound> loop = FoundVoice(item.img);
  if (!loop) return;
  mVoiceLoop = loop;
  mVoiceLoop->Play(true);
}

void StorySceneView::Evolve() {
  const StoryStep* step = CurrentStep();
  // Once the step time passes the limit, the sprites keep their last pose and the step time stops
  // growing.
  if (!step || mStepTime > storystep::kLongestStepMs) return;
  for (size_t j = 0; j < step->size(); ++j) {
    const StoryItem& item = (*step)[j];
    // The slot of a voice item still holds an earlier sprite, which this step must not move.
    if (item.type == StoryItem::kVoice || item.type == StoryItem::kVoiceLoop) continue;
    // At a steady 16 ms a frame, an item with a delay of 300 first moves at 304.
    if (mStepTime >= item.delay) EvolveItem(item, *mSlots[j]);
  }
  mStepTime += hud::FrameTime(false);
}

void StorySceneView::EvolveItem(const StoryItem& item, SpeechBubble& sprite) {
  sprite.Evolve();
  StoryPose pose = PoseOf(sprite);
  storystep::ApplyAction(item, mStepTime, pose);
  sprite.SetVisible(pose.visible);
  sprite.SetPosition(pose.x, pose.y);
  sprite.SetAlpha(pose.alpha);
}

void StorySceneView::Draw() { screens::DrawRoot(*mRoot); }

// The result is false even when the heads-up display handles the point, so the view itself never
// claims the mouse.
bool StorySceneView::OnMouseDown(const TPoint& point) {
  if (mHud) mHud->OnMouseDown(point);
  return false;
}

bool StorySceneView::OnMouseUp(const TPoint& point) {
  if (mHud) mHud->OnMouseUp(point);
  return false;
}

bool StorySceneView::OnMouseMove(const TPoint& point) {
  if (mHud) mHud->OnMouseMove(point);
  return false;
}
