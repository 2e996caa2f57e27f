/*
 * Runs the journal's pages: it builds a chapter's icons, evidence and people, lays them out, and
 * turns mouse events into tooltips, picture popups, dossiers and page changes. Load creates the
 * display and the score panel's root before InitChapter fills the first page; the page buttons,
 * called from Lua, later go through InitChapter or one of the Position methods. Evolve advances
 * the popup, the prompt, the icon fade and the display. An open picture takes the mouse before all
 * else, then a popup of the prompt. The item counts and first-shown indices are the state that
 * building, layout and input share.
 */
#include "game/journal/recapview.h"

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/base/gamestate.h"
#include "core/render/begin2d.h"
#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "game/core/curprofile.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudservices.h"
#include "game/journal/journalwindows.h"

VODAD_IMPLEMENT_WINDOW(RecapView)

namespace {

constexpr const char* kTitleFont = "fonts/gilsans.mvec";
constexpr float kFigureScale = 0.89f;
// An icon of the level being played brightens from 0.2 to 1 over 3,200 ms.
constexpr float kFadePerMs = 0.00025f;

// Writes just the translation row, so a scale already in the matrix is kept.
void Place(TSprite& sprite, float x, float y) { sprite.mSpec.mMatrix[2] = TVec3(x, y, 1); }

}  // namespace

RecapView::RecapView() {
  // Scripts reach the page buttons by these global names, so a rename here must be matched in the
  // scripts that call them.
  BindLuaGlobal("RecapViewOnBtnChapterNext", &RecapView::OnBtnChapterNext);
  BindLuaGlobal("RecapViewOnBtnChapterPrev", &RecapView::OnBtnChapterPrev);
  BindLuaGlobal("RecapViewOnBtnEvidencesNext", &RecapView::OnBtnEvidencesNext);
  BindLuaGlobal("RecapViewOnBtnEvidencesPrev", &RecapView::OnBtnEvidencesPrev);
  BindLuaGlobal("RecapViewOnBtnProfilesNext", &RecapView::OnBtnProfilesNext);
  BindLuaGlobal("RecapViewOnBtnProfilesPrev", &RecapView::OnBtnProfilesPrev);
  // The root must exist before InitTexts, which hangs the section labels on it.
  mRoot = TSprite::Create(0);
  InitTexts();
}

RecapView::~RecapView() {
  UnInitEvidences();
  UnInitIcons();
  UnInitProfiles();
}

void RecapView::Draw() {
  // The 2D block lasts as long as this object, so it has to stay in scope until the root has
  // drawn.
  TBegin2d block;
  mRoot->Draw(TDrawSpec(), -1);
}

// ---- loading ---------------------------------------------------------------------

void RecapView::Load() {
  TModalWindow* modal = FindParentModal();
  // Without a modal parent the clock is null, and the display and the animated eyes are both
  // handed that null.
  TClock* clock = modal ? modal->GetClock() : nullptr;
  mHud = GameHud::Create(1, clock);
  // Only the menu button and the two score tabs serve here.
  mHud->SetButtonState(GameHud::kListTab, HudButton::kHidden);
  mHud->SetButtonState(GameHud::kInventoryTab, HudButton::kHidden);
  mHud->SetButtonState(GameHud::kMap, HudButton::kDisabled);
  mHud->SetButtonState(GameHud::kJournal, HudButton::kDisabled);
  mHud->EnableHintButton(false);
  mHud->EnableBatteryButton(false);
  mHud->SetHintChargeDuration(-1);
  mHud->SetHintChargeMeter(0);
  // The chapter tab must be down before InitChapter runs, or InitTabLevelScore would find it
  // unselected and leave the first panel empty.
  mHud->GetButton(GameHud::kChapterTab)->SetState(HudButton::kDown);
  mHud->GetButton(GameHud::kGameTab)->SetState(HudButton::kUp);
  mRoot->AddChild(mHud);
  // This too has to precede InitChapter, which draws into the panel root made here.
  InitScoreTabAssets();

  // With no profile the chapter is -1, which has no builder: the page comes up without items.
  mChapter = CurProfile::mInstance__ ? CurProfile::mInstance__->GetCurChapter() : -1;
  InitChapter(mChapter);

  mLittleOde.mFigure = TSprite::Create(0, hud::LoadTexture("ui/hiddenobject/char_ode"));
  Place(*mLittleOde.mFigure, 764, 534);
  mLittleOde.mFigure->mSpec.mMatrix.Scale(kFigureScale);
  mRoot->AddChild(mLittleOde.mFigure);
  mLittleOde.mEyes = TAnimatedSprite::Create(0);
  mLittleOde.mEyes->SetTexture(TAnimatedTexture::Get("ui/hiddenobject/odeeyesanim/odeeyes", "", ""));
  // The offset is measured from the figure, whose child the eyes become below.
  Place(*mLittleOde.mEyes, 6, -32);
  mLittleOde.mEyes->SetClock(clock);
  mLittleOde.mEyes->Play("DoAnim");
  // The figure is scaled a second time: 0.89 twice is its size on screen.
  mLittleOde.mFigure->mSpec.mMatrix.Scale(kFigureScale);
  mLittleOde.mFigure->AddChild(mLittleOde.mEyes);
}

