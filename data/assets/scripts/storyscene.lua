-- A story scene (levels "dia_"): a click on the scene goes on, the skip button
-- asks first (or leaves at once once a skip was confirmed).
ReadFile("screens/styles.lua")
StoryScene{ name = "basewindow", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "backgroundimage", x = 0, y = 0, image = "ui/story/bg_office" },
  -- Below the view, which lets every click through to it; it stops above
  -- the heads-up display, whose buttons are not the scene's, and below the
  -- skip button's strip, so that a pointer moving on to that leaves it.
  Button{ name = "continue", x = 0, y = 44, w = 800, h = 402, command = function() StorySceneOnBtnContinueClick() end },
  StorySceneView{ name = "view", x = 0, y = 0, w = 800, h = 600 },
  SmallButton("skip", kCornerX, kCornerY, "story_skip", function() StorySceneOnBtnSkipClick() end),
}()
DoFitToChildren()
