-- The tutorial's yes-or-no question, run as a dialog (DoModal) by a
-- screen's tutorial once it has written the string ids of the dialog's texts
-- into the game state: "tutorial_popup_header" and "tutorial_popup_body"
-- (empty for none). Yes and No record the answer ("tut_popup_yes" or
-- "tut_popup_no" becomes 1, which the screen's tutorial reads) and close the
-- dialog, which hands DoModal "yes" or "no".
local kHeaderFont = { "fonts/gilsans.mvec", 24, Color(90, 55, 20) }
local kBodyFont = { "fonts/dialogfont.mvec", 18, Color(40, 30, 20) }
local kButtonFont = { "fonts/gilsans.mvec", 16, Color(0, 0, 0) }
local kButtonGraphics = { "ui/common/buttons/buttonup", "ui/common/buttons/buttondown",
  "ui/common/buttons/buttonrollover" }

local function Answer(name, x, record)
  return Button{ name = name, x = x, y = 160, graphics = kButtonGraphics,
    sound = "audio/sound/click_select1", rolloversound = "audio/sound/click_generic",
    command = function()
      record()
      CloseWindow(name)
    end,
    Text{ name = name .. "_label", x = 0, y = 6, w = 96, h = 24, label = name, font = kButtonFont,
      flags = kHAlignCenter },
  }
end

TutorialPopup{ name = "tutorialpopup", x = 200, y = 190, w = 400, h = 220,
  Bitmap{ name = "background", x = 0, y = 0, image = "ui/common/popup/tutorialquestion" },
  Text{ name = "header", x = 20, y = 16, w = 360, h = 32, label = "", font = kHeaderFont },
  Text{ name = "bodytext", x = 20, y = 60, w = 360, h = 90, label = "", font = kBodyFont },
  Answer("yes", 84, function() TutorialPopupOnBtnYesClick() end),
  Answer("no", 220, function() TutorialPopupOnBtnNoClick() end),
}()
RegisterHotkey("y", "yes")
RegisterHotkey("n", "no")
