-- The engine's sample screen as a screen of its own: its windows' messages
-- are printed, and a changed name refreshes the greeting.
ReadFile("screens/sample.lua")
DoFitToChildren()
gScreenMessage = function(message)
  print("sample message " .. message.type .. " " .. message.name)
  if message.type == kTextEditChanged then
    SetLabel("greeting", GetString("sample_hello", EscapeTextMarkup(GetLabel("playername"))))
  end
end
