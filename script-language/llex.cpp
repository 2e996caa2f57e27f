/*
 * Turns source characters into tokens for the parser with one character of lookahead, kept in the
 * current field. luaX_init must run first so that keywords carry their mark, then luaX_setinput
 * loads the first character, and each luaX_lex call returns one token code and stores its number
 * or string in the SemInfo. Text gathers in the shared byte buffer, which also supplies the token
 * quoted in error messages, while wide literals gather in a second buffer. Errors raised here end
 * in luaX_errorline, which throws and does not return.
 */
#include "llex.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lparser.h"
#include "lstate.h"
#include "lstring.h"

// Size of the stack buffer for the chunk name in messages, terminator included; luaO_chunkid
// shortens longer names to fit.
#define MAXSRC 80

// The order must match enum RESERVED, because luaX_token2str indexes this array with token -
// FIRST_RESERVED. Inserting an entry in one place only would shift the name of each later token.
static const char* const sTokens[] = {
    "and", "break", "continue", "do", "else", "elseif", "end", "false", "for", "function", "if", "in",
    "local", "nil", "not", "or", "repeat", "return", "then", "true", "until", "while",
    "*name", "..", "...", "==", ">=", "<=", "~=", "*number", "*string", "*wstring", "<<", ">>", "<eof>"};

void luaX_init(lua_State* L) {
  // The keywords fill the first NUM_RESERVED slots of sTokens, so the loop stops before the
  // operators and the starred names.
  for (int i = 0; i < NUM_RESERVED; i++) {
    TString* ts = luaS_new(L, sTokens[i]);
    // Fixing keeps the string from being collected. If it were freed, a later string with the same
    // text would be created without the keyword mark and read as a plain name.
    luaS_fix(ts);
    // Zero means not reserved, hence the + 1: "and" gets 1 and "while" gets 22. read_name reverses
    // this to get the token code.
    ts->reserved = (lu_byte)(i + 1);
  }
}

