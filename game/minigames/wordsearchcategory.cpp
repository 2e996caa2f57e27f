/*
 * Lays out one category's title, word sprites and tick boxes, and keeps the words in parallel
 * arrays where the first mNumWords slots are in use. Showing a word only sets its sprite visible;
 * Evolve then raises its alpha frame by frame. Changes to the word count end in SetTitle, which
 * rebuilds the title from the count and the name.
 */
#include "game/minigames/wordsearchcategory.h"

#include <algorithm>
#include <cstdint>

#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/core/statekeys.h"
#include "game/hud/hudservices.h"
#include "game/hud/spritetree.h"
#include "game/minigames/utf8text.h"

namespace {

constexpr unsigned kLeftTop = 4;
constexpr const char* kCountKey = "wordsearch_num_word";
const TColor kBlack(0, 0, 0, 1);

// A word may be dragged from either end, so a found "tac" matches "Cat": both are lowered, then
// one is reversed.
bool SameWord(const str& found, const str& word) {
  const str lower = utf8text::Lower(word);
  const str wanted = utf8text::Lower(found);
  return lower == wanted || lower == utf8text::Reverse(wanted);
}

}  // namespace

int WordSearchCategory::ClassId() {
  // The function's own address serves as the id, and the mask keeps it from being negative.
  return int(reinterpret_cast<intptr_t>(&WordSearchCategory::ClassId) & 0x7fffffff);
}

WordSearchCategory::WordSearchCategory(int layer) : TSprite(layer) {}

WordSearchCategory::~WordSearchCategory() = default;

std::shared_ptr<WordSearchCategory> WordSearchCategory::Create(int layer, str name, const str* words, int count,
                                                               int width, int height) {
  auto category = std::make_shared<WordSearchCategory>(layer);
  // The size must be set before Init, which derives the column width and line height from it.
  category->mSize = TVec2(float(width), float(height));
  category->Init(name, words, count);
  return category;
}

str WordSearchCategory::ReverseWord(const str& word) { return utf8text::Reverse(word); }

void WordSearchCategory::SetTitle() {
  // All categories share this key, so the count is written right before it is read back.
  gamestate::Set(kCountKey, mNumWords);
  const str& name = mNumWords == 1 && mNameForOne.length() ? mNameForOne : mName;
  mTitle->SetText(gamestate::Get(kCountKey) + " " + name);
}

void WordSearchCategory::SetNameForOne(str name) {
  mNameForOne = name;
  if (mTitle) SetTitle();
}

void WordSearchCategory::Init(str name, const str* words, int count) {
  // Without words no title is created, which is why SetNameForOne tests mTitle.
  if (count <= 0 || !words) return;
  mName = name;
  mNumWords = std::min(count, kMaxWords);
  const int columnWidth = int(0.5f * mSize.x);
  const int lineHeight = int(0.25f * mSize.y);
  // Rounding up gives the left column the odd word: five words make three rows, with words 0 to 2
  // on the left and 3 and 4 on the right.
  const int rows = (mNumWords + 1) / 2;
  const int rowStep = lineHeight + 2;
  mTitle = TTextSprite::Create(unsigned(mSize.x), unsigned(2 * lineHeight), kLeftTop, kFont, unsigned(lineHeight - 1),
                               kBlack, 0);
  hud::SetSpritePosition(*mTitle, -20, -5);
  AddChild(mTitle);
  SetTitle();
  for (int i = 0; i < mNumWords; ++i) {
    mWords[size_t(i)] = words[i];
    auto text = TTextSprite::Create(unsigned(columnWidth), unsigned(lineHeight), kLeftTop, kFont, unsigned(lineHeight),
                                    kBlack, 0);
    text->SetText(words[i]);
    text->SetVisible(false);
    text->mSpec.mAlpha = 0;
    auto tick = TSprite::Create(0, TTexture::Get(kTickUp, 0));
    tick->mSpec.mAlpha = 1;
    tick->mSpec.mMatrix.Scale(0.5f);
    const float x = i < rows ? 0.0f : 0.5f * mSize.x + 8;
    const float y = float(20 + (i % rows) * rowStep);
    hud::SetSpritePosition(*tick, x, y);
    hud::SetSpritePosition(*text, x + 10, y);
    AddChild(text);
    AddChild(tick);
    mWordTexts[size_t(i)] = text;
    mTickBoxes[size_t(i)] = tick;
  }
}

void WordSearchCategory::FadeWord(int index, bool show) {
  if (index < 0 || index >= mNumWords) return;
  TTextSprite& text = *mWordTexts[size_t(index)];
  text.SetVisible(show);
  // Hiding resets the alpha, so the next showing fades in from the start. Showing leaves it alone,
  // so a word already in view does not flicker.
  if (!show) text.mSpec.mAlpha = 0;
}

bool WordSearchCategory::ShowAWord() {
  for (int i = 0; i < mNumWords; ++i) {
    if (mWordTexts[size_t(i)]->IsVisible()) continue;
    FadeWord(i, true);
    return true;
  }
  return false;
}

void WordSearchCategory::ShowAllWords() {
  for (int i = 0; i < mNumWords; ++i) FadeWord(i, true);
}

void WordSearchCategory::Evolve() {
  const float gain = float(hud::FrameTime()) * kFadePerMs;
  for (int i = 0; i < mNumWords; ++i) {
    TTextSprite& text = *mWordTexts[size_t(i)];
    if (text.IsVisible() && text.mSpec.mAlpha < 1) text.mSpec.mAlpha = std::min(1.0f, text.mSpec.mAlpha + gain);
  }
}

void WordSearchCategory::MarkFound(const str& word) {
  for (int i = 0; i < mNumWords; ++i) {
    if (!SameWord(word, mWords[size_t(i)])) continue;
    mTickBoxes[size_t(i)]->SetTexture(TTexture::Get(kTickDown, 0));
    FadeWord(i, true);
    return;
  }
}

// Matches the exact bytes, unlike MarkFound. Only words and their texts move down a slot;
// visibility and alpha stay with the slot, so removing the shown first word reveals the next one
// in its place.
bool WordSearchCategory::RemoveWord(const str& word) {
  int found = -1;
  for (int i = 0; i < mNumWords && found == -1; ++i)
    if (mWords[size_t(i)] == word) found = i;
  if (found == -1) return false;
  for (int i = found; i + 1 < mNumWords; ++i) {
    mWords[size_t(i)] = mWords[size_t(i + 1)];
    mWordTexts[size_t(i)]->SetText(mWordTexts[size_t(i + 1)]->GetText());
  }
  --mNumWords;
  if (mNumWords == 0) SetVisible(false);
  // After the decrement mNumWords is the index of the slot that fell free, so this hides its tick
  // box.
  mTickBoxes[size_t(mNumWords)]->SetVisible(false);
  SetTitle();
  return true;
}
