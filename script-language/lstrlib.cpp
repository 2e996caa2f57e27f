// The string library: 5.0's functions and patterns, the format additions and lualex.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "lauxlib.h"
#include "lnumconv.h"
#include "lualib.h"

namespace {

typedef long sint32;

// Turns a script position into one counted from the start: with length 5, -1 becomes 5 and -5
// becomes 1. The result is not clamped, -7 becomes -1 and 0 stays 0, so callers check the range
// themselves.
sint32 PosRelat(sint32 pos, size_t len) { return (pos >= 0) ? pos : (sint32)len + pos + 1; }

int str_len(lua_State* L) {
  size_t l;
  luaL_checklstring(L, 1, &l);
  lua_pushnumber(L, (lua_Number)l);
  return 1;
}

// Both ends are inclusive and 1-based. For "hello", 2 and -2 the range becomes 2 to 4, so 4 - 2 +
// 1 = 3 bytes are taken from offset 1, giving "ell". Ends outside the string are clamped, and a
// range that crosses over gives the empty string.
int str_sub(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  sint32 start = PosRelat(luaL_checklong(L, 2), l);
  sint32 end = PosRelat(luaL_optlong(L, 3, -1), l);
  if (start < 1) start = 1;
  if (end > (sint32)l) end = (sint32)l;
  if (start <= end) lua_pushlstring(L, s + start - 1, end - start + 1);
  else lua_pushliteral(L, "");
  return 1;
}

// Works by length, so zero bytes pass through. The cast to unsigned char matters because tolower
// and toupper are undefined for negative values other than EOF.
int MapCase(lua_State* L, int (*map)(int)) {
  size_t l;
  luaL_Buffer b;
  const char* s = luaL_checklstring(L, 1, &l);
  luaL_buffinit(L, &b);
  for (size_t i = 0; i < l; i++) luaL_putchar(&b, map((unsigned char)s[i]));
  luaL_pushresult(&b);
  return 1;
}

int str_lower(lua_State* L) { return MapCase(L, tolower); }
int str_upper(lua_State* L) { return MapCase(L, toupper); }

int str_rep(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  lua_Number n = luaL_checknumber(L, 2);
  // Written as a negated test so that NaN also ends up here with counts below 1.
  if (!(n >= 1) || l == 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  // The product is tested as a floating-point number, before the cast to size_t and the integer
  // multiplication below, where a huge count could wrap. A fraction is cut off afterwards, so 2.7
  // repeats twice.
  if (n * (lua_Number)l >= 4294967293.0) luaL_error(L, "string size overflow");
  size_t count = (size_t)n;
  // One block for the whole result instead of a buffer of pieces.
  char* block = static_cast<char*>(lua_newuserdata(L, l * count));
  for (size_t i = 0; i < count; i++) memcpy(block + i * l, s, l);
  lua_pushlstring(L, block, l * count);
  return 1;
}

int str_byte(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  sint32 pos = PosRelat(luaL_optlong(L, 2, 1), l);
  // A position outside the string returns no values at all, rather than nil.
  if (pos <= 0 || (size_t)pos > l) return 0;
  lua_pushnumber(L, (unsigned char)s[pos - 1]);
  return 1;
}

int str_char(lua_State* L) {
  int n = lua_gettop(L);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 1; i <= n; i++) {
    int c = luaL_checkint(L, i);
    // The value must survive the cast unchanged, which accepts 0 to 255 and rejects, for example,
    // 256 and -1.
    luaL_argcheck(L, (unsigned char)c == c, i, "invalid value");
    luaL_putchar(&b, (unsigned char)c);
  }
  luaL_pushresult(&b);
  return 1;
}

int Writer(lua_State*, const void* b, size_t size, void* B) {
  luaL_addlstring(static_cast<luaL_Buffer*>(B), static_cast<const char*>(b), size);
  return 1;
}

// The buffer's address travels through lua_dump as the opaque last argument, and Writer appends
// each piece it receives to that buffer.
int str_dump(lua_State* L) {
  luaL_Buffer b;
  luaL_checktype(L, 1, LUA_TFUNCTION);
  luaL_buffinit(L, &b);
  if (!lua_dump(L, Writer, &b)) luaL_error(L, "unable to dump given function");
  luaL_pushresult(&b);
  return 1;
}

// ---- pattern matching ----

const int kMaxCaptures = 32;
const int kMaxMatchDepth = 200;
// Both marks are negative and sit in a capture's len, where a finished capture has a length of
// zero or more.
const int CAP_UNFINISHED = -1;
const int CAP_POSITION = -2;
const char ESC = '%';
const char* const SPECIALS = "^$*+?.([%-";

// State shared by all the recursive calls of one match attempt. Entries of capture below level are
// in use, and a step that changes them must undo the change when the rest of the pattern fails,
// since the caller may then try another path.
struct MatchState {
  const char* src_init;
  const char* src_end;
  lua_State* L;
  int level;
  int depth;
  struct {
    const char* init;
    sint32 len;
  } capture[kMaxCaptures];
};

// Takes the digit as a character: '1' becomes index 0, and '0' becomes -1 and is refused. A
// capture that is still open is refused too, as it has no length yet.
int CheckCapture(MatchState* ms, int l) {
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == CAP_UNFINISHED)
    return luaL_error(ms->L, "invalid capture index");
  return l;
}

