-- The test build's widget probe (tests/testgame): a screen whose view hosts
-- a feedback layer, with buttons that show a tutorial popup, a tooltip and
-- the last thought again. The end-to-end tests copy it into the data as
-- "scripts/widgetsprobe.lua", which is also its level code.
ReadFile("screens/styles.lua")
Window{ name = "basewindow", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "background", x = 0, y = 0, image = "sample/background" },
  WidgetsProbe{ name = "view", x = 0, y = 0, w = 800, h = 600, tutorialid = 0, thought = true },
  SampleButton("popup", 20, 20, "#Popup", function() WidgetsProbeTutorialPopup(400, 160) end),
  SampleButton("tooltip", 220, 20, "#Tooltip", function() WidgetsProbeTooltip(300, 200, "A quick look") end),
  SampleButton("last", 420, 20, "#Last thought", function() WidgetsProbeLastThought() end),
}()
