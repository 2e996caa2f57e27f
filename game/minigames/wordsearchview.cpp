/*
 * Runs the word search from loading to the last found word. Load seeds the generator and then
 * tries layouts, each try rebuilding the categories, the placement list and the grid from the
 * level table. In play a drag marks letters on the grid, EndBand takes the released word, and
 * HandleWordFound closes its entry in mWords. IsPuzzleSolved watches that list each frame and,
 * after a short wait, lets the view enter its over state.
 */
#include "game/minigames/wordsearchview.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/debug.h"
#include "core/base/random.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/core/statekeys.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudbutton.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/minigames/lettergrid.h"
#include "game/minigames/minigamefeedback.h"
#include "game/minigames/minigamestate.h"
#include "game/minigames/utf8text.h"
#include "game/minigames/wordsearchcategory.h"

VODAD_IMPLEMENT_WINDOW(WordSearchView)

namespace {

constexpr float kNotepadX = 474, kNotepadY = 300;
constexpr float kLeftImageX = 75, kLeftImageY = 326;
constexpr int kCategoryLayer = 1;
constexpr int kGridLayer = 1;
constexpr int kCategoryWidth = 220, kCategoryHeight = 70;
constexpr float kCategoryX = 250, kCategoryY = 160;
constexpr int kCategoryGap = 20;
constexpr float kGridLeft = 520, kGridTop = 130;
constexpr int kGridColumns = 10, kGridRows = 18;

// The decimal number at the start of the text, as C's atoi reads it.
unsigned SeedOf(const str& text) { return unsigned(std::strtoll(text.c_str(), nullptr, 10)); }

}  // namespace

WordSearchView::WordSearchView() : MiniGameFrame(kPreset, kCongratulationLayer) {}

WordSearchView::~WordSearchView() = default;

// ---- load ---------------------------------------------------------------------------------

void WordSearchView::Load(TLuaTable& level) {
  mNotepad = TSprite::Create(0, TTexture::Get(kNotepadImage, 0));
  hud::SetSpritePosition(*mNotepad, kNotepadX, kNotepadY);
  mRoot->AddChild(mNotepad);
  mLeftImage = TSprite::Create(0, TTexture::Get(level.GetString("leftimage", ""), 0));
  hud::SetSpritePosition(*mLeftImage, kLeftImageX, kLeftImageY);
  mRoot->AddChild(mLeftImage);
  LoadWordSearchHud(level);
  // Seeding happens once, before the tries: each try then draws on from where the last one stopped
  // and can come out differently, while the same seed repeats the whole series.
  SeedGenerator(level);
  // A failed try has already removed words from the categories and marked them "_found" in mWords,
  // so the next one must start again from the level table.
  for (mTries = 0; mTries < kMaxTries;) {
    ++mTries;
    InitCategory(level);
    SortWords();
    if (InitGrid(level)) break;
  }
  // The view goes on without a grid, so the input methods test mGrid before using it.
  if (!mGrid) WriteDbg("WordSearchView: no layout after %d tries; the grid stays empty", kMaxTries);
  LoadFeedback(WordSearchFeedback::Create(kFeedbackLayer), level);
  FinishLoad();
}

void WordSearchView::LoadWordSearchHud(TLuaTable& level) {
  mHud = GameHud::Create(kHudLayer, GetViewClock());
  mHud->SetButtonState(GameHud::kListTab, HudButton::kHidden);
  mHud->SetButtonState(GameHud::kInventoryTab, HudButton::kHidden);
  LevelManager* levels = LevelManager::mInstance__;
  if (levels && levels->mParent.length() > 0) mHud->SetButtonState(GameHud::kMap, 0);
  mHud->SetOdetteVisible(true);
  mHud->SetInstructionText(level.GetString("instruction", ""));
  mRoot->AddChild(mHud);
}

void WordSearchView::SeedGenerator(TLuaTable& level) {
  Settings* settings = Settings::mInstance__;
  if (!settings) return;
  settings->GetRandom(true)->Seed(SeedOf(hud::Text(level.GetString("randseed", ""))));
}

