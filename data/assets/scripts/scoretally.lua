-- The score tally that closes a chapter (level codes "sco_"): the page
-- spins in and lands, the HUD's tabs show the chapter and the game score,
-- and Continue goes on to the flow's next level.
ReadFile("screens/scorestyles.lua")
ScoreTally{ name = "basewindow", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "background", x = 0, y = 0, image = "scores/background" },
  ScoreTallyView{ name = "view", x = 0, y = 0, w = 800, h = 600 },
  ScoreButton("continue", 620, 396, "scoretally_continue", function() ScoreTallyOnBtnContinueClick() end),
}()
