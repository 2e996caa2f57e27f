-- The hi-score table: the player's own scores, or the service's table of a
-- category, ten rows a page; a score not yet sent can be submitted from the
-- local list, and the table of the service follows the submission.
ReadFile("screens/scorestyles.lua")

-- Which buttons each state offers: 0 the local list, 1 and 2 waiting for
-- the service, 4 the global list, 5 an error.
function UpdateButtons()
  local state = GetState()
  EnableWindow("view", state == 0 and not IsEnabled("hiscorelocal"))
  EnableWindow("submit", state == 0 and EligibleScoreAvailable() and not IsEnabled("hiscorelocal"))
  EnableWindow("viewlocal", state ~= 0)
  EnableWindow("categoryleft", state == 4)
  EnableWindow("categoryright", state == 4)
  EnableWindow("gamemodeleft", state == 0 or state == 4)
  EnableWindow("gamemoderight", state == 0 or state == 4)
end

local rows = {}
for r = 1, 10 do
  local y = 26 + 32 * (r - 1)
  table.insert(rows, Bitmap{ name = "p1_" .. r, x = 8, y = y + 4, image = "scores/badge" })
  table.insert(rows, ScoreText("" .. r, 28, y, 40, 28, "#", kHAlignRight))
  table.insert(rows, ScoreText("name" .. r, 76, y, 210, 28, "#"))
  table.insert(rows, ScoreText("score" .. r, 290, y, 110, 28, "#", kHAlignRight))
end
rows.name = "leftpanel"
rows.x = 30
rows.y = 132
rows.w = 420
rows.h = 360

HiscoreWindow{ name = "hiscore", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "background", x = 0, y = 0, image = "scores/background" },
  Text{ name = "title", x = 100, y = 20, w = 600, h = 40, label = "hiscore_title", font = kScoreTitleFont,
    flags = kHAlignCenter },
  ScoreArrow("gamemodeleft", 250, 66, "<"),
  ScoreText("gamemode", 290, 70, 220, 24, "#", kHAlignCenter),
  ScoreArrow("gamemoderight", 518, 66, ">"),
  Bitmap{ name = "rightpanel", x = 470, y = 110, image = "scores/panel" },
  Bitmap{ name = "rightpanelsmall", x = 470, y = 110, image = "scores/panel_small" },
  Window(rows),
  -- Below the game mode and its arrows, above the table.
  ScoreText("local", 40, 104, 400, 22, "hiscore_local"),
  ScoreText("topplayers", 170, 104, 400, 22, "hiscore_topplayers"),
  ScoreText("global", 40, 104, 400, 22, "hiscore_global"),
  ScoreArrow("categoryleft", 480, 120, "<"),
  ScoreText("category", 516, 124, 200, 24, "#", kHAlignCenter),
  ScoreArrow("categoryright", 720, 120, ">"),
  ScoreText("info", 480, 130, 290, 120, "hiscore_info"),
  ScoreText("eligible", 480, 260, 290, 60, "hiscore_eligible"),
  ScoreText("eligibleasterisk", 454, 142, 20, 24, "#*"),
  ScoreText("server", 480, 170, 290, 60, "hiscore_server"),
  ScoreText("error", 480, 170, 290, 120, "#"),
  ScoreText("congratulations", 480, 170, 290, 60, "hiscore_congratulations"),
  ScoreText("dnq", 480, 170, 290, 60, "hiscore_dnq"),
  -- Below the congratulations (or "dnq"), which show with it.
  ScoreText("yourrank", 480, 240, 290, 30, "#"),
  ScoreText("yourrankglobalinfo", 480, 170, 290, 60, "hiscore_yourrankglobalinfo"),
  -- Right of the table's scores.
  ScoreArrow("scrollup", 436, 132, "^"),
  ScoreArrow("scrolldown", 436, 440, "v"),
  ScoreButton("view", 540, 400, "hiscore_view"),
  ScoreButton("viewlocal", 540, 400, "hiscore_viewlocal"),
  ScoreButton("submit", 540, 340, "hiscore_submit", function()
    local result = SubmitDialog(false)
    if result == "qualified" then SubmissionDone(true) elseif result == "success" then SubmissionDone(false) end
  end),
  ScoreButton("back", 540, 520, "hiscore_back", function() LevelManagerLaunchPrevious() end, true),
}()
UpdateButtons()
