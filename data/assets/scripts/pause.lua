-- The pause screen, opened as a dialog when the game loses focus during
-- play. The game-state "pause" is 1 while it is open, so that losing focus
-- again opens no second one.
ReadFile("screens/styles.lua")
SetState("pause", 1)
Window{ name = "pause", x = 220, y = 220, w = 360, h = 280,
  Panel("pause_background", 360, 280),
  Text{ name = "pause_question", x = 0, y = 20, w = 360, h = 30, label = "pause_question", font = kSampleFont },
  SampleButton("resume", 100, 90, "pause_resume", function()
    SetState("pause", 0)
    CloseWindow("resume")
  end),
  -- Leaves the level for the main menu; the level stays the saved one, so
  -- that Play resumes it, and a hidden-object scene is saved first.
  SampleButton("mainmenu", 100, 150, "pause_mainmenu", function()
    if HiddenViewSaveProgress then HiddenViewSaveProgress() end
    SetState("pause", 0)
    CloseWindow("mainmenu")
    QuitToMainMenu()
  end),
  -- The main menu's Options, over the game: their Done comes back here.
  SampleButton("options", 100, 210, "pause_options", function() DoModal("scripts/options.lua") end),
}()
RegisterHotkey("r", "resume")
