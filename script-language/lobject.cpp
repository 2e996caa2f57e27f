/*
 * Holds the helpers for values that the rest of the interpreter shares: compact size encoding, raw
 * comparison, text to number conversion, message formatting and chunk names for messages. The two
 * number parsers return 1 on success and leave the result untouched on failure. The formatting
 * functions build their text on the Lua stack and leave it there, so the caller decides how long
 * it lives.
 */
#include "lobject.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lstring.h"
#include "lvm.h"

const TObject luaO_nilobject = {LUA_TNIL, {nullptr}};

// Packs a size into a small float with the mantissa in the low three bits and the exponent above.
// Halving rounds up, so the decoded size is not too small: 13 becomes 7 with exponent 1, encoded
// as 15, which fb2int turns into 14.
int luaO_int2fb(unsigned int x) {
  int m = 0;
  while (x >= (1 << 3)) {
    x = (x + 1) >> 1;
    m++;
  }
  return (m << 3) | (int)x;
}

// No conversion and no metamethods: values with different tags are unequal, so an 8-bit string
// does not equal a wide one. Strings compare by address like other objects, and NaN is not equal
// to itself.
int luaO_rawequalObj(const TObject* t1, const TObject* t2) {
  if (t1->tt != t2->tt) return 0;
  switch (t1->tt) {
    case LUA_TNIL: return 1;
    case LUA_TNUMBER: return nvalue(t1) == nvalue(t2);
    case LUA_TBOOLEAN: return bvalue(t1) == bvalue(t2);
    case LUA_TLIGHTUSERDATA: return pvalue(t1) == pvalue(t2);
    default: return gcvalue(t1) == gcvalue(t2);
  }
}

int luaO_str2d(const char* s, lua_Number* result) {
  char* endptr;
  lua_Number res = strtod(s, &endptr);
  if (endptr == s) return 0;
  // When strtod stops at the x, the text is read again from the start as hexadecimal. The end
  // check below still refuses something like "10x".
  if (*endptr == 'x' || *endptr == 'X') res = (lua_Number)strtoul(s, &endptr, 16);
  while (*endptr == ' ' || (*endptr >= 9 && *endptr <= 13)) endptr++;
  // Only blanks may follow the number, so "12 " is accepted and "12a" is not.
  if (*endptr != '\0') return 0;
  *result = res;
  return 1;
}

