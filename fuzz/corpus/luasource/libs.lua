local s = string.format("%5.2f %Q %B %bw", 1.5, "a\0b", true, 65)
local p = string.pack(">i h z wP @4:1b@", 1, 2, "x", L"w", 3)
local pos, a, b = string.unpack(p, ">i h")
for k, v in string.gfind("a=1, b=2", "(%w+)=(%w+)") do s = s .. k .. v end
local t = {5, 1, 4} table.sort(t, function(x, y) return x > y end)
return string.gsub(s, "%s+", "_"), table.concat(t, ","), math.mod(7, 3), string.lualex("\\x41\\t", 0)
