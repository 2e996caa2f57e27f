-- The agitation game: the bottle traces the tank's pattern from start to finish.
-- The screen is named "basewindow" (the level transition stops and pops it
-- by that name) and reads its level from the flow; its view holds the skip
-- button, which the screen shows after 10 seconds.
ReadFile("screens/styles.lua")
PhotoShakeGame{ name = "basewindow", x = 0, y = 0, w = 800, h = 600, flow = gFlow,
  PhotoShakeView{ name = "view", x = 0, y = 0, w = 800, h = 600,
    SmallButton("skip", kCornerX, kCornerY, "minigame_skip_button", function() PhotoShakeGameOnBtnSkipClick() end),
  },
}()
