-- The equipment game: the loose parts are carried to their places in the machine.
-- The screen is named "basewindow" (the level transition stops and pops it
-- by that name) and reads its level from the flow; its view holds the skip
-- button, which the screen shows after 10 seconds.
ReadFile("screens/styles.lua")
EquipmentGame{ name = "basewindow", x = 0, y = 0, w = 800, h = 600, flow = gFlow,
  EquipmentView{ name = "view", x = 0, y = 0, w = 800, h = 600,
    SmallButton("skip", kCornerX, kCornerY, "minigame_skip_button", function() EquipmentGameOnBtnSkipClick() end),
  },
}()
