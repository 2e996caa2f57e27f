/*
 * Types a paragraph by moving a byte cursor through mInput, a working copy of it, and appending
 * what it passes to mOutput, the text on show. Evolve keeps the pace, and TypeOne does one step:
 * UpdateText handles the character, AdvanceCursor moves on. At a blank the filler's word is
 * spliced into mInput over the '@' and then typed like other text; without a filler the story
 * stops until PushFiller supplies one. Restart puts the paragraph back into mInput, so fillers
 * that were kept are spliced in afresh on the next run.
 */
#include "game/minigames/writestory.h"

#include <cmath>

#include "core/base/debug.h"
#include "core/base/random.h"
#include "core/platform/platform.h"
#include "core/render/sprite.h"
#include "game/core/settings.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/minigames/utf8text.h"
#include "game/minigames/writefiller.h"

int WriteStory::ClassId() { return int(reinterpret_cast<intptr_t>(&WriteStory::ClassId) & 0x7fffffff); }

namespace {

// The typing sound's index: one of three with equal chance.
int DrawTypeSound() {
  Settings* settings = Settings::mInstance__;
  const double unit = settings ? settings->GetRandom(true)->RandDouble() : 0.0;
  // A unit of 0.7 gives 2.1 and so index 2; the clamp below keeps even a unit of 1.0 inside the
  // table of three.
  const int index = int(std::trunc(unit * 3));
  return index < 0 ? 0 : index > 2 ? 2 : index;
}

}  // namespace

WriteStory::WriteStory(int layer) : TTextSprite(50, 20, layer) { SetFont(kFont); }

WriteStory::~WriteStory() = default;

std::shared_ptr<WriteStory> WriteStory::Create(int layer, std::shared_ptr<TTexture> background, unsigned width,
                                               unsigned height, str paragraphId, unsigned capacity) {
  auto story = std::make_shared<WriteStory>(layer);
  story->mBackdrop = TSprite::Create(-1, std::move(background));
  story->mBackdrop->SetVisible(false);
  story->AddChild(story->mBackdrop);
  story->SetLineHeight(kLineHeight);
  story->SetTextRect(width, height);
  story->SetFlags(0);
  story->UpdateSprite();
  story->mCapacity = int(capacity);
  story->mFillers.assign(capacity, nullptr);
  story->mPushed.assign(capacity, str());
  story->mParagraphId = paragraphId;
  story->mParagraph = hud::Text(paragraphId);
  story->mInput = story->mParagraph;
  story->Reset();
  return story;
}

void WriteStory::SetPosition(int x, int y) { hud::SetSpritePosition(*this, float(x), float(y)); }

void WriteStory::UpdateSprite() { SetTextRect(GetTextWidth(), GetTextHeight()); }

const str& WriteStory::WordOf(const std::shared_ptr<WriteFiller>& filler) {
  static const str kNone;
  return filler ? filler->GetWord() : kNone;
}

void WriteStory::Show(const str& text) { SetText(text); }

// ---- typing -------------------------------------------------------------------------------

void WriteStory::Evolve() {
  if (mWaiting) return;
  if (mDelay > 0) {
    const uint32_t now = TPlatform::Timer();
    mDelay -= int(now - mStamp);
    mStamp = now;
  }
  if (mDelay > 0) return;
  // The overshoot is dropped: a delay that ran down to -20 starts again at 48, so a slow frame
  // still types one character at most.
  mDelay = kTypeDelayMs;
  if (mCursor < int(mInput.length())) {
    if (!mTypedSinceRestart) {
      mTypedSinceRestart = true;
      WriteDbg("WriteStory: typing after %u ms", unsigned(mStamp - mRestartTime));
    }
    TypeOne(true);
  } else {
    // Reached one delay after the last character, not together with it.
    mDone = true;
  }
}

void WriteStory::TypeOne(bool sound) {
  UpdateText(sound);
  AdvanceCursor();
}

void WriteStory::AdvanceCursor() {
  if (mHoldCursor) {
    mHoldCursor = false;
    return;
  }
  mCursor += int(utf8text::CodePointBytes(mInput, unsigned(mCursor)));
}

