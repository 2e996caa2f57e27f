-- The story-writing game: the heroine types a story on a typewriter and
-- fills its blanks from her notebook. The screen is named "basewindow" (the
-- level transition stops and pops it by that name) and reads its level from
-- the flow; its view holds the reset button, which keeps the right words
-- and types the story again, and the skip button, which opens the result
-- dialog (the screen shows it after 10 seconds, the editor at once). The
-- view draws no background: the desk lies under it.
ReadFile("screens/styles.lua")
WriteGame{ name = "basewindow", x = 0, y = 0, w = 800, h = 600, flow = gFlow,
  Bitmap{ name = "background", x = 0, y = 0, image = "minigames/write/sample/desk" },
  WriteView{ name = "view", x = 0, y = 0, w = 800, h = 600,
    SmallButton("reset", kCornerX - 120, kCornerY, "writegame_reset_button", function() WriteViewOnBtnResetClick() end),
    SmallButton("skip", kCornerX, kCornerY, "minigame_skip_button", function() WriteGameOnBtnSkipClick() end),
  },
}()
