-- The persuasion-lines game: one word of several wins the character over,
-- picked in front of a furnished room. The screen is named "basewindow"
-- (the level transition stops and pops it by that name) and reads its level
-- from the flow; it draws the room first, then "backgroundimage" (which it
-- makes half-transparent) and the view, which holds the skip button.
ReadFile("screens/styles.lua")
LineGame{ name = "basewindow", x = 0, y = 0, w = 800, h = 600, flow = gFlow,
  Bitmap{ name = "backgroundimage", x = 0, y = 0, image = "minigames/line/sample/backdrop" },
  LineView{ name = "view", x = 0, y = 0, w = 800, h = 600,
    SmallButton("skip", kCornerX, kCornerY, "minigame_skip_button", function() LineGameOnBtnSkipClick() end),
  },
}()