// Newline (10) is left out on purpose, since luaX_lex must handle it separately to count lines.
static inline bool isSpace(int c) { return c == 9 || c == 11 || c == 12 || c == 13 || c == 32; }
static inline bool isDigit(int c) { return c >= '0' && c <= '9'; }
static inline bool isAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
static inline bool isAlnum(int c) { return isAlpha(c) || isDigit(c); }
// Returns 0 to 15 or -1, so callers use the sign to detect the end of the digits.
static inline int hexValue(int c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The msg argument names what is counted, for example "lines in a chunk", and is worked into the
// full message. A value equal to the limit still passes.
void luaX_checklimit(LexState* ls, int val, int limit, const char* msg) {
  if (val > limit) {
    msg = luaO_pushfstring(ls->L, "too many %s (limit=%d)", msg, limit);
    luaX_syntaxerror(ls, msg);
  }
}

void luaX_errorline(LexState* ls, const char* s, const char* token, int line) {
  lua_State* L = ls->L;
  char buff[MAXSRC];
  luaO_chunkid(buff, getstr(ls->source), MAXSRC);
  // The formatted message stays on top of the Lua stack, where the throw leaves it as the error
  // value.
  luaO_pushfstring(L, "%s:%d: %s near `%s'", buff, line, s, token);
  luaD_throw(L, LUA_ERRSYNTAX);
}

// Declared early because bufferText needs it before its definition.
static void save(LexState* ls, int c);

[[noreturn]] static void luaX_error(LexState* ls, const char* s, const char* token) {
  luaX_errorline(ls, s, token, ls->linenumber);
}

// Gives the token text as a C string. The pointer refers to the live buffer, so a later save may
// move or overwrite it.
static const char* bufferText(LexState* ls) {
  save(ls, '\0');
  ls->buff->n--;  // keep the terminator out of the logical length
  return luaZ_buffer(ls->buff);
}

const char* luaX_token2str(LexState* ls, int token) {
  if (token < FIRST_RESERVED) {
    // Codes that do not print well are shown by number, so 127 becomes char(127) while 40 becomes
    // a plain parenthesis.
    if (token < 32 || token == 127 || token > 254) return luaO_pushfstring(ls->L, "char(%d)", token);
    return luaO_pushfstring(ls->L, "%c", token);
  }
  return sTokens[token - FIRST_RESERVED];
}

// Names, strings and numbers are quoted as they were written, from the buffer; other tokens, wide
// strings among them, use their fixed name.
static const char* txtToken(LexState* ls, int token) {
  switch (token) {
    case TK_NAME:
    case TK_STRING:
    case TK_NUMBER: return bufferText(ls);
    default: return luaX_token2str(ls, token);
  }
}

void luaX_syntaxerror(LexState* ls, const char* msg) { luaX_error(ls, msg, txtToken(ls, ls->t.token)); }

[[noreturn]] static void lexerror(LexState* ls, const char* msg, int token) {
  luaX_error(ls, msg, txtToken(ls, token));
}

// ---- buffers ----

static void save(LexState* ls, int c) {
  Mbuffer* b = ls->buff;
  if (b->n + 1 > b->size) {
    // Doubling from 32 bytes keeps the number of reallocations small for long literals.
    size_t ncap = b->size < 32 ? 32 : b->size * 2;
    b->buffer = (char*)luaM_realloc(ls->L, b->buffer, b->size, ncap);
    b->size = ncap;
  }
  b->buffer[b->n++] = (char)c;
}

// The size field of wbuff counts bytes while wlen counts 16-bit units, so the check multiplies by
// the unit size. The first allocation of 64 bytes therefore holds 32 units.
static void savew(LexState* ls, int c) {
  size_t cap = ls->wbuff.size;
  if ((ls->wlen + 1) * sizeof(lua_WChar) > cap) {
    size_t ncap = cap < 64 ? 64 : cap * 2;
    ls->wbuff.buffer = (char*)luaM_realloc(ls->L, ls->wbuff.buffer, cap, ncap);
    ls->wbuff.size = ncap;
  }
  ((lua_WChar*)ls->wbuff.buffer)[ls->wlen++] = (lua_WChar)c;
}

static inline void resetbuffer(LexState* ls) { ls->buff->n = 0; }

// Loads the next character into current. In wide input two bytes make one unit, low byte first:
// 0x41 then 0x00 gives 0x0041.
static inline void next(LexState* ls) {
  if (!ls->z->wide) {
    ls->current = zgetc(ls->z);
    return;
  }
  int lo = zgetc(ls->z);
  if (lo == EOZ) {
    ls->current = EOZ;
    return;
  }
  int hi = zgetc(ls->z);
  // A lone last byte cannot form a unit and is treated as the end of input.
  ls->current = (hi == EOZ) ? EOZ : (lo | (hi << 8));
}

static inline void save_and_next(LexState* ls) {
  // The token buffer holds bytes, so a 16-bit unit contributes its low byte only; wide literals go
  // through savew instead to keep the whole unit.
  save(ls, ls->current & 0xFF);
  next(ls);
}

// Must be called with the newline as the current character, so that each newline is counted once.
// The limit lies just below the largest int, so the error comes before the counter can overflow.
static void inclinenumber(LexState* ls) {
  next(ls);
  ++ls->linenumber;
  luaX_checklimit(ls, ls->linenumber, 2147483645, "lines in a chunk");
}

// Resets the state for a new chunk but does not touch buff, wbuff or wlen; the caller has to
// provide the buffers before the first luaX_lex call.
void luaX_setinput(lua_State* L, LexState* ls, ZIO* z, TString* source) {
  ls->L = L;
  // TK_EOS in the lookahead slot stands for "nothing read ahead".
  ls->lookahead.token = TK_EOS;
  ls->z = z;
  ls->fs = nullptr;
  ls->linenumber = 1;
  ls->lastline = 1;
  ls->source = source;
  ls->nestlevel = 0;
  next(ls);
  // A first line starting with # is skipped. Its newline stays current, so luaX_lex counts it and
  // the following line is still number 2.
  if (ls->current == '#') {
    do {
      next(ls);
    } while (ls->current != '\n' && ls->current != EOZ);
  }
}

// ---- literals ----

static void read_numeral(LexState* ls, SemInfo* seminfo) {
  // On entry the current character is a digit. When the number began with a point, luaX_lex has
  // already saved that point, so the buffer holds the whole text for strtod.
  bool fractional = false;
  if (ls->current == '0') {
    save_and_next(ls);
    if (ls->current == 'x') {
      save_and_next(ls);
      uint32_t value = 0;
      int digits = 0;
      int d;
      // Eight digits are the most that fit in 32 bits. For 0xFF the steps are 15, then 15 * 16 +
      // 15 = 255.
      while (digits < 8 && (d = hexValue(ls->current)) >= 0) {
        value = value * 16u + (uint32_t)d;
        save_and_next(ls);
        digits++;
      }
      seminfo->r = (lua_Number)value;
      return;
    }
  }
  while (isDigit(ls->current)) save_and_next(ls);
  if (ls->current == '.') {
    fractional = true;
    save_and_next(ls);
    // Text such as 1..2 could mean a decimal point or a concatenation, so it is refused. The
    // second point is saved first so that the message shows both.
    if (ls->current == '.') {
      save_and_next(ls);
      lexerror(ls, "ambiguous syntax (decimal point x string concatenation)", TK_NUMBER);
    }
  }
  while (isDigit(ls->current)) save_and_next(ls);
  if (ls->current == 'e' || ls->current == 'E') {
    fractional = true;
    save_and_next(ls);
    if (ls->current == '+' || ls->current == '-') save_and_next(ls);
    while (isDigit(ls->current)) save_and_next(ls);
  }
  const char* text = bufferText(ls);
  char* endptr;
  double v = strtod(text, &endptr);
  // strtod must use up the whole text. For "3e" it stops at the e, because no exponent digits
  // follow, and the number is rejected.
  if (endptr == text || *endptr != '\0')
    lexerror(ls, fractional ? "malformed number" : "malformed integer", TK_NUMBER);
  seminfo->r = v;
}

// The first bracket is already in the buffer and the second is current. A null seminfo means a
// comment, whose text is dropped.
static void read_long_string(LexState* ls, SemInfo* seminfo) {
  // Depth of nested bracket pairs: in [[a[[b]]c]] it rises to 1 at the inner opening and returns
  // to 0, so only the last pair ends the string.
  int cont = 0;
  save_and_next(ls);  // second `['
  // A newline right after the opening brackets is counted but does not become part of the string.
  if (ls->current == '\n') inclinenumber(ls);
  for (;;) {
    switch (ls->current) {
      case EOZ:
        lexerror(ls, seminfo ? "unfinished long string" : "unfinished long comment", TK_EOS);
      case '[':
        save_and_next(ls);
        if (ls->current == '[') {
          cont++;
          save_and_next(ls);
        }
        continue;
      case ']':
        save_and_next(ls);
        if (ls->current == ']') {
          if (cont == 0) goto endloop;
          cont--;
          save_and_next(ls);
        }
        continue;
      case '\n':
        save(ls, '\n');
        inclinenumber(ls);
        // Comments discard the buffer at each line, so what brackets and newlines saved cannot
        // pile up over a long comment.
        if (!seminfo) resetbuffer(ls);
        continue;
      default:
        if (seminfo) save_and_next(ls);
        else next(ls);
    }
  }
endloop:
  save_and_next(ls);  // second `]'
  // The buffer holds both bracket pairs: [[abc]] is 7 bytes, so the text starts at offset 2 and is
  // 7 - 4 = 3 long.
  if (seminfo) seminfo->ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff) + 2, ls->buff->n - 4);
}

