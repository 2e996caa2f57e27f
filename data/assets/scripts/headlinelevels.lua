-- The sample levels of the headline typesetting and persuasion-lines
-- mini-games, added to the level flow: the headline, then the persuasion
-- table, then the main menu. Each table is what its screen reads.
local function Add(name, next, level)
  table.insert(gFlow, { name = name, next = next, table = level })
end

-- "HELLO WORLD" with its L missing: one block in the tray.
Add("hlg_sample01", "plg_sample01", {
  bgimage = "minigames/headline/sample_bg",
  instruction = "headline_sample_instruction",
  headline = "headline_sample_headline",
  clue = "headline_sample_clue",
})

-- Two lines that cross over the puzzle image; flattery wins him over.
local line = "minigames/line/sample/"
Add("plg_sample01", "scripts/mainmenu.lua", {
  bgimage = line .. "table",
  instruction = "line_sample_instruction",
  character = line .. "character",
  puzzleimage = line .. "puzzle", imageX = 440, imageY = 290,
  pairs = {
    { startX = 320, startY = 200, endX = 560, endY = 380, path = line .. "path1" },
    { startX = 320, startY = 380, endX = 560, endY = 200, path = line .. "path2" },
  },
  words = { "line_sample_flatter", "line_sample_threaten" },
  answer = "line_sample_flatter",
  win_speech = "line_sample_win",
  lose_speech = "line_sample_lose",
  -- The room behind the table, in the corners it leaves in view.
  assets = {
    { folder = line .. "room/", objects = {
      { name = "shelf", image = "shelf", imageX = 55, imageY = 110 },
      { name = "plant", image = "plant", imageX = 745, imageY = 110 },
    } },
  },
  anims = {
    { path = line .. "fan", layer = 3, x = 760, y = 400, delaymax = 0 },
  },
})
