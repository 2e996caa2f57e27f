-- A story scene (levels "dia_"): a click on the scene goes on, the skip button
-- asks first (or leaves at once once a skip was confirmed).
ReadFile("screens/styles.lua")
StoryScene{ name = "basewindow", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "backgroundimage", x = 0, y = 0, image = "ui/story/bg_office" },
  -- Below the view, which lets every click through to it; it stops above
  -- the skip button, so that a pointer moving on to that leaves it.
  Button{ name = "continue", x = 0, y = 0, w = 800, h = 530, command = function() StorySceneOnBtnContinueClick() end },
  StorySceneView{ name = "view", x = 0, y = 0, w = 800, h = 600 },
  SampleButton("skip", 620, 540, "story_skip", function() StorySceneOnBtnSkipClick() end),
}()
DoFitToChildren()
