-- The main menu: the view draws the background, its movie and the six menu
-- buttons, whose clicks call the functions below; the greeting, the player
-- buttons and the way to the engine's sample screen are windows of the
-- script.
gScreenMessage = nil
ReadFile("screens/styles.lua")

function OnMainMenuPlayClick() MainMenuOnBtnPlaygameClick() end
-- The player choice, then the greeting and the buttons for the player chosen.
function OnProfilesClick()
  DoModal("scripts/chooseplayer.lua")
  SetWelcomeName()
  _G["MainMenuInitButtonStates()"]()
  -- SetWelcomeName hides these without a player but shows nothing again.
  EnableWindow("welcome", GetNumUsers() > 0)
  EnableWindow("changeplayer", GetNumUsers() > 0)
end
function OnAchivementsClick() MainMenuOnBtnAchiementMenuClick() end
function OnOptionsClick() MainMenuOnBtnOptionsClick() end
function OnHelpClick() DoModal("scripts/help.lua") end
-- Called, not run by dofile: the confirmation waits inside the script.
function ConfirmQuit() loadfile("scripts/quitverify.lua")() end

MainMenu{ name = "mainmenu", x = 0, y = 0, w = 800, h = 600,
  MainMenuView{ name = "view", x = 0, y = 0, w = 800, h = 600 },
  Text{ name = "welcome_label", x = 480, y = 372, w = 280, h = 24, label = "welcome", font = kSampleFont,
    flags = kHAlignCenter },
  Text{ name = "welcome", x = 480, y = 400, w = 280, h = 24, label = "welcome", font = kSampleFont,
    flags = kHAlignCenter },
  SampleButton("newplayer", 460, 440, "mainmenu_newplayer", function() OnProfilesClick() end),
  SampleButton("changeplayer", 620, 440, "mainmenu_changeplayer", function() OnProfilesClick() end),
  SampleButton("widgets", 620, 10, "mainmenu_widgets", function() SwapToModal("scripts/sample.lua") end),
}()
DoFitToChildren()
