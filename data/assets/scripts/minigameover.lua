-- The mini-game result dialog, opened by a mini-game screen in a modal layer
-- of its own: after a skip it asks whether to skip (Yes goes on to the next
-- level, No closes the dialog and the game goes on), after a loss it offers
-- a replay, after a win it shows the scores and a medal. MiniGameOver fills
-- the texts from the game state and acts on the two buttons.
ReadFile("screens/styles.lua")

-- A button whose label MiniGameOver sets (the child named "label").
local function DialogButton(name, x, y, command)
  return Button{ name = name, x = x, y = y, graphics = kSampleButtonGraphics,
    sound = "sample/click", rolloversound = "sample/hover", command = command,
    Text{ name = "label", x = 0, y = 8, w = 160, h = 24, label = "", font = kSampleFont, flags = kHAlignCenter },
  }
end

local function Line(name, x, y, w, label)
  return Text{ name = name, x = x, y = y, w = w, h = 24, label = label or "", font = kSampleFont }
end

MiniGameOver{ name = "minigameover", x = 150, y = 150, w = 500, h = 300,
  Bitmap{ name = "backgroundimage", x = 0, y = 0, image = "ui/minigameover/background" },
  Text{ name = "header", x = 0, y = 16, w = 500, h = 30, label = "minigame_over_header", font = kSampleFont,
    flags = kHAlignCenter },
  Text{ name = "bodytext", x = 40, y = 60, w = 420, h = 120, label = "", font = kSampleFont, flags = kHAlignCenter },
  Line("timelabel", 40, 70, 200, "minigame_over_time"),
  Line("timeinfo", 250, 70, 100),
  Line("timescore", 360, 70, 100),
  Line("hintlabel", 40, 100, 200, "minigame_over_hints"),
  Line("hintinfo", 250, 100, 100),
  Line("hintscore", 360, 100, 100),
  Line("totallabel", 40, 130, 200, "minigame_over_total"),
  Line("totalscore", 360, 130, 100),
  Bitmap{ name = "bronze", x = 226, y = 160, image = "ui/minigameover/bronze" },
  Bitmap{ name = "silver", x = 226, y = 160, image = "ui/minigameover/silver" },
  Bitmap{ name = "gold", x = 226, y = 160, image = "ui/minigameover/gold" },
  DialogButton("buttonleft", 60, 230, function() MiniGameOverOnBtnContinueClick() end),
  DialogButton("buttonright", 280, 230, function()
    local skipping = GetState("minigame_skip") == "1"
    MiniGameOverOnBtnResetClick()
    -- No to the skip: the dialog goes and the game goes on.
    if skipping then
      CloseWindow()
    end
  end),
}()
