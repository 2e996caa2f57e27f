/*
 * Builds the end-of-chapter tally as one sprite tree under mRoot, fed by the player profile and
 * the level's Lua table. The constructor fixes the chapter and banks its batteries; Load then
 * builds page, HUD, spin and feedback, and stores the result last. From there Evolve drives the
 * screen: nothing counts while the spin is visible, Land swaps it for the page, and from the next
 * call Animate moves the total and the rows. The profile's done flag decides between counting and
 * showing final values, so it has to be read before Save sets it.
 */
#include "game/screens/scoretallyview.h"

#include <algorithm>
#include <climits>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/audio/sound.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "core/text/textsprite.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "game/core/curprofile.h"
#include "game/core/settings.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudclicks.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/screens/scoretallyrules.h"
#include "game/screens/screensprites.h"
#include "game/screens/screenwindows.h"

VODAD_IMPLEMENT_WINDOW(ScoreTallyView)

namespace {

constexpr const char* kTabFont = "fonts/gilsans.mvec";
constexpr const char* kHeadlineFont = "fonts/georgiabold.mvec";
const TColor kInk(0, 0, 0, 0.7f);
const TColor kGain(0, 0.75f, 0, 1);
const TColor kLoss(1, 0, 0, 1);
// The page's position, which InitLine also subtracts from the line boxes; the two uses must stay
// equal or the texts slide off their places.
constexpr float kPageX = 400, kPageY = 250;
// Effect texts fade by this much a millisecond of play.
constexpr float kEffectFade = 0.00075f;
constexpr int kChapters = 12;

const screens::TextBox kRowText{200, 16, 4, kTabFont, 16, kInk, 3};
const screens::TextBox kChapterTotal{180, 30, 5, kTabFont, 27, kInk, 3};
const screens::TextBox kChaptersCompleted{193, 25, 5, kTabFont, 23, kInk, 3};
const screens::TextBox kGameTotal{170, 30, 5, kTabFont, 26, kInk, 3};
constexpr float kRowX = 240, kRowYs[ScoreTallyView::kRows] = {538, 554, 570, 586};
constexpr float kEffectX = 412, kEffectYs[ScoreTallyView::kRows] = {536, 553, 570, 587};

// Index r means the same row in each kRows array, here and in the view's members, so a change of
// order has to be made in all of them together.
const char* const kRowLabels[ScoreTallyView::kRows] = {"scoretally_time_taken", "scoretally_highest_combo",
                                                       "scoretally_batteries_remaining",
                                                       "scoretally_minigames_skipped"};
const char* const kEffectSounds[ScoreTallyView::kRows] = {
    "audio/sound/clickobject_correct1.ogg", "audio/sound/clickobject_correct2.ogg",
    "audio/sound/clickobject_correct3.ogg", "audio/sound/cancel.ogg"};

// Chapter 3 with "chapter_done_" gives "chapter_done_3". The result is a profile key, so another
// format would no longer find flags already stored.
str ChapterKey(const char* prefix, int chapter) { return str(prefix) + Settings::IntToStr(chapter); }

// Shown values are cut toward zero; a float past the int range is held to it.
int Truncate(float value) {
  // The limits are compared in double because float cannot hold INT_MAX exactly, and converting an
  // out-of-range value to int is undefined. 3e9 gives INT_MAX, -2.7 gives -2.
  double v = value;
  return v >= double(INT_MAX) ? INT_MAX : v <= double(INT_MIN) ? INT_MIN : int(v);
}

float NotNegative(int value) { return value < 0 ? 0.0f : float(value); }

void SetVisible(const std::shared_ptr<TTextSprite>& text, bool visible) {
  if (text) text->SetVisible(visible);
}

}  // namespace

ScoreTallyView::ScoreTallyView() : mRoot(TSprite::Create(0)) {
  CurProfile* profile = CurProfile::mInstance__;
  if (!profile) return;
  mChapter = profile->GetCurChapter();
  // A revisit stops here: Save zeroed the carried batteries when the chapter was done, so copying
  // them again would replace the chapter's stored count. It also leaves mLoopSound null, which
  // keeps Animate from playing the result sound.
  if (IsRevisit()) return;
  // Copied now because Save sets the carried count to zero at the end of Load; the score and the
  // batteries row read the chapter's copy.
  profile->SetChapterBatteries(mChapter, profile->GetNumBattery());
  mLoopSound = TSound::Get(kLoopSound, true, Settings::kGroupEffects);
  if (mLoopSound) mLoopSound->Play(false);
}

