-- Concatenation of many pieces, and lists of pieces joined with table.concat.
local n = 0
for i = 1, 1200000 do
  local name = "item"
  local s = "<" .. name .. " id=\"" .. i .. "\" x=\"" .. (i * 2) .. "\" y=\"" .. (i * 3) .. "\">" .. name .. "</" .. name .. ">"
  n = n + string.len(s)
end
for round = 1, 600 do
  local parts = {}
  for i = 1, 1000 do parts[i] = "p" .. i end
  n = n + string.len(table.concat(parts, ","))
end
if n ~= 65698179 then error("wrong length " .. n) end
