-- The player choice: up to ten players as radio buttons, a name field for a
-- new one. The window hands the names in as values (UpdatePlayerChoices);
-- OK makes the player chosen the current one.
ReadFile("screens/styles.lua")

function UpdatePlayerChoices(current, count, names)
  for i = 0, 9 do
    local name = names[i + 1]
    EnableWindow("button" .. i, name ~= nil)
    EnableWindow("button" .. i .. "_name", name ~= nil)
    if name then
      SetLabel("button" .. i .. "_name", EscapeTextMarkup(name))
      SetButtonToggleState("button" .. i, i == current)
    end
  end
end

local players = { name = "choose", x = 0, y = 0, w = 500, h = 500 }
table.insert(players, BeginGroup())
for i = 0, 9 do
  local y = 60 + 30 * i
  table.insert(players, Button{ name = "button" .. i, x = 40, y = y, type = kRadio,
    graphics = kSampleRadioGraphics, sound = "sample/click" })
  table.insert(players, Text{ name = "button" .. i .. "_name", x = 72, y = y + 2, w = 200, h = 24, label = "#",
    font = kSampleFont })
end
table.insert(players, Bitmap{ name = "namefield", x = 40, y = 372, image = "sample/field" })
table.insert(players, TextEdit{ name = "playername", x = 46, y = 376, w = 288, h = 24, length = 12,
  label = GetString("chooseplayer_prompt"), clearinitial = true, enablewindow = "create", font = kSampleDarkFont })
table.insert(players, SampleButton("create", 40, 420, "chooseplayer_create", function()
  local name = GetLabel("playername")
  if name ~= "" and not IsNameInUse(name) then
    CreateNewUser(name)
    print("player created")
    SetPlayerChoices()
  end
end))
table.insert(players, SampleButton("ok", 300, 420, "chooseplayer_ok", function()
  if GetNumUsers() > 0 then SetCurrentUser(GetCurrentSelectedUser()) end
  CloseWindow("ok")
end))

Window{ name = "chooseplayer", x = 150, y = 40, w = 500, h = 500,
  Panel("chooseplayer_background", 500, 500),
  Text{ name = "chooseplayer_title", x = 0, y = 16, w = 500, h = 30, label = "chooseplayer_title", font = kSampleFont },
  ChoosePlayer(players),
}()
SetFocus("playername")