// Searches from the newest capture down, so a closing parenthesis pairs with the innermost one
// still open. Position captures carry their own mark and are passed over.
int CaptureToClose(MatchState* ms) {
  int level = ms->level;
  for (level--; level >= 0; level--) {
    if (ms->capture[level].len == CAP_UNFINISHED) return level;
  }
  return luaL_error(ms->L, "invalid pattern capture");
}

// Returns the place just after one pattern item, where a repetition sign may stand. The pattern's
// closing zero byte stops the scan, so a pattern is read as a C string.
const char* ClassEnd(MatchState* ms, const char* p) {
  switch (*p++) {
    case ESC:
      if (*p == '\0') luaL_error(ms->L, "malformed pattern (ends with `%%')");
      return p + 1;
    case '[':
      if (*p == '^') p++;
      // The body runs before the test for the end, so a bracket directly after `[' or `[^' belongs
      // to the set: in "[]]" the first one is a member and the second closes it.
      do {
        if (*p == '\0') luaL_error(ms->L, "malformed pattern (missing `]')");
        if (*(p++) == ESC && *p != '\0') p++;
      } while (*p != ']');
      return p + 1;
    default: return p;
  }
}

// An upper-case class letter negates the lower-case one, so %D accepts what %d refuses. Any
// character that is not a class letter stands for itself, which is how %. matches a dot.
bool MatchClass(int c, int cl) {
  bool res;
  switch (tolower(cl)) {
    case 'a': res = isalpha(c); break;
    case 'c': res = iscntrl(c); break;
    case 'd': res = isdigit(c); break;
    case 'l': res = islower(c); break;
    case 'p': res = ispunct(c); break;
    case 's': res = isspace(c); break;
    case 'u': res = isupper(c); break;
    case 'w': res = isalnum(c); break;
    case 'x': res = isxdigit(c); break;
    // A zero byte cannot be written in a pattern, where it would mark the end, so this class is
    // the way to match one.
    case 'z': res = (c == 0); break;
    default: return cl == c;
  }
  return islower(cl) ? res : !res;
}

// Here p is at the opening bracket and ec at the closing one. The result starts out inverted for
// `[^', so a hit returns sig and running off the end returns its opposite.
bool MatchBracketClass(int c, const char* p, const char* ec) {
  bool sig = true;
  if (*(p + 1) == '^') {
    sig = false;
    p++;
  }
  while (++p < ec) {
    if (*p == ESC) {
      p++;
      if (MatchClass(c, (unsigned char)*p)) return sig;
    } else if (*(p + 1) == '-' && p + 2 < ec) {
      p += 2;
      if ((unsigned char)*(p - 2) <= c && c <= (unsigned char)*p) return sig;
    } else if ((unsigned char)*p == c) {
      return sig;
    }
  }
  return !sig;
}

bool SingleMatch(int c, const char* p, const char* ep) {
  switch (*p) {
    case '.': return true;
    case ESC: return MatchClass(c, (unsigned char)*(p + 1));
    case '[': return MatchBracketClass(c, p, ep - 1);
    default: return (unsigned char)*p == c;
  }
}

const char* Match(MatchState* ms, const char* s, const char* p);

const char* MatchBalance(MatchState* ms, const char* s, const char* p) {
  if (*p == 0 || *(p + 1) == 0) luaL_error(ms->L, "unbalanced pattern");
  if (s >= ms->src_end || *s != *p) return nullptr;
  int b = *p, e = *(p + 1), cont = 1;
  while (++s < ms->src_end) {
    // The closing character is tested first, so equal delimiters also work: "%b||" ends at the
    // second bar. For "(a(b)c)" the count goes 1, 2, 1, 0 and the result points past the last
    // parenthesis.
    if (*s == e) {
      if (--cont == 0) return s + 1;
    } else if (*s == b) {
      cont++;
    }
  }
  return nullptr;
}

