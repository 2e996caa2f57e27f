-- The caught screen, opened above a hidden-object scene whose patrol caught
-- the player: the same level again, or the main menu.
ReadFile("screens/styles.lua")
HiddenCaught{ name = "caught", x = 150, y = 120, w = 500, h = 360,
  Bitmap{ name = "caught_background", x = 0, y = 0, image = "minigames/hidden/common/panel" },
  Text{ name = "caught_title", x = 0, y = 60, w = 500, h = 40, label = "hog_caught_title", font = kSampleFont },
  SampleButton("replay", 70, 260, "hog_replay", function() HiddenCaughtOnBtnReplayClick() end),
  SampleButton("quit", 270, 260, "hog_quit", function() HiddenCaughtOnBtnQuitClick() end),
}()
