/*
 * Builds a grid of portrait buttons for the people known so far and shows the selected person's
 * lines ten at a time. Load works out the chapter, InitSelectors fills one record per listed
 * person, and InitPage copies a slice of the current record into sprites that are created once and
 * reused. Mouse presses and the two page buttons change only the selection or its page number and
 * then go through InitPage again. The sprites hang under one root, which Draw renders.
 */
#include "game/journal/profileview.h"

#include "core/base/gamestate.h"
#include "core/render/begin2d.h"
#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/core/curprofile.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudservices.h"
#include "game/journal/dossierpeople.h"
#include "game/journal/journalwindows.h"

VODAD_IMPLEMENT_WINDOW(ProfileView)

namespace {

constexpr const char* kFont = "fonts/gilsans.mvec";
constexpr const char* kFrameUp = "ui/recapscreen/profile/frame_up";
constexpr const char* kFrameOver = "ui/recapscreen/profile/frame_over";
constexpr float kSelectorScale = 0.7f;

// The third column of the matrix holds the translation, so replacing it moves the sprite and
// leaves its scale and rotation alone.
void Place(TSprite& sprite, float x, float y) { sprite.mSpec.mMatrix[2] = TVec3(x, y, 1); }

}  // namespace

ProfileView::ProfileView() {
  BindLuaGlobal("ProfileViewOnBtnLeftClick", &ProfileView::OnBtnLeftClick);
  BindLuaGlobal("ProfileViewOnBtnRightClick", &ProfileView::OnBtnRightClick);
  mRoot = TSprite::Create(0);
  mPage.mPortraitSprite = TSprite::Create(0);
  Place(*mPage.mPortraitSprite, 640, 130);
  mRoot->AddChild(mPage.mPortraitSprite);
  for (int i = 0; i < kLinesPerPage; ++i) {
    auto box = TTextSprite::Create(280, 45, 0, kFont, 10, TColor(0, 0, 0, 1), 0);
    box->SetLineHeight(12);
    // Box 0 sits at y 82 and box 9 at 82 + 405 = 487, each 45 high, so the boxes touch without
    // overlapping.
    Place(*box, 410, float(82 + 45 * i));
    box->SetText("");
    mRoot->AddChild(box);
    mPage.mTextBoxes[size_t(i)] = box;
  }
}

ProfileView::~ProfileView() = default;

void ProfileView::Draw() {
  TBegin2d block;
  mRoot->Draw(TDrawSpec(), -1);
}

// ---- contents
// --------------------------------------------------------------------

void ProfileView::Load() {
  // Without a profile both values are -1, which makes mChapter -2 and lists nobody. With chapter 4
  // current but not done, mChapter is 3 and the people of chapters 1 to 3 are listed.
  int chapter = CurProfile::mInstance__ ? CurProfile::mInstance__->GetCurChapter() : -1;
  int done =
      CurProfile::mInstance__ ? CurProfile::mInstance__->GetInt(str::getFormatted("chapter_done_%d", chapter)) : -1;
  // A chapter's facts are known once its score tally has marked it done.
  mChapter = done == 1 ? chapter : chapter - 1;
  InitSelectors();
}