// Takes as many characters as fit, then gives them back one by one until the rest of the pattern
// matches. With "a*ab" on "aaab", i starts at 3, where the rest fails, and succeeds at 2.
const char* MaxExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  sint32 i = 0;
  while (s + i < ms->src_end && SingleMatch((unsigned char)s[i], p, ep)) i++;
  while (i >= 0) {
    const char* res = Match(ms, s + i, ep + 1);
    if (res) return res;
    i--;
  }
  return nullptr;
}

// Tries the rest of the pattern first and takes one more character only after a failure, so the
// shortest repetition wins.
const char* MinExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  for (;;) {
    const char* res = Match(ms, s, ep + 1);
    if (res != nullptr) return res;
    if (s < ms->src_end && SingleMatch((unsigned char)*s, p, ep)) s++;
    else return nullptr;
  }
}

// The kind of capture is kept in len: a position capture is complete at once, the other waits for
// EndCapture. The rest of the pattern is matched from inside this call, so that a failure can drop
// the capture again.
const char* StartCapture(MatchState* ms, const char* s, const char* p, int what) {
  if (ms->level >= kMaxCaptures) luaL_error(ms->L, "too many captures");
  ms->capture[ms->level].init = s;
  ms->capture[ms->level].len = what;
  ms->level++;
  const char* res = Match(ms, s, p);
  if (res == nullptr) ms->level--;
  return res;
}

const char* EndCapture(MatchState* ms, const char* s, const char* p) {
  int l = CaptureToClose(ms);
  ms->capture[l].len = s - ms->capture[l].init;
  const char* res = Match(ms, s, p);
  // Reopens the capture, so that another attempt further up can close it at a different place.
  if (res == nullptr) ms->capture[l].len = CAP_UNFINISHED;
  return res;
}

// A position capture has length -2, which becomes a huge size_t here, so a back reference to one
// fails the length test and memcmp is not reached.
const char* MatchCapture(MatchState* ms, const char* s, int l) {
  l = CheckCapture(ms, l);
  size_t len = ms->capture[l].len;
  if ((size_t)(ms->src_end - s) >= len && memcmp(ms->capture[l].init, s, len) == 0) return s + len;
  return nullptr;
}

// Keeps the recursion of a hostile pattern from exhausting the host stack.
struct TDepth {
  explicit TDepth(MatchState* ms) : mMs(ms) {
    if (++ms->depth > kMaxMatchDepth) luaL_error(ms->L, "pattern too complex");
  }
  // Runs on each return from Match, so depth counts nested calls and not the total number of
  // calls. Successive retries in MaxExpand therefore start from the same depth.
  ~TDepth() { mMs->depth--; }
  MatchState* mMs;
};

// Matches pattern p at s and returns the end of the match, or nullptr. Plain items advance s and p
// in the loop, without using up depth. Captures and repetitions hand the rest of the pattern to
// helpers that call back here, so a returned end means that everything after that item matched as
// well.
const char* Match(MatchState* ms, const char* s, const char* p) {
  TDepth depth(ms);
  for (;;) {
    switch (*p) {
      case '(':
        if (*(p + 1) == ')') return StartCapture(ms, s, p + 2, CAP_POSITION);
        return StartCapture(ms, s, p + 1, CAP_UNFINISHED);
      case ')': return EndCapture(ms, s, p + 1);
      case ESC:
        switch (*(p + 1)) {
          case 'b':
            s = MatchBalance(ms, s, p + 2);
            if (s == nullptr) return nullptr;
            // Skips the percent sign, the letter b and both delimiters.
            p += 4;
            continue;
          case 'f': {
            p += 2;
            if (*p != '[') luaL_error(ms->L, "missing `[' after `%%f' in pattern");
            const char* ep = ClassEnd(ms, p);
            // The text edges count as zero bytes, so "%f[%w]" can match at the very first letter.
            // The look back uses src_init, so a search that starts in mid-string still sees the
            // character before it.
            int previous = (s == ms->src_init) ? '\0' : (unsigned char)*(s - 1);
            int current = (s < ms->src_end) ? (unsigned char)*s : '\0';
            if (MatchBracketClass(previous, p, ep - 1) || !MatchBracketClass(current, p, ep - 1)) return nullptr;
            p = ep;
            continue;
          }
          default:
            if (isdigit((unsigned char)*(p + 1))) {
              s = MatchCapture(ms, s, (unsigned char)*(p + 1));
              if (s == nullptr) return nullptr;
              p += 2;
              continue;
            }
            break;
        }
        break;
      case '\0': return s;
      case '$':
        // An end anchor only as the last pattern character; elsewhere the dollar sign falls
        // through and matches itself.
        if (*(p + 1) == '\0') return (s == ms->src_end) ? s : nullptr;
        break;
      default: break;
    }
    const char* ep = ClassEnd(ms, p);
    bool m = s < ms->src_end && SingleMatch((unsigned char)*s, p, ep);
    switch (*ep) {
      case '?': {
        const char* res;
        // Tries with the optional character first, and if the rest then fails goes on in the loop
        // as if it were absent.
        if (m && ((res = Match(ms, s + 1, ep + 1)) != nullptr)) return res;
        p = ep + 1;
        continue;
      }
      case '*': return MaxExpand(ms, s, p, ep);
      // One occurrence is required and already checked by m, so the greedy expansion starts behind
      // it.
      case '+': return m ? MaxExpand(ms, s + 1, p, ep) : nullptr;
      case '-': return MinExpand(ms, s, p, ep);
      default:
        if (!m) return nullptr;
        s++;
        p = ep;
        continue;
    }
  }
}

