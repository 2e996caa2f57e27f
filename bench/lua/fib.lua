-- Recursive calls.
local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
local r = fib(32)
if r ~= 2178309 then error("wrong result " .. r) end
