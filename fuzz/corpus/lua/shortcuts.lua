local t = {1, 2, 3, 4, a = 1, b = 2}
for k, v in pairs(t) do t[k] = nil end
for k, v, w in next, {x = 1, 2} do local _ = w end
pcall(function() for k in next, {a = 1}, "b" do end end)
local q = {} for i = 1, 40 do table.insert(q, 1, i) if table.getn(q) > 8 then table.remove(q, 3) end end
table.setn(q, 100) table.insert(q, 2, "x") table.remove(q, 0)
local s = string.format("%d %i %x %s %5.2f %s", -7, 2147483648, -1, "a\0b", 1 / 3, string.rep("y", 120))
local m = setmetatable({}, {__metatable = false}) pcall(setmetatable, m, {})
