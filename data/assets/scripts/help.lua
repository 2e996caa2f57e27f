-- The menu's help: how to play, in a few lines, and a button back (Escape
-- too).
ReadFile("screens/styles.lua")
Window{ name = "help", x = 120, y = 80, w = 560, h = 440,
  Panel("help_background", 560, 440),
  Text{ name = "help_title", x = 20, y = 18, w = 520, h = 32, label = "help_title",
    font = { "__DEFAULT", 24, Color(255, 255, 255) }, flags = kHAlignCenter },
  Text{ name = "help_text", x = 30, y = 64, w = 500, h = 300, label = "help_text", font = kSmallFont },
  SampleButton("back", 200, 382, "credits_back", function() CloseWindow("back") end, nil, true),
}()