// Finds a byte string that may contain zeros: memchr locates the first byte and memcmp checks the
// others.
const char* MemFind(const char* s1, size_t l1, const char* s2, size_t l2) {
  if (l2 == 0) return s1;
  if (l2 > l1) return nullptr;
  l2--;
  // What remains is the number of possible starting places: 10 bytes searched for 3 leaves 10 - 2
  // = 8.
  l1 = l1 - l2;
  const char* init;
  while (l1 > 0 && (init = (const char*)memchr(s1, *s2, l1)) != nullptr) {
    init++;
    if (memcmp(init, s2 + 1, l2) == 0) return init - 1;
    l1 -= init - s1;
    s1 = init;
  }
  return nullptr;
}

void PushOneCapture(MatchState* ms, int i, const char* s, const char* e) {
  // With no captures in the pattern, index 0 stands for the whole match, so "%1" works in a
  // replacement without parentheses.
  if (i >= ms->level) {
    if (i == 0) lua_pushlstring(ms->L, s, e - s);
    else luaL_error(ms->L, "invalid capture index");
    return;
  }
  if (i < 0) luaL_error(ms->L, "invalid capture index");
  sint32 l = ms->capture[i].len;
  if (l == CAP_UNFINISHED) luaL_error(ms->L, "unfinished capture");
  // Position captures yield a 1-based number instead of text.
  if (l == CAP_POSITION) lua_pushnumber(ms->L, (lua_Number)(ms->capture[i].init - ms->src_init + 1));
  else lua_pushlstring(ms->L, ms->capture[i].init, l);
}

// A null s means that the whole match is not wanted as a substitute when there are no captures;
// str_find passes it because it has already pushed the two positions.
int PushCaptures(MatchState* ms, const char* s, const char* e) {
  int nlevels = (ms->level == 0 && s) ? 1 : ms->level;
  luaL_checkstack(ms->L, nlevels, "too many captures");
  for (int i = 0; i < nlevels; i++) PushOneCapture(ms, i, s, e);
  return nlevels;
}

void InitMatch(MatchState* ms, lua_State* L, const char* s, size_t ls) {
  ms->L = L;
  ms->src_init = s;
  ms->src_end = s + ls;
  ms->level = 0;
  ms->depth = 0;
}

int str_find(lua_State* L) {
  size_t l1, l2;
  const char* s = luaL_checklstring(L, 1, &l1);
  const char* p = luaL_checklstring(L, 2, &l2);
  sint32 init = PosRelat(luaL_optlong(L, 3, 1), l1) - 1;
  if (init < 0) init = 0;
  else if ((size_t)init > l1) init = (sint32)l1;
  // Without special characters, or with a true fourth argument, the pattern is searched as plain
  // bytes over its full length. Otherwise Match reads it up to its first zero byte.
  if (lua_toboolean(L, 4) || strpbrk(p, SPECIALS) == nullptr) {
    const char* s2 = MemFind(s + init, l1 - init, p, l2);
    if (s2) {
      lua_pushnumber(L, (lua_Number)(s2 - s + 1));
      lua_pushnumber(L, (lua_Number)(s2 - s + l2));
      return 2;
    }
  } else {
    MatchState ms;
    int anchor = (*p == '^') ? (p++, 1) : 0;
    const char* s1 = s + init;
    InitMatch(&ms, L, s, l1);
    do {
      ms.level = 0;
      const char* e = Match(&ms, s1, p);
      if (e != nullptr) {
        lua_pushnumber(L, (lua_Number)(s1 - s + 1));
        // The offset just past the match equals the 1-based position of its last character: a
        // match of bytes 2 to 4 has offset 4 here.
        lua_pushnumber(L, (lua_Number)(e - s));
        return PushCaptures(&ms, nullptr, nullptr) + 2;
      }
    } while (s1++ < ms.src_end && !anchor);
  }
  lua_pushnil(L);
  return 1;
}