ScoreTallyView::~ScoreTallyView() = default;

// The answer changes during Load: for a new chapter it is false until Save writes the flag. Code
// that must know how the screen was entered has to ask before that. Without a profile it is false.
bool ScoreTallyView::IsRevisit() {
  CurProfile* profile = CurProfile::mInstance__;
  return profile && profile->GetInt(ChapterKey("chapter_done_", mChapter)) == 1;
}

// Null unless the window already sits below a modal layer, so attach the window before calling
// Load, which hands this clock to the HUD, the spin and the feedback.
TClock* ScoreTallyView::AnimationClock() {
  TModalWindow* modal = FindParentModal();
  return modal ? modal->GetClock() : nullptr;
}

// The order matters. The limits come first because InitHud computes the score from them;
// InitPapers precedes InitAnim, which drops the spin when there is no page; Save follows InitHud
// because it sets the flag that InitTabChapter reads through IsRevisit. A null level is treated as
// one with limits of 0 and no papers.
void ScoreTallyView::Load(TLuaTable* level) {
  mScoreMax = scoretally::LimitOrDefault(level ? level->GetInt("scoreMax", 0) : 0, scoretally::kDefaultScoreMax);
  mScoreMin = scoretally::LimitOrDefault(level ? level->GetInt("scoreMin", 0) : 0, scoretally::kDefaultScoreMin);
  InitPapers(level);
  InitHud();
  InitAnim();
  hud::PlaySound("audio/sound/spinheadline");
  ShowContinue(false);
  InitFeedback(level);
  Save();
}

// Reads the four figures from the profile on each call, so the batteries must have been banked by
// the constructor first. Without a profile, four zeros are scored with the same limits.
int ScoreTallyView::ComputeChapterScore() {
  CurProfile* profile = CurProfile::mInstance__;
  if (!profile) return scoretally::ChapterScore(0, 0, 0, 0, mScoreMin, mScoreMax);
  return scoretally::ChapterScore(profile->GetChapterTimeSpent(mChapter), profile->GetChapterHighCombo(mChapter),
                                  profile->GetChapterBatteries(mChapter), profile->GetChapterSkipped(mChapter),
                                  mScoreMin, mScoreMax);
}

// Only the carried batteries and reserve are zeroed; the chapter's own battery count stays, so
// that a revisit can still show and score it.
void ScoreTallyView::Save() {
  CurProfile* profile = CurProfile::mInstance__;
  if (!profile) return;
  profile->SetChapterTotal(mChapter, ComputeChapterScore());
  profile->SetNumBattery(0);
  profile->SetNumReserve(0);
  profile->SetInt(ChapterKey("chapter_done_", mChapter), 1, true);
}

// ---- papers -------------------------------------------------------------------------

void ScoreTallyView::InitPapers(TLuaTable* level) {
  if (!level) return;
  std::shared_ptr<TTexture> texture = TTexture::Get(level->GetString("papers", ""), 0);
  if (texture) {
    mPapers.mPage = TSprite::Create(2, texture);
    hud::SetSpritePosition(*mPapers.mPage, kPageX, kPageY);
    // Hidden until Land shows it in place of the spin.
    mPapers.mPage->SetVisible(false);
    mRoot->AddChild(mPapers.mPage);
  }
  std::unique_ptr<TLuaTable> lines = level->GetOwnedTable("lines");
  mLineCount = lines ? lines->GetSize() : 0;
  // The lines are laid out on the page: without one they have nowhere to go.
  if (!lines || !mPapers.mPage) return;
  lines->ForEachTable([this](int i, TLuaTable& line) { InitLine(line, i); }, kMaxLines);
}