void RecapView::LoadLevel(TLuaTable*) { CreatePrompt(); }

void RecapView::InitHudHintValue(float meter, int batteries) {
  // The display is made in Load; values handed over earlier are dropped.
  if (!mHud) return;
  mHud->UpdateMeter(meter);
  mHud->SetBatteryUnit(batteries);
  mHud->EnableBatteryButton(false);
  WriteDbg("RecapView: the display shows the scene's hint meter %.3f and %d batteries", double(meter), batteries);
}

// Carries a scene's hint meter over to the journal's own display. A null journal means the top
// modal window. If that window has no child "view", or the child is not a RecapView, the result is
// false and the display is left as it was.
bool RecapView::HandHintValueToJournal(TWindow* journal, float meter, int batteries) {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!journal && manager) journal = manager->GetTopModalWindow();
  TWindow* found = journal ? journal->GetChildWindow("view", -1) : nullptr;
  RecapView* view = TWindow::GetCast<RecapView>(found);
  if (!view) {
    WriteDbg("The journal has no RecapView named \"view\" (%s): its display keeps its own hint meter",
             found ? found->GetTypeName().c_str() : "none");
    return false;
  }
  view->InitHudHintValue(meter, batteries);
  return true;
}

// ---- every frame -----------------------------------------------------------------

void RecapView::Evolve() {
  // The popup's clock advances only while a picture is open; the prompt, the icons and the display
  // go on beneath it.
  if (mPictureOpen) EvolvePicturePopup();
  EvolvePrompt();
  EvolveIconFade();
  if (mHud) mHud->Evolve();
}

// The red channel doubles as the record of progress, so the fade needs no timer: a frame of 16 ms
// adds 0.004. At 1 the icon is left alone.
void RecapView::EvolveIconFade() {
  str current = LevelManager::mInstance__ ? LevelManager::mInstance__->mCurrent : str();
  for (int i = 0; i < mNumIcons; ++i) {
    Icon& icon = mIcons[size_t(i)];
    if (!(icon.mLevel == current) || !icon.mImage) continue;
    TColor& colour = icon.mImage->mSpec.mColor;
    if (colour.r >= 1) continue;
    float level = std::min(1.0f, colour.r + float(hud::FrameTime(true)) * kFadePerMs);
    // All four channels and the alpha get the same level, so that the icon brightens and turns
    // opaque together.
    colour = TColor(level, level, level, level);
    icon.mImage->mSpec.mAlpha = level;
  }
}

// ---- pages -----------------------------------------------------------------------

void RecapView::InitChapter(int chapter) {
  using Builder = void (RecapView::*)();
  // The chapter number is the index into this table, so the order of the entries matters.
  static const std::array<Builder, kChapters> kBuilders = {
      &RecapView::InitChapter00, &RecapView::InitChapter01, &RecapView::InitChapter02, &RecapView::InitChapter03,
      &RecapView::InitChapter04, &RecapView::InitChapter05, &RecapView::InitChapter06, &RecapView::InitChapter07,
      &RecapView::InitChapter08, &RecapView::InitChapter09, &RecapView::InitChapter10, &RecapView::InitChapter11,
  };
  // The old page goes first, while the arrays still hold its buttons. A builder that filled the
  // slots before this would leave the old buttons attached to the root.
  UnInitEvidences();
  UnInitIcons();
  UnInitProfiles();
  // A chapter out of range still gets the steps below, on an empty page.
  if (chapter >= 0 && chapter < kChapters) {
    Builder builder = kBuilders[size_t(chapter)];
    (this->*builder)();
  }
  // The chapter tab's panel shows the time of the page being built.
  mChapter = chapter;
  // Comes after the builder and after mChapter is set: the panel counts the new icons and reads
  // the time of the new chapter.
  InitTabLevelScore();
  PositionEvidences();
  PositionIcons();
  PositionProfiles();
  UpdateChapterTitle(chapter);
  UpdateChapterButtons();
}

