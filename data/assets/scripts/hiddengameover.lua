-- The result screen of a hidden-object scene. Its figures are the scene's
-- score breakdown, written into the game state before the screen is built;
-- the view copies them into its texts once and shows the medal of the total.
ReadFile("screens/styles.lua")
local figures = {
  HiddenGameBaseScore = 5000, HiddenGameMinutePassed = 3, HiddenGameSecondPassed = 7,
  HiddenGameTimeScore = 26500, HiddenGameHintUsed = 1, HiddenGameHintScore = -500,
  HiddenGameComboMax = 3, HiddenGameBellFound = 4, HiddenGameBellTotal = 6,
  HiddenGameClickMissed = 5, HiddenGameMissedPenalty = -500, HiddenGameTotalScore = 40000,
}
for key, value in pairs(figures) do
  SetState(key, value)
end

local function Figure(name, x, y)
  return Text{ name = name, x = x, y = y, w = 120, h = 24, label = "", font = kSampleFont }
end
local function Medal(name)
  return Bitmap{ name = name, x = 218, y = 40, image = "minigames/hidden/common/medal_" .. name }
end

HiddenGameOver{ name = "hiddengameover", x = 150, y = 100, w = 500, h = 400,
  HiddenGameOverView{ name = "view", x = 0, y = 0, w = 500, h = 400,
    Bitmap{ name = "result_background", x = 0, y = 0, image = "minigames/hidden/common/panel" },
    Text{ name = "result_title", x = 0, y = 10, w = 500, h = 30, label = "hog_result_title", font = kSampleFont },
    Medal("gold"), Medal("silver"), Medal("bronze"),
    Figure("basescore", 340, 110),
    Figure("timeinfo", 60, 140), Figure("timescore", 340, 140),
    Figure("hintinfo", 60, 170), Figure("hintscore", 340, 170),
    Figure("combohigh", 60, 200),
    Figure("bellinfo", 60, 230), Figure("bellscore", 340, 230),
    Figure("missinfo", 60, 260), Figure("missscore", 340, 260),
    Figure("totalscore", 340, 290),
  },
  SampleButton("continue", 70, 330, "hog_continue", function() HiddenGameOverOnBtnContinueClick() end),
  SampleButton("reset", 270, 330, "hog_reset", function() HiddenGameOverOnBtnResetClick() end),
}()