void WordSearchView::InitCategory(TLuaTable& level) {
  std::unique_ptr<TLuaTable> categories = level.GetOwnedTable("categories");
  const int count = categories ? categories->GetSize() : 0;
  bool excess = count > kMaxCategories;
  mNumCategories = std::min(count, kMaxCategories);
  mLevelWords.clear();
  if (!categories) return;
  categories->ForEachEntry([&](int i, TLuaTable* entry) {
    // The category from the previous try must leave the root first, or it would stay on screen
    // beneath its replacement.
    if (mCategories[size_t(i)]) mRoot->RemoveChild(mCategories[size_t(i)]);
    mCategories[size_t(i)].reset();
    std::unique_ptr<TLuaTable> words = entry ? entry->GetOwnedTable("words") : nullptr;
    if (!words) return;
    const size_t first = mLevelWords.size();
    const int size = words->GetSize();
    for (int w = 0; w < size; ++w) {
      // The total is held to the capacity of WordList, whose Insert ignores further words; a
      // category would otherwise show words that are not in the puzzle.
      if (w >= kMaxCategoryWords || int(mLevelWords.size()) >= wordsearch::kMaxWords) {
        excess = true;
        break;
      }
      mLevelWords.push_back(hud::Text(words->GetString(double(w + 1), "")));
    }
    const int held = int(mLevelWords.size() - first);
    // A category without words gets no sprite and its slot stays null, so each loop over
    // mCategories tests for that.
    if (held == 0) return;
    const str name = entry->GetString("name", "");
    // Init copies the words out of mLevelWords during this call, so the vector may grow and move
    // its storage for later categories.
    auto category = WordSearchCategory::Create(kCategoryLayer, hud::Text(name), &mLevelWords[first], held,
                                               kCategoryWidth, kCategoryHeight);
    // A name's form for one word ("1 Clue", not "1 Clues"), when the data has it.
    const str one = name + "_one";
    if (hud::HasText(one)) category->SetNameForOne(hud::Text(one));
    // Each category takes 70 units plus a gap of 20, so indexes 0, 1 and 2 sit at y 160, 250 and
    // 340.
    hud::SetSpritePosition(*category, kCategoryX, kCategoryY + float(i * (kCategoryHeight + kCategoryGap)));
    category->ShowAWord();
    mRoot->AddChild(category);
    mCategories[size_t(i)] = category;
  }, kMaxCategories);
  // InitCategory runs once per try, and the flag keeps the message from being repeated.
  if (excess && !mReportedExcess) {
    mReportedExcess = true;
    WriteDbg("ERROR: WordSearchView: over %d categories, %d words in a category or %d words; the first ones are kept",
             kMaxCategories, kMaxCategoryWords, wordsearch::kMaxWords);
  }
}

void WordSearchView::SortWords() {
  mWords.Clear();
  for (const str& word : mLevelWords) mWords.Insert(word);
}

// Centres the grid in the space of a 10 x 18 one: 8 columns start one cell further right, 12
// columns one cell further left.
TVec2 WordSearchView::GridOrigin(int columns, int rows) {
  return TVec2(kGridLeft + float(kGridColumns - columns) * kCellSize * 0.5f,
               kGridTop + float(kGridRows - rows) * kCellSize * 0.5f);
}

bool WordSearchView::InitGrid(TLuaTable& level) {
  int columns = level.GetInt("numCol", 0), rows = level.GetInt("numRow", 0);
  // If either number is missing or not positive, both are replaced.
  if (columns <= 0 || rows <= 0) wordsearch::FixColRow(mLevelWords, columns, rows);
  auto grid = LetterGrid::Create(kGridLayer, columns, rows, kCellSize, kCellSize);
  const TVec2 origin = GridOrigin(columns, rows);
  grid->SetPositionTL(origin.x, origin.y);
  // PopulatePuzzle works on mGrid, so it is set before the call and reset on failure. The root
  // receives the grid only after success, so a half-filled one is never shown.
  mGrid = grid;
  if (!PopulatePuzzle(level)) {
    mGrid.reset();
    return false;
  }
  // The filling must follow the placement, since ScanSlot accepts only empty cells or equal
  // letters.
  grid->RandomFill();
  grid->SetWordList(mWords.mWords.data(), mWords.mCount);
  mRoot->AddChild(grid);
  return true;
}