// Line boxes share the page's coordinates of (400, 250), but the texts are children of the page,
// so that point is subtracted. A headline box from x 100 to 300 has its middle at 200 and is
// placed at -200. The index goes straight into arrays of kMaxLines, the limit InitPapers passes to
// ForEachTable, and mPage must exist.
void ScoreTallyView::InitLine(TLuaTable& line, int index) {
  struct Box {
    str label;
    int lineHeight = 0, minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Comparing first gives 0 for a reversed or absent box; a negative difference turned unsigned
    // would become a huge width.
    unsigned Width() const { return maxX > minX ? unsigned(maxX - minX) : 0u; }
    unsigned Height() const { return maxY > minY ? unsigned(maxY - minY) : 0u; }
  };
  auto read = [&line](const char* key) {
    Box box;
    std::unique_ptr<TLuaTable> table = line.GetOwnedTable(key);
    // A line without this box yields an empty label and zero sizes, not an error.
    if (!table) return box;
    box.label = table->GetString("label", "");
    box.lineHeight = table->GetInt("lineheight", 0);
    box.minX = table->GetInt("min_x", 0);
    box.minY = table->GetInt("min_y", 0);
    box.maxX = table->GetInt("max_x", 0);
    box.maxY = table->GetInt("max_y", 0);
    return box;
  };
  TSprite& page = *mPapers.mPage;
  Box headline = read("linebox");
  Box writer = read("writerbox");
  unsigned headlineHeight = headline.lineHeight > 0 ? unsigned(headline.lineHeight) : 0u;
  unsigned writerHeight = writer.lineHeight > 0 ? unsigned(writer.lineHeight) : 0u;
  mPapers.mHeadlines[size_t(index)] = screens::AddText(
      page, {headline.Width(), headline.Height(), 5, kHeadlineFont, headlineHeight, kInk, 2},
      float(headline.maxX + headline.minX) * 0.5f - kPageX, float(headline.maxY + headline.minY) * 0.5f - kPageY,
      screens::StringText(headline.label));
  // Flag 4 aligns left, so the writer is placed by the box's left edge, while the centred headline
  // is placed by the middle of its box.
  mPapers.mWriters[size_t(index)] =
      screens::AddText(page, {writer.Width(), writer.Height(), 4, kHeadlineFont, writerHeight, kInk, 2},
                       float(writer.minX) - kPageX, float(writer.maxY + writer.minY) * 0.5f - kPageY,
                       screens::StringText(writer.label));
}

// ---- tabs ---------------------------------------------------------------------------

// The list and inventory tabs give their place to the chapter and game
// tabs; the map leads nowhere from here. The HUD joins the root before the
// tabs' texts: a layer's children draw in the order they were added, and
// the texts, on the HUD's layer, must lie over its background.
void ScoreTallyView::InitHud() {
  mHud = GameHud::Create(3, AnimationClock());
  mRoot->AddChild(mHud);
  for (int tab : {GameHud::kListTab, GameHud::kInventoryTab}) {
    mHud->SetButtonState(tab, HudButton::kHidden);
    mHud->SetButtonType(tab, HudButton::kTab);
  }
  mHud->SetButtonState(GameHud::kMap, HudButton::kDisabled);
  mHud->SetButtonState(GameHud::kMenu, HudButton::kUp);
  mHud->SetButtonType(GameHud::kChapterTab, HudButton::kTab);
  mHud->SetButtonType(GameHud::kGameTab, HudButton::kTab);
  InitTabChapter();
  InitTabGame();
  // Both tab builders end by hiding their texts, so the first tab can only be chosen after them.
  HandleTabChange(kChapterTab);
  InitEffects();
  mHud->ShowBellBar(false);
  mHud->ShowScoreBar(false);
  mHud->ShowTime(false);
  mHud->ShowHint(true);
}

void ScoreTallyView::InitTabChapter() {
  TSprite& root = *mRoot;
  for (int r = 0; r < kRows; ++r) mChapterInfo.mRows[size_t(r)] = screens::AddText(root, kRowText, kRowX, kRowYs[r], str());
  mChapterInfo.mTotalLabel =
      screens::AddText(root, kChapterTotal, 520, 550, screens::StringText("scoretally_chapter_total"));
  mChapterInfo.mTotalValue = screens::AddText(root, kChapterTotal, 520, 580, str());

  CurProfile* profile = CurProfile::mInstance__;
  std::array<Counter, kRows>& counters = mChapterInfo.mCounters;
  if (profile) {
    // The row counts seconds, not milliseconds: 90500 ms becomes a target of 90.5 and ends up
    // displayed as 90 seconds.
    counters[0].mTarget = NotNegative(profile->GetChapterTimeSpent(mChapter)) / 1000.0f;
    counters[1].mTarget = NotNegative(profile->GetChapterHighCombo(mChapter));
    counters[2].mTarget = NotNegative(profile->GetChapterBatteries(mChapter));
    counters[3].mTarget = NotNegative(profile->GetChapterSkipped(mChapter));
    // Stored before InitTabGame asks the profile for the game total.
    profile->SetChapterTotal(mChapter, ComputeChapterScore());
  }
  mTotal.mTarget = float(ComputeChapterScore());
  if (IsRevisit()) {
    // With shown equal to target and the rate left at 0, AnimateNumber finds nothing to do and
    // StartEffects stays silent.
    for (Counter& counter : counters) counter.mShown = counter.mTarget;
    mTotal.mShown = mTotal.mTarget;
  } else {
    // Dividing by a fixed time makes large and small values take equally long: a combo of 50 rises
    // by 0.05 a millisecond, a total of 20000 by 5. A target of 0 gives a rate of 0, so its row
    // takes no time and shows no effect.
    for (Counter& counter : counters) counter.mRate = counter.mTarget / kRowMs;
    mTotal.mRate = mTotal.mTarget / kTotalMs;
  }
  UpdateChapterText();
  ShowTabChapter(false);
}