// The title is replaced, not edited: the old sprite leaves the root before a new one is made.
void RecapView::UpdateChapterTitle(int chapter) {
  if (mTitle) mRoot->RemoveChild(mTitle);
  mTitle = TTextSprite::Create(352, 24, 5, kTitleFont, 18, TColor(0, 0, 0, 1), 0);
  // The number is padded to two digits, so chapter 3 looks up "recap_chapter_03".
  str label = chapter >= 0 && chapter < kChapters ? str::getFormatted("recap_chapter_%02d", chapter) : str();
  str title = hud::Text(label);
  mTitle->SetText(title);
  WriteDbg("RecapView: chapter %d, \"%s\"", chapter, title.c_str());
  Place(*mTitle, 407, 36);
  mRoot->AddChild(mTitle);
}

void RecapView::UpdateChapterButtons() {
  // The arrow buttons are looked for under the parent window if there is one, since they need not
  // be children of this view.
  TWindow* scope = GetParent() ? GetParent() : this;
  journal::ShowChildWindow(scope, "chapter_prev", mChapter > 0);
  // With twelve chapters, numbered from 0, the next arrow shows up to chapter 10 and is hidden on
  // 11.
  journal::ShowChildWindow(scope, "chapter_next", mChapter <= kChapters - 2);
}

void RecapView::UnInitIcons() {
  // Walks the whole array, not just the slots in use. The buttons stay in their slots; the zero
  // count is what marks them unused, and the zeroed text counts keep old captions out of a later
  // popup.
  for (Icon& icon : mIcons) {
    if (icon.mButton) mRoot->RemoveChild(icon.mButton);
    icon.mNumTexts = 0;
  }
  mNumIcons = 0;
}

void RecapView::UnInitEvidences() {
  for (Evidence& evidence : mEvidences)
    if (evidence.mButton) mRoot->RemoveChild(evidence.mButton);
  mNumEvidences = 0;
  // A new page must start at its first evidence, whatever was scrolled to on the last one.
  mFirstEvidence = 0;
}

void RecapView::UnInitProfiles() {
  for (Profile& profile : mProfiles)
    if (profile.mButton) mRoot->RemoveChild(profile.mButton);
  mNumProfiles = 0;
}

// ---- layout ----------------------------------------------------------------------

void RecapView::PositionIcons() {
  // Each group counts its own icons, so an icon's cell depends on its order within the group and
  // not on its index. The level's prefix picks the group.
  int photos = 0, scenes = 0, games = 0;
  for (int i = 0; i < mNumIcons; ++i) {
    Icon& icon = mIcons[size_t(i)];
    str prefix = LevelManager::ExtractLevelPrefix(icon.mLevel);
    float x, y;
    if (prefix == "tpg_" || prefix == "pd3_") {
      // Two columns, filled row by row: the third photo, with photos at 2, lands at 350, 395.
      x = float(350 + 75 * (photos % 2));
      y = float(310 + 85 * (photos / 2));
      ++photos;
    } else if (prefix == "hlg_") {
      // A fixed spot outside the counters, with room for one such level on a page.
      x = 385, y = 404;
    } else if (prefix == "hog_" && icon.mLevel.substr(0, 13) == "hog_subwaycar") {
      // Tested before the general "hog_" case, which would also match. It takes the left cell of
      // the fourth row (150 + 88 * 3 = 414) without advancing the scene count.
      x = 100, y = 414;
    } else if (prefix == "hog_") {
      // A seventh scene sits between the two columns, under the sixth row.
      x = scenes == 6 ? 215.0f : float(100 + 115 * (scenes % 2));
      y = float(150 + 88 * (scenes / 2));
      ++scenes;
    } else {
      // Levels with other prefixes all end up here. The fourth, with games at 3, goes to 425, 235.
      x = float(350 + 75 * (games % 2));
      y = float(150 + 85 * (games / 2));
      ++games;
    }
    icon.mButton->SetPosition(x, y);
  }
}