bool WriteStory::UpdateText(bool sound) {
  const unsigned at = unsigned(mCursor);
  const unsigned bytes = utf8text::CodePointBytes(mInput, at);
  if (bytes == 0) return true;
  if (mInput[at] != kBlank || mNextBlank >= mCapacity) {
    mOutput += mInput.substr(at, int(bytes));
    Show(mOutput);
    if (sound) hud::PlaySound(kTypeSounds[DrawTypeSound()]);
    return true;
  }
  const std::shared_ptr<WriteFiller>& filler = mFillers[size_t(mNextBlank)];
  if (!filler || !filler->HasWord()) {
    // AdvanceCursor still steps past the '@' after this, so the cursor is where AppendInput
    // expects it when PushFiller comes.
    mWaiting = true;
    WriteDbg("WriteStory: waits at blank %d", mNextBlank);
    return true;
  }
  // Step past the '@' for AppendInput, which leaves the cursor on the
  // word's first character; the caller's step then stays there.
  mCursor += 1;
  AppendInput(filler->GetWord());
  mNextBlank += 1;
  mHoldCursor = true;
  return true;
}

// Needs the cursor one past the '@'. With "a @ b", cursor 3 and the text "cat", the input becomes
// "a cat b" and the cursor goes back to 2, the 'c'.
void WriteStory::AppendInput(const str& text) {
  if (mCursor < 1) return;
  const unsigned blank = unsigned(mCursor - 1);
  mInput = mInput.substr(0, int(blank)) + text + mInput.substr(unsigned(mCursor));
  mCursor -= 1;
}

void WriteStory::FastForward() {
  while (!mWaiting && mCursor < int(mInput.length())) TypeOne(false);
  // What was to come after the first pause has been typed.
  mDelay = kTypeDelayMs;
  // Keeps Evolve from logging a first character for this run.
  mTypedSinceRestart = true;
}

// ---- fillers ------------------------------------------------------------------------------

bool WriteStory::PushFiller(std::shared_ptr<WriteFiller> filler) {
  if (!mWaiting || GetNumFilled() >= mCapacity) return false;
  const int index = GetFreeFillerIndex();
  // A word-less filler would close the blank without filling it.
  if (index < 0 || !filler || !filler->HasWord()) return false;
  const str word = filler->GetWord();
  mFillers[size_t(index)] = std::move(filler);
  AppendInput(word);
  mWaiting = false;
  // No mHoldCursor here, unlike in UpdateText: this runs outside TypeOne, so no cursor step
  // follows the splice.
  mNextBlank += 1;
  mStamp = TPlatform::Timer();
  return true;
}

// While the story waits this is the blank it waits at, because typing gets past a blank only if
// its filler has a word. Later blanks may already be filled after ClearWrongFillers.
int WriteStory::GetFreeFillerIndex() const {
  for (int i = 0; i < mCapacity; ++i)
    if (WordOf(mFillers[size_t(i)]).length() == 0) return i;
  return -1;
}

int WriteStory::GetNumFilled() const {
  int filled = 0;
  for (const auto& filler : mFillers)
    if (WordOf(filler).length() > 0) ++filled;
  return filled;
}

void WriteStory::ClearAllFillers() {
  for (auto& filler : mFillers) filler.reset();
}

void WriteStory::ClearWrongFillers(const str* answers, int count) {
  if (count != mCapacity) return;
  Restart();
  for (int i = 0; i < count; ++i) {
    std::shared_ptr<WriteFiller>& filler = mFillers[size_t(i)];
    if (!filler || !(filler->GetWord() == answers[i])) filler.reset();
  }
}

void WriteStory::Reset() {
  Restart();
  ClearAllFillers();
}

// Leaves the fillers alone; Reset and ClearWrongFillers decide which of them go. Pushed texts are
// forgotten by setting their count to 0.
void WriteStory::Restart() {
  mOutput = str();
  mDelay = kStartDelayMs;
  mWaiting = false;
  mCursor = 0;
  mNextBlank = 0;
  mHoldCursor = false;
  Show(mOutput);
  mDone = false;
  mInput = mParagraph;
  mNumPushed = 0;
  mStamp = mRestartTime = TPlatform::Timer();
  mTypedSinceRestart = false;
}

// ---- the paragraph with given texts -------------------------------------------------------

bool WriteStory::PushText(const str& text) {
  if (mNumPushed >= mCapacity) return false;
  mPushed[size_t(mNumPushed++)] = text;
  return true;
}

void WriteStory::GenerateFromOutputText() {
  str output;
  int blank = 0;
  for (unsigned i = 0; i < mParagraph.length(); ++i) {
    // Going byte by byte is enough here, since the '@' byte never occurs inside a multi-byte UTF-8
    // character.
    if (mParagraph[i] != kBlank || blank >= mCapacity) {
      output += mParagraph[i];
      continue;
    }
    // With capacity 2 and only "cat" pushed, "@ and @" becomes "cat and AAAAA".
    output += blank < mNumPushed ? mPushed[size_t(blank)] : str(kMissingText);
    ++blank;
  }
  mOutput = output;
  Show(mOutput);
}