// Reads one escape after the backslash; returns the character value or -1 for "nothing".
static int read_escape(LexState* ls, bool wide) {
  next(ls);  // skip the backslash
  switch (ls->current) {
    case 'a': next(ls); return '\a';
    case 'b': next(ls); return '\b';
    case 'f': next(ls); return '\f';
    case 'n': next(ls); return '\n';
    case 'r': next(ls); return '\r';
    case 't': next(ls); return '\t';
    case 'v': next(ls); return '\v';
    // A backslash before a newline is how a quoted string may continue on the next line.
    case '\n': inclinenumber(ls); return '\n';
    // The caller saves nothing for -1, and its loop then meets the end of input and reports the
    // unfinished string.
    case EOZ: return -1;
    case 'x': {
      next(ls);
      // A wide unit takes up to four hex digits and a byte up to two: \x41 gives 4 * 16 + 1 = 65.
      // With no digit the escape yields the letter x.
      int maxdigits = wide ? 4 : 2;
      int value = 0, digits = 0, d;
      while (digits < maxdigits && (d = hexValue(ls->current)) >= 0) {
        value = value * 16 + d;
        digits++;
        next(ls);
      }
      return digits == 0 ? 'x' : value;
    }
    default: {
      // Other characters stand for themselves, which is how a quote or a backslash gets into a
      // string.
      if (!isDigit(ls->current)) {
        int c = ls->current;
        next(ls);
        return c;
      }
      int c = 0, i = 0;
      // Reads at most three decimal digits, so \0651 is character 65 followed by the digit 1. The
      // 255 limit applies to wide literals too.
      do {
        c = 10 * c + (ls->current - '0');
        next(ls);
      } while (++i < 3 && isDigit(ls->current));
      if (c > 255) {
        if (!wide) save(ls, c & 0xFF);
        lexerror(ls, "escape sequence too large", TK_STRING);
      }
      return c;
    }
  }
}

static void read_string(LexState* ls, int del, SemInfo* seminfo) {
  // The quotes are kept in the buffer so that an error shows the literal as written; they are cut
  // off when the string is made.
  save_and_next(ls);
  while (ls->current != del) {
    switch (ls->current) {
      case EOZ: lexerror(ls, "unfinished string", TK_EOS);
      case '\n': lexerror(ls, "unfinished string", TK_STRING);
      case '\\': {
        int c = read_escape(ls, false);
        if (c >= 0) save(ls, c & 0xFF);
        break;
      }
      default: save_and_next(ls);
    }
  }
  save_and_next(ls);
  // The length is passed explicitly, so zero bytes made by escapes stay in the string.
  seminfo->ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff) + 1, ls->buff->n - 2);
}

