-- The credits, scrolling until Back.
ReadFile("screens/styles.lua")
Bitmap{ name = "background", x = 0, y = 0, image = "ui/common/bg/fade" }()
Credits{ name = "credits", x = 0, y = 0, w = 800, h = 600, file = "credits/credits.txt", time = 20000,
  intropause = 500, font = "fonts/gilsans.mvec", fontsize = 24, columnwidth = 320, columngap = 40,
  fontcolor = Color(255, 255, 255), headercolor = Color(255, 200, 60) }()
SampleButton("back", 620, 540, "credits_back", function() QuitToMainMenu() end)()
DoFitToChildren()
