-- The end of the spot-the-difference prototype, over its screen: a line and
-- a button back to the developer menu.
ReadFile("screens/styles.lua")
print("talkgameover: every difference found")
Window{ name = "talkgameover", x = 200, y = 200, w = 400, h = 200,
  Panel("talkgameover_background", 400, 200),
  Text{ name = "talkgameover_text", x = 0, y = 40, w = 400, h = 30, label = "talkgameover_text", font = kSampleFont },
  SampleButton("back", 120, 120, "talkgameover_back", function() SpotGameOnBtnQuitClick() end),
}()
