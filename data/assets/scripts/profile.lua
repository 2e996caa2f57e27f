-- The dossier, opened by the journal on one person ("recapprofile_id") in a
-- modal window of its own above the journal. The close button closes that
-- window; the dossier's own quit global does nothing.
ReadFile("screens/styles.lua")

local function Arrow(name, x, y, side, command)
  local image = "ui/recapscreen/buttons/arrow_" .. side
  return Button{ name = name, x = x, y = y, graphics = { image .. "_up", image .. "_down", image .. "_over" },
    sound = "sample/click", rolloversound = "sample/hover", command = command }
end

Profile{ name = "profile", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "background", x = 0, y = 0, image = "ui/recapscreen/profile_bg" },
  ProfileView{ name = "view", x = 0, y = 0, w = 800, h = 600,
    Arrow("buttonleft", 420, 540, "left", function() ProfileViewOnBtnLeftClick() end),
    Arrow("buttonright", 656, 540, "right", function() ProfileViewOnBtnRightClick() end),
  },
  SampleButton("close", 620, 6, "profile_close", function()
    ProfileOnBtnQuitClick()
    CloseWindow()
  end),
}()
