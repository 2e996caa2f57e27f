-- Asks before the program ends; run for every close request of the window
-- and by the quit buttons. "yes" ends the program with a quit message.
local answer = DoModal("screens/quitverify.lua")
print("quit verify answered " .. tostring(answer))
if answer == "yes" then
  PostMessage(CreateNamedMessage(kQuitNow, ""))
end