bool WordSearchView::PopulatePuzzle(TLuaTable& level) {
  Settings* settings = Settings::mInstance__;
  // Without Settings there is no generator, so every try fails and Load ends with no grid.
  if (!mGrid || !settings) return false;
  // The range holds for both axes despite the key's name; -1 to 1 allows all eight directions.
  int lo = -1, hi = 1;
  if (std::unique_ptr<TLuaTable> steps = level.GetOwnedTable("dir_x")) {
    lo = steps->GetInt(1.0, 0);
    hi = steps->GetInt(2.0, 0);
  }
  auto giveUp = [this](const str& word) {
    // Only the first category that holds the word loses it, as one call stands for one entry in
    // the list.
    for (const auto& category : mCategories)
      if (category && category->RemoveWord(word)) return;
  };
  return wordsearch::PopulatePuzzle(*mGrid, mWords, lo, hi, *settings->GetRandom(false), giveUp);
}

// ---- finding words ------------------------------------------------------------------------

bool WordSearchView::HandleWordFound(const str& word) {
  if (word.length() == 0) return false;
  const str lower = utf8text::Lower(word);
  const str reversed = utf8text::Reverse(lower);
  for (int i = 0; i < mWords.mCount; ++i) {
    if (!mWords.IsOpen(i)) continue;
    const str entry = utf8text::Lower(mWords.mWords[size_t(i)]);
    // Stops at the first open match, so a word listed twice has to be found twice.
    if (!(entry == lower) && !(entry == reversed)) continue;
    mWords.mWords[size_t(i)] = wordsearch::kFound;
    gamestate::Count("wordsearch_found");
    return true;
  }
  return false;
}

void WordSearchView::EndBand() {
  const str word = mGrid ? mGrid->Release() : str();
  // A word already found has no open entry left, so it brings no sound, tick or count.
  if (!HandleWordFound(word)) return;
  hud::PlaySound(kFoundSound);
  for (const auto& category : mCategories)
    if (category) category->MarkFound(word);
  gamestate::Count("NumWords");
}

// Has side effects and is meant to run once per frame. While a word is open it records it; after
// that it counts mSolvedTimer down. With 30 ms left and 16 ms frames, the calls leave 14, then -2,
// and the third returns true.
bool WordSearchView::IsPuzzleSolved() {
  for (int i = 0; i < mWords.mCount; ++i) {
    if (!mWords.IsOpen(i)) continue;
    gamestate::Set("UnfoundWord", mWords.mWords[size_t(i)]);
    return false;
  }
  if (mSolvedTimer < 0) return true;
  mSolvedTimer -= hud::FrameTime();
  return false;
}

void WordSearchView::ActivateGameHint() {
  // Each hint counts, even when all the words are already showing.
  gamestate::Count("wordsearch_hintused");
  for (const auto& category : mCategories)
    if (category) category->ShowAllWords();
}

void WordSearchView::EvolveStateNormal() {
  EvolveIdleTime();
  for (const auto& category : mCategories)
    if (category) category->Evolve();
  if (mFeedback) mFeedback->Evolve();
  EvolveHud();
  if (IsPuzzleSolved()) EnterStateOver();
}

// ---- input: in every state ----------------------------------------------------------------

bool WordSearchView::OnMouseDown(const TPoint& point) { return OnNormalMouseDown(point); }

bool WordSearchView::OnMouseUp(const TPoint& point) { return OnNormalMouseUp(point); }

bool WordSearchView::OnMouseMove(const TPoint& point) { return OnNormalMouseMove(point); }

bool WordSearchView::OnGrid(const TPoint& point) const {
  return mGrid && mGrid->IsGridIndexValid(TPoint(mGrid->QueryColumn(point.x), mGrid->QueryRow(point.y)));
}

bool WordSearchView::OnNormalMouseDown(const TPoint& point) {
  minigame::ResetIdleTime();
  // A press taken by the feedback must not reach the HUD or start a band on the grid.
  if (FeedbackTakesPress(point)) return true;
  if (mHud) mHud->OnMouseDown(point);
  if (mGrid) mGrid->Touch(point);
  return false;
}

bool WordSearchView::OnNormalMouseMove(const TPoint& point) {
  if (FeedbackShowsPopup()) return true;
  if (mHud) mHud->OnMouseMove(point);
  if (!mGrid) return false;
  mGrid->Drag(point);
  // Leaving the grid ends the band just as a release does, so a word dragged past the edge still
  // counts.
  if (!OnGrid(point)) EndBand();
  return false;
}

bool WordSearchView::OnNormalMouseUp(const TPoint& point) {
  // While a popup shows, the release is swallowed and no word is taken from the grid.
  if (FeedbackShowsPopup()) return true;
  EndBand();
  return HudRelease(point);
}
