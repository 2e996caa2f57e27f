/*
 * Runs one pick-a-word puzzle as a small state machine. Load builds the scene, and InitPuzzle
 * shuffles the words onto the lines, finds the answer and fills the three arrays the rest works
 * on: a word and its reply share an index, while the path is reached through the bubble's mLine. A
 * press sets mChosen and enters the revelation, whose timer runs down in the frame step. Its end
 * leads to the over state or to ResetPuzzle, which hands over through game state keys and launches
 * the level again.
 */
#include "game/minigames/lineview.h"

#include <cmath>

#include "core/base/debug.h"
#include "core/base/random.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/script/luaobject.h"
#include "game/core/basewindow.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"
#include "game/core/statekeys.h"
#include "game/hud/feedback.h"
#include "game/hud/gamehud.h"
#include "game/hud/hudservices.h"
#include "game/hud/speechbubble.h"
#include "game/hud/spritetree.h"
#include "game/minigames/minigamefeedback.h"
#include "game/minigames/minigamestate.h"

VODAD_IMPLEMENT_WINDOW(LineView)

namespace {

// Without settings the draw is 0, so a shuffle keeps the order 0, 1, 2 and a drawn answer is word
// 0.
double DrawUnit() {
  Settings* settings = Settings::mInstance__;
  return settings ? settings->GetRandom(true)->RandDouble() : 0.0;
}

std::shared_ptr<TSprite> PlacedSprite(const str& texture, TVec2 at) {
  auto sprite = TSprite::Create(0, TTexture::Get(texture, 0));
  hud::SetSpritePosition(*sprite, at.x, at.y);
  return sprite;
}

TVec2 PointOf(TLuaTable& table, const char* x, const char* y) {
  return TVec2(float(table.GetNumber(x, 0)), float(table.GetNumber(y, 0)));
}

}  // namespace

LineView::LineView() : MiniGameFrame(kSkipAware, kCongratulationLayer) {}

LineView::~LineView() = default;

// ---- load ---------------------------------------------------------------------------------

void LineView::Load(TLuaTable& level) {
  mWinSpeech = level.GetString("win_speech", "");
  mLoseSpeech = level.GetString("lose_speech", "");
  LoadBackground(level);
  LoadHud(level, kHudLayer);
  LoadFeedback(LineFeedback::Create(kFeedbackLayer), level);
  TVec2 character = PointOf(level, "charX", "charY");
  // A charX of 0 counts as not given and drops charY as well: charX 0 with charY 200 still gives
  // (66, 328).
  if (level.GetNumber("charX", 0) == 0) character = TVec2(kCharacterX, kCharacterY);
  mCharacter = PlacedSprite(level.GetString("character", ""), character);
  mRoot->AddChild(mCharacter);
  // Without a puzzle image the paths still lie where it would be.
  mImagePosition = PointOf(level, "imageX", "imageY");
  const str image = level.GetString("puzzleimage", "");
  if (image.length() > 0) {
    mPuzzleImage = PlacedSprite(image, mImagePosition);
    mRoot->AddChild(mPuzzleImage);
  }
  InitPuzzle(level);
  FinishLoad();
  SetState(kNormal);
}

void LineView::InitPuzzle(TLuaTable& level) {
  std::unique_ptr<TLuaTable> pairs = level.GetOwnedTable("pairs");
  std::unique_ptr<TLuaTable> words = level.GetOwnedTable("words");
  // Leaving here keeps mNumPairs at 0, so the loops over the words in the input and hint methods
  // do nothing.
  if (!pairs || !words) return;
  const int size = pairs->GetSize();
  if (size == 0) {
    WriteDbg("LineView: the level has no pairs; there is no puzzle");
    return;
  }
  mNumPairs = size >= kMaxPairs + 1 ? kMaxPairs : size;
  // A null entry still gets a path sprite, because HideWord uses mPath without a check.
  pairs->ForEachEntry([this](int i, TLuaTable* entry) {
    Line& line = mPairs[size_t(i)];
    if (entry) {
      line.mStart = PointOf(*entry, "startX", "startY");
      line.mEnd = PointOf(*entry, "endX", "endY");
    }
    line.mPath = PlacedSprite(entry ? entry->GetString("path", "") : str(), mImagePosition);
    mRoot->AddChild(line.mPath);
  }, mNumPairs);
  // Entry i is the line that word i lies on. The same series goes to both calls below, which puts
  // reply i at the far end of word i's line.
  std::vector<int> lines(size_t(mNumPairs), -1);
  RandSeries(lines.data(), mNumPairs);
  DealWords(*words, lines);
  AddReplies(lines);
  // The answer is matched by displayed text, not by string id, so the bubbles must hold their
  // texts first. A level with an answer text takes no extra random draw.
  std::vector<str> texts;
  for (int i = 0; i < mNumPairs; ++i) texts.push_back(mWords[size_t(i)].mBubble->GetInput());
  const str answerText = hud::Text(level.GetString("answer", ""));
  const double draw = answerText.length() == 0 ? DrawUnit() : 0.0;
  mAnswer = FindAnswer(answerText, texts, draw);
  WriteDbg("LineView: answer %d", mAnswer);
  // All replies were made with the "no" text and all words with the wrong-pick sound; the answer's
  // pair is changed here, once its index is known.
  mReplies[size_t(mAnswer)].mBubble->SetInput(hud::Text(kYes));
  mWords[size_t(mAnswer)].mBubble->SetSound(kCorrectSound, kHoverSound, "");
  for (int i = 0; i < mNumPairs; ++i) mReplies[size_t(i)].mBubble->Skip();
}

