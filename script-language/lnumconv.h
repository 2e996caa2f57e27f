// Number conversions shared by the string and pack libraries.
#ifndef VODAD_LNUMCONV_H
#define VODAD_LNUMCONV_H

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "lua.h"

// Truncates toward zero; values outside the 32-bit range and NaN give the lowest integer,
// as the shipped processor's conversion does, without undefined behaviour.
inline int32_t luaN_toint32(lua_Number d) {
  if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
  return (int32_t)d;
}

// Truncates toward zero and saturates: negatives give 0, large values 4294967295, NaN 2^31.
inline uint32_t luaN_touint32(lua_Number d) {
  if (d != d) return 2147483648u;
  if (d <= 0) return 0;
  if (d >= 4294967295.0) return 4294967295u;
  return (uint32_t)d;
}

// Single precision; values beyond its range become infinities rather than undefined.
inline float luaN_tofloat(lua_Number d) {
  if (d > FLT_MAX) return (float)INFINITY;
  if (d < -FLT_MAX) return -(float)INFINITY;
  return (float)d;
}

#endif
