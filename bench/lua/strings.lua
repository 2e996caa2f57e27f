-- String building: concatenation of numbers and text, growing and resetting.
local count = 0
for i = 1, 2000000 do
  local s = "item" .. i .. ":" .. (i * 3) .. ";"
  count = count + string.len(s)
end
local acc = ""
for i = 1, 20000 do
  acc = acc .. "x"
  if string.len(acc) > 1000 then acc = "" end
end
if count <= 0 then error("no strings") end
