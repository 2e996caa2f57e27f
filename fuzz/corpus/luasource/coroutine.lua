local co = coroutine.create(function(a) local b = coroutine.yield(a & 7) return b end)
print(coroutine.resume(co, 9))
print(coroutine.resume(co, "x"))
