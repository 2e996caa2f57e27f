local s = ("x"):rep(10) local mt = {__index = function(t, k) return k end} return setmetatable({}, mt).abc .. s
