// The settings service's number and time texts and its nested metric timers,
// which live in the game-state store.
#include <cstdlib>
#include <string>

#include "core/base/gamestate.h"
#include "core/files/stringtable.h"
#include "core/platform/platform.h"
#include "game/core/settings.h"

namespace {

// Stands in where the formatting runs without a platform (tools, tests).
constexpr const char* kFallbackDelimiter = ",";

str TwoDigits(int value) { return str::getFormatted("%02d", value); }

}  // namespace

str Settings::IntToStr(int n) {
  TGameState* state = TGameState::GetInstance();
  if (!state) return str::getFormatted("%d", n);
  // The key keeps the last number converted, which scripts may read.
  state->SetState("settings_convert", n);
  return state->GetState("settings_convert");
}

str Settings::HourMinuteSecond(int ms) {
  int hours = ms / 3600000;
  if (hours > 99) hours = 99;
  int minutes = (ms % 3600000) / 60000;
  int seconds = (ms % 60000) / 1000;
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

str Settings::FormatNumber(int value, int widthTemplate) {
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return FormatNumber(value, widthTemplate, strings ? strings->GetString("mil_delimiter") : str(kFallbackDelimiter));
}

str Settings::FormatNumber(int value, int widthTemplate, str delimiter) {
  // In 64 bits, so that the smallest int has an absolute value.
  std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
  size_t width = std::to_string(widthTemplate).size();
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  else digits = digits.substr(digits.size() - width);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.append(delimiter.c_str(), delimiter.length());
    grouped += digits[i];
  }
  size_t first = grouped.find_first_of("123456789");
  return first == std::string::npos ? str() : str(grouped.c_str() + first);
}

void Settings::SetMetricTimer(str name, bool start) {
  TGameState* state = TGameState::GetInstance();
  if (!state) return;
  str counterKey = name + "_started";
  int counter = state->GetState(counterKey).to_int();
  if (start) {
    if (counter > 0) {
      ++counter;
    } else {
      state->SetState(name, 1);
      counter = 1;
    }
    state->SetState(counterKey, counter);
    return;
  }
  if (counter > 0) {
    state->SetState(counterKey, counter - 1);
    if (counter - 1 > 0) return;
  }
  state->SetState(name, 0);
}