void ScoreTallyView::InitTabGame() {
  TSprite& root = *mRoot;
  mGameInfo.mChaptersLabel =
      screens::AddText(root, kChaptersCompleted, 330, 550, screens::StringText("scoretally_chapters_completed"));
  // Chapters count from 1, and the tallied chapter is done by the tally.
  str completed = Settings::IntToStr(std::max(mChapter, 0)) + " " + screens::StringText("scoretally_of") + " " +
                  Settings::IntToStr(kChapters);
  mGameInfo.mChaptersValue = screens::AddText(root, kChaptersCompleted, 330, 575, completed);
  mGameInfo.mTotalLabel = screens::AddText(root, kGameTotal, 535, 545, screens::StringText("scoretally_game_total"));
  mGameInfo.mTotalValue = screens::AddText(root, kGameTotal, 535, 575, str());
  // Read once and shown as it is; unlike the chapter total, this number does not count up. It is 0
  // without a profile.
  mGameTotal = CurProfile::mInstance__ ? CurProfile::mInstance__->GetGameTotal(mChapter) : 0;
  UpdateGameText();
  ShowTabGame(false);
}

// Rewrites every row and the total from the counters, so one call serves whichever of them moved.
// Row 0 goes back from whole seconds to milliseconds for HourMinuteSecond; the product is made in
// float and passed through Truncate, as an int product could overflow.
void ScoreTallyView::UpdateChapterText() {
  const std::array<Counter, kRows>& counters = mChapterInfo.mCounters;
  for (int r = 0; r < kRows; ++r) {
    int shown = Truncate(counters[size_t(r)].mShown);
    str value = r == 0 ? Settings::HourMinuteSecond(Truncate(float(shown) * 1000.0f)) : Settings::IntToStr(shown);
    if (const TextRef& text = mChapterInfo.mRows[size_t(r)]) text->SetText(screens::StringText(kRowLabels[r]) + ": " + value);
  }
  if (mChapterInfo.mTotalValue)
    mChapterInfo.mTotalValue->SetText(Settings::FormatNumber(Truncate(mTotal.mShown), 999999999));
}

void ScoreTallyView::UpdateGameText() {
  if (mGameInfo.mTotalValue) mGameInfo.mTotalValue->SetText(Settings::FormatNumber(mGameTotal, 999999999));
}

void ScoreTallyView::ShowTabChapter(bool show) {
  for (const TextRef& row : mChapterInfo.mRows) SetVisible(row, show);
  SetVisible(mChapterInfo.mTotalLabel, show);
  SetVisible(mChapterInfo.mTotalValue, show);
  if (mHud) mHud->SetButtonState(GameHud::kChapterTab, show ? HudButton::kDown : HudButton::kUp);
}

void ScoreTallyView::ShowTabGame(bool show) {
  SetVisible(mGameInfo.mChaptersLabel, show);
  SetVisible(mGameInfo.mChaptersValue, show);
  SetVisible(mGameInfo.mTotalLabel, show);
  SetVisible(mGameInfo.mTotalValue, show);
  if (mHud) mHud->SetButtonState(GameHud::kGameTab, show ? HudButton::kDown : HudButton::kUp);
}

// Codes other than the two tabs' are ignored, so OnMouseDown can pass on whatever the HUD returned
// and the current tab stays.
void ScoreTallyView::HandleTabChange(int code) {
  if (code != kChapterTab && code != kGameTab) return;
  ShowTabChapter(code == kChapterTab);
  ShowTabGame(code == kGameTab);
}

