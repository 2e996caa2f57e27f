/*
 * Runs the story-writing puzzle as a state machine: Evolve and the mouse handlers act by mState.
 * In the normal state the story types until it waits at a blank, the notebook slides in, and a
 * click or hint hands the picked row to the story and records its word in mChosen. When everything
 * is typed, mChosen is compared with mAnswers: all right leads to the over state, a mistake to the
 * editor's remark, from which the reset button returns. A skip shows the answers for a while
 * before the over state. Notebook rows are the same objects as the story's fillers, so changing a
 * row's text changes the story's word too.
 */
#include "game/minigames/writeview.h"

#include <algorithm>
#include <cmath>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/base/random.h"
#include "core/render/drawspec.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "game/core/basewindow.h"
#include "game/core/intrange.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/core/statekeys.h"
#include "game/hud/actionsprite.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"
#include "game/hud/speechbubble.h"
#include "game/hud/spritetree.h"
#include "game/minigames/minigamefeedback.h"
#include "game/minigames/minigamestate.h"
#include "game/minigames/utf8text.h"
#include "game/minigames/writefiller.h"
#include "game/minigames/writestory.h"

VODAD_IMPLEMENT_WINDOW(WriteView)

namespace {

constexpr float kTypewriterX = 296, kTypewriterY = 333;
constexpr float kEditorX = 645, kEditorY = 335;
constexpr int kStoryLayer = 1;
constexpr int kStoryX = 85, kStoryY = 53;
constexpr unsigned kStoryWidth = 370, kStoryHeight = 400;
constexpr float kBubbleX = 400, kBubbleY = 450;
constexpr unsigned kBubbleLineHeight = 16, kBubbleTileSize = 32, kBubbleMaxColumns = 10;
constexpr int kBubbleLayer = 1000;
constexpr unsigned kBubbleCentred = 5;

// The notebook's slide sound plays once a program run.
bool gSlideSoundPlayed = false;

str CurrentLevel() {
  LevelManager* levels = LevelManager::mInstance__;
  return levels ? levels->mCurrent : str();
}

}  // namespace

WriteView::WriteView() : MiniGameFrame(kSkipAware, kCongratulationLayer, kStateOver) {
  BindLuaGlobal("WriteViewOnBtnResetClick", &WriteView::OnBtnResetClick);
  BindLuaGlobal("WriteViewOnBtnSkipClick", &WriteView::OnBtnSkipClick);
}

WriteView::~WriteView() = default;

bool WriteView::HasSlideSoundPlayed() { return gSlideSoundPlayed; }

void WriteView::ResetSlideSoundForTesting() { gSlideSoundPlayed = false; }

// ---- load ---------------------------------------------------------------------------------

void WriteView::Load(TLuaTable& level) {
  // The order matters: InitPuzzle hangs its rows on the notebook sprite made by InitImage, and the
  // story's capacity is the number of answers InitPuzzle reads.
  InitImage(level);
  InitPuzzle(level);
  mStory = WriteStory::Create(kStoryLayer, nullptr, kStoryWidth, kStoryHeight, level.GetString("paragraph", ""),
                              unsigned(mAnswers.size()));
  mStory->SetPosition(kStoryX, kStoryY);
  const str& paragraph = mStory->GetParagraph();
  const long blanks = std::count(paragraph.c_str(), paragraph.c_str() + paragraph.length(), WriteStory::kBlank);
  if (blanks != long(mAnswers.size()))
    WriteDbg("WriteView: the paragraph of %s has %ld blanks for %d answers", CurrentLevel().c_str(), blanks,
             GetNumAnswers());
  mRoot->AddChild(mStory);
  LoadHud(level, kHudLayer);
  LoadFeedback(WriteFeedback::Create(kFeedbackLayer), level);
  mCommentId = level.GetString("comment", "");
  SetState(kStateNormal);
  FinishLoad();
}

