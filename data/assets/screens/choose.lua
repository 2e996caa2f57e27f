-- A small dialog whose buttons close it and return their names.
ReadFile("screens/styles.lua")
TwoChoiceDialog{ name = "choose", x = 260, y = 200, w = 280, h = 200, question = "choose_title",
  { "choose_green", 60, 70 }, { "choose_gold", 60, 130 } }()
