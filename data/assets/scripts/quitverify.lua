-- Asks before the program ends; run for the window's close box and by the
-- sample screen's quit button. Leaving is a quit message to the engine.
local answer = DoModal("screens/quitverify.lua")
print("quit verify answered " .. tostring(answer))
if answer == "quit_yes" then
  PostMessage(CreateNamedMessage(kQuitNow, ""))
end
