-- Recursive calls.
local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
local r = fib(36)
if r ~= 14930352 then error("wrong result " .. r) end