void ProfileView::InitSelectors() {
  using Builder = void (ProfileView::*)(int);
  // In roster order (dossier::Roster).
  static const std::array<Builder, kMaxSelectors> kBuilders = {
      &ProfileView::InitInfoEditor, &ProfileView::InitInfoWendell,  &ProfileView::InitInfoMayor,
      &ProfileView::InitInfoUnited, &ProfileView::InitInfoKeller,   &ProfileView::InitInfoDuvazaz,
      &ProfileView::InitInfoNadia,  &ProfileView::InitInfoDirector, &ProfileView::InitInfoAnton,
      &ProfileView::InitInfoRosie,  &ProfileView::InitInfoChief,
  };
  // The count tells which slots have a button in the tree, so the old buttons must go before it is
  // reset. Otherwise a second load would leave them on screen.
  for (int i = 0; i < mNumSelectors; ++i) mRoot->RemoveChild(mSelectors[size_t(i)].mButton);
  mNumSelectors = 0;
  const std::vector<dossier::Person>& roster = dossier::Roster();
  for (size_t i = 0; i < roster.size() && i < size_t(kMaxSelectors); ++i) {
    if (mChapter < roster[i].mFirstChapter) continue;
    // The builder receives the next free slot, not the roster row, so people who are still locked
    // leave no gaps in the grid.
    Builder builder = kBuilders[i];
    (this->*builder)(mNumSelectors);
    ++mNumSelectors;
  }
  for (int i = 0; i < mNumSelectors; ++i) {
    Selector& selector = mSelectors[size_t(i)];
    selector.mCurPage = 0;
    // Three to a row: selector 4 is in column 1 of row 1, at (220, 230).
    selector.mButton->SetPosition(float(120 + 100 * (i % 3)), float(130 + 100 * (i / 3)));
    mRoot->AddChild(selector.mButton);
  }
  // InitPage does nothing without selectors, so the page buttons have to be hidden here.
  if (mNumSelectors == 0) {
    ShowPageButtons(false, false);
    return;
  }
  mCurSelector = GetDefaultIndex();
  mSelectors[size_t(mCurSelector)].mButton->SetState(HudButton::kDown);
  InitPage(mCurSelector);
}

void ProfileView::InitInfoEditor(int index) { InitInfo(index, "editor"); }
void ProfileView::InitInfoWendell(int index) { InitInfo(index, "wendell"); }
void ProfileView::InitInfoMayor(int index) { InitInfo(index, "mayor"); }
void ProfileView::InitInfoUnited(int index) { InitInfo(index, "united"); }
void ProfileView::InitInfoKeller(int index) { InitInfo(index, "keller"); }
void ProfileView::InitInfoDuvazaz(int index) { InitInfo(index, "duvazaz"); }
void ProfileView::InitInfoNadia(int index) { InitInfo(index, "nadia"); }
void ProfileView::InitInfoDirector(int index) { InitInfo(index, "director"); }
void ProfileView::InitInfoAnton(int index) { InitInfo(index, "anton"); }
void ProfileView::InitInfoRosie(int index) { InitInfo(index, "rosie"); }
void ProfileView::InitInfoChief(int index) { InitInfo(index, "chief"); }

// Fills one slot completely except for its page number and position, which InitSelectors sets once
// all the slots are known.
void ProfileView::InitInfo(int index, const char* key) {
  const dossier::Person* person = dossier::FindPerson(key);
  if (!person || index < 0 || index >= kMaxSelectors) return;
  Selector& selector = mSelectors[size_t(index)];
  // Sticky: the selected person's frame stays down; only hovering shows "over".
  selector.mButton = HudButton::Create(0, HudButton::kTab);
  auto up = TTexture::Get(kFrameUp, 0);
  selector.mButton->Init(up, up, TTexture::Get(kFrameOver, 0), up);
  selector.mPortrait = TTexture::Get(dossier::PortraitName(*person, mChapter), 0);
  selector.mButton->AddChild(TSprite::Create(0, selector.mPortrait));
  selector.mButton->mSpec.mMatrix.Scale(kSelectorScale);
  selector.mName = person->mKey;
  std::vector<str> ids = dossier::LineIds(*person, mChapter);
  selector.mNumLines = 0;
  for (const str& id : ids) {
    // Lines past kMaxLines are dropped, and the page count below is taken from the lines kept, so
    // paging can't run past the array.
    if (selector.mNumLines == kMaxLines) break;
    selector.mLines[size_t(selector.mNumLines++)] = hud::Text(id);
  }
  // A slot may have held another person before, and InitPage reads it without looking at
  // mNumLines, so the unused lines are blanked.
  for (int i = selector.mNumLines; i < kMaxLines; ++i) selector.mLines[size_t(i)] = str();
  selector.mNumPages = dossier::PageCount(selector.mNumLines);
}