// Iterator behind gfind: its upvalues are the text, the pattern and the offset at which to go on.
// No values are returned once the offset passes the end, which finishes a for loop. A leading `^'
// is not removed here as it is in str_find, so it matches itself.
int GfindAux(lua_State* L) {
  MatchState ms;
  const char* s = lua_tostring(L, lua_upvalueindex(1));
  size_t ls = lua_strlen(L, lua_upvalueindex(1));
  const char* p = lua_tostring(L, lua_upvalueindex(2));
  InitMatch(&ms, L, s, ls);
  for (const char* src = s + (size_t)lua_tonumber(L, lua_upvalueindex(3)); src <= ms.src_end; src++) {
    ms.level = 0;
    const char* e = Match(&ms, src, p);
    if (e != nullptr) {
      sint32 newstart = e - s;
      // An empty match would be found again at the same place forever, so the next search starts
      // one character later.
      if (e == src) newstart++;
      lua_pushnumber(L, (lua_Number)newstart);
      lua_replace(L, lua_upvalueindex(3));
      return PushCaptures(&ms, src, e);
    }
  }
  return 0;
}

int str_gfind(lua_State* L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  // Drops extra arguments, so that the text, the pattern and the starting offset 0 become the
  // closure's upvalues in the order GfindAux expects.
  lua_settop(L, 2);
  lua_pushnumber(L, 0);
  lua_pushcclosure(L, GfindAux, 3);
  return 1;
}

// Appends the replacement for one match. In a string, a percent sign with a digit inserts that
// capture, with another character inserts that character, and at the very end adds nothing. Since
// '0' - '1' is -1, "%0" raises an error.
void AddValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
  lua_State* L = ms->L;
  if (lua_type(L, 3) != LUA_TFUNCTION) {
    size_t l;
    const char* news = lua_tostring(L, 3);
    l = lua_strlen(L, 3);
    for (size_t i = 0; i < l; i++) {
      if (news[i] != ESC) {
        luaL_putchar(b, news[i]);
      } else {
        i++;
        if (i >= l || !isdigit((unsigned char)news[i])) {
          if (i < l) luaL_putchar(b, news[i]);
        } else {
          PushOneCapture(ms, news[i] - '1', s, e);
          luaL_addvalue(b);
        }
      }
    }
  } else {
    int n;
    lua_pushvalue(L, 3);
    n = PushCaptures(ms, s, e);
    lua_call(L, n, 1);
    // Numbers count as strings here. Any other result, such as nil, is popped and adds nothing, so
    // the matched text disappears from the output.
    if (lua_isstring(L, -1)) luaL_addvalue(b);
    else lua_pop(L, 1);
  }
}

int str_gsub(lua_State* L) {
  size_t srcl;
  const char* src = luaL_checklstring(L, 1, &srcl);
  const char* p = luaL_checkstring(L, 2);
  int t3 = lua_type(L, 3);
  // The default allows one match at each character and one at the end: an empty pattern on "abc"
  // matches 4 times, and with "-" gives "-a-b-c-".
  int max_s = luaL_optint(L, 4, (int)(srcl + 1));
  int anchor = (*p == '^') ? (p++, 1) : 0;
  int n = 0;
  MatchState ms;
  luaL_Buffer b;
  luaL_argcheck(L, t3 == LUA_TSTRING || t3 == LUA_TNUMBER || t3 == LUA_TFUNCTION, 3, "string or function expected");
  // Converts the number in place, so AddValue finds a string at index 3.
  if (t3 == LUA_TNUMBER) lua_tostring(L, 3);
  luaL_buffinit(L, &b);
  InitMatch(&ms, L, src, srcl);
  while (n < max_s) {
    ms.level = 0;
    const char* e = Match(&ms, src, p);
    if (e) {
      n++;
      AddValue(&ms, &b, src, e);
    }
    // A match with length moves past itself. After an empty match or none, one character is copied
    // instead, which guarantees progress; at the end of the text the loop stops.
    if (e && e > src) src = e;
    else if (src < ms.src_end) luaL_putchar(&b, *src++);
    else break;
    if (anchor) break;
  }
  // Copies what was not searched, because of the match limit or an anchor.
  luaL_addlstring(&b, src, ms.src_end - src);
  luaL_pushresult(&b);
  lua_pushnumber(L, (lua_Number)n);
  return 2;
}

// ---- format ----

const int kMaxItem = 512;
const int kMaxFormat = 20;
const char* const FLAGS = "-+ #0";

