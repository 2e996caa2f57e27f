-- The sample screen: a background, styled text from the string table, a
-- picture, a name field, a slider, a radio group and buttons with sounds;
-- Main menu (or Escape) leads back to the main menu, Quit asks to leave.
ReadFile("screens/styles.lua")

Window{ name = "sample", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "background", x = 0, y = 0, image = "sample/background" },
  Text{ name = "title", x = 40, y = 24, w = 720, h = 40, label = "sample_title",
    font = { "__DEFAULT", 32, Color(255, 255, 255) } },
  Text{ name = "intro", x = 40, y = 70, w = 720, h = 30, label = "sample_intro", font = kSampleFont },
  Bitmap{ name = "picture", x = 40, y = 120, image = "sample/picture" },

  Text{ name = "namelabel", x = 240, y = 124, w = 120, h = 24, label = "sample_name_label", font = kSampleFont },
  Bitmap{ name = "namefield", x = 360, y = 120, image = "sample/field" },
  TextEdit{ name = "playername", x = 366, y = 124, w = 288, h = 24, length = 24, font = kSampleDarkFont },
  Text{ name = "townlabel", x = 240, y = 164, w = 120, h = 24, label = "sample_town_label", font = kSampleFont },
  Bitmap{ name = "townfield", x = 360, y = 160, image = "sample/field" },
  TextEdit{ name = "town", x = 366, y = 164, w = 288, h = 24, length = 24, font = kSampleDarkFont },
  Text{ name = "greeting", x = 240, y = 300, w = 420, h = 24, label = "#", font = kSampleFont },

  Text{ name = "volumelabel", x = 240, y = 214, w = 120, h = 24, label = "sample_volume_label", font = kSampleFont },
  Bitmap{ name = "volumerail", x = 360, y = 220, image = "sample/rail" },
  Slider{ name = "volume", x = 360, y = 210, w = 300, h = 28, hslider = true, value = 0.5,
    sliderimage = "sample/knob", sliderrollimage = "sample/knob" },

  Text{ name = "choicelabel", x = 240, y = 264, w = 120, h = 24, label = "sample_choice_label", font = kSampleFont },
  BeginGroup(),
  Button{ name = "red", x = 360, y = 262, type = kRadio, on = true, graphics = kSampleRadioGraphics,
    sound = "sample/click" },
  Text{ name = "redlabel", x = 390, y = 264, w = 80, h = 24, label = "sample_red", font = kSampleFont },
  Button{ name = "blue", x = 480, y = 262, type = kRadio, graphics = kSampleRadioGraphics, sound = "sample/click" },
  Text{ name = "bluelabel", x = 510, y = 264, w = 80, h = 24, label = "sample_blue", font = kSampleFont },

  SampleButton("hello", 240, 340, "sample_hello_button", function()
    SetLabel("greeting", GetString("sample_hello", EscapeTextMarkup(GetLabel("playername"))))
    print("sample command hello")
  end),
  SampleButton("choose", 420, 340, "sample_choose_button", function()
    local chosen = DoModal("screens/choose.lua")
    print("sample chose " .. tostring(chosen))
    SetLabel("greeting", GetString("sample_chosen", GetString(chosen or "#-")))
  end),
  SampleButton("mainmenu", 420, 520, "sample_mainmenu_button", function() QuitToMainMenu() end, nil, true),
  SampleButton("quit", 600, 520, "sample_quit_button", function()
    -- Called, not run by dofile: the confirmation waits inside the script.
    loadfile("scripts/quitverify.lua")()
  end),
}()
SetFocus("playername")
