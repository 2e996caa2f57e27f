-- Shared looks of the score screens: the achievements hub, the hi-score
-- table, the medals screen, the submission dialog, the score tally and the
-- summary.
kScoreFont = { "fonts/gilsans.mvec", 18, Color(30, 30, 40) }
kScoreTitleFont = { "fonts/georgiabold.mvec", 30, Color(30, 30, 40) }
kScoreLightFont = { "fonts/gilsans.mvec", 18, Color(255, 255, 255) }
kScoreButtonGraphics = { "scores/button_up", "scores/button_down", "scores/button_over" }
kScoreSmallButtonGraphics = { "scores/arrow_up", "scores/arrow_down", "scores/arrow_over" }

-- A push button of the score look whose label is a string id; the command
-- runs when it is pressed. Every press also tells the windows above it.
-- Escape presses a cancel button too (a screen's Back, a dialog's Cancel).
function ScoreButton(name, x, y, label, command, cancel)
  return Button{ name = name, x = x, y = y, graphics = kScoreButtonGraphics, command = command, cancel = cancel,
    Text{ name = name .. "_label", x = 0, y = 8, w = 160, h = 24, label = label, font = kScoreLightFont,
      flags = kHAlignCenter },
  }
end

-- A small square button with a text mark ("<", ">", "^", "v").
function ScoreArrow(name, x, y, mark)
  return Button{ name = name, x = x, y = y, graphics = kScoreSmallButtonGraphics,
    Text{ name = name .. "_label", x = 0, y = 4, w = 32, h = 24, label = "#" .. mark, font = kScoreLightFont,
      flags = kHAlignCenter },
  }
end

-- A text of the score look, empty unless a label is given.
function ScoreText(name, x, y, w, h, label, flags)
  return Text{ name = name, x = x, y = y, w = w, h = h, label = label or "#", font = kScoreFont, flags = flags }
end

-- Runs the submission dialog over the screen: the score (medals false) or
-- the medals. Its result: 'qualified', 'success', or nil when cancelled.
function SubmitDialog(medals)
  gSubmitMedals = medals
  return DoModal("screens/submitdialog.lua")
end