void WriteView::InitImage(TLuaTable& level) {
  mTypewriter = TSprite::Create(0, TTexture::Get(kTypewriterImage, 0));
  hud::SetSpritePosition(*mTypewriter, kTypewriterX, kTypewriterY);
  mRoot->AddChild(mTypewriter);
  mNoteBook.mSprite = TSprite::Create(0, TTexture::Get(kNotebookImage, 0));
  hud::SetSpritePosition(*mNoteBook.mSprite, kNotebookStartX, kNotebookY);
  mRoot->AddChild(mNoteBook.mSprite);
  str editorImage = level.GetString("editor_image", "");
  if (editorImage.length() == 0) editorImage = kEditorImage;
  mEditor = ActionSprite::Create(kEditorLayer, TTexture::Get(editorImage, 0));
  mEditor->SetPosition(kEditorX, kEditorY);
  mEditor->mSpec.mFlags |= kDrawMirrorX;
  mRoot->AddChild(mEditor);
  mEditorStringId = level.GetString("editor_string", "");
  if (mEditorStringId.length() == 0) mEditorStringId = kEditorString;
  // Hides the editor just added. SetState tests its pointers, so it can run before the story
  // exists.
  SetState(kStateNormal);
}

void WriteView::InitPuzzle(TLuaTable& level) {
  std::unique_ptr<TLuaTable> answers = level.GetOwnedTable("answers");
  int count = answers ? answers->GetSize() : 0;
  if (!answers) WriteDbg("WriteView: level %s has no answers", CurrentLevel().c_str());
  if (count > kMaxRows) {
    WriteDbg("ERROR: WriteView: level %s has %d answers; the notebook keeps the first %d", CurrentLevel().c_str(),
             count, kMaxRows);
    count = kMaxRows;
  }
  // Lua arrays count from 1, hence the i + 1.
  for (int i = 0; i < count; ++i) mAnswers.push_back(hud::Text(answers->GetString(double(i + 1), "")));
  mChosen.assign(size_t(count), str());
  mNoteBook.mCount = count;
  mCrossOutAnimation = hud::LoadAnimation(kCrossOutAnimation);
  // Row positions are relative to the notebook sprite. Four rows start two spacings above its
  // position and lie at -2, -1, 0 and 1 spacings.
  const int y0 = int(std::trunc(count * 0.5 * -kRowSpacing));
  for (int j = 0; j < count; ++j) {
    const int y = y0 + kRowSpacing * j;
    auto row = WriteFiller::Create(1, nullptr, kRowLineHeight, kRowBoxHeight, "", j);
    row->SetPosition(kRowX, y);
    row->SetDefaultPosition(kRowX, y);
    row->SetVisible(true);
    mNoteBook.mSprite->AddChild(row);
    mNoteBook.mRows[size_t(j)] = row;
    auto crossOut = TAnimatedSprite::Create(0);
    crossOut->SetTexture(mCrossOutAnimation);
    crossOut->SetClock(GetViewClock());
    hud::SetSpritePosition(*crossOut, float(kRowX), float(y));
    crossOut->SetVisible(false);
    mNoteBook.mSprite->AddChild(crossOut);
    mNoteBook.mCrossOuts[size_t(j)] = crossOut;
  }
  UpdateBooknotes(0);
}

// ---- the notebook -------------------------------------------------------------------------

void WriteView::UpdateBooknotes(int count) {
  const int n = mNoteBook.mCount;
  if (GetNumAnswers() <= count || n == 0) return;
  for (int i = 0; i < n; ++i) mNoteBook.mRows[size_t(i)]->SetText("");
  Settings* settings = Settings::mInstance__;
  TRandom* random = settings ? settings->GetRandom(false) : nullptr;
  // The seed depends only on the length of the level's name, so each call for a level deals the
  // words to the same rows. A reset relies on this: fillers the story has kept are these very rows
  // and must get their old words back.
  if (random) random->Seed(CurrentLevel().length());
  for (int j = 0; j < GetNumAnswers(); ++j) {
    const double unit = random ? random->RandDouble() : 0.0;
    // With 5 rows and a unit of 0.5 the draw is row 2; if that is taken, rows 3, 4, 0 and 1 are
    // tried in turn. Without a generator each draw is 0, and the words land in answer order.
    int d = std::min(n - 1, int(std::trunc(n * unit)));
    // The step limit ends the search even if every row has a word.
    for (int step = 0; step < n && mNoteBook.mRows[size_t(d)]->HasWord(); ++step) d = (d + 1) % n;
    mNoteBook.mRows[size_t(d)]->SetText(mAnswers[size_t(j)]);
  }
  for (int k = 0; k < GetNumAnswers(); ++k) {
    // A blank filled rightly keeps its row crossed out; the answers of the other blanks become
    // free again. A word put in the wrong blank is freed through the blank it belongs to, which
    // cannot be right while its only row is used elsewhere.
    if (mChosen[size_t(k)] == mAnswers[size_t(k)]) continue;
    for (int i = 0; i < n; ++i) {
      if (!(mNoteBook.mRows[size_t(i)]->GetWord() == mAnswers[size_t(k)])) continue;
      TAnimatedSprite& crossOut = *mNoteBook.mCrossOuts[size_t(i)];
      crossOut.Stop();
      crossOut.SetVisible(false);
      // IsCrossedOut goes by the frame, so the row can be picked again only once the stroke is
      // back at frame 0.
      crossOut.SetCurrentFrame(0);
      break;
    }
  }
}

