-- A cut-scene (levels "cut_" and "snc_"): the window hands its movie or
-- graphic to DisplaySplash and moves on.
Cutscene{ name = "basewindow", x = 0, y = 0, w = 800, h = 600 }()
DoFitToChildren()
