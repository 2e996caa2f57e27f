-- The pH pouring game: bottles are poured into the bath until it shows pH 7.
-- The screen is named "basewindow" (the level transition stops and pops it
-- by that name) and reads its level from the flow; its view holds the skip
-- button, which the screen shows after 10 seconds.
ReadFile("screens/styles.lua")
PhotoPourGame{ name = "basewindow", x = 0, y = 0, w = 800, h = 600, flow = gFlow,
  PhotoPourView{ name = "view", x = 0, y = 0, w = 800, h = 600,
    SmallButton("skip", kCornerX, kCornerY, "minigame_skip_button", function() PhotoPourGameOnBtnSkipClick() end),
  },
}()