// A newline is written as a backslash followed by the newline itself, and a zero byte as a
// three-digit escape, so a digit after it is not read as part of the number.
void AddQuoted(lua_State* L, luaL_Buffer* b, int arg) {
  size_t l;
  const char* s = luaL_checklstring(L, arg, &l);
  luaL_putchar(b, '"');
  while (l--) {
    switch (*s) {
      case '"':
      case '\\':
      case '\n':
        luaL_putchar(b, '\\');
        luaL_putchar(b, *s);
        break;
      case '\0': luaL_addlstring(b, "\\000", 4); break;
      default: luaL_putchar(b, *s); break;
    }
    s++;
  }
  luaL_putchar(b, '"');
}

// Escape letters of the control bytes 7 to 13.
const char kControlEscapes[] = "abtnvfr";

// One character of %Q: escapes for 7 to 13, quote and backslash, printable bytes as they are,
// anything else as hexadecimal with `digits' digits.
void AddLexChar(luaL_Buffer* b, unsigned c, int digits) {
  if (c >= 7 && c <= 13) {
    luaL_putchar(b, '\\');
    // Code 10 takes index 3, the letter n.
    luaL_putchar(b, kControlEscapes[c - 7]);
  } else if (c == '"' || c == '\\') {
    luaL_putchar(b, '\\');
    luaL_putchar(b, (char)c);
  } else if (c <= 0xFF && isprint((int)c)) {
    luaL_putchar(b, (char)c);
  } else {
    char hex[16];
    // The fixed number of digits is the most str_lualex reads for that kind of string, so a
    // following character such as 'a' is not taken for another digit.
    snprintf(hex, sizeof(hex), "\\x%0*x", digits, c);
    luaL_addstring(b, hex);
  }
}

// Quoted text that the lexer reads back as the same 8-bit or wide string.
void AddLexQuoted(lua_State* L, luaL_Buffer* b, int arg) {
  size_t l;
  if (lua_type(L, arg) == LUA_TWSTRING) {
    const lua_WChar* w = luaL_checklwstring(L, arg, &l);
    luaL_putchar(b, 'L');
    luaL_putchar(b, '"');
    for (size_t i = 0; i < l; i++) AddLexChar(b, w[i], 4);
  } else {
    const char* s = luaL_checklstring(L, arg, &l);
    luaL_putchar(b, '"');
    for (size_t i = 0; i < l; i++) AddLexChar(b, (unsigned char)s[i], 2);
  }
  luaL_putchar(b, '"');
}

void AddBoolean(lua_State* L, luaL_Buffer* b, int arg) {
  int t = lua_type(L, arg);
  // Nil is accepted and printed as false; other types raise an error instead of being judged by
  // truth.
  if (t != LUA_TBOOLEAN && t != LUA_TNIL) luaL_typerror(L, arg, "boolean");
  luaL_addstring(b, lua_toboolean(L, arg) ? "true" : "false");
}

// %b and a letter: raw bytes of the number in the machine's byte order.
const char* AddBinary(lua_State* L, luaL_Buffer* b, int arg, const char* strfrmt, const char* end) {
  if (strfrmt >= end) return strfrmt;
  char kind = *strfrmt++;
  switch (kind) {
    case 'F': {
      double d = luaL_checknumber(L, arg);
      luaL_addlstring(b, (const char*)&d, sizeof(d));
      break;
    }
    case 'f': {
      float f = luaN_tofloat(luaL_checknumber(L, arg));
      luaL_addlstring(b, (const char*)&f, sizeof(f));
      break;
    }
    case 'd': {
      int32_t i = luaN_toint32(luaL_checknumber(L, arg));
      luaL_addlstring(b, (const char*)&i, sizeof(i));
      break;
    }
    case 'w': {
      uint16_t w = (uint16_t)luaN_toint32(luaL_checknumber(L, arg));
      luaL_addlstring(b, (const char*)&w, sizeof(w));
      break;
    }
    case 'b': luaL_putchar(b, (char)(uint8_t)luaN_toint32(luaL_checknumber(L, arg))); break;
    default: break;
  }
  // Points past the kind letter. An unknown letter is consumed too, without output.
  return strfrmt;
}

