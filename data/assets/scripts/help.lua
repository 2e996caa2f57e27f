-- The menu's help: one line and a button back.
ReadFile("screens/styles.lua")
Window{ name = "help", x = 220, y = 220, w = 360, h = 160,
  Bitmap{ name = "help_background", x = 0, y = 0, image = "sample/background", scale = 0.45 },
  Text{ name = "help_text", x = 0, y = 20, w = 360, h = 30, label = "help_text", font = kSampleFont },
  ChoiceButton("back", 100, 90, "credits_back"),
}()
