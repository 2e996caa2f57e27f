-- A chapter title card (levels "chp_"): the title types itself on black.
Bitmap{ name = "background", x = 0, y = 0, image = "ui/common/bg/fade" }()
Chapter{ name = "basewindow", x = 0, y = 0, w = 800, h = 600,
  ChapterView{ name = "view", x = 0, y = 0, w = 800, h = 600 },
}()
DoFitToChildren()
