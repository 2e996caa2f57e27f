// The math library.
#include <cmath>
#include <cstdlib>

#include "lauxlib.h"
#include "lualib.h"

namespace {

const double kPi = 3.14159265358979323846;
// Radians per degree: deg divides by it and rad multiplies, so pi becomes 180 and back.
const double kRadians = kPi / 180.0;

lua_Number Arg(lua_State* L, int n) { return luaL_checknumber(L, n); }

// Defines one function of a single argument. The expression refers to x, which is read and checked
// once.
#define MATH_FN1(name, expr)          \
  int math_##name(lua_State* L) {     \
    lua_Number x = Arg(L, 1);         \
    lua_pushnumber(L, (expr));        \
    return 1;                         \
  }

MATH_FN1(abs, fabs(x))
MATH_FN1(sin, sin(x))
MATH_FN1(cos, cos(x))
MATH_FN1(tan, tan(x))
MATH_FN1(asin, asin(x))
MATH_FN1(acos, acos(x))
MATH_FN1(atan, atan(x))
MATH_FN1(ceil, ceil(x))
MATH_FN1(floor, floor(x))
MATH_FN1(sqrt, sqrt(x))
MATH_FN1(log, log(x))
MATH_FN1(log10, log10(x))
MATH_FN1(exp, exp(x))
MATH_FN1(deg, x / kRadians)
MATH_FN1(rad, x * kRadians)

int math_atan2(lua_State* L) {
  lua_pushnumber(L, atan2(Arg(L, 1), Arg(L, 2)));
  return 1;
}

// The result takes the sign of the first argument: mod(-5, 3) is -2, not 1.
int math_mod(lua_State* L) {
  lua_pushnumber(L, fmod(Arg(L, 1), Arg(L, 2)));
  return 1;
}

int math_pow(lua_State* L) {
  lua_pushnumber(L, pow(Arg(L, 1), Arg(L, 2)));
  return 1;
}

// Splits a number into a fraction and a power of two: 8 gives 0.5 and 4, since 0.5 * 2^4 = 8.
// math_ldexp joins them again.
int math_frexp(lua_State* L) {
  int e;
  lua_pushnumber(L, frexp(Arg(L, 1), &e));
  lua_pushnumber(L, e);
  return 2;
}

int math_ldexp(lua_State* L) {
  lua_pushnumber(L, ldexp(Arg(L, 1), luaL_checkint(L, 2)));
  return 1;
}

// The least (or greatest) of the arguments.
int Extreme(lua_State* L, bool greatest) {
  int n = lua_gettop(L);
  // At least one argument is required, as reading the first raises an error when it is missing.
  // Comparisons with NaN are false, so a NaN in first place stays the result and a later one is
  // passed over.
  lua_Number best = Arg(L, 1);
  for (int i = 2; i <= n; i++) {
    lua_Number d = Arg(L, i);
    if (greatest ? d > best : d < best) best = d;
  }
  lua_pushnumber(L, best);
  return 1;
}

int math_min(lua_State* L) { return Extreme(L, false); }
int math_max(lua_State* L) { return Extreme(L, true); }

// No argument gives a number from 0 up to but not including 1; one or two arguments select an
// integer range with both ends included.
int math_random(lua_State* L) {
  // The remainder keeps the value below 1 whatever RAND_MAX is.
  lua_Number r = (lua_Number)(rand() % RAND_MAX) / (lua_Number)RAND_MAX;
  switch (lua_gettop(L)) {
    case 0: lua_pushnumber(L, r); break;
    case 1: {
      int u = luaL_checkint(L, 1);
      luaL_argcheck(L, 1 <= u, 1, "interval is empty");
      // With r = 0.5 and u = 6 this is floor(3) + 1 = 4. As r stays below 1, the result does not
      // reach u + 1.
      lua_pushnumber(L, (int)floor(r * u) + 1);
      break;
    }
    case 2: {
      int l = luaL_checkint(L, 1);
      int u = luaL_checkint(L, 2);
      luaL_argcheck(L, l <= u, 2, "interval is empty");
      // The number of possible values is u - l + 1: from -2 to 5 there are 8, and r = 0.5 gives 4
      // - 2 = 2.
      lua_pushnumber(L, (int)floor(r * ((lua_Number)u - l + 1)) + l);
      break;
    }
    default: return luaL_error(L, "wrong number of arguments");
  }
  return 1;
}

int math_randomseed(lua_State* L) {
  // The generator state belongs to the C library, so it is shared by the whole process and not
  // kept per Lua state.
  srand((unsigned)luaL_checkint(L, 1));
  return 0;
}

const luaL_reg kMathLib[] = {
    {"abs", math_abs},     {"sin", math_sin},     {"cos", math_cos},     {"tan", math_tan},
    {"asin", math_asin},   {"acos", math_acos},   {"atan", math_atan},   {"atan2", math_atan2},
    {"ceil", math_ceil},   {"floor", math_floor}, {"mod", math_mod},     {"frexp", math_frexp},
    {"ldexp", math_ldexp}, {"sqrt", math_sqrt},   {"min", math_min},     {"max", math_max},
    {"log", math_log},     {"log10", math_log10}, {"exp", math_exp},     {"deg", math_deg},
    {"pow", math_pow},     {"rad", math_rad},     {"random", math_random}, {"randomseed", math_randomseed},
    {nullptr, nullptr}};

}  // namespace

int luaopen_math(lua_State* L) {
  luaL_openlib(L, LUA_MATHLIBNAME, kMathLib, 0);
  lua_pushliteral(L, "pi");
  lua_pushnumber(L, kPi);
  lua_settable(L, -3);
  // The global __pow is the very function math.pow.
  lua_pushliteral(L, "__pow");
  lua_pushliteral(L, "pow");
  // Replaces the key "pow" with the function and leaves "__pow" below it, ready for the store into
  // the globals.
  lua_rawget(L, -3);
  lua_settable(L, LUA_GLOBALSINDEX);
  return 1;
}
