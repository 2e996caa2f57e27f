-- table.concat at every size: short lists many times, long lists, with a
-- separator and with none, and numbers among the pieces.
local function list(count, prefix)
  local t = {}
  for i = 1, count do t[i] = prefix .. i end
  return t
end
local n = 0
local small, medium, large = list(8, "p"), list(1000, "piece"), list(200000, "x")
for round = 1, 200000 do n = n + string.len(table.concat(small, ",")) end
for round = 1, 1500 do n = n + string.len(table.concat(medium)) + string.len(table.concat(medium, ", ")) end
for round = 1, 15 do n = n + string.len(table.concat(large)) + string.len(table.concat(large, "\n", 1000, 150000)) end
local mixed = {}
for i = 1, 1000 do
  if i - math.floor(i / 2) * 2 == 0 then mixed[i] = i * 0.5 else mixed[i] = "n" .. i end
end
for round = 1, 500 do n = n + string.len(table.concat(mixed, " ")) end
if n ~= 69037530 then error("wrong length " .. n) end
