#include "game/screens/mainmenuview.h"

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/files/prefsdb.h"
#include "core/render/texture.h"
#include "core/ui/windowmanager.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/hud/hudbutton.h"
#include "game/hud/spritetree.h"
#include "game/screens/screensprites.h"
#include "game/screens/screensupport.h"
#include "game/screens/screenwindows.h"

VODAD_IMPLEMENT_WINDOW(MainMenuView)

namespace {

constexpr const char* kPlaySound = "audio/sound/playbutton.ogg";
constexpr const char* kSelectSound = "audio/sound/clickselect1.ogg";
constexpr const char* kQuitSound = "audio/sound/quitbutton.ogg";
constexpr const char* kButtonFont = "fonts/georgiabold.mvec";
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
constexpr int kChangeProfile = 1;

std::shared_ptr<TTexture> Image(const char* name) { return TTexture::Get(name, 0); }

void PlayEffect(const char* sound) {
  if (Settings* settings = Settings::mInstance__) settings->PlaySfx(sound);
}

}  // namespace

const MainMenuView::ButtonRow MainMenuView::kButtons[kButtonCount] = {
    {"play_game", 27, 180, 349, -16.4f, "OnMainMenuPlayClick();", kPlaySound},
    {"change_profile", 23, 190, 375, -17.0f, "OnProfilesClick();", kSelectSound},
    {"highscore", 23, 200, 401, -17.0f, "OnAchivementsClick();", kSelectSound},
    {"options", 23, 210, 427, -17.6f, "OnOptionsClick();", kSelectSound},
    {"help_help", 23, 220, 451, -18.1f, "OnHelpClick();", kSelectSound},
    {"quit", 23, 230, 476, -18.4f, "ConfirmQuit();", kQuitSound},
};

MainMenuView::MainMenuView() : mRoot(TSprite::Create(0)) {
  BindLuaGlobal("MainMenuInitButtonStates()", &MainMenuView::InitButtonStates);
}

MainMenuView::~MainMenuView() = default;

str MainMenuView::ClipName(int index) { return str::getFormatted("ui/mainmenu/mmmovie%02d", index + 1); }

void MainMenuView::Load() {
  for (int i = 0; i < kClipCount; ++i) mClipNames[size_t(i)] = ClipName(i);
  mSlots[0] = Clip(0);
  mSlots[1] = Clip(1);
  mClipIndex = 1;
  mCurrentSlot = mCurrentSlot == 0 ? 1 : 0;
  mIdleReady = true;
  mMovie = TAnimatedSprite::Create(0);
  hud::SetSpritePosition(*mMovie, 450, 341);
  PlayCurrentSlot();
  mRoot->AddChild(mMovie);
  auto background = TSprite::Create(0, Image("ui/mainmenu/bg_mainmenu"));
  hud::SetSpritePosition(*background, 400, 300);
  mRoot->AddChild(background);
  InitButtons();
}

void MainMenuView::InitButtons() {
  for (int i = 0; i < kButtonCount; ++i) {
    const ButtonRow& row = kButtons[i];
    auto button = HudButton::Create(2, HudButton::kButton);
    button->Init(Image("ui/mainmenu/mainmenu_button_up"), Image("ui/mainmenu/mainmenu_button_down"),
                 Image("ui/mainmenu/mainmenu_button_over"), Image("ui/mainmenu/mainmenu_button_up"));
    button->SetPosition(row.x, row.y);
    button->mSpec.mMatrix.Rotate(row.degrees * kDegreesToRadians);
    button->SetText(screens::StringText(row.label), row.lineHeight, 350, 42, 5, kButtonFont, TColor(0, 0, 0, 1));
    // The view plays the sounds of its buttons itself.
    button->SetSound(HudButton::kSilent, HudButton::kSilent);
    mRoot->AddChild(button);
    mButtons[size_t(i)] = button;
  }
  InitButtonStates();
}

void MainMenuView::InitButtonStates() {
  HudButton* button = mButtons[kChangeProfile].get();
  if (!button) return;
  Settings* settings = Settings::mInstance__;
  bool players = settings && settings->mPrefsDB && settings->mPrefsDB->GetNumUsers() > 0;
  button->SetState(players ? HudButton::kUp : HudButton::kDisabled);
  button->SetAlpha(players ? 1.0f : 0.5f);
}

std::shared_ptr<TAnimatedTexture> MainMenuView::Clip(int index) {
  std::shared_ptr<TAnimatedTexture>& clip = mClips[size_t(index)];
  if (!clip) clip = TAnimatedTexture::Get(mClipNames[size_t(index)], "", "");
  return clip;
}

void MainMenuView::Fetch(int slot) { mSlots[size_t(slot)] = Clip(mClipIndex); }

void MainMenuView::PlayCurrentSlot() {
  mMovie->SetTexture(mSlots[size_t(mCurrentSlot)]);
  mMovie->Play("DoAnim");
}

void MainMenuView::Evolve() {
  if (!mMovie) return;
  // The next clip is fetched once per clip, at its predecessor's middle
  // frame, so the clips play in order and wrap from the last to the first.
  int middle = int(unsigned(mMovie->GetNumFrames()) / 2);
  if (!mIdleReady && mMovie->GetCurrentFrame() == middle) {
    mClipIndex = (mClipIndex + 1) % kClipCount;
    Fetch(1 - mCurrentSlot);
    mIdleReady = true;
  }
  if (!mMovie->IsPlaying(-1)) {
    mCurrentSlot = 1 - mCurrentSlot;
    mIdleReady = false;
    PlayCurrentSlot();
  }
}

void MainMenuView::Draw() { screens::DrawRoot(*mRoot); }

bool MainMenuView::OnMouseMove(const TPoint& point) {
  int hovered = -1;
  for (int i = 0; i < kButtonCount && mButtons[size_t(i)]; ++i) {
    HudButton& button = *mButtons[size_t(i)];
    int before = button.GetState();
    if (!button.OnMouseMove(point) || hovered >= 0) continue;
    hovered = i;
    if (before == HudButton::kUp) {
      button.SetState(HudButton::kOver);
      PlayEffect(kOverSound);
    }
  }
  for (int i = 0; i < kButtonCount && mButtons[size_t(i)]; ++i) {
    if (i != hovered && mButtons[size_t(i)]->GetState() == HudButton::kOver)
      mButtons[size_t(i)]->SetState(HudButton::kUp);
  }
  return false;
}

bool MainMenuView::OnMouseDown(const TPoint& point) {
  Settings* settings = Settings::mInstance__;
  if (settings && settings->IsCheatEnabled() && point.x > kCornerX && point.y > kCornerY) {
    if (LevelManager* levels = LevelManager::mInstance__) levels->LaunchGame(kDemoScript);
  }
  for (int i = 0; i < kButtonCount && mButtons[size_t(i)]; ++i) {
    if (!mButtons[size_t(i)]->OnMouseDown(point)) continue;
    PlayEffect(kButtons[i].sound);
    return true;
  }
  return false;
}

bool MainMenuView::OnMouseUp(const TPoint& point) {
  for (int i = 0; i < kButtonCount && mButtons[size_t(i)]; ++i) {
    if (!mButtons[size_t(i)]->OnMouseUp(point)) continue;
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->DoLuaString(this, kButtons[i].lua);
    return true;
  }
  return false;
}
