-- The word search: words hidden in a letter grid on a notepad, in front of
-- a furnished room. The screen is named "basewindow" (the level transition
-- stops and pops it by that name) and reads its level from the flow; it
-- draws the room first, then "backgroundimage" (which it makes
-- half-transparent) and the view, which holds the quit button.
ReadFile("screens/styles.lua")
WordSearchGame{ name = "basewindow", x = 0, y = 0, w = 800, h = 600, flow = gFlow,
  Bitmap{ name = "backgroundimage", x = 0, y = 0, image = "minigames/wordsearch/sample/backdrop" },
  WordSearchView{ name = "view", x = 0, y = 0, w = 800, h = 600,
    SmallButton("skip", kCornerX, kCornerY, "wordsearch_quit", function() WordSearchGameOnBtnQuitClick() end),
  },
}()
