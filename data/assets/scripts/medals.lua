-- The medals the player has earned, and their submission to the hi-score
-- service through the submission dialog.
ReadFile("screens/scorestyles.lua")

local list = {}
for i = 0, NumEarnedMedals() - 1 do
  table.insert(list, GetString("medal_" .. GetMedalName(i)))
end
if table.getn(list) == 0 then list = { GetString("medals_none") } end

Window{ name = "medals", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "background", x = 0, y = 0, image = "scores/background" },
  Text{ name = "title", x = 100, y = 20, w = 600, h = 40, label = "medals_title", font = kScoreTitleFont,
    flags = kHAlignCenter },
  ScoreText("medallist", 120, 90, 560, 380, "#" .. table.concat(list, "<br>")),
  ScoreText("medalstosend", 120, 480, 560, 24, "#" .. GetString("medals_to_submit", NumMedalsToSubmit())),
  ScoreButton("submitmedals", 200, 520, "medals_submit", function()
    if SubmitDialog(true) then SetLabel("medalstosend", GetString("medals_to_submit", NumMedalsToSubmit())) end
  end),
  ScoreButton("back", 440, 520, "medals_back", function() LevelManagerLaunchPrevious() end, true),
}()