// The position is the sprite's centre: a notebook 400 wide rests at 800 - 200 = 600, with its
// right edge on the screen edge at 800.
float WriteView::GetNotebookTargetX() const {
  const auto& texture = mNoteBook.mSprite ? mNoteBook.mSprite->GetTexture() : nullptr;
  return 800.0f - (texture ? float(texture->GetWidth()) : 0.0f) * 0.5f;
}

void WriteView::EvolveNotebook() {
  if (!mNoteBook.mSprite) return;
  const float target = GetNotebookTargetX();
  TVec2 at = hud::GetSpritePosition(*mNoteBook.mSprite);
  if (!mSliding) {
    // The slide starts only when the story waits at a blank, but once started it runs to its end
    // whatever the story does.
    if (!mStory->IsWaiting() || at.x <= target) return;
    mSliding = true;
    if (!gSlideSoundPlayed) {
      gSlideSoundPlayed = true;
      hud::PlaySound(kSlideSound);
    }
    WriteDbg("WriteView: the notebook slides in");
  }
  // Distance follows frame time, not frame count, and the max stops a long frame from carrying the
  // notebook past its target.
  at.x = std::max(target, at.x - float(hud::FrameTime()) * kSlidePerMs);
  hud::SetSpritePosition(*mNoteBook.mSprite, at.x, at.y);
  if (at.x <= target) mSliding = false;
}

void WriteView::EvolveCrossout() {
  for (int i = 0; i < mNoteBook.mCount; ++i) {
    TAnimatedSprite& crossOut = *mNoteBook.mCrossOuts[size_t(i)];
    if (!crossOut.IsPlaying(-1)) continue;
    const int frame = crossOut.GetCurrentFrame();
    const int letters = utf8text::Count(mNoteBook.mRows[size_t(i)]->GetWord());
    // One frame stands for one letter: the stroke over a 5-letter word stops at frame 5. A word
    // longer than the animation stops at the last frame. Letters are counted as code points, so
    // accented ones do not lengthen the stroke.
    if (frame >= letters || frame >= crossOut.GetNumFrames() - 1) crossOut.Stop();
  }
}

TRect WriteView::RowBox(int row) const {
  const TVec2 book = hud::GetSpritePosition(*mNoteBook.mSprite);
  const TVec2 at = hud::GetSpritePosition(*mNoteBook.mRows[size_t(row)]);
  const int left = int(std::floor(book.x + at.x));
  // A row's text is centred vertically on its position, so the box starts half its height above
  // it; horizontally the position is the left edge.
  const int top = int(std::floor(book.y + at.y - kRowBoxHeight * 0.5f));
  return TRect(left, top, left + int(WriteFiller::kBoxWidth), top + kRowBoxHeight);
}

// A point on the row's left edge at mid-height. RowAt counts the left edge as inside, so a click
// simulated here hits this row.
TPoint WriteView::RowPoint(int row) const {
  const TVec2 book = hud::GetSpritePosition(*mNoteBook.mSprite);
  const TVec2 at = hud::GetSpritePosition(*mNoteBook.mRows[size_t(row)]);
  return TPoint(int(std::trunc(book.x)) + int(std::trunc(at.x)), int(std::trunc(book.y)) + int(std::trunc(at.y)));
}

bool WriteView::IsCrossedOut(int row) const {
  const TAnimatedSprite& crossOut = *mNoteBook.mCrossOuts[size_t(row)];
  // Without its animation a stroke never leaves frame 0: a shown stroke
  // then counts, so that a picked row cannot be picked again.
  return crossOut.GetCurrentFrame() > 0 || (!mCrossOutAnimation && crossOut.IsVisible());
}