// A wide literal keeps full 16-bit units; the token text of its errors is just the opening quote.
static void read_wstring(LexState* ls, SemInfo* seminfo) {
  resetbuffer(ls);
  save(ls, '"');
  next(ls);
  // The storage of wbuff is reused between literals; only the unit count starts again.
  ls->wlen = 0;
  while (ls->current != '"') {
    switch (ls->current) {
      case EOZ: lexerror(ls, "unfinished string", TK_EOS);
      case '\n': lexerror(ls, "unfinished string", TK_STRING);
      case '\\': {
        int c = read_escape(ls, true);
        if (c >= 0) savew(ls, c);
        break;
      }
      default:
        savew(ls, ls->current);
        next(ls);
    }
  }
  next(ls);
  seminfo->ts = luaS_newlwstr(ls->L, (const lua_WChar*)ls->wbuff.buffer, ls->wlen);
}

// The buffer may already hold an L that luaX_lex consumed while looking for a wide literal.
static int read_name(LexState* ls, SemInfo* seminfo) {
  while (isAlnum(ls->current)) save_and_next(ls);
  TString* ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff), ls->buff->n);
  // Keywords are found through the mark set by luaX_init on the shared string, not by comparing
  // text: "and" has 1, so 1 - 1 + 257 gives TK_AND.
  if (ts->reserved > 0) return ts->reserved - 1 + FIRST_RESERVED;
  seminfo->ts = ts;
  return TK_NAME;
}

// Blanks, newlines and comments restart the loop, and the buffer is emptied on each pass so a
// token never starts with leftovers. A single-character token is returned as its own code, below
// FIRST_RESERVED.
int luaX_lex(LexState* ls, SemInfo* seminfo) {
  for (;;) {
    resetbuffer(ls);
    switch (ls->current) {
      case '\n': inclinenumber(ls); continue;
      case '-':
        next(ls);
        if (ls->current != '-') return '-';
        next(ls);
        if (ls->current == '[') {
          next(ls);
          if (ls->current == '[') {
            // Stands in for the first bracket, which was skipped unsaved, so that read_long_string
            // finds the buffer as it does for a string.
            save(ls, '[');
            read_long_string(ls, nullptr);
            continue;
          }
        }
        while (ls->current != '\n' && ls->current != EOZ) next(ls);
        continue;
      case '[':
        save_and_next(ls);
        if (ls->current != '[') return '[';
        read_long_string(ls, seminfo);
        return TK_STRING;
      case '=':
        next(ls);
        if (ls->current != '=') return '=';
        next(ls);
        return TK_EQ;
      case '<':
        next(ls);
        if (ls->current == '<') {
          next(ls);
          return TK_SHL;
        }
        if (ls->current != '=') return '<';
        next(ls);
        return TK_LE;
      case '>':
        next(ls);
        if (ls->current == '>') {
          next(ls);
          return TK_SHR;
        }
        if (ls->current != '=') return '>';
        next(ls);
        return TK_GE;
      case '~':
        next(ls);
        if (ls->current != '=') return '~';
        next(ls);
        return TK_NE;
      case '"':
      case '\'': read_string(ls, ls->current, seminfo); return TK_STRING;
      case '.':
        // Saved because the point may begin a number such as .5, which read_numeral then
        // completes.
        save_and_next(ls);
        if (ls->current == '.') {
          next(ls);
          if (ls->current == '.') {
            next(ls);
            return TK_DOTS;
          }
          return TK_CONCAT;
        }
        if (!isDigit(ls->current)) return '.';
        read_numeral(ls, seminfo);
        return TK_NUMBER;
      case EOZ: return TK_EOS;
      default: {
        int c = ls->current;
        if (isSpace(c)) {
          next(ls);
          continue;
        }
        if (isDigit(c)) {
          read_numeral(ls, seminfo);
          return TK_NUMBER;
        }
        // An L opens a wide literal only when a double quote follows directly. Otherwise the
        // letter is put into the buffer and read_name carries on, so "Local" stays one name.
        if (c == 'L') {
          next(ls);
          if (ls->current == '"') {
            read_wstring(ls, seminfo);
            return TK_WSTRING;
          }
          save(ls, 'L');
          return read_name(ls, seminfo);
        }
        if (isAlpha(c)) return read_name(ls, seminfo);
        // These codes are reported by number, because the buffer holds no text for them.
        if (c > 254) {
          luaX_error(ls, "invalid wide char", luaO_pushfstring(ls->L, "char(%d)", c));
        }
        if (c < 32 || c == 127) {
          luaX_error(ls, "invalid control char", luaO_pushfstring(ls->L, "char(%d)", c));
        }
        next(ls);
        return c;
      }
    }
  }
}
