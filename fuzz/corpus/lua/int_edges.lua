local f = ipairs({})
f({}, 2147483647)
f({}, -1e300)
local t = {10, 20}
for _, k in ipairs({1 / 0, -1 / 0, 2147483648, -2147483649, 1e300}) do
  t[k] = k
  local _ = t[k], unpack({n = k, 1})
end
pcall(getfenv, 1e300)
pcall(error, "x", -1e300)
collectgarbage(1e300)
string.sub("abc", -1e300, 1e300)
string.rep("a", 0 / 0)
table.insert({}, 1e300, 1)
unpack({n = -5, 1})
unpack({n = -1 / 0})
local e = {}
e[-2147483648] = 1
next(e)
table.concat({[2147483647] = "a"}, ",", 2147483647, 2147483647)
pcall(table.insert, {n = 2147483647}, 1)
table.getn({n = 0 / 0})
table.getn({n = 1e300})
