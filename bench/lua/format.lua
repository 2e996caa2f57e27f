-- string.format with numbers and text, as scripts build labels and messages.
local n = 0
for i = 1, 900000 do
  local s = string.format("%d: %s (%5.2f%%) [%x]", i, "score", i / 7, i)
  n = n + string.len(s)
  local t = string.format("%s/%s", "level", i)
  n = n + string.len(t)
end
if n ~= 40330194 then error("wrong length " .. n) end
