// string.pack and string.unpack: values to and from packed binary data in 8-bit strings.
#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

#include "lauxlib.h"
#include "lnumconv.h"
#include "lualib.h"
#include "lundump.h"

namespace {

const int kLittle = 1;
const int kBig = 0;

int HostOrder() { return luaU_endianness(); }

// One above the largest number ReadNumber can return for valid input, so it cannot be mistaken for
// a real count.
const size_t kTooLarge = (size_t)INT_MAX + 1;

// Reads decimal digits at f[i]; returns 0 when there are none, and kTooLarge for a number
// above INT_MAX.
size_t ReadNumber(const char* f, size_t len, size_t* i) {
  size_t n = 0;
  while (*i < len && isdigit((unsigned char)f[*i])) {
    size_t d = (size_t)(f[*i] - '0');
    // The test runs before multiplying, so n cannot wrap. After 214748364 a digit 7 still gives
    // 2147483647, while an 8 gives kTooLarge. That value exceeds the bound too, so further digits
    // leave it unchanged.
    n = (n > (INT_MAX - d) / 10) ? kTooLarge : n * 10 + d;
    (*i)++;
  }
  return n;
}

// A missing count and an explicit 0 both mean 1: "b", "b0" and "b1" are the same request.
size_t ReadCount(const char* f, size_t len, size_t* i) {
  size_t n = ReadNumber(f, len, i);
  return n == 0 ? 1 : n;
}

[[noreturn]] void BadCode(lua_State* L, char c) {
  luaL_argerror(L, 1, lua_pushfstring(L, "bad code `%c'", c));
  // luaL_argerror raises a Lua error and does not come back; this tells the compiler so, in
  // keeping with [[noreturn]].
  __builtin_unreachable();
}

// Writes `n' bytes of a host value in the given byte order.
struct TPacker {
  lua_State* mL;
  luaL_Buffer mB;
  // Total bytes added so far. l_pack measures a block from it, so data must enter mB through
  // Bytes, Byte or Fill, which keep the two in step.
  size_t mWritten = 0;
  int mOrder;

