-- A room hub (levels "rss_"): the rooms, and the exit once every room is
-- done.
ReadFile("screens/styles.lua")
RoomHub{ name = "roomhub", x = 0, y = 0, w = 800, h = 600,
  RoomHubView{ name = "view", x = 0, y = 0, w = 800, h = 600,
    -- Below the rooms, above the heads-up display.
    SampleButton("exit", 320, 396, "roomhub_exit", function() RoomHubViewOnBtnExitClick() end),
  },
}()
DoFitToChildren()