// Copies one directive into form as a C string and returns the address of its conversion letter.
// For "5.2f" the letter is at offset 3, so four characters are copied after the percent sign.
// Width and precision are held to two digits each, which bounds the output for the fixed buffer in
// str_format.
const char* ScanFormat(lua_State* L, const char* strfrmt, char* form) {
  const char* p = strfrmt;
  while (*p != '\0' && strchr(FLAGS, *p)) p++;
  if (isdigit((unsigned char)*p)) p++;
  if (isdigit((unsigned char)*p)) p++;
  if (*p == '.') {
    p++;
    if (isdigit((unsigned char)*p)) p++;
    if (isdigit((unsigned char)*p)) p++;
  }
  if (isdigit((unsigned char)*p)) luaL_error(L, "invalid format (width or precision too long)");
  // Flags may repeat without limit in the scan, so the total length is checked before the copy
  // into form.
  if (p - strfrmt + 2 > kMaxFormat) luaL_error(L, "invalid format (too long)");
  form[0] = '%';
  memcpy(form + 1, strfrmt, p - strfrmt + 1);
  form[p - strfrmt + 2] = '\0';
  return p;
}

// Digits of v in base 10 or 16 (lower case) into the end of buff; returns where they start.
char* UnsignedDigits(char* end, unsigned long long v, unsigned base) {
  // The body runs at least once, so zero gives "0" and not an empty text.
  do {
    *--end = "0123456789abcdef"[v % base];
    v /= base;
  } while (v != 0);
  return end;
}

// "%d", "%i", "%x" and "%s" without flags, width or precision are what scripts use most:
// written here as snprintf would write them. False for every other directive.
bool AddPlainDirective(lua_State* L, luaL_Buffer* b, const char* form, char conv, int arg) {
  if (form[1] != conv || form[2] != '\0') return false;
  // Enough for the 20 digits of the largest 64-bit value and a sign.
  char digits[24];
  char* end = digits + sizeof(digits);
  char* start;
  switch (conv) {
    case 'd':
    case 'i': {
      long long v = luaN_toint32(luaL_checknumber(L, arg));
      // Negating as unsigned is defined for each value: -2147483648 gives the digits 2147483648,
      // and the sign is put in front afterwards.
      start = UnsignedDigits(end, v < 0 ? 0ull - (unsigned long long)v : (unsigned long long)v, 10);
      if (v < 0) *--start = '-';
      break;
    }
    case 'x': start = UnsignedDigits(end, luaN_touint32(luaL_checknumber(L, arg)), 16); break;
    case 's': {
      size_t l;
      const char* s = luaL_checklstring(L, arg, &l);
      // Same limit as in str_format: a long string is appended whole, including zero bytes.
      if (l >= 100) {
        lua_pushvalue(L, arg);
        luaL_addvalue(b);
      } else {
        luaL_addlstring(b, s, strlen(s));  // snprintf stops at a zero byte
      }
      return true;
    }
    default: return false;
  }
  luaL_addlstring(b, start, (size_t)(end - start));
  return true;
}

// Copies ordinary text and replaces each directive with the next argument; "%%" uses up none.
// Common plain directives are handled by AddPlainDirective, some others write straight to the
// buffer and continue, and the rest go through snprintf into buff and are appended after the
// switch.
int str_format(lua_State* L) {
  int arg = 1;
  size_t sfl;
  const char* strfrmt = luaL_checklstring(L, arg, &sfl);
  const char* strfrmt_end = strfrmt + sfl;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  while (strfrmt < strfrmt_end) {
    if (*strfrmt != '%') {
      luaL_putchar(&b, *strfrmt++);
      continue;
    }
    if (*++strfrmt == '%') {
      luaL_putchar(&b, *strfrmt++);
      continue;
    }
    char form[kMaxFormat + 4];
    char buff[kMaxItem];
    if (isdigit((unsigned char)*strfrmt) && *(strfrmt + 1) == '$')
      return luaL_error(L, "obsolete option (d$) to `format'");
    arg++;
    strfrmt = ScanFormat(L, strfrmt, form);
    char conv = (strfrmt < strfrmt_end) ? *strfrmt++ : '\0';
    if (AddPlainDirective(L, &b, form, conv, arg)) continue;
    int written = -1;
    switch (conv) {
      case 'c':
        // The length comes from the output, so that a zero byte is kept.
        written = snprintf(buff, sizeof(buff), form, (int)luaN_toint32(luaL_checknumber(L, arg)));
        break;
      case 'd':
      case 'i':
        snprintf(buff, sizeof(buff), form, (int)luaN_toint32(luaL_checknumber(L, arg)));
        break;
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        snprintf(buff, sizeof(buff), form, (unsigned int)luaN_touint32(luaL_checknumber(L, arg)));
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      // The longest case fits: 1e308 with precision 99 takes 309 + 1 + 99 = 409 characters, below
      // the 512 of buff.
      case 'G': snprintf(buff, sizeof(buff), form, (double)luaL_checknumber(L, arg)); break;
      case 'q': AddQuoted(L, &b, arg); continue;
      case 'Q': AddLexQuoted(L, &b, arg); continue;
      case 'B': AddBoolean(L, &b, arg); continue;
      // This directive has a second letter, so AddBinary moves the read position on.
      case 'b': strfrmt = AddBinary(L, &b, arg, strfrmt, strfrmt_end); continue;
      case 's': {
        size_t l;
        const char* s = luaL_checklstring(L, arg, &l);
        // The width is at most 99, so it cannot pad a string of 100 or more; without a precision
        // nothing is cut either, and the string can bypass buff.
        if (!strchr(form, '.') && l >= 100) {
          lua_pushvalue(L, arg);
          luaL_addvalue(&b);
          continue;
        }
        snprintf(buff, sizeof(buff), form, s);
        break;
      }
      default: return luaL_error(L, "invalid option to `format'");
    }
    size_t len = strlen(buff);
    // snprintf reports the length it wanted, so the value is capped at what buff can hold.
    if (written >= 0) len = (size_t)written < sizeof(buff) ? (size_t)written : sizeof(buff) - 1;
    luaL_addlstring(&b, buff, len);
  }
  luaL_pushresult(&b);
  return 1;
}