int WriteView::RowAt(const TPoint& point) const {
  for (int i = 0; i < mNoteBook.mCount; ++i) {
    const TRect box = RowBox(i);
    // Right and bottom edges are left out, so boxes that merely touch never both claim a point.
    const bool inside = point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
    if (inside && !IsCrossedOut(i)) return i;
  }
  return -1;
}

void WriteView::HandleFillerHighlight(const TPoint& point) {
  const int hovered = RowAt(point);
  // Other rows lose their highlight even while the story is typing; only turning one on needs a
  // waiting story.
  for (int i = mNoteBook.mCount - 1; i >= 0; --i)
    if (i != hovered) mNoteBook.mRows[size_t(i)]->ShowPopText(false);
  if (hovered < 0 || !mStory->IsWaiting()) return;
  WriteFiller& row = *mNoteBook.mRows[size_t(hovered)];
  // The row is already lit, so moving within it does not play the sound again.
  if (row.IsShowingPopText()) return;
  row.ShowPopText(true);
  hud::PlaySound(kHoverSound);
}

bool WriteView::AllChosenRight() const {
  for (int k = 0; k < GetNumAnswers(); ++k)
    if (!(mChosen[size_t(k)] == mAnswers[size_t(k)])) return false;
  return true;
}

void WriteView::HandleFillerClick(const TPoint& point) {
  if (!mStory || !mStory->IsWaiting()) return;
  const int row = RowAt(point);
  const int blank = mStory->GetFreeFillerIndex();
  if (row < 0 || blank < 0) return;
  // Recorded before the check below, because AllChosenRight has to include this pick.
  mChosen[size_t(blank)] = mNoteBook.mRows[size_t(row)]->GetWord();
  // The pick is not pushed yet, hence the + 1: with 4 rows and 3 blanks filled, this is the last
  // one. If all are right the puzzle is as good as won, so skip and reset disappear while the last
  // word is still being typed.
  if (mStory->GetNumFilled() + 1 >= mNoteBook.mCount && AllChosenRight()) {
    EnableSkip(false);
    ShowResetWindow(false);
  }
  mStory->PushFiller(mNoteBook.mRows[size_t(row)]);
  TAnimatedSprite& crossOut = *mNoteBook.mCrossOuts[size_t(row)];
  crossOut.Play("DoAnim");
  crossOut.SetVisible(true);
  hud::PlaySound(kCrossOutSound);
  WriteDbg("WriteView: row %d picked for blank %d", row, blank);
}

void WriteView::ActivateWriteHint() {
  if (!mStory || !mStory->IsWaiting()) {
    // There is no blank to fill at the moment, so no hint is counted and the meter is set to 1.
    if (mHud) mHud->SetHintChargeMeter(1);
    return;
  }
  const int blank = mStory->GetFreeFillerIndex();
  if (blank < 0) return;
  int found = -1;
  for (int i = 0; i < mNoteBook.mCount && found < 0; ++i) {
    // Crossed-out rows are skipped, so that a repeated answer finds its
    // second row.
    if (mNoteBook.mCrossOuts[size_t(i)]->IsPlaying(-1) || IsCrossedOut(i)) continue;
    if (mNoteBook.mRows[size_t(i)]->GetWord() == mAnswers[size_t(blank)]) found = i;
  }
  // The right word may already be crossed out because it was used in a wrong blank; the hint then
  // does nothing and is not counted.
  if (found < 0) return;
  // Goes through the ordinary click, so the choice, the filler and the stroke are handled in one
  // place. The point moves with the notebook, so this also works before it has slid in.
  HandleFillerClick(RowPoint(found));
  hud::PlaySound(kHintSound);
  ++mHintsUsed;
  gamestate::Set("HintsUsed", mHintsUsed);
}

// ---- states -------------------------------------------------------------------------------

bool WriteView::IsPuzzleSolved() {
  // Filling the last blank is not enough: IsDone makes the win wait until the rest of the text is
  // typed. A true result also writes "minigame_won", so this is more than a query.
  if (!mStory || mStory->GetNumFilled() != GetNumAnswers() || !mStory->IsDone() || !AllChosenRight()) return false;
  gamestate::Set("minigame_won", 1);
  return true;
}

// The same conditions as a win except for at least one wrong choice, so the two can never both
// hold.
bool WriteView::IsPuzzleFailed() const {
  return mStory && mStory->GetNumFilled() == GetNumAnswers() && mStory->IsDone() && !AllChosenRight();
}

