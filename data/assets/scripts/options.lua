-- The options: the three volumes, mute and full screen; Done stores the
-- volumes and goes back to the main menu, or to the pause screen when they
-- were opened from there (the game-state "pause" is 1 while it is open).
ReadFile("screens/styles.lua")

local function VolumeRow(name, label, y)
  return Group{
    Text{ name = name .. "_label", x = 160, y = y, w = 140, h = 24, label = label, font = kSampleFont },
    Bitmap{ name = name .. "_rail", x = 320, y = y + 10, image = "sample/rail" },
    Slider{ name = name, x = 320, y = y, w = 300, h = 28, hslider = true, value = 0.75,
      sliderimage = "sample/knob", sliderrollimage = "sample/knob" },
  }
end

Options{ name = "options", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "background", x = 0, y = 0, image = "sample/background" },
  Text{ name = "options_title", x = 0, y = 40, w = 800, h = 40, label = "options_title",
    font = { "__DEFAULT", 32, Color(255, 255, 255) } },
  VolumeRow("sfxlevelslider", "options_sfx", 160),
  VolumeRow("musiclevelslider", "options_music", 220),
  VolumeRow("voicelevelslider", "options_voice", 280),
  Button{ name = "mutebox", x = 320, y = 340, type = kToggle, graphics = kSampleRadioGraphics,
    sound = "sample/click", command = function() ToggleSoundMute() end },
  Text{ name = "mutebox_label", x = 160, y = 340, w = 140, h = 24, label = "options_mute", font = kSampleFont },
  Button{ name = "fullscreen", x = 320, y = 380, type = kToggle, graphics = kSampleRadioGraphics,
    sound = "sample/click", command = function() ToggleFullScreen() end },
  Text{ name = "fullscreen_label", x = 160, y = 380, w = 140, h = 24, label = "options_fullscreen",
    font = kSampleFont },
  SampleButton("done", 320, 480, "options_done", function()
    SaveVolumes()
    print("volumes saved")
    if GetState("pause") == "1" then
      CloseWindow("done")
    else
      QuitToMainMenu()
    end
  end),
}()
DoFitToChildren()
