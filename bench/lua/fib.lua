-- Recursive calls.
local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
local r = fib(35)
if r ~= 9227465 then error("wrong result " .. r) end
