-- The test build's fake mini-game (tests/testgame): its screen around a view
-- that holds the heads-up display, the skip button and a button that tells
-- the view the game is over. The end-to-end tests copy it into the data as
-- "scripts/fakeminigame.lua", which is also its level code in the flow.
ReadFile("screens/styles.lua")
FakeMiniGame{ name = "basewindow", x = 0, y = 0, w = 800, h = 600,
  FakeMiniGameView{ name = "view", x = 0, y = 0, w = 800, h = 600 },
  SampleButton("skip", 620, 20, "minigame_skip_button", function() FakeMiniGameOnBtnSkipClick() end),
  SampleButton("complete", 20, 20, "fake_complete", function() FakeMiniGameViewComplete() end),
}()