// Setup for a state happens here, once on entry, while the EvolveState methods do the work of each
// frame. Change state through this method, or the editor, bubble and buttons keep the look of the
// old state.
void WriteView::SetState(int state) {
  mState = state;
  switch (state) {
    case kStateNormal:
      if (mEditor) mEditor->SetVisible(false);
      if (mBubble) mBubble->SetVisible(false);
      break;
    case kStateEditor:
      if (mEditor) mEditor->SetVisible(true);
      EnableSkip(true);
      mEditorTime = 0;
      InitEditorFeedback();
      ShowPlayerErrors();
      break;
    case kStateOver:
      InitStateOver();
      break;
    case kStateSkip:
      if (mEditor) mEditor->SetVisible(false);
      EnableSkip(false);
      InitStateSkip();
      break;
    default:
      break;
  }
  if (mStory) WriteDbg("WriteView: state %d", state);
}

void WriteView::EnableSkip(bool on) { ShowWindow(GetChildWindow("skip", -1), on); }

void WriteView::ShowResetWindow(bool on) { ShowWindow(GetChildWindow("reset", -1), on); }

void WriteView::ShowEditorBubble(const str& text) {
  // Each remark gets a new bubble sized to its text, so the old one must leave the root or both
  // would be drawn.
  if (mBubble) mRoot->RemoveChild(mBubble);
  int columns = 0, rows = 0;
  SpeechBubble::ComputeTileDimensions(columns, rows, text, kBubbleFont, kBubbleLineHeight, kBubbleTileSize,
                                      kBubbleMaxColumns);
  mBubble = SpeechBubble::Create(kBubbleLayer, columns, rows, 0, "", "", "", kBubbleCentred);
  mBubble->SetInput(text);
  mBubble->Skip();
  mBubble->SetPosition(kBubbleX, kBubbleY);
  mBubble->SetVisible(true);
  mRoot->AddChild(mBubble);
}

void WriteView::InitEditorFeedback() {
  str quoted;
  for (int k = 0; k < GetNumAnswers(); ++k) {
    // Only the first wrong word is quoted in the remark; ShowPlayerErrors marks all of them in the
    // text.
    if (mChosen[size_t(k)] == mAnswers[size_t(k)]) continue;
    quoted = str("'") + mChosen[size_t(k)] + "'";
    break;
  }
  const str remark = hud::Text(mEditorStringId, quoted, "");
  ShowEditorBubble(remark);
  hud::PlaySound(kDoneSound);
  WriteDbg("WriteView: the editor says \"%s\"", remark.c_str());
}

void WriteView::ShowPlayerErrors() {
  for (int k = 0; k < GetNumAnswers(); ++k) {
    const str& chosen = mChosen[size_t(k)];
    // Pushed for every blank, right or wrong, since GenerateFromOutputText fills the blanks
    // strictly in order.
    mStory->PushText(chosen == mAnswers[size_t(k)] ? chosen : str(kWrongOpen) + chosen + kMarkClose);
  }
  mStory->GenerateFromOutputText();
}

void WriteView::ShowAnswers() {
  // Also drops the texts pushed by ShowPlayerErrors. Without this the story would be at its
  // capacity, PushText would refuse the answers, and the player's errors would stay on show.
  mStory->Reset();
  for (const str& answer : mAnswers) mStory->PushText(str(kAnswerOpen) + answer + kMarkClose);
  mStory->GenerateFromOutputText();
}

void WriteView::InitStateSkip() {
  mSkipTimer = kSkipMs;
  ShowAnswers();
  ShowResetWindow(false);
}

bool WriteView::ShowsFullCongratulation() { return gamestate::GetInt("minigame_skip") == 0; }

void WriteView::InitStateOver() {
  MiniGameFrame::InitStateOver();
  ShowResetWindow(false);
  if (mCommentId.length() > 0) {
    if (mEditor) mEditor->SetVisible(true);
    // Set after the base's InitStateOver, so that the comment's own duration is the one that
    // holds.
    mOverTimer = kCommentOverMs;
    ShowEditorBubble(hud::Text(mCommentId));
  }
  hud::PlaySound(kDoneSound);
}

void WriteView::Evolve() {
  // Runs in every state, so a stroke begun just before a state change still stops at the end of
  // its word.
  EvolveCrossout();
  switch (mState) {
    case kStateNormal:
      EvolveStateNormal();
      break;
    case kStateEditor:
      EvolveStateEditor();
      break;
    case kStateOver:
      EvolveStateOver();
      break;
    case kStateSkip:
      EvolveStateSkip();
      break;
    default:
      break;
  }
}

