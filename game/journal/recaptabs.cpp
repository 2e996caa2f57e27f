// The journal's texts on demand: section labels, the score panel of the
// chapter and game tabs, the tooltips of icons, evidence and people, and
// the picture popup with its closing times.
#include <algorithm>

#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/core/curprofile.h"
#include "game/core/intrange.h"
#include "game/core/settings.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudservices.h"
#include "game/journal/recapview.h"

namespace {

constexpr const char* kFont = "fonts/gilsans.mvec";
// The lowest bit is the one AddLabel tests to put a text at the middle of its box, and 5 has it
// set.
constexpr unsigned kCentred = 5;
constexpr int kCaptionY = 550;
// A popup stays this long in all, and this long after the release that dismisses it.
constexpr int kPopupShortest = 2000;
constexpr int kPopupAfterRelease = 500;

// Gives -1 without a profile, a value that no chapter index uses.
int Chapter(CurProfile* profile) { return profile ? profile->GetCurChapter() : -1; }

}  // namespace

// ---- labels ----------------------------------------------------------------------

void RecapView::InitTexts() {
  struct Label {
    const char* mId;
    int mX1, mY1, mX2, mY2;
  };
  // Boxes are left, top, right, bottom. The first one becomes a sprite 202 wide and 18 high,
  // placed at x 157, y 84.
  static const Label kLabels[] = {
      {"recap_hidden_object_scenes", 56, 75, 258, 93},
      {"recap_mini_games", 321, 75, 451, 93},
      {"recap_profiles", 522, 75, 739, 93},
      {"recap_evidence", 521, 420, 676, 437},
  };
  for (const Label& label : kLabels)
    AddLabel(mRoot, label.mX1, label.mY1, label.mX2, label.mY2, kCentred, 14, label.mId);
}

// The size is a difference cast to unsigned, so x2 and y2 must not be smaller than x1 and y1.
void RecapView::AddLabel(std::shared_ptr<TSprite> parent, int x1, int y1, int x2, int y2, unsigned flags,
                         unsigned lineHeight, str textId) {
  auto label =
      TTextSprite::Create(unsigned(x2 - x1), unsigned(y2 - y1), flags, kFont, lineHeight, TColor(0, 0, 0, 1), 0);
  // The centre bit wins over the right-hand bit; with neither set, x is the left edge of the box.
  float x = (flags & 1) ? float(x1 + x2) * 0.5f : (flags & 2) ? float(x2) : float(x1);
  label->mSpec.mMatrix[2] = TVec3(x, float(y1 + y2) * 0.5f, 1);
  label->SetText(str("<b>") + hud::Text(textId) + "</b>");
  parent->AddChild(label);
}

// ---- the score panel -------------------------------------------------------------

void RecapView::InitScoreTabAssets() {
  // The score panel has a sprite of its own, so that RemoveChildren can wipe its texts without
  // touching the labels and buttons on mRoot. Until it exists, both panel builders return at once.
  mTabGroup.mRoot = TSprite::Create(1);
  mRoot->AddChild(mTabGroup.mRoot);
}

// A tab counts as selected in whatever state differs from kUp; a missing display or button counts
// as not selected.
bool RecapView::TabSelected(int tab) const {
  std::shared_ptr<HudButton> button = mHud ? mHud->GetButton(tab) : nullptr;
  return button && button->GetState() != HudButton::kUp;
}

void RecapView::AddPanelText(int x, int y, unsigned width, unsigned height, str text, bool value) {
  auto sprite = TTextSprite::Create(width, height, kCentred, kFont, 23, TColor(0, 0, 0, 0.7f), 0);
  // The text must be set before its height is read, because a value's offset is measured from the
  // finished text.
  sprite->SetText(text);
  // A value sits its own height under its caption.
  float top = float(value ? y + int(sprite->GetTextHeight()) : y);
  sprite->mSpec.mMatrix[2] = TVec3(float(x), top, 1);
  mTabGroup.mRoot->AddChild(sprite);
}

// Does nothing while the chapter tab is up, so callers may ask for a rebuild at will: turning a
// page or pressing an icon leaves the game tab's panel in place.
void RecapView::InitTabLevelScore() {
  if (!mTabGroup.mRoot || !TabSelected(GameHud::kChapterTab)) return;
  mTabGroup.mRoot->RemoveChildren();
  CurProfile* profile = CurProfile::mInstance__;
  // The time belongs to the chapter of the page on show, which may differ from the profile's
  // current chapter.
  int time = profile ? profile->GetChapterTimeSpent(mChapter) : 0;
  AddPanelText(520, kCaptionY, 180, 30, hud::Text("recap_chapter_total"), false);
  AddPanelText(520, kCaptionY, 180, 30, Settings::HourMinuteSecond(time), true);
  int completed = 0, counted = 0;
  for (int i = 0; i < mNumIcons; ++i) {
    const Icon& icon = mIcons[size_t(i)];
    // An empty mFlowLevels lets all icons count. Otherwise an icon outside the list is left out of
    // both numbers: with five icons, three of them listed and two of those completed, the panel
    // shows 2 and 3.
    const bool played = mFlowLevels.empty() ||
                        std::find(mFlowLevels.begin(), mFlowLevels.end(), icon.mLevel) != mFlowLevels.end();
    if (!played) continue;
    ++counted;
    completed += icon.mCompleted ? 1 : 0;
  }
  AddPanelText(330, kCaptionY, 193, 25, hud::Text("recap_activities_completed"), false);
  AddPanelText(330, kCaptionY, 193, 25,
               Settings::IntToStr(completed) + " " + hud::Text("recap_of") + " " + Settings::IntToStr(counted), true);
}