void RecapView::PositionEvidences() {
  for (int i = 0; i < mNumEvidences; ++i) {
    Evidence& evidence = mEvidences[size_t(i)];
    bool shown = i >= mFirstEvidence && i < mFirstEvidence + kEvidencesShown;
    evidence.mButton->SetVisible(shown);
    // Evidence fills columns of two, counted from the first one shown. With mFirstEvidence at 2,
    // item 5 has r = 3 and lands at 633, 378. Items before the first get a negative r, which does
    // no harm as they are hidden.
    int r = i - mFirstEvidence;
    evidence.mButton->SetPosition(float(552 + 81 * (r / 2)), float(316 + 62 * (r % 2)));
  }
  TWindow* scope = GetParent() ? GetParent() : this;
  journal::ShowChildWindow(scope, "evidences_next",
                           mNumEvidences > kEvidencesShown && mFirstEvidence + kEvidencesShown < mNumEvidences);
  // The index moves in twos from 0, so above 1 means that at least one column has been scrolled
  // past.
  journal::ShowChildWindow(scope, "evidences_prev", mFirstEvidence > 1);
}

void RecapView::PositionProfiles() {
  for (int i = 0; i < mNumProfiles; ++i) {
    Profile& profile = mProfiles[size_t(i)];
    profile.mButton->SetVisible(i >= mFirstProfile && i < mFirstProfile + kProfilesShown);
    // A single row: with mFirstProfile at 1, person 2 stands at x 695.
    profile.mButton->SetPosition(float(570 + 125 * (i - mFirstProfile)), 172);
  }
  TWindow* scope = GetParent() ? GetParent() : this;
  journal::ShowChildWindow(scope, "profiles_next",
                           mNumProfiles > kProfilesShown && mFirstProfile + kProfilesShown < mNumProfiles);
  journal::ShowChildWindow(scope, "profiles_prev", mFirstProfile > 0);
}

// ---- the page buttons ------------------------------------------------------------

void RecapView::OnBtnChapterNext() {
  // Repeats the test that hides the arrow, because a script can call this whether or not the
  // button shows.
  if (mChapter <= kChapters - 2) InitChapter(mChapter + 1);
}

void RecapView::OnBtnChapterPrev() {
  if (mChapter > 0) InitChapter(mChapter - 1);
}

void RecapView::OnBtnEvidencesNext() {
  if (mFirstEvidence + kEvidencesShown >= mNumEvidences) return;
  // Two items make one column, so the view slides by a whole column and the others keep their
  // rows.
  mFirstEvidence += 2;
  PositionEvidences();
}

void RecapView::OnBtnEvidencesPrev() {
  // Stops the step of two from taking the index below 0.
  if (mFirstEvidence <= 1) return;
  mFirstEvidence -= 2;
  PositionEvidences();
}

void RecapView::OnBtnProfilesNext() {
  if (mFirstProfile + kProfilesShown >= mNumProfiles) return;
  // People stand in one row, so the view slides by one.
  ++mFirstProfile;
  PositionProfiles();
}

void RecapView::OnBtnProfilesPrev() {
  if (mFirstProfile <= 0) return;
  --mFirstProfile;
  PositionProfiles();
}

// ---- the dossier -----------------------------------------------------------------

void RecapView::LaunchProfile(int index) {
  if (index < 0 || index >= mNumProfiles) return;
  // The key is stored before the popup is launched, so it is in place when profile.lua runs.
  if (TGameState* state = TGameState::GetInstance()) state->SetState("recapprofile_id", mProfiles[size_t(index)].mKey);
  LaunchPopup("scripts/profile.lua");
}

void RecapView::LaunchPopup(const char* script) {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return;
  // On the stack first, so that the script builds into the top modal window.
  TModalWindow* modal = new TModalWindow();
  manager->PushModal(modal);
  manager->RunScript(modal, script);
}

// ---- input -----------------------------------------------------------------------

bool RecapView::OnMouseDown(const TPoint& point) {
  if (mPictureOpen) {
    PopupMouseDown(point);
    return true;
  }
  // While the prompt has a popup up, presses stop here and reach neither the page nor the display.
  if (PromptTakesPress(point) || PromptShowsPopup()) return true;
  if (OnIconsMouseDown(point) || OnTabsMouseDown(point)) return true;
  // The display sees the press, but its answer is not used; its clicks are acted on at release,
  // through the code OnMouseUp returns.
  if (mHud) mHud->OnMouseDown(point);
  return false;
}

bool RecapView::OnMouseMove(const TPoint& point) {
  if (mPictureOpen) {
    PopupMouseMove(point);
    return true;
  }
  if (PromptShowsPopup()) return true;
  // The chain stops at the first taker, so the display hears of a move only when icons and tabs
  // have both declined it.
  return OnIconsMouseMove(point) || OnTabsMouseMove(point) || (mHud && mHud->OnMouseMove(point));
}

