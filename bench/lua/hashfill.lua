-- Hash parts filled with string keys: records with named fields and tables keyed by built names.
local n = 0
for round = 1, 20 do
  local byName = {}
  for i = 1, 20000 do
    local key = "obj_" .. i
    byName[key] = {name = key, x = i, y = -i, visible = true, layer = round}
  end
  for i = 1, 20000, 3 do
    local o = byName["obj_" .. i]
    if o.visible then n = n + o.x + o.layer end
  end
  local flags = {}
  for k, o in pairs(byName) do flags[o.name] = o.layer end
  for k in pairs(flags) do n = n + 1 end
end
if n ~= 1335200070 then error("wrong count " .. n) end