// Unlike the chapter panel, this one follows the profile's current chapter, so turning pages does
// not alter its figures.
void RecapView::InitTabGameScore() {
  if (!mTabGroup.mRoot || !TabSelected(GameHud::kGameTab)) return;
  mTabGroup.mRoot->RemoveChildren();
  CurProfile* profile = CurProfile::mInstance__;
  int chapter = Chapter(profile);
  AddPanelText(520, kCaptionY, 180, 30, hud::Text("recap_game_total"), false);
  AddPanelText(520, kCaptionY, 180, 30, Settings::HourMinuteSecond(profile ? profile->GetGameTimeSpent(chapter) : 0),
               true);
  int done = profile ? profile->GetChaptersDone() : 0;
  AddPanelText(330, kCaptionY, 193, 25, hud::Text("recap_chapter_completed"), false);
  // The total is written out here, so it must be kept in step with kChapters by hand.
  AddPanelText(330, kCaptionY, 193, 25, Settings::IntToStr(done) + " " + hud::Text("recap_of") + " 12", true);
}

bool RecapView::OnTabsMouseDown(const TPoint& point) {
  if (!mHud) return false;
  // The chapter tab is asked first, and a press it takes never reaches the game tab.
  return mHud->GetButton(GameHud::kChapterTab)->OnMouseDown(point) ||
         mHud->GetButton(GameHud::kGameTab)->OnMouseDown(point);
}

bool RecapView::OnTabsMouseMove(const TPoint& point) {
  if (!mHud) return false;
  return mHud->GetButton(GameHud::kChapterTab)->OnMouseMove(point) ||
         mHud->GetButton(GameHud::kGameTab)->OnMouseMove(point);
}

bool RecapView::OnTabsMouseUp(const TPoint& point) {
  if (!mHud) return false;
  std::shared_ptr<HudButton> chapterTab = mHud->GetButton(GameHud::kChapterTab);
  std::shared_ptr<HudButton> gameTab = mHud->GetButton(GameHud::kGameTab);
  if (chapterTab->OnMouseUp(point)) {
    // Both states are set before the panel is built, because InitTabLevelScore checks that its tab
    // is selected and would otherwise return without drawing.
    chapterTab->SetState(HudButton::kDown);
    gameTab->SetState(HudButton::kUp);
    InitTabLevelScore();
    return true;
  }
  if (gameTab->OnMouseUp(point)) {
    chapterTab->SetState(HudButton::kUp);
    gameTab->SetState(HudButton::kDown);
    InitTabGameScore();
    return true;
  }
  return false;
}

// ---- tooltips --------------------------------------------------------------------

void RecapView::ShowIconTooltip(int index, TPoint position) {
  if (index < 0 || index >= kMaxIcons) return;
  const Icon& icon = mIcons[size_t(index)];
  // The hovered index is passed by reference, so icons, evidence and people each remember their
  // own last item.
  ShowTooltip(index, mHoveredIcon, *icon.mButton, icon.mTooltip, position, false);
}

void RecapView::ShowEvidenceTooltip(int index, TPoint position) {
  if (index < 0 || index >= kMaxEvidences) return;
  const Evidence& evidence = mEvidences[size_t(index)];
  ShowTooltip(index, mHoveredEvidence, *evidence.mButton, evidence.mTooltip, position, false);
}

void RecapView::ShowProfileTooltip(int index, TPoint position) {
  if (index < 0 || index >= kMaxProfiles) return;
  const Profile& profile = mProfiles[size_t(index)];
  ShowTooltip(index, mHoveredProfile, *profile.mButton, profile.mTooltip, position, true);
}

void RecapView::ShowTooltip(int index, int& hovered, const HudButton& button, const str& text, TPoint position,
                            bool portrait) {
  // Still over the same one: the tooltip only stays longer.
  if (index == hovered) return PromptTooltip(position, str(), true);
  // The tooltip is raised by the height of the button's texture: 100 pixels lift an icon's tooltip
  // by 100 and a portrait's by 75. Without a texture it stays at the button's position.
  auto texture = button.GetTexture();
  int height = texture ? int(texture->GetHeight()) : 0;
  // A portrait's tooltip overlaps its frame by a quarter.
  position.y -= portrait ? height * 3 / 4 : height;
  PromptTooltip(position, text, false);
  hovered = index;
}

// ---- the picture popup -----------------------------------------------------------

void RecapView::OpenPicturePopup(str picture, std::shared_ptr<TTextSprite>* texts, int count, str subtitleId) {
  // An entry with no picture name, or whose texture cannot be had, opens nothing.
  if (picture.length() == 0 || !TTexture::Get(picture, 0)) return;
  if (!CreatePicturePopup(picture, hud::Text(subtitleId), texts, count)) return;
  // Set only once the popup has been created, since this flag sends the mouse to the popup and
  // starts its clock.
  mPictureOpen = true;
}

void RecapView::EvolvePicturePopup() {
  int elapsed = hud::FrameTime();
  // The open time runs from the first frame, before a release arms the close, because
  // ArmPopupClose needs to know how long the picture has been up.
  mPopupOpenTime = AddClamped(mPopupOpenTime, elapsed);
  if (!mPopupCloseArmed) return;
  mPopupCloseCountdown -= elapsed;
  if (mPopupCloseCountdown > 0) return;
  // Both are reset before closing, so that the next picture starts with a fresh clock and no
  // pending close.
  mPopupCloseArmed = false;
  mPopupOpenTime = 0;
  ClosePicturePopup();
}

// A release at 600 ms leaves 1,400 ms to run, which makes 2,000 in all; a release at 3,000 ms
// leaves 500.
void RecapView::ArmPopupClose() {
  mPopupCloseCountdown = mPopupOpenTime < kPopupShortest ? kPopupShortest - mPopupOpenTime : kPopupAfterRelease;
  mPopupCloseArmed = true;
}
