-- A hidden-object scene: the game window reads its level from the flow, its
-- view plays the scene (the inventory arrows are its children) and the
-- object list lies along the bottom, its top edge at y 502. The list is
-- made last, so that it sees presses on its entries before the view does.
HiddenGame{ name = "basewindow", x = 0, y = 0, w = 800, h = 600, flow = gFlow,
  HiddenView{ name = "view", x = 0, y = 0, w = 800, h = 600,
    Button{ name = "buttonleft", x = 250, y = 548, graphics = { "minigames/hidden/common/arrow_left" },
      command = function() HiddenViewOnBtnArrowLeftClick() end },
    Button{ name = "buttonright", x = 640, y = 548, graphics = { "minigames/hidden/common/arrow_right" },
      command = function() HiddenViewOnBtnArrowRightClick() end },
  },
  HiddenList{ name = "list", x = 0, y = 502, w = 800, h = 98 },
}()
