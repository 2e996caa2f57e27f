local p, s = {}, "x"
for i = 1, 2000 do p[table.getn(p) + 1] = s end
while true do pcall(function() while true do end end) end