std::shared_ptr<SpeechBubble> LineView::MakeBubble(const str& text, int layer, unsigned centred) {
  int columns = 0, rows = 0;
  SpeechBubble::ComputeTileDimensions(columns, rows, text, SpeechBubble::kFont, kBubbleLineHeight, kBubbleTile,
                                      kBubbleColumns);
  auto bubble = SpeechBubble::Create(layer, columns, rows, 0, "", "", "", centred);
  bubble->SetInput(text);
  return bubble;
}

void LineView::DealWords(TLuaTable& words, const std::vector<int>& lines) {
  for (int i = 0; i < mNumPairs; ++i) {
    const int line = lines[size_t(i)];
    auto bubble = MakeBubble(hud::Text(words.GetString(double(i + 1), "")), 0, 1);
    const TVec2 start = mPairs[size_t(line)].mStart;
    // Half the bubble's width and 4 more to the left of the start point. The half is a whole
    // number: a start at 100 and a width of 65 give 100 - 4 - 32 = 64.
    const float x = start.x - 4 - float(bubble->GetWidth() / 2);
    bubble->SetPosition(x, start.y);
    bubble->Skip();
    bubble->SetState(SpeechBubble::kNormal);
    bubble->SetSound(kWrongSound, kHoverSound, "");
    mRoot->AddChild(bubble);
    mWords[size_t(i)] = Bubble{line, bubble};
    WriteDbg("LineView: word %d at (%d, %d)", i, int(start.x), int(start.y));
  }
}

void LineView::AddReplies(const std::vector<int>& lines) {
  const str no = hud::Text(kNo);
  for (int i = 0; i < mNumPairs; ++i) {
    const int line = lines[size_t(i)];
    auto bubble = MakeBubble(no, 0, 1);
    const TVec2 end = mPairs[size_t(line)].mEnd;
    bubble->SetPosition(end.x + float(bubble->GetWidth()) * 0.5f, end.y);
    bubble->ShowBubble(false);
    mRoot->AddChild(bubble);
    mReplies[size_t(i)] = Bubble{line, bubble};
  }
}

// Each value goes to the drawn slot or, when that is taken, to the next free one, wrapping at the
// end. With count 3 and draws 0.5, 0.5, 0.1, value 0 takes slot 1, value 1 finds it taken and
// moves to slot 2, and value 2 takes slot 0, giving 2, 0, 1.
void LineView::RandSeries(int* values, int count) {
  for (int i = 0; i < count; ++i) values[i] = -1;
  for (int i = 0; i < count; ++i) {
    int slot = int(std::trunc(DrawUnit() * count)) % count;
    for (int probes = 1; values[slot] != -1 && probes < count; ++probes) slot = (slot + 1) % count;
    values[slot] = i;
  }
}

int LineView::FindAnswer(const str& answerText, const std::vector<str>& words, double draw) {
  if (words.empty()) return 0;
  const int count = int(words.size());
  // A draw of 0.7 over 4 words gives index 2; the minimum keeps a draw of 1 on the last word.
  if (answerText.length() == 0) return std::min(count - 1, int(std::trunc(draw * count)));
  for (int i = 0; i < count; ++i)
    if (words[size_t(i)] == answerText) return i;
  return 0;
}

// ---- states -------------------------------------------------------------------------------

void LineView::SetState(int state) {
  if (state == kOver) {
    EnterStateOver();
  } else if (state == kRevelation) {
    mState = kRevelation;
    // Needs mChosen set beforehand, since it selects the speech and the one word left showing.
    InitStateRevelation();
  } else {
    mState = kNormal;
  }
}

bool LineView::ShowsFullCongratulation() { return gamestate::GetInt("minigame_won") == 1; }

