local mt = {__concat = function() return "c" end, __index = function(t, k) return k end, __newindex = function(t, k, v) rawset(t, k, v) end, __add = function() return 1 end, __lt = function() return true end, __call = function(s, x) return x end}
local t, u = setmetatable({}, mt), setmetatable({}, mt)
local a0,a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17,a18,a19,a20,a21,a22,a23,a24,a25,a26,a27,a28,a29,a30,a31
local r = {t .. "x", t.k, t + 1, t < u, t(2)}
t.n = 1
