-- Numeric loops with arithmetic and while loops.
local sum = 0
for i = 1, 52000000 do
  sum = sum + i * 2 - 1
end
local j, k = 0, 0
while j < 13000000 do
  j = j + 1
  k = k + j / 2
end
if sum ~= 2704000000000000 then error("wrong sum " .. sum) end
