#pragma once
// The Lua face of window messages: a one-pointer box with the metatable kept
// in the registry under "vxMessageMetatable" (fields "__gc" and "__index";
// scripts read `type` and `name`), and the engine-side copy of a message that
// a script posts, which keeps the script's message alive while it waits.
#include "core/script/luaobject.h"
#include "core/ui/windowmessage.h"

struct lua_State;

// Creates the metatable (once per state) and the global CreateNamedMessage.
void RegisterMessageFunctions(lua_State* L);
// Pushes a new box that owns the message (nil for null).
void PushMessage(lua_State* L, TMessage* message);
// The message in a box at the index, null for any other value.
TMessage* ToMessage(lua_State* L, int index);
// "__index": the kind for `type`, the name for `name`, nil otherwise.
int IndexMessage(lua_State* L);

class TLuaMessage : public TLuaObjectWrapper {
 public:
  explicit TLuaMessage(lua_State* L) : TLuaObjectWrapper(L) {}
};

class TLuaMessageWrapper : public TMessage, public TLuaMessage {
 public:
  // Takes the value on top of the stack; null (the value dropped) when it
  // is not a message.
  static TLuaMessageWrapper* FromStackTop(lua_State* L);
  ~TLuaMessageWrapper() override = default;

  static intptr_t ClassId();
  str GetTypeName() const override { return "TLuaMessageWrapper"; }
  bool IsKindOf(intptr_t id) const override { return id == ClassId() || TMessage::IsKindOf(id); }
  TMessage* GetScriptMessage() override;

 private:
  explicit TLuaMessageWrapper(lua_State* L) : TLuaMessage(L) {}
};
