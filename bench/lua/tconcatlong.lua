-- One long result of table.concat: 100,000 pieces of 2,000 bytes (200 MB),
-- where the time must grow with the length, not with its square.
local piece = string.rep("y", 1999) .. "\n"
local parts = {}
for i = 1, 100000 do parts[i] = piece end
local n = 0
for round = 1, 2 do n = n + string.len(table.concat(parts)) end
if n ~= 400000000 then error("wrong length " .. n) end