bool LineView::IsWordShown(int index) const {
  const Bubble& word = mWords[size_t(index)];
  return word.mBubble && word.mBubble->IsVisible();
}

void LineView::HideWord(int index) {
  mWords[size_t(index)].mBubble->SetVisible(false);
  mPairs[size_t(mWords[size_t(index)].mLine)].mPath->SetVisible(false);
  mReplies[size_t(index)].mBubble->SetVisible(false);
}

void LineView::InitStateRevelation() {
  const str id = mChosen == mAnswer ? mWinSpeech : mLoseSpeech;
  str text = hud::Text(id);
  // An id without a text is shown as it stands, so a level may also give the speech itself.
  if (text == kMissingText) text = id;
  mSpeech = MakeBubble(text, kSpeechLayer, 5);
  mSpeech->SetPosition(kSpeechX, kSpeechY);
  mSpeech->Skip();
  mSpeech->Evolve();
  mRoot->AddChild(mSpeech);
  mRevelationTimer = kRevelationMs;
  for (int i = 0; i < mNumPairs; ++i)
    if (i != mChosen) HideWord(i);
  HideSkipWindow();
  WriteDbg("LineView: revelation, %s pick", mChosen == mAnswer ? "right" : "wrong");
}

void LineView::EvolveStateRevelation() {
  if (mRestarting) return;
  // The frame that brings the timer to 0 or below also ends the revelation: at 16 ms a frame, 2500
  // ms end on frame 157.
  if (mRevelationTimer > 0) mRevelationTimer -= hud::FrameTime();
  if (mRevelationTimer > 0) return;
  if (mChosen == mAnswer)
    SetState(kOver);
  else
    ResetPuzzle();
}

int LineView::ScreenTime() const {
  // The nearest enclosing BaseWindow counts, however many windows lie between.
  for (TWindow* window = GetParent(); window; window = window->GetParent())
    if (auto* screen = TWindow::GetCast<BaseWindow>(window)) return screen->mTimeSpent;
  return 0;
}

void LineView::ResetPuzzle() {
  // The keys must be written before the launch, because the new screen reads them in its
  // constructor.
  gamestate::Count("NumResets");
  gamestate::Set("plg_reset", 1);
  // The failed attempt's time goes on counting in the restarted screen.
  gamestate::Set("plg_timespent", ScreenTime());
  // Launched once: the revelation stays on screen until the transition.
  mRestarting = true;
  if (LevelManager* levels = LevelManager::mInstance__) levels->LaunchAgain();
}

void LineView::EvolveStateNormal() {
  // During the revelation the idle time, prompts and HUD are not advanced here.
  if (mState == kRevelation) {
    EvolveStateRevelation();
    return;
  }
  EvolveIdleTime();
  if (mFeedback) mFeedback->Evolve();
  EvolveHud();
}

// Takes the first wrong word still showing, in index order. Once the answer alone is left, nothing
// happens.
void LineView::ActivateGameHint() {
  for (int i = 0; i < mNumPairs; ++i) {
    if (i == mAnswer || !IsWordShown(i)) continue;
    HideWord(i);
    return;
  }
}

// ---- input --------------------------------------------------------------------------------

bool LineView::OnNormalMouseDown(const TPoint& point) {
  if (mState != kNormal) return false;
  minigame::ResetIdleTime();
  // Prompts come before words and words before the HUD, so a press on overlapping items reaches
  // the first taker alone.
  if (FeedbackTakesPress(point)) return true;
  for (int i = 0; i < mNumPairs; ++i) {
    if (!IsWordShown(i) || !mWords[size_t(i)].mBubble->OnMouseDown(point)) continue;
    mChosen = i;
    // Set at the press, before the speech has run.
    if (i == mAnswer) gamestate::Set("minigame_won", 1);
    SetState(kRevelation);
    return true;
  }
  return HudTakesPress(point);
}

bool LineView::OnNormalMouseMove(const TPoint& point) {
  if (mState != kNormal) return false;
  if (FeedbackShowsPopup()) return true;
  bool reacted = false;
  // No early exit: each shown bubble must get the move, including one the pointer has just left.
  for (int i = 0; i < mNumPairs; ++i)
    if (IsWordShown(i) && mWords[size_t(i)].mBubble->OnMouseMove(point)) reacted = true;
  if (reacted) return true;
  if (mHud) mHud->OnMouseMove(point);
  return false;
}

bool LineView::OnNormalMouseUp(const TPoint& point) {
  if (mState != kNormal) return false;
  if (FeedbackShowsPopup()) return true;
  for (int i = 0; i < mNumPairs; ++i)
    if (IsWordShown(i) && mWords[size_t(i)].mBubble->OnMouseUp(point)) return true;
  return HudRelease(point);
}
