-- The case journal. It opens over a running game (a game screen pushed a
-- modal window of its own and runs this script in it) or as a level of the
-- flow (an "ode_" level, which the transition runs on the root screen).
-- The journal window learns its mode from "pause", read when its tree is
-- complete: over a game this script sets it to "1" first, and puts the old
-- value back when a button closes the journal.
ReadFile("screens/styles.lua")

-- Over a game the window stack holds the root screen, the game and this
-- window; a level of the flow has only the root screen beneath it.
local overGame = GetWindowDepth() > 2
local pauseBefore = GetState("pause")

-- Continue and Restart read "pause" to choose between closing the popup and
-- launching a level; the pause screen, opened from the journal's menu
-- button, may have reset it meanwhile.
local function Leave(action)
  return function()
    if overGame then
      SetState("pause", 1)
    end
    action()
    if overGame then
      SetState("pause", pauseBefore)
    end
  end
end

local function Arrow(name, x, y, side, command)
  local image = "ui/recapscreen/buttons/arrow_" .. side
  return Button{ name = name, x = x, y = y, graphics = { image .. "_up", image .. "_down", image .. "_over" },
    sound = "sample/click", rolloversound = "sample/hover", command = command }
end

local journal = { name = "recap", x = 0, y = 0, w = 800, h = 600,
  Bitmap{ name = "background", x = 0, y = 0, image = "ui/recapscreen/bg" },
  RecapView{ name = "view", x = 0, y = 0, w = 800, h = 600 },
  Arrow("chapter_prev", 196, 22, "left", function() RecapViewOnBtnChapterPrev() end),
  Arrow("chapter_next", 590, 22, "right", function() RecapViewOnBtnChapterNext() end),
  Arrow("profiles_prev", 492, 160, "left", function() RecapViewOnBtnProfilesPrev() end),
  Arrow("profiles_next", 752, 160, "right", function() RecapViewOnBtnProfilesNext() end),
  Arrow("evidences_prev", 488, 335, "left", function() RecapViewOnBtnEvidencesPrev() end),
  Arrow("evidences_next", 756, 335, "right", function() RecapViewOnBtnEvidencesNext() end),
  SampleButton("restart", 20, 6, "recap_restart", Leave(function() RecapOnBtnRestartClick() end)),
  SampleButton("continue", 620, 6, "recap_continue", Leave(function() RecapOnBtnContinueClick() end)),
}
-- As a level the journal reads its entry of the flow.
if not overGame then
  journal.flow = gFlow
end
if overGame then
  SetState("pause", 1)
end

-- The modal window itself is named "Recap": the journal's buttons close it by that name.
Group{ name = "Recap", Recap(journal) }()
