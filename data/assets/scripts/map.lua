-- The city map (levels "map_"): the locations, the heroine's thought and
-- the heads-up display; the top right corner's button goes back to the main
-- menu.
ReadFile("screens/styles.lua")
Bitmap{ name = "background", x = 0, y = 0, image = "ui/map/bg_city" }()
Map{ name = "map", x = 0, y = 0, w = 800, h = 600,
  MapView{ name = "view", x = 0, y = 0, w = 800, h = 600 },
  SmallButton("mainmenu", kCornerX, kCornerY, "map_mainmenu", function() MapOnBtnQuitClick() end),
}()
DoFitToChildren()
