-- The sample front page, a flow entry of its own ("scripts/newspaper01.lua").
Bitmap{ name = "background", x = 0, y = 0, image = "ui/common/bg/fade" }()
Newspapers{ name = "newspapers", x = 0, y = 0, w = 800, h = 600,
  NewspapersView{ name = "view", x = 0, y = 0, w = 800, h = 600 },
}()
DoFitToChildren()