// Falls back to the first selector when the wanted person is not listed, for instance because they
// are still locked. The result is a valid index only while there is at least one selector.
int ProfileView::GetDefaultIndex() {
  str wanted = TGameState::GetInstance() ? TGameState::GetInstance()->GetState("recapprofile_id") : str();
  for (int i = 0; i < mNumSelectors; ++i)
    if (mSelectors[size_t(i)].mName == wanted) return i;
  return 0;
}

// ---- the page
// --------------------------------------------------------------------

void ProfileView::InitPage(int index) {
  if (index < 0 || index >= mNumSelectors) return;
  mCurSelector = index;
  const Selector& selector = mSelectors[size_t(index)];
  // The page number belongs to the selector, so coming back to a person reopens the page they were
  // left on.
  int page = selector.mCurPage;
  mPage.mPortraitSprite->SetVisible(page == 0);
  if (page == 0) mPage.mPortraitSprite->SetTexture(selector.mPortrait);
  for (int k = 0; k < kLinesPerPage; ++k) {
    int line = kLinesPerPage * page + k;
    mPage.mTextBoxes[size_t(k)]->SetText(line < kMaxLines ? selector.mLines[size_t(line)] : str());
  }
  // With 15 lines there are 2 pages: page 0 offers only the right button and page 1 only the left.
  ShowPageButtons(page > 0, page < selector.mNumPages - 1);
}

void ProfileView::ShowPageButtons(bool left, bool right) {
  journal::ShowChildWindow(this, "buttonleft", left);
  journal::ShowChildWindow(this, "buttonright", right);
}

void ProfileView::OnBtnRightClick() {
  // With nobody listed, mCurSelector doesn't refer to a filled slot.
  if (mNumSelectors == 0) return;
  Selector& selector = mSelectors[size_t(mCurSelector)];
  if (selector.mCurPage >= selector.mNumPages - 1) return;
  ++selector.mCurPage;
  InitPage(mCurSelector);
}

void ProfileView::OnBtnLeftClick() {
  if (mNumSelectors == 0) return;
  Selector& selector = mSelectors[size_t(mCurSelector)];
  if (selector.mCurPage <= 0) return;
  --selector.mCurPage;
  InitPage(mCurSelector);
}

// ---- input
// -----------------------------------------------------------------------

bool ProfileView::OnMouseDown(const TPoint& point) { return OnSelectorsMouseDown(point); }
bool ProfileView::OnMouseUp(const TPoint& point) { return OnSelectorsMouseUp(point); }
bool ProfileView::OnMouseMove(const TPoint& point) { return OnSelectorsMouseMove(point); }

bool ProfileView::OnSelectorsMouseDown(const TPoint& point) {
  int chosen = -1;
  for (int i = 0; i < mNumSelectors; ++i) {
    // Each button is offered the press, and if several take it, the last one is selected.
    if (!mSelectors[size_t(i)].mButton->OnMouseDown(point)) continue;
    InitPage(i);
    chosen = i;
  }
  if (chosen < 0) return false;
  // Runs after the loop above because the choice is only final then. A press that no button takes
  // returns earlier and leaves the selection as it is.
  for (int i = 0; i < mNumSelectors; ++i)
    if (i != chosen) mSelectors[size_t(i)].mButton->SetState(HudButton::kUp);
  return true;
}

bool ProfileView::OnSelectorsMouseUp(const TPoint& point) {
  bool taken = false;
  // The call stands before the "||" so that each button sees the release; the other way round, the
  // first taker would cut off the rest.
  for (int i = 0; i < mNumSelectors; ++i) taken = mSelectors[size_t(i)].mButton->OnMouseUp(point) || taken;
  return taken;
}

bool ProfileView::OnSelectorsMouseMove(const TPoint& point) {
  bool taken = false;
  // As with the release, the call comes first so that the move reaches buttons after the first
  // taker too.
  for (int i = 0; i < mNumSelectors; ++i) taken = mSelectors[size_t(i)].mButton->OnMouseMove(point) || taken;
  return taken;
}
