-- The achievements hub: the hi-score table, the medals, and back to the
-- main menu.
ReadFile("screens/scorestyles.lua")
AchievementMenu{ name = "achievementmenu", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "background", x = 0, y = 0, image = "scores/background" },
  Text{ name = "title", x = 100, y = 100, w = 600, h = 40, label = "achievements_title", font = kScoreTitleFont,
    flags = kHAlignCenter },
  ScoreButton("hiscores", 320, 240, "achievements_hiscores", function() AchievementMenuOnBtnHiscoreClick() end),
  ScoreButton("medals", 320, 300, "achievements_medals", function() AchievementMenuOnBtnMedalClick() end),
  ScoreButton("back", 320, 360, "achievements_back", function() AchievementMenuOnBtnQuitClick() end, true),
}()
