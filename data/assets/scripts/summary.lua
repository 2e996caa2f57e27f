-- The summary of the chapters played so far; its button leads to the main
-- menu.
ReadFile("screens/scorestyles.lua")
Summary{ name = "summary", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "background", x = 0, y = 0, image = "scores/summary" },
  SummaryView{ name = "view", x = 0, y = 0, w = 800, h = 600 },
  ScoreButton("quit", 320, 520, "summary_quit", function()
    SummaryOnBtnQuitClick()
    QuitToMainMenu()
  end),
}()
