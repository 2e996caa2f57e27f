-- Creating closures and calling them through upvalues.
local function counter()
  local n = 0
  return function(step) n = n + step return n end
end
local total = 0
for i = 1, 1800000 do
  local c = counter()
  total = total + c(1) + c(2)
end
local add = counter()
for i = 1, 27000000 do add(1) end
if add(0) ~= 27000000 then error("wrong count") end
