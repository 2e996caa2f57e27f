-- The pause screen, opened as a dialog when the game loses focus during
-- play. The game-state "pause" is 1 while it is open, so that losing focus
-- again opens no second one.
ReadFile("screens/styles.lua")
SetState("pause", 1)
Window{ name = "pause", x = 220, y = 220, w = 360, h = 160,
  Bitmap{ name = "pause_background", x = 0, y = 0, image = "sample/background", scale = 0.45 },
  Text{ name = "pause_question", x = 0, y = 20, w = 360, h = 30, label = "pause_question", font = kSampleFont },
  SampleButton("resume", 100, 90, "pause_resume", function()
    SetState("pause", 0)
    CloseWindow("resume")
  end),
}()
RegisterHotkey("r", "resume")
