-- table.insert, table.remove and table.getn in loops, as scripts keep their lists.
local total = 0
for round = 1, 500 do
  local t = {}
  for i = 1, 10000 do table.insert(t, i) end
  for i = 1, table.getn(t) do total = total + t[i] end
  for i = 1, 10000 do total = total + table.remove(t) end
  -- a short queue: in at the front, out at the back
  local q = {}
  for i = 1, 2000 do
    table.insert(q, 1, i)
    if table.getn(q) > 16 then total = total + table.remove(q) end
  end
end
if total ~= 50989560000 then error("wrong total " .. total) end