// ---- effects and count-up -----------------------------------------------------------

void ScoreTallyView::InitEffects() {
  mEffectStarted.fill(false);
  CurProfile* profile = CurProfile::mInstance__;
  int timeMs = 0, combo = 0, batteries = 0, skipped = 0;
  if (profile) {
    timeMs = profile->GetChapterTimeSpent(mChapter);
    combo = profile->GetChapterHighCombo(mChapter);
    batteries = profile->GetChapterBatteries(mChapter);
    skipped = profile->GetChapterSkipped(mChapter);
  }
  // These are the points a figure earns, not the figure itself. Gains need a plus sign added,
  // while the skipped row's points are negated before conversion.
  const str texts[kRows] = {str("+") + Settings::IntToStr(scoretally::ChapterBase(timeMs, mScoreMin, mScoreMax)),
                            str("+") + Settings::IntToStr(scoretally::UnitPoints(combo)),
                            str("+") + Settings::IntToStr(scoretally::UnitPoints(batteries)),
                            Settings::IntToStr(-scoretally::UnitPoints(skipped))};
  for (int r = 0; r < kRows; ++r) {
    screens::TextBox box{200, 30, 5, kTabFont, 26, r < 3 ? kGain : kLoss, 1000};
    TextRef effect = screens::AddText(*mRoot, box, kEffectX, kEffectYs[r], texts[r]);
    // Unseen from the start; StartEffects raises the alpha to 1 when the row's turn comes.
    if (effect) effect->mSpec.mAlpha = 0;
    mChapterInfo.mEffects[size_t(r)] = effect;
  }
}

// A full text is gone after about 1333 ms, a 16 ms frame taking 0.012. Comparing before
// subtracting ends the fade at exactly 0, the value that marks an effect as idle.
void ScoreTallyView::EvolveEffects() {
  float fade = float(hud::FrameTime(false)) * kEffectFade;
  for (const TextRef& effect : mChapterInfo.mEffects) {
    if (!effect || effect->mSpec.mAlpha <= 0) continue;
    effect->mSpec.mAlpha = effect->mSpec.mAlpha > fade ? effect->mSpec.mAlpha - fade : 0.0f;
  }
}

// Animate calls this again on later frames for rows already reached, so the flag lets it act once
// a row. A rate of 0, from a zero target or a revisit, uses up the turn without text or sound.
void ScoreTallyView::StartEffects(int row) {
  if (mEffectStarted[size_t(row)]) return;
  mEffectStarted[size_t(row)] = true;
  if (mChapterInfo.mCounters[size_t(row)].mRate == 0) return;
  if (const TextRef& effect = mChapterInfo.mEffects[size_t(row)]) effect->mSpec.mAlpha = 1;
  hud::PlaySound(kEffectSounds[row]);
}

// Counting goes on while the game clock is paused.
bool ScoreTallyView::AnimateNumber(float& shown, float target, float rate) {
  // True means the value changed in this call, arrival included; the first false comes one call
  // later. Animate relies on that to write the final figure before it ends the loop sound or moves
  // to the next row.
  if (shown == target) return false;
  if (rate == 0) {
    shown = target;
    return true;
  }
  shown += float(hud::FrameTime(true)) * rate;
  // A frame seldom ends exactly on the target, so an overshoot is held: 49.6 plus 0.8 against 50
  // stops at 50. Both directions are tested because a rate has the sign of its target.
  if ((rate > 0 && shown > target) || (rate < 0 && shown < target)) shown = target;
  return true;
}

void ScoreTallyView::Animate() {
  // Fading comes first, so an effect started later in this call keeps its full alpha until the
  // next one.
  EvolveEffects();
  if (IsSpinning()) return;
  if (AnimateNumber(mTotal.mShown, mTotal.mTarget, mTotal.mRate)) {
    UpdateChapterText();
  } else if (mLoopSound) {
    mLoopSound->Kill();
    // Dropping the sound lets this branch run once; with the pointer kept, the result sound would
    // start again every frame.
    mLoopSound.reset();
    hud::PlaySound(kResultSound);
  }
  for (int r = 0; r < kRows; ++r) {
    StartEffects(r);
    Counter& counter = mChapterInfo.mCounters[size_t(r)];
    if (AnimateNumber(counter.mShown, counter.mTarget, counter.mRate)) {
      UpdateChapterText();
      // Leaving at the first row that moved makes the rows count in turn: finished rows fall
      // through, later ones wait. Four nonzero rows of 1000 ms take about as long as the total's
      // 4000 ms.
      return;
    }
  }
}

