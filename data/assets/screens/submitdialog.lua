-- The submission dialog: a display name, or an account and password of the
-- hi-score service (remembered on request); SubmitToServer sends it, and
-- SwitchModes(true) trades the fields for the connecting notice, whose
-- Cancel abandons the request. The window closes itself when the request
-- succeeds, with gReturnValue 'qualified' (the reply lists the score) or
-- 'success'; either Cancel closes it with nil.
ReadFile("screens/scorestyles.lua")
GetLuaServerSubmitSetupVars(gSubmitMedals)

-- The input view, field frames included: none of it may show through the
-- connecting notice or an error.
local kInputs = { "namelabel", "namefield", "nameedit", "accountlabel", "accountfield", "accountedit", "passlabel",
  "passfield", "passedit", "remember", "rememberlabel", "submittoserver", "submitcancel", "submittitle" }

function SwitchModes(waiting)
  for _, name in ipairs(kInputs) do EnableWindow(name, not waiting) end
  EnableWindow("submitconnect", waiting)
  EnableWindow("submiterror", false)
  EnableWindow("submiterrorok", false)
  -- Nothing typed yet: there is nothing to send.
  if not waiting and GetLabel("nameedit") == "" and GetLabel("accountedit") == "" then
    EnableWindow("submittoserver", false)
  end
end

SubmitWindow{ name = "submitwindow", x = 170, y = 130, w = 460, h = 340,
  Bitmap{ name = "submitbackground", x = 0, y = 0, image = "scores/dialog" },
  ScoreText("submittitle", 20, 16, 420, 30, gMedalsMode and "submit_title_medals" or "submit_title_score",
    kHAlignCenter),
  ScoreText("namelabel", 20, 64, 150, 24, "submit_name"),
  Bitmap{ name = "namefield", x = 170, y = 60, image = "scores/field" },
  TextEdit{ name = "nameedit", x = 176, y = 64, w = 248, h = 24, length = 20, utf8 = true, font = kScoreFont },
  ScoreText("accountlabel", 20, 112, 150, 24, "submit_account"),
  Bitmap{ name = "accountfield", x = 170, y = 108, image = "scores/field" },
  TextEdit{ name = "accountedit", x = 176, y = 112, w = 248, h = 24, length = 20, utf8 = true,
    font = kScoreFont },
  ScoreText("passlabel", 20, 160, 150, 24, "submit_password"),
  Bitmap{ name = "passfield", x = 170, y = 156, image = "scores/field" },
  TextEdit{ name = "passedit", x = 176, y = 160, w = 248, h = 24, length = 20, password = true, font = kScoreFont },
  Button{ name = "remember", x = 170, y = 200, type = kToggle, on = gRemember,
    graphics = { "scores/check_off", "scores/check_on", "scores/check_off", "scores/check_on" } },
  ScoreText("rememberlabel", 200, 200, 220, 24, "submit_remember"),
  ScoreButton("submittoserver", 60, 270, "submit_send", function()
    SubmitToServer(GetLabel("nameedit"), GetLabel("accountedit"), GetLabel("passedit"),
      GetButtonToggleState("remember"), gMedalsMode)
  end),
  ScoreButton("submitcancel", 240, 270, "submit_cancel", function() CloseWindow() end, true),
  Window{ name = "submitconnect", x = 0, y = 0, w = 460, h = 340,
    ScoreText("submitconnecting", 20, 140, 420, 30, "submit_connecting", kHAlignCenter),
    -- Nothing is marked sent: the request's reply, should one still come, is
    -- never read.
    ScoreButton("submitabandon", 150, 270, "submit_cancel", function()
      ServerSubmitOnBtnCancelClick()
      CloseWindow()
    end, true),
  },
  ScoreText("submiterror", 20, 100, 420, 100, "#", kHAlignCenter),
  ScoreButton("submiterrorok", 150, 270, "submit_ok", function() SwitchModes(false) end),
}()
SetLabel("nameedit", gNameEdit)
SetLabel("accountedit", gAccountEdit)
SetLabel("passedit", gPassEdit)
SwitchModes(false)
SetFocus("nameedit")