  void Bytes(const void* p, size_t n) {
    luaL_addlstring(&mB, static_cast<const char*>(p), n);
    mWritten += n;
  }
  void Byte(int c) {
    luaL_putchar(&mB, (char)c);
    mWritten++;
  }
  void Fill(int c, size_t n) {
    luaL_addfill(&mB, (char)c, n);
    mWritten += n;
  }
  void Scalar(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    // When the orders differ the bytes go out last to first: the 16-bit value 0x0102 on a
    // little-endian host is held as 02 01 and written as 01 02.
    if (mOrder == HostOrder()) {
      Bytes(b, n);
    } else {
      for (size_t k = n; k > 0; k--) Byte(b[k - 1]);
    }
  }
  void U16(uint16_t v) { Scalar(&v, sizeof(v)); }
  void U32(uint32_t v) { Scalar(&v, sizeof(v)); }
  // Goes unit by unit and not as one block, because the byte order applies within each 16-bit unit
  // and the units keep their sequence.
  void Units(const lua_WChar* w, size_t n) {
    for (size_t k = 0; k < n; k++) U16(w[k]);
  }
  // Length prefix of 1, 2 or 4 bytes; refuses a length that does not fit.
  void Prefix(size_t len, size_t size, int arg) {
    size_t limit = size == 1 ? 0xFFu : size == 2 ? 0xFFFFu : 0xFFFFFFFFu;
    if (len > limit) luaL_argerror(mL, arg, "string too long for its length prefix");
    if (size == 1) Byte((int)len);
    else if (size == 2) U16((uint16_t)len);
    else U32((uint32_t)len);
  }
};

// `a' and its callers' other codes fall through to 4 bytes; packing and unpacking share this
// function, so both sides agree on the width.
size_t PrefixSize(char c) { return c == 'p' ? 1 : c == 'P' ? 2 : 4; }

bool IsOrder(char c) { return c == '<' || c == '>' || c == '='; }

int OrderOf(char c) { return c == '<' ? kLittle : c == '>' ? kBig : HostOrder(); }

void PackItem(TPacker* P, char c, bool wide, int arg) {
  lua_State* L = P->mL;
  // The wide flag matters for these string codes alone; "wi" packs exactly like "i". Prefixes
  // count 16-bit units, so a 3-unit string under `p' gets the prefix 3 followed by 6 bytes.
  if (wide && strchr("AzpPa", c) != nullptr) {
    size_t n;
    const lua_WChar* w = luaL_checklwstring(L, arg, &n);
    if (c != 'A' && c != 'z') P->Prefix(n, PrefixSize(c), arg);
    P->Units(w, n);
    if (c == 'z') P->U16(0);
    return;
  }
  switch (c) {
    case 'b':
    // The cast keeps the low 8 bits, which have the same pattern for signed and unsigned values,
    // so both codes share one path. The difference appears when unpacking.
    case 'c': P->Byte((uint8_t)luaN_toint32(luaL_checknumber(L, arg))); break;
    case 'B':
      if (lua_type(L, arg) != LUA_TBOOLEAN) luaL_error(L, "expected a boolean");
      P->Byte(lua_toboolean(L, arg) ? 1 : 0);
      break;
    case 'h':
    case 'H': P->U16((uint16_t)luaN_toint32(luaL_checknumber(L, arg))); break;
    case 'i':
    case 'l': P->U32((uint32_t)luaN_toint32(luaL_checknumber(L, arg))); break;
    case 'I':
    case 'L': P->U32(luaN_touint32(luaL_checknumber(L, arg))); break;
    case 'f': {
      float v = luaN_tofloat(luaL_checknumber(L, arg));
      P->Scalar(&v, sizeof(v));
      break;
    }
    case 'd':
    case 'n': {
      double v = luaL_checknumber(L, arg);
      P->Scalar(&v, sizeof(v));
      break;
    }
    case 'A':
    case 'z':
    case 'p':
    case 'P':
    case 'a': {
      size_t n;
      const char* s = luaL_checklstring(L, arg, &n);
      // `A' writes the bare characters, so the reader must know the length; `z' ends with a zero
      // byte, and the other codes start with a length.
      if (c != 'A' && c != 'z') P->Prefix(n, PrefixSize(c), arg);
      P->Bytes(s, n);
      if (c == 'z') P->Byte(0);
      break;
    }
    default: BadCode(L, c);
  }
}

int l_pack(lua_State* L) {
  size_t len;
  const char* f = luaL_checklstring(L, 1, &len);
  TPacker P;
  P.mL = L;
  P.mOrder = HostOrder();
  luaL_buffinit(L, &P.mB);
  int arg = 2;
  // Block: 0 none opened yet, 1 open, 2 closed (no more blocks).
  int blockState = 0;
  // A block opened by "@8" is padded by the next `@': in "@8i@" the integer takes 4 bytes and 4
  // fill bytes follow. Content longer than the block is kept whole, and a block still open at the
  // end of the format gets no padding.
  size_t blockStart = 0, blockSize = 0;
  int fill = 0;
  size_t i = 0;
  while (i < len) {
    char c = f[i++];
    if (c == ' ' || c == ',') continue;
    bool wide = false;
    if (c == 'w') {
      if (i >= len) break;
      wide = true;
      c = f[i++];
    }
    if (c == '@') {
      if (blockState == 1) {
        size_t inBlock = P.mWritten - blockStart;
        if (inBlock < blockSize) P.Fill(fill, blockSize - inBlock);
        blockState = 2;
      } else if (blockState == 0) {
        size_t n = ReadNumber(f, len, &i);
        if (i < len && f[i] == ':') {
          i++;
          fill = 0;
          // Reduced modulo 256 at every digit, so a long number cannot overflow: 300 becomes 44.
          for (; i < len && isdigit((unsigned char)f[i]); i++) fill = (fill * 10 + (f[i] - '0')) % 256;
        }
        if (n >= kTooLarge) luaL_argerror(L, 1, "block size too large");
        if (n > 0) {
          blockState = 1;
          blockStart = P.mWritten;
          blockSize = n;
        }
      }
      continue;
    }
    size_t count = ReadCount(f, len, &i);
    if (IsOrder(c)) {
      P.mOrder = OrderOf(c);
      continue;
    }
    // strchr also finds the terminating zero of its string, so a zero byte in the format needs the
    // separate test.
    if (strchr("bcBhHilILfdnAzpPa", c) == nullptr || c == '\0') BadCode(L, c);
    // Every repetition consumes one argument, for `A' too: "A3" packs three strings here, whereas
    // l_unpack reads it as one string of three characters.
    for (size_t k = 0; k < count; k++) PackItem(&P, c, wide, arg++);
  }
  luaL_pushresult(&P.mB);
  return 1;
}

// ---- unpacking ----

struct TUnpacker {
  lua_State* mL;
  const unsigned char* mS;
  size_t mLen;
  size_t mPos;  // 0-based
  int mOrder;
  int mValues = 0;

