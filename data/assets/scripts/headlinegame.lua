-- The headline typesetting game: the missing letters of a headline are
-- carried from the tray into the grid. The screen is named "basewindow"
-- (the level transition stops and pops it by that name) and reads its level
-- from the flow; the view holds the skip button.
ReadFile("screens/styles.lua")
HeadlineGame{ name = "basewindow", x = 0, y = 0, w = 800, h = 600, flow = gFlow,
  HeadlineView{ name = "view", x = 0, y = 0, w = 800, h = 600,
    SmallButton("skip", kCornerX, kCornerY, "minigame_skip_button", function() HeadlineGameOnBtnSkipClick() end),
  },
}()
