-- The main menu: Play resumes the saved level or starts a new game; the
-- widgets button shows the engine's sample screen in its place.
gScreenMessage = nil
ReadFile("screens/styles.lua")
MainMenu{ name = "mainmenu", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "background", x = 0, y = 0, image = "sample/background" },
  Text{ name = "title", x = 40, y = 24, w = 720, h = 40, label = "windowtitle",
    font = { "__DEFAULT", 32, Color(255, 255, 255) }, flags = kHAlignCenter },
  SampleButton("play", 320, 260, "mainmenu_play", function() MainMenuOnBtnPlaygameClick() end),
  SampleButton("widgets", 320, 320, "mainmenu_widgets", function() SwapToModal("scripts/sample.lua") end),
  SampleButton("quit", 320, 380, "sample_quit_button", function() loadfile("scripts/quitverify.lua")() end),
}()
DoFitToChildren()
