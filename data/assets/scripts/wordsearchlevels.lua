-- The sample levels of the word search, added to the level flow, each
-- followed by the main menu. The first: one category with one
-- seven-letter word on a 7 x 7 grid, placed only down and to the right (so
-- on the grid's diagonal), the fill letters following from the seed text
-- "42". The second: three categories of six words, the grid's size (7 x 7
-- for the 34 letters) and the eight directions left to the game. The tables are what the
-- screen reads (the word search's level keys) and the room behind it.
local folder = "minigames/wordsearch/sample/"
table.insert(gFlow, { name = "wsg_sample01", next = "scripts/mainmenu.lua", table = {
  instruction = "wordsearch_sample_instruction",
  leftimage = folder .. "leftimage",
  randseed = "wordsearch_sample_seed",
  numCol = 7, numRow = 7,
  dir_x = { 1, 1 },
  categories = {
    { name = "wordsearch_sample_category", words = { "wordsearch_sample_witness" } },
  },
  -- The room behind the notepad, left and right of it.
  assets = {
    { folder = folder .. "room/", objects = {
      { name = "shelf", image = "shelf", imageX = 70, imageY = 60 },
      { name = "plant", image = "plant", imageX = 778, imageY = 300 },
    } },
  },
  lighting = folder .. "lighting",
  anims = {
    { path = folder .. "lamp", layer = 3, x = 778, y = 120, delaymax = 0 },
  },
} })

local function Words(names)
  local ids = {}
  for _, name in ipairs(names) do table.insert(ids, "wordsearch_sample2_" .. name) end
  return ids
end
table.insert(gFlow, { name = "wsg_sample02", next = "scripts/mainmenu.lua", table = {
  instruction = "wordsearch_sample2_instruction",
  leftimage = folder .. "leftimage",
  randseed = "wordsearch_sample2_seed",
  categories = {
    { name = "wordsearch_sample2_places", words = Words({ "docks", "harbour", "diner" }) },
    { name = "wordsearch_sample2_people", words = Words({ "editor", "mayor" }) },
    { name = "wordsearch_sample2_things", words = Words({ "camera" }) },
  },
} })
