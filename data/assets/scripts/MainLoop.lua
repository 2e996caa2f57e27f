-- The first script the game runs. It sets the styles every screen falls back
-- to and the level flow, opens the main menu, and then waits for messages:
-- the screen scripts and dialogs the game runs later run inside this loop,
-- and a screen that wants the messages of its windows sets gScreenMessage.
print("main loop starts")
ReadFile("scripts/flow.lua")

-- The last fallback of every window style; "flow" gives every game screen
-- the level flow.
DefaultStyle = { font = { "__DEFAULT", 18, Color(255, 255, 255) }, flow = gFlow }
-- The style of full-screen movies and splash pictures.
FlashStyle = { parent = DefaultStyle, translate = false, allowInput = false, disableAbort = false }
SetDefaultStyle(DefaultStyle)

-- Script errors reach the log, one line each.
function LuaErrorMessage(message)
  print("Lua error message: " .. tostring(message))
end

QuitToMainMenu()

return function()
  while true do
    local message = WaitForMessage()
    if message and gScreenMessage then
      gScreenMessage(message)
    end
  end
end
