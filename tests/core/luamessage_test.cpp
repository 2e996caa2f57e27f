// ctest-labels: windows
#include <gtest/gtest.h>

#include <string>

#include "core/ui/luamessage.h"
#include "core/script/script.h"
#include "lua.h"

namespace {

// Counts destructor runs, which is how the tests see when Lua lets go of a message. SetUp resets
// it because it is shared by the tests.
int sDeleted = 0;

class CountedMessage : public TMessage {
 public:
  CountedMessage(int kind, str name) : TMessage(kind, name) {}
  ~CountedMessage() override { ++sDeleted; }
};

class LuaMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sDeleted = 0;
    RegisterMessageFunctions(L);
  }
  // Reads a global as text, with "nil" for nil and "?" for a value that has no text form. The text
  // is copied before the pop, since Lua may free the string once it is off the stack.
  std::string Global(const char* name) {
    lua_pushstring(L, name);
    lua_gettable(L, LUA_GLOBALSINDEX);
    const char* text = lua_isnil(L, -1) ? "nil" : lua_tostring(L, -1);
    std::string out = text ? text : "?";
    lua_pop(L, 1);
    return out;
  }
  // PushMessage hands the message over to Lua, so the caller must not delete it.
  void SetGlobalMessage(const char* name, TMessage* message) {
    lua_pushstring(L, name);
    PushMessage(L, message);
    lua_settable(L, LUA_GLOBALSINDEX);
  }
  // Has to be declared before L, whose initializer asks it for the state.
  TScript mScript;
  lua_State* L = mScript.GetState();
};

TEST_F(LuaMessageTest, ScriptsReadTypeAndNameOnly) {
  mScript.DoLuaString(
      "local m = CreateNamedMessage(1000, 'x') t = m.type n = m.name g = m.target o = m.other");
  EXPECT_EQ(Global("t"), "1000");
  EXPECT_EQ(Global("n"), "x");
  EXPECT_EQ(Global("g"), "nil");
  EXPECT_EQ(Global("o"), "nil");
  // Not a message: no value.
  lua_pushcfunction(L, IndexMessage);
  // IndexMessage is called directly with a plain table and a key, which a script reading a
  // message's fields would not do.
  lua_newtable(L);
  lua_pushstring(L, "type");
  lua_call(L, 2, 1);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
}

TEST_F(LuaMessageTest, DroppedMessageIsDeletedByTheCollector) {
  SetGlobalMessage("m", new CountedMessage(3, "b"));
  mScript.DoLuaString("m = nil");
  // A threshold of zero makes Lua collect at once, so the count can be checked on the next line.
  lua_setgcthreshold(L, 0);
  EXPECT_EQ(sDeleted, 1);
}

TEST_F(LuaMessageTest, PostedCopyKeepsTheScriptMessageAlive) {
  auto* original = new CountedMessage(1001, "posted");
  PushMessage(L, original);
  // FromStackTop is expected to take the message off the stack, hence one less than the current
  // top.
  int top = lua_gettop(L) - 1;
  TLuaMessageWrapper* wrapper = TLuaMessageWrapper::FromStackTop(L);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(wrapper->GetKind(), 1001);
  EXPECT_EQ(std::string(wrapper->GetName().c_str()), "posted");
  EXPECT_TRUE(wrapper->IsKindOf(TMessage::ClassId()));
  EXPECT_FALSE(original->IsKindOf(TLuaMessageWrapper::ClassId()));
  // The wrapper is now what keeps the message from being collected. Deleting it does not delete
  // the message at once: that happens in the next collection, which the test forces.
  lua_setgcthreshold(L, 0);
  EXPECT_EQ(sDeleted, 0);
  EXPECT_EQ(wrapper->GetScriptMessage(), original);
  delete wrapper;
  lua_setgcthreshold(L, 0);
  EXPECT_EQ(sDeleted, 1);
}

TEST_F(LuaMessageTest, OnlyMessagesCanBePosted) {
  lua_newtable(L);
  EXPECT_EQ(TLuaMessageWrapper::FromStackTop(L), nullptr);
  // Boxed userdata is not enough to count as a message, so the wrapper must tell the kinds of box
  // apart.
  lua_newuserdatabox(L, &sDeleted);  // a box, but not a message's
  EXPECT_EQ(TLuaMessageWrapper::FromStackTop(L), nullptr);
  lua_pushnil(L);
  EXPECT_EQ(ToMessage(L, -1), nullptr);
  lua_pop(L, 1);
}

}  // namespace
