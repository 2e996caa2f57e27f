#pragma once
// The game-state store's Lua globals: GetState, _SetState, QueryMuteGame,
// QueryRestartMode and QueryJumpToMenu. Each reaches the store when called,
// so the globals stay safe after the store is gone (they then read empty
// and false and write nothing).
struct lua_State;

void RegisterGameStateGlobals(lua_State* L);
