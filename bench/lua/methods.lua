-- Method calls on objects with a shared class table.
local Point = {}
Point.__index = Point
function Point.new(x, y) return setmetatable({x = x, y = y}, Point) end
function Point:add(o) self.x = self.x + o.x self.y = self.y + o.y return self end
function Point:length2() return self.x * self.x + self.y * self.y end
local p = Point.new(0, 0)
local d = Point.new(1, 2)
local s = 0
for i = 1, 6300000 do
  p:add(d)
  s = s + p:length2() / 1e12
end
if p.x ~= 6300000 then error("wrong x") end