static bool wdigit(lua_WChar c) { return c >= '0' && c <= '9'; }
static int whexval(lua_WChar c) {
  if (wdigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
static bool wspace(lua_WChar c) { return c == ' ' || (c >= 9 && c <= 13); }

// Digit-by-digit conversion of wide text; see the hex-point and decimal forms.
int luaO_wstr2d(const lua_WChar* s, lua_Number* result) {
  const lua_WChar* p = s;
  // The exponent applies to base 10 in the decimal form and to base 2 in the hexadecimal one.
  double value = 0, fraction = 0, scale = 1, base = 10;
  uint32_t exponent = 0;
  bool negative = false, negexp = false;
  // Entered with p on the exponent letter; reads an optional sign and then the digits.
  auto readExponent = [&]() {
    p++;
    if (*p == '+' || *p == '-') negexp = (*p++ == '-');
    while (wdigit(*p)) exponent = exponent * 10u + (uint32_t)(*p++ - '0');
  };
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    base = 2;
    for (int d; (d = whexval(*p)) >= 0; p++) value = value * 16 + d;
    if (*p == '.') {
      p++;
      for (int d; (d = whexval(*p)) >= 0; p++) {
        // Each digit after the point weighs a sixteenth of the one before. 0x1.8p1 is 1 + 8/16 =
        // 1.5, and the exponent doubles it to 3.
        scale *= 1.0 / 16;
        fraction += d * scale;
      }
      if (*p == 'p' || *p == 'P') readExponent();
    }
  } else {
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    while (wdigit(*p)) value = value * 10 + (*p++ - '0');
    if (*p == '.') {
      p++;
      while (wdigit(*p)) {
        scale /= 10;
        fraction += (*p++ - '0') * scale;
      }
    }
    if (*p == 'e' || *p == 'E') readExponent();
  }
  if (p == s) return 0;
  double r = value + fraction;
  if (exponent != 0) {
    double f = pow(base, (double)exponent);
    // A negative exponent divides by the positive power, so 1e-2 is computed as 1 / 100.
    r = negexp ? r / f : r * f;
  }
  if (negative) r = -r;
  while (wspace(*p)) p++;
  if (*p != 0) return 0;
  *result = r;
  return 1;
}

static void pushstr(lua_State* L, const char* str) {
  setsvalue(L->top, luaS_new(L, str));
  incr_top(L);
}

// Pushes the pieces of the message and joins them at the end. Each directive adds two, the text
// before it and its value: "a%db" with 5 pushes "", "a", 5 and "b", so n is 3 and 4 pieces are
// joined.
const char* luaO_pushvfstring(lua_State* L, const char* fmt, va_list argp) {
  int n = 1;
  pushstr(L, "");
  for (;;) {
    const char* e = strchr(fmt, '%');
    if (e == nullptr) break;
    setsvalue(L->top, luaS_newlstr(L, fmt, e - fmt));
    incr_top(L);
    switch (*(e + 1)) {
      case 's': {
        const char* s = va_arg(argp, char*);
        pushstr(L, s ? s : "(null)");
        break;
      }
      case 'c': {
        char buff[2];
        buff[0] = (char)va_arg(argp, int);
        buff[1] = '\0';
        pushstr(L, buff);
        break;
      }
      case 'd': {
        // Numbers are pushed as such; the concatenation turns them into text.
        setnvalue(L->top, (lua_Number)va_arg(argp, int));
        incr_top(L);
        break;
      }
      case 'f': {
        setnvalue(L->top, (lua_Number)va_arg(argp, double));
        incr_top(L);
        break;
      }
      case '%': pushstr(L, "%"); break;
      default: {
        char buff[3] = {'%', *(e + 1), '\0'};
        pushstr(L, buff);
        break;
      }
    }
    n += 2;
    fmt = e + 2;
  }
  pushstr(L, fmt);
  luaV_concat(L, n + 1, (int)(L->top - L->base) - 1);
  // The joined string replaces the lowest piece, so dropping n slots leaves it on top. The
  // returned pointer is good while that string stays alive.
  L->top -= n;
  return svalue(L->top - 1);
}

const char* luaO_pushfstring(lua_State* L, const char* fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  const char* msg = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return msg;
}

// The first character of the source selects the form: = gives the rest literally, @ marks a file
// name, and anything else is source text shown as [string "..."].
void luaO_chunkid(char* out, const char* source, int bufflen) {
  if (*source == '=') {
    strncpy(out, source + 1, bufflen);
    out[bufflen - 1] = '\0';
  } else if (*source == '@') {
    source++;
    // Reserves room for the decoration. With a buffer of 80 this leaves 72, and a longer name
    // keeps its last 72 characters after "...", since the end of a path tells more.
    bufflen -= (int)sizeof(" `...' ");
    int l = (int)strlen(source);
    strcpy(out, "");
    if (l > bufflen) {
      source += (l - bufflen);
      strcat(out, "...");
    }
    strcat(out, source);
  } else {
    // Only the first line is shown, and "..." is added when something was cut, so "x=1\ny=2"
    // appears as [string "x=1..."].
    int len = (int)strcspn(source, "\n");
    bufflen -= (int)sizeof(" [string \"...\"] ");
    if (len > bufflen) len = bufflen;
    strcpy(out, "[string \"");
    if (source[len] != '\0') {
      strncat(out, source, len);
      strcat(out, "...");
    } else {
      strcat(out, source);
    }
    strcat(out, "\"]");
  }
}
