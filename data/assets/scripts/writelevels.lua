-- The sample levels of the story-writing game, added to the level flow one
-- after the other, then the main menu: a story with one blank, and one with
-- two blanks whose win the editor comments on. Each table is what the
-- screen reads: the paragraph's string id ('@' marks each blank) and the
-- string ids of the right words in blank order.
local function Add(name, next, level)
  table.insert(gFlow, { name = name, next = next, table = level })
end

Add("swg_sample01", "swg_sample02", {
  instruction = "swg_sample_instruction",
  paragraph = "swg_sample01_paragraph",
  answers = { "swg_sample01_answer1" },
})

Add("swg_sample02", "scripts/mainmenu.lua", {
  instruction = "swg_sample_instruction",
  paragraph = "swg_sample02_paragraph",
  answers = { "swg_sample02_answer1", "swg_sample02_answer2" },
  comment = "swg_sample02_comment",
})
