local f = ipairs({})
pcall(f, 5) pcall(f) pcall(next, 5)
pcall(setfenv, function() end, {__fenv = false})
local g = function() end setfenv(g, {__fenv = 1}) pcall(setfenv, g, {}) local e = getfenv(g)
pcall(loadstring("assert(false)", "=c"))
local k = {;} k = {1,;} k = {x=1,;1,}
pcall(string.pack, "@4000000000b@", 1)
local s = string.pack("@3000:9b@", 1)
local wv, wk = setmetatable({}, {__mode = "v"}), setmetatable({}, {__mode = "k"})
local function fill() local ud = newproxy(true) getmetatable(ud).__gc = function() end wv[1] = ud wk[ud] = 1 end
fill() collectgarbage() local x = next(wk) collectgarbage() x = next(wk)
pcall(function() local p, s = {}, "x" while true do s = s .. s p[table.getn(p) + 1] = s end end)
