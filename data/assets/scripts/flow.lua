-- The level flow: one entry per level, in story order. "next" (default: the
-- entry that follows) and "parent" are level codes or "scripts/..." screens;
-- "table" holds what the level's screen reads.
ReadFile("scripts/hiddenscenes.lua")
gFlow = {
  { name = "cut_intro01", table = {} },
  { name = "chp_chapter00", table = { chapter = 0 } },
  -- The sample hidden-object scenes (their tables: scripts/hiddenscenes.lua).
  { name = "hog_sample01", table = gHogSample01, next = "scripts/hiddengameover.lua" },
  { name = "hog_sample02", table = gHogSample02, next = "scripts/mainmenu.lua" },
}
