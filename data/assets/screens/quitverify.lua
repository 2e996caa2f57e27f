-- The quit confirmation: "quit_yes" ends the program, "quit_no" goes back.
ReadFile("screens/styles.lua")
TwoChoiceDialog{ name = "quitverify", x = 220, y = 220, w = 360, h = 160, scale = 0.45, question = "quit_question",
  { "quit_yes", 10, 90 }, { "quit_no", 190, 90 } }()
RegisterHotkey("y", "quit_yes")
RegisterHotkey("n", "quit_no")
