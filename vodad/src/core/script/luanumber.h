#pragma once
// Script numbers (Lua's doubles) to engine integers: the one conversion at
// the Lua boundary, used by every style, table and argument read. NaN reads
// as 0, values beyond the type's range are held to its ends and fractions
// are cut toward zero, so no script value makes a conversion undefined.
//
//   int frame = LuaNumberToInt(lua_tonumber(L, 1));
//   uint32_t ms = LuaNumberTo<uint32_t>(delay, 0, 0xFFFFFFFEu);
#include <cmath>
#include <limits>
#include <type_traits>

template <class I>
I LuaNumberTo(double value) {
  static_assert(std::is_integral_v<I>, "script numbers convert to integer types");
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  if (value >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  return static_cast<I>(value);
}

// The same, then held to low .. high.
template <class I>
I LuaNumberTo(double value, I low, I high) {
  I converted = LuaNumberTo<I>(value);
  return converted < low ? low : converted > high ? high : converted;
}

inline int LuaNumberToInt(double value) { return LuaNumberTo<int>(value); }
