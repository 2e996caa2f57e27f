-- The quit confirmation: "yes" ends the program, "no" goes back.
ReadFile("screens/styles.lua")
TwoChoiceDialog{ name = "quitverify", x = 220, y = 220, w = 360, h = 160, question = "quit_question",
  { "yes", 10, 90, "quit_yes" }, { "no", 190, 90, "quit_no" } }()
RegisterHotkey("y", "yes")
RegisterHotkey("n", "no")
