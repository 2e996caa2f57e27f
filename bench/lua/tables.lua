-- Table inserts (array and hash parts) and lookups.
local t = {}
for i = 1, 1000000 do t[i] = i end
local h = {}
for i = 1, 200000 do h["k" .. i] = i end
local sum = 0
for round = 1, 11 do
  for i = 1, 1000000 do sum = sum + t[i] end
  for i = 1, 200000, 7 do sum = sum + h["k" .. i] end
end
local n = 0
for k, v in pairs(h) do n = n + 1 end
if n ~= 200000 then error("wrong count " .. n) end
