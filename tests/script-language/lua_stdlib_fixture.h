#pragma once
// Test fixture: a fresh state with every standard library of the dialect.
#include "lauxlib.h"
#include "lua_fixture.h"
#include "lualib.h"

namespace luatest {

class TStdLibTest : public TLuaTest {
 protected:
  void SetUp() override {
    L = lua_open();
    ASSERT_NE(L, nullptr);
    luaL_openstdlibs(L);
  }

  // Bytes of a string result as hexadecimal pairs separated by spaces.
  static std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
      if (!out.empty()) out += ' ';
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
    return out;
  }

  // Runs the chunk and returns its first result's bytes, or "error: ..." text.
  std::string Bytes(const std::string& source) {
    if (Run(source) != 0) return "error: " + Message();
    size_t n = lua_strlen(L, 1);
    const char* s = lua_tostring(L, 1);
    return s ? std::string(s, n) : "<not a string>";
  }
};

}  // namespace luatest
