/*
 * Builds the two text fields of the display and the markable objects. SpotHud turns numbers into
 * text one digit at a time and keeps no number itself, so its owner must pass each new value in.
 * SpotObject is a plain sprite until Mark hangs a marker under it.
 */
#include "game/minigames/spotpieces.h"

#include <cstdint>

#include "core/render/texture.h"
#include "core/text/textsprite.h"
#include "game/hud/spritetree.h"

namespace {

std::shared_ptr<TTextSprite> MakeText(const char* text, float x, float y) {
  auto sprite = TTextSprite::Create(64, 24, 0, "", 10, TColor(0, 0, 0, 1), 0);
  sprite->SetLineHeight(20);
  sprite->SetFlags(5);
  sprite->SetTexture(TTexture::Get(SpotHud::kBackground, 0));
  sprite->SetText(text);
  hud::SetSpritePosition(*sprite, x, y);
  return sprite;
}

}  // namespace

// ---- display ------------------------------------------------------------------------------

int SpotHud::ClassId() { return int(reinterpret_cast<intptr_t>(&SpotHud::ClassId) & 0x7fffffff); }

SpotHud::SpotHud(int layer) : TSprite(layer) {
  // Both texts are placeholders until the owner sets real values.
  mTimeText = MakeText("00:00", 100, 60);
  mCountText = MakeText("3", 250, 60);
  AddChild(mTimeText);
  AddChild(mCountText);
}

SpotHud::~SpotHud() = default;

std::shared_ptr<SpotHud> SpotHud::Create(int layer) { return std::make_shared<SpotHud>(layer); }

str SpotHud::DigitToString(unsigned digit) { return str::getFormatted("%u", digit > 8 ? 9u : digit); }

str SpotHud::GetDecaDigit(unsigned value) { return DigitToString((value % 100) / 10); }

str SpotHud::GetUnitDigit(unsigned value) { return DigitToString(value % 10); }

void SpotHud::SetTimeRemaining(unsigned ms) {
  const unsigned seconds = ms / 1000;
  // Holds the whole time in hundredths; the digit helpers drop all but the last two digits. 12345
  // ms gives 12 seconds and 1234 hundredths, hence "12:34".
  const unsigned hundredths = ms / 10;
  mTimeText->SetText(GetDecaDigit(seconds) + GetUnitDigit(seconds) + ":" + GetDecaDigit(hundredths) +
                     GetUnitDigit(hundredths));
}

void SpotHud::SetNumRemaining(unsigned count) {
  // 12 reads "12", while 7 gets an empty prefix and reads "7" rather than "07".
  str text = count > 9 ? GetDecaDigit(count) : str();
  mCountText->SetText(text + GetUnitDigit(count));
}

// ---- objects ------------------------------------------------------------------------------

int SpotObject::ClassId() { return int(reinterpret_cast<intptr_t>(&SpotObject::ClassId) & 0x7fffffff); }

SpotObject::SpotObject(int layer) : TSprite(layer) {}

SpotObject::~SpotObject() = default;

std::shared_ptr<SpotObject> SpotObject::Create(int layer, std::shared_ptr<TTexture> texture) {
  auto object = std::make_shared<SpotObject>(layer);
  object->SetTexture(std::move(texture));
  return object;
}

void SpotObject::SetPosition(int x, int y) { hud::SetSpritePosition(*this, float(x), float(y)); }

void SpotObject::Mark() {
  mMarked = true;
  // Each call adds one more child, so an object is to be marked once; SpotView keeps to this by
  // skipping marked pairs.
  mMarker = TSprite::Create(0, TTexture::Get(kMarker, 0));
  AddChild(mMarker);
}