void WriteView::EvolveStateNormal() {
  if (!mStory) return;
  // Tested before the story moves: a story that finishes wrongly in this frame goes to the editor
  // in the next one.
  if (IsPuzzleFailed()) {
    SetState(kStateEditor);
    return;
  }
  if (IsSkipCompleting()) {
    SetState(kStateSkip);
    return;
  }
  EvolveIdleTime();
  mStory->Evolve();
  EvolveNotebook();
  if (mFeedback) mFeedback->Evolve();
  EvolveHud();
  // Checked last, so a story that types its end in this frame is won in the same frame.
  if (IsPuzzleSolved()) SetState(kStateOver);
}

void WriteView::EvolveStateEditor() {
  if (IsSkipCompleting()) {
    SetState(kStateSkip);
    return;
  }
  // Counts how long the remark has been up; OnMouseDown compares it with kEditorClickDelayMs.
  mEditorTime = AddClamped(mEditorTime, hud::FrameTime());
}

void WriteView::EvolveStateSkip() {
  if (mSkipTimer <= 0) {
    SetState(kStateOver);
    return;
  }
  // The answers stay on show for kSkipMs of frame time before the over state begins.
  mSkipTimer -= hud::FrameTime();
}

// ---- buttons ------------------------------------------------------------------------------

void WriteView::OnBtnResetClick() {
  if (!mStory) return;
  // mChosen keeps the old words on purpose: UpdateBooknotes compares them to see which rows to
  // free, and new picks overwrite the wrong ones.
  mStory->ClearWrongFillers(mAnswers.data(), GetNumAnswers());
  UpdateBooknotes(0);
  const TVec2 at = hud::GetSpritePosition(*mNoteBook.mSprite);
  // Places the notebook just off the right edge: at a width of 400 the target is 600, so it starts
  // at 1000 with its left edge at 800.
  hud::SetSpritePosition(*mNoteBook.mSprite, 800.0f + (800.0f - GetNotebookTargetX()), at.y);
  mSliding = false;
  SetState(kStateNormal);
  // Must come after UpdateBooknotes, which empties the rows for a moment: the kept fillers need
  // their words to be typed past. Typing stops at the first blank without a filler, and the
  // waiting story brings the notebook in again.
  mStory->FastForward();
  gamestate::Count("NumResets");
}

void WriteView::OnBtnSkipClick() {
  if (LevelManager* levels = LevelManager::mInstance__) levels->LaunchNext();
}

// ---- input --------------------------------------------------------------------------------

bool WriteView::OnMouseDown(const TPoint& point) {
  // A press in the editor state reaches neither notebook nor HUD; its result turns true only after
  // the delay, so a click left over from playing reports false.
  if (mState == kStateEditor) return mEditorTime > kEditorClickDelayMs;
  if (IsOver()) return false;
  return OnNormalMouseDown(point);
}

bool WriteView::OnMouseUp(const TPoint& point) {
  if (mState == kStateEditor || IsOver()) return false;
  return OnNormalMouseUp(point);
}

bool WriteView::OnMouseMove(const TPoint& point) {
  if (mState == kStateEditor || IsOver()) return false;
  return OnNormalMouseMove(point);
}

bool WriteView::OnMouseLeave() { return false; }

bool WriteView::OnNormalMouseDown(const TPoint& point) {
  minigame::ResetIdleTime();
  if (FeedbackTakesPress(point)) return true;
  if (mHud) mHud->OnMouseDown(point);
  // The HUD's handling of the press does not stop it here: the notebook gets the same point.
  HandleFillerClick(point);
  return false;
}

bool WriteView::OnNormalMouseUp(const TPoint& point) {
  if (FeedbackShowsPopup()) return true;
  if (!mHud) return false;
  const int code = mHud->OnMouseUp(point);
  // The hint is handled by this view's own routine; other click codes go to the shared handler.
  if (code == GameHud::kClickHint)
    ActivateWriteHint();
  else
    OnHudClick(code);
  return false;
}

bool WriteView::OnNormalMouseMove(const TPoint& point) {
  if (FeedbackShowsPopup()) return true;
  if (mHud) mHud->OnMouseMove(point);
  // Not reached while the feedback popup is up, so rows neither light up nor sound behind it.
  HandleFillerHighlight(point);
  return false;
}
