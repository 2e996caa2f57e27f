-- A story scene (levels "dia_"): a click anywhere goes on, the skip button
-- asks first (or leaves at once once a skip was confirmed).
ReadFile("screens/styles.lua")
StoryScene{ name = "basewindow", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "backgroundimage", x = 0, y = 0, image = "ui/story/bg_office" },
  -- Below the view, which lets every click through to it.
  Button{ name = "continue", x = 0, y = 0, w = 800, h = 600, command = function() StorySceneOnBtnContinueClick() end },
  StorySceneView{ name = "view", x = 0, y = 0, w = 800, h = 600 },
  SampleButton("skip", 620, 540, "story_skip", function() StorySceneOnBtnSkipClick() end),
}()
DoFitToChildren()