bool RecapView::OnMouseUp(const TPoint& point) {
  if (mPictureOpen) {
    // The first release starts the countdown and later ones go to the popup, so repeated clicks
    // cannot restart it. The release that opened the picture does not count, as mPictureOpen was
    // still false when it arrived.
    if (mPopupCloseArmed) {
      PopupMouseUp(point);
    } else {
      ArmPopupClose();
    }
    return true;
  }
  int code = mHud ? mHud->OnMouseUp(point) : GameHud::kClickNone;
  if (code == GameHud::kMap) {
    if (LevelManager::mInstance__) LevelManager::mInstance__->LaunchPrevious();
  } else if (code == GameHud::kClickPortrait) {
    PromptShowLastThought();
  } else if (code == GameHud::kMenu) {
    if (TWindowManager* manager = TWindowManager::GetInstance())
      manager->DoLuaString(this, "DoModal('scripts/pause.lua')");
  }
  // Asked after the display's code is handled, so that a popup raised by the portrait click also
  // keeps this release from the icons and tabs.
  if (PromptShowsPopup()) return true;
  return OnIconsMouseUp(point) || OnTabsMouseUp(point);
}

bool RecapView::OnIconsMouseDown(const TPoint& point) {
  for (int i = 0; i < mNumIcons; ++i) {
    if (!mIcons[size_t(i)].mButton->OnMouseDown(point)) continue;
    // Has no effect while the game tab is selected.
    InitTabLevelScore();
    return true;
  }
  for (int i = 0; i < mNumEvidences; ++i)
    if (mEvidences[size_t(i)].mButton->OnMouseDown(point)) return true;
  for (int i = 0; i < mNumProfiles; ++i)
    if (mProfiles[size_t(i)].mButton->OnMouseDown(point)) return true;
  return false;
}

bool RecapView::OnIconsMouseMove(const TPoint& point) {
  // Every button of a group must hear the move, even after a hit, so OnMouseMove stands before the
  // test of hit; swapped, the later buttons would miss it. The first hit in a group wins, and the
  // groups after it are not asked.
  int hit = -1;
  for (int i = 0; i < mNumIcons; ++i)
    if (mIcons[size_t(i)].mButton->OnMouseMove(point) && hit < 0) hit = i;
  if (hit >= 0) {
    ShowIconTooltip(hit, mIcons[size_t(hit)].mButton->GetPosition());
    return true;
  }
  for (int i = 0; i < mNumEvidences; ++i)
    if (mEvidences[size_t(i)].mButton->OnMouseMove(point) && hit < 0) hit = i;
  if (hit >= 0) {
    ShowEvidenceTooltip(hit, mEvidences[size_t(hit)].mButton->GetPosition());
    return true;
  }
  for (int i = 0; i < mNumProfiles; ++i)
    if (mProfiles[size_t(i)].mButton->OnMouseMove(point) && hit < 0) hit = i;
  if (hit >= 0) {
    ShowProfileTooltip(hit, mProfiles[size_t(hit)].mButton->GetPosition());
    return true;
  }
  // Forgets the last items once the pointer is over none of them, so that coming back to the same
  // one shows its tooltip afresh.
  mHoveredIcon = mHoveredEvidence = mHoveredProfile = -1;
  return false;
}

bool RecapView::OnIconsMouseUp(const TPoint& point) {
  for (int i = 0; i < mNumIcons; ++i) {
    Icon& icon = mIcons[size_t(i)];
    if (!icon.mButton->OnMouseUp(point)) continue;
    // The release counts as taken even when the icon has no picture to open.
    OpenPicturePopup(icon.mPicture, icon.mTexts.data(), icon.mNumTexts, icon.mSubtitle);
    return true;
  }
  for (int i = 0; i < mNumEvidences; ++i) {
    Evidence& evidence = mEvidences[size_t(i)];
    if (!evidence.mButton->OnMouseUp(point)) continue;
    // Evidence has no text sprites of its own, hence the null array with a count of 0.
    OpenPicturePopup(evidence.mPicture, nullptr, 0, evidence.mSubtitle);
    return true;
  }
  for (int i = 0; i < mNumProfiles; ++i) {
    if (!mProfiles[size_t(i)].mButton->OnMouseUp(point)) continue;
    LaunchProfile(i);
    return true;
  }
  return false;
}