// ---- the spin -----------------------------------------------------------------------

void ScoreTallyView::InitAnim() {
  mSpin = TAnimatedSprite::Create(1);
  mSpin->SetClock(AnimationClock());
  mSpin->SetTexture(TAnimatedTexture::Get(kSpinAnimation, "", ""));
  mRoot->AddChild(mSpin);
  mSpin->Play("DoAnim");
  hud::SetSpritePosition(*mSpin, kPageX, kPageY);
  if (mPapers.mPage) return;
  // With no page to land on, the spin is put on its last frame and taken off the tree. mSpin stays
  // set and visible, so Evolve still reaches Land, which shows the top bar and the continue
  // window.
  mSpin->SetCurrentFrame(mSpin->GetNumFrames() - 1);
  mRoot->RemoveChild(mSpin);
}

// The sprite's visibility is the only record of the spin's state: hiding it in Land is what lets
// Animate start counting.
bool ScoreTallyView::IsSpinning() const { return mSpin && mSpin->IsVisible(); }

void ScoreTallyView::Evolve() {
  if (mHud) mHud->Evolve();
  if (mFeedback) mFeedback->Evolve();
  // Runs before the landing check, so counting begins on the call after Land.
  Animate();
  if (!IsSpinning()) return;
  // An animation without frames has landed at once.
  int frames = mSpin->GetNumFrames();
  // With 30 frames the spin lasts until frame 29 is current.
  if (frames > 0 && mSpin->GetCurrentFrame() != frames - 1) return;
  Land();
}

// Needs mSpin, which Evolve ensures by calling this only while IsSpinning holds; hiding the sprite
// keeps it from running a second time.
void ScoreTallyView::Land() {
  mSpin->SetVisible(false);
  mSpin->Pause(true, -1);
  if (mPapers.mPage) mPapers.mPage->SetVisible(true);
  if (mHud) mHud->ShowTopBar(true);
  ShowContinue(true);
}

void ScoreTallyView::ShowContinue(bool show) {
  // The window hangs below the parent, not this view, and is looked up on each call. Without a
  // parent or a window of that name nothing happens.
  if (TWindow* parent = GetParent()) screens::ShowWindow(screens::FindWindow(parent, "continue"), show);
}

// ---- feedback, input, drawing -------------------------------------------------------

void ScoreTallyView::InitFeedback(TLuaTable* level) {
  mFeedback = Feedback::Create(4);
  mFeedback->SetClock(AnimationClock());
  mFeedback->Init(0, true);
  str thought = level ? level->GetString("thought", "") : str();
  // The text is looked up only to test it: an empty one, or the string table's "#####" for a
  // missing entry, adds no thought. AddCurrentThought is given the label, not this text.
  str text = thought.length() ? hud::Text(thought) : str();
  if (text.length() && !(text == "#####")) mFeedback->AddCurrentThought(thought, true, false);
  mRoot->AddChild(mFeedback);
}

// A press on nothing of the HUD counts as taken too: only the menu
// button's press goes on.
bool ScoreTallyView::OnMouseDown(const TPoint& point) {
  if (!mHud || !mFeedback) return false;
  // The feedback layer is asked first, so a press it takes never reaches the HUD or changes the
  // tab.
  if (mFeedback->TakesPress(point)) return true;
  int code = mHud->OnMouseDown(point);
  HandleTabChange(code);
  return code != GameHud::kMenu;
}

bool ScoreTallyView::OnMouseMove(const TPoint& point) {
  if (!mHud || !mFeedback) return false;
  // While a popup is up the move counts as taken and the HUD is not told of it.
  return mFeedback->IsPopup() || mHud->OnMouseMove(point);
}

bool ScoreTallyView::OnMouseUp(const TPoint& point) {
  if (!mHud || !mFeedback) return false;
  HudClicks()
      .JournalOpens()
      .Portrait([this] { mFeedback->ShowLastThought(); })
      .MenuPauses(this)
      .Route(mHud->OnMouseUp(point));
  // Asked after the routing, so a popup raised by this very release counts too.
  return mFeedback->IsPopup();
}

void ScoreTallyView::Draw() { screens::DrawRoot(*mRoot); }