  // Compares n with the bytes left instead of adding it to mPos, since a huge length could wrap
  // the sum. The first test keeps the subtraction from going below zero.
  bool Fits(size_t n) const { return mPos <= mLen && n <= mLen - mPos; }
  // Callers check the size with Fits or FitsUnits first. Copying byte-wise also means the data
  // need not be aligned.
  void Scalar(void* out, size_t n) {
    unsigned char* b = static_cast<unsigned char*>(out);
    if (mOrder == HostOrder()) {
      memcpy(b, mS + mPos, n);
    } else {
      for (size_t k = 0; k < n; k++) b[k] = mS[mPos + n - 1 - k];
    }
    mPos += n;
  }
  uint16_t U16() {
    uint16_t v;
    Scalar(&v, sizeof(v));
    return v;
  }
  uint32_t U32() {
    uint32_t v;
    Scalar(&v, sizeof(v));
    return v;
  }
  void Push() {
    // Counts results for l_unpack's return value, so a value has to be preceded by exactly one
    // Push.
    mValues++;
    luaL_checkstack(mL, 2, "too many results to unpack");
  }
  void Number(lua_Number n) {
    Push();
    lua_pushnumber(mL, n);
  }
  void Text(const unsigned char* s, size_t n) {
    Push();
    lua_pushlstring(mL, (const char*)s, n);
  }
  void WideUnits(size_t n) {
    // The extra element leaves a zero unit after the text and gives data() a real element to point
    // to when n is 0.
    std::vector<lua_WChar> units(n + 1);
    for (size_t k = 0; k < n; k++) units[k] = U16();
    Push();
    lua_pushlwstring(mL, units.data(), n);
  }

  // Reads one item; false when it does not fit (the position is left at its start).
  bool Item(char c, bool wide, size_t count) {
    size_t start = mPos;
    if (wide && strchr("AzpPa", c) != nullptr) return WideItem(c, count, start);
    switch (c) {
      case 'b':
      case 'c':
      case 'B': {
        if (!Fits(1)) return false;
        unsigned v = mS[mPos++];
        if (c == 'B') {
          Push();
          lua_pushboolean(mL, v != 0);
        } else {
          // The byte 255 comes back as -1 for `c' and as 255 for `b'.
          Number(c == 'c' ? (lua_Number)(int8_t)v : (lua_Number)v);
        }
        return true;
      }
      case 'h':
      case 'H': {
        if (!Fits(2)) return false;
        uint16_t v = U16();
        Number(c == 'h' ? (lua_Number)(int16_t)v : (lua_Number)v);
        return true;
      }
      case 'i':
      case 'l':
      case 'I':
      case 'L': {
        if (!Fits(4)) return false;
        uint32_t v = U32();
        Number((c == 'i' || c == 'l') ? (lua_Number)(int32_t)v : (lua_Number)v);
        return true;
      }
      case 'f': {
        if (!Fits(4)) return false;
        float v;
        Scalar(&v, sizeof(v));
        Number(v);
        return true;
      }
      case 'd':
      case 'n': {
        if (!Fits(8)) return false;
        double v;
        Scalar(&v, sizeof(v));
        Number(v);
        return true;
      }
      case 'A':
        if (!Fits(count)) return false;
        Text(mS + mPos, count);
        mPos += count;
        return true;
      case 'z': {
        // At the end of the data there is no string, not even an empty one. Before the end, a
        // missing terminator is accepted and the rest of the data is taken.
        if (mPos >= mLen) return false;
        const unsigned char* z = (const unsigned char*)memchr(mS + mPos, 0, mLen - mPos);
        size_t n = z ? (size_t)(z - (mS + mPos)) : mLen - mPos;
        Text(mS + mPos, n);
        mPos += n + (z ? 1 : 0);
        return true;
      }
      case 'p':
      case 'P':
      case 'a': {
        size_t n;
        if (!Length(c, &n) || !Fits(n)) {
          // Length has already moved past the prefix; going back makes the reported position that
          // of the whole item, so a caller can retry from there with more data.
          mPos = start;
          return false;
        }
        Text(mS + mPos, n);
        mPos += n;
        return true;
      }
      default: BadCode(mL, c);
    }
  }

