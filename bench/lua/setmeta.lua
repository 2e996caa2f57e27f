-- Objects made with setmetatable in a loop, read through __index.
local Vec = {}
Vec.__index = Vec
function Vec.new(x, y) return setmetatable({x = x, y = y}, Vec) end
function Vec:dot(o) return self.x * o.x + self.y * o.y end
local Base = {kind = "base"}
local Derived = setmetatable({}, {__index = Base})
Derived.__index = Derived
local s = 0
for i = 1, 2000000 do
  local v = Vec.new(i, 2)
  s = s + v:dot(Vec.new(1, 1))
  local d = setmetatable({}, Derived)
  if d.kind == "base" then s = s + 1 end
end
if s ~= 2000007000000 then error("wrong sum " .. s) end