// ---- lualex ----

int HexValue(int c) {
  if (isdigit(c)) return c - '0';
  return tolower(c) - 'a' + 10;
}

// Decodes backslash escapes; in wide mode each produced byte is followed by the last source byte used.
int str_lualex(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  bool wide = luaN_toint32(luaL_checknumber(L, 2)) != 0;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  size_t i = 0;
  auto put = [&](int c, int last) {
    luaL_putchar(&b, (char)c);
    if (wide) luaL_putchar(&b, (char)last);
  };
  while (i < l) {
    unsigned char c = (unsigned char)s[i];
    if (c != '\\') {
      put(c, c);
      i++;
      continue;
    }
    if (i + 1 >= l) {
      // A lone backslash at the end becomes a zero byte.
      put(0, c);
      i++;
      continue;
    }
    unsigned char e = (unsigned char)s[i + 1];
    const char* esc = strchr("abfnrtv", e);
    // strchr also finds the terminating zero of its string, so a zero byte after the backslash
    // must be excluded explicitly.
    if (e != '\0' && esc != nullptr) {
      static const char kValues[] = {7, 8, 12, 10, 13, 9, 11};
      put(kValues[esc - "abfnrtv"], e);
      i += 2;
    } else if (e == 'x' && i + 2 < l && isxdigit((unsigned char)s[i + 2])) {
      size_t j = i + 2;
      // Reading stops at the digit limit or at the first other character. In wide mode \x263a
      // builds the value 0x263A.
      int maxDigits = wide ? 4 : 2, digits = 0;
      unsigned value = 0;
      while (j < l && digits < maxDigits && isxdigit((unsigned char)s[j])) {
        value = value * 16 + HexValue((unsigned char)s[j]);
        j++;
        digits++;
      }
      luaL_putchar(&b, (char)(value & 0xFF));
      luaL_putchar(&b, (char)(digits <= 2 ? 0 : (value >> 8) & 0xFF));
      i = j;
    } else if (isdigit(e)) {
      size_t j = i + 1;
      unsigned value = 0;
      // Takes up to three decimal digits, so \0651 is byte 65 followed by the character 1. Values
      // above 255 keep their low byte: 300 becomes 44.
      for (int digits = 0; j < l && digits < 3 && isdigit((unsigned char)s[j]); digits++, j++)
        value = value * 10 + (s[j] - '0');
      put((int)(value & 0xFF), (unsigned char)s[j - 1]);
      i = j;
    } else {
      // Unknown escapes give the character itself. This covers quotes and backslashes, and also an
      // x with no hexadecimal digit after it.
      put(e, e);
      i += 2;
    }
  }
  luaL_pushresult(&b);
  return 1;
}

const luaL_reg kStringLib[] = {{"len", str_len},       {"sub", str_sub},     {"lower", str_lower},
                               {"upper", str_upper},   {"char", str_char},   {"rep", str_rep},
                               {"byte", str_byte},     {"format", str_format}, {"dump", str_dump},
                               {"find", str_find},     {"gfind", str_gfind}, {"gsub", str_gsub},
                               {"lualex", str_lualex}, {nullptr, nullptr}};

}  // namespace

// The library table is also registered as the default metatable of 8-bit strings, through a copy
// of its reference pushed on the stack.
int luaopen_string(lua_State* L) {
  luaL_openlib(L, LUA_STRLIBNAME, kStringLib, 0);
  lua_pushvalue(L, -1);
  lua_setdefaultmetatable(L, LUA_TSTRING);
  luaopen_pack(L);
  return 1;
}