  bool Length(char c, size_t* n) {
    size_t size = PrefixSize(c);
    if (!Fits(size)) return false;
    *n = size == 1 ? mS[mPos++] : size == 2 ? U16() : U32();
    return true;
  }

  // Divides the remaining bytes by 2 rather than doubling n, which could overflow.
  bool FitsUnits(size_t n) const { return mPos <= mLen && n <= (mLen - mPos) / 2; }

  bool WideItem(char c, size_t count, size_t start) {
    switch (c) {
      case 'A':
        if (!FitsUnits(count)) return false;
        WideUnits(count);
        return true;
      case 'z': {
        if (mPos >= mLen) return false;
        size_t n = 0;
        while (mPos + 2 * n + 2 <= mLen && (mS[mPos + 2 * n] | mS[mPos + 2 * n + 1]) != 0) n++;
        // False when fewer than two bytes remain after the text. For the bytes 61 00 62 one unit
        // is read and mPos stays on the odd last byte.
        bool terminated = mPos + 2 * n + 2 <= mLen;
        WideUnits(n);
        if (terminated) mPos += 2;
        return true;
      }
      default: {
        size_t n;
        if (!Length(c, &n) || !FitsUnits(n)) {
          mPos = start;
          return false;
        }
        WideUnits(n);
        return true;
      }
    }
  }
};

int l_unpack(lua_State* L) {
  size_t len, flen;
  const char* s = luaL_checklstring(L, 1, &len);
  const char* f = luaL_checklstring(L, 2, &flen);
  lua_Number start = luaL_optnumber(L, 3, 1);
  // Written as a negation so that NaN also becomes 1.
  if (!(start >= 1)) start = 1;
  // A start just past the end is still valid: for 3 bytes, 4 gives mPos 3, while 5 is beyond and
  // is later returned unchanged.
  bool beyond = start - 1 > (lua_Number)len;
  TUnpacker U;
  U.mL = L;
  U.mS = (const unsigned char*)s;
  U.mLen = len;
  U.mPos = beyond ? len : (size_t)(start - 1);
  U.mOrder = HostOrder();
  // Holds the slot below the values, because the final position is known only after they are
  // pushed. lua_replace fills it, so the position is the first result: unpacking the bytes 1, 2
  // with "b" gives 2, 1.
  lua_pushnil(L);  // the position goes here
  int posIndex = lua_gettop(L);
  size_t i = 0;
  bool stopped = false;
  while (i < flen && !stopped) {
    char c = f[i++];
    if (c == ' ' || c == ',') continue;
    bool wide = false;
    if (c == 'w') {
      if (i >= flen) break;
      wide = true;
      c = f[i++];
    }
    size_t count = ReadCount(f, flen, &i);
    if (IsOrder(c)) {
      U.mOrder = OrderOf(c);
      continue;
    }
    if (strchr("bcBhHilILfdnAzpPa", c) == nullptr || c == '\0') BadCode(L, c);
    // For `A' the count is a length, so the item is read once; for other codes it repeats the
    // item.
    if (c == 'A') {
      stopped = !U.Item(c, wide, count);
      continue;
    }
    for (size_t k = 0; k < count && !stopped; k++) stopped = !U.Item(c, wide, 1);
  }
  lua_pushnumber(L, beyond ? start : (lua_Number)(U.mPos + 1));
  lua_replace(L, posIndex);
  return U.mValues + 1;
}

const luaL_reg kPackLib[] = {{"pack", l_pack}, {"unpack", l_unpack}, {nullptr, nullptr}};

}  // namespace

int luaopen_pack(lua_State* L) {
  luaL_openlib(L, LUA_STRLIBNAME, kPackLib, 0);
  // luaL_openlib leaves the library table on the stack; dropping it keeps the stack balanced.
  lua_pop(L, 1);
  return 0;
}
