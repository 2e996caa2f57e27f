-- The first script the game runs: shows the sample screen and answers its
-- messages until the program ends.
print("main loop starts")
return function()
  PushModal("sample")
  ReadFile("screens/sample.lua")
  DoFitToChildren()
  while true do
    local message = WaitForMessage()
    if message then
      print("sample message " .. message.type .. " " .. message.name)
      if message.type == kTextEditChanged then
        SetLabel("greeting", GetString("sample_hello", GetLabel("playername")))
      end
    end
  end
end
