-- The level flow: one entry per level, in story order. "next" (default: the
-- entry that follows) and "parent" are level codes or "scripts/..." screens;
-- "table" holds what the level's screen reads.
gFlow = {
  { name = "cut_intro01", table = {} },
  { name = "chp_chapter00", table = { chapter = 0 } },
  -- The sample chapter's levels, named after the journal's chapter-0 icons,
  -- and the chapter's journal, which leads back to the menu.
  { name = "plg_ChiefPruitt", table = {} },
  { name = "hog_ginjointalley01", table = {} },
  { name = "tpg_NewspaperAffair", table = {} },
  { name = "ode_chapter00", table = {}, next = "scripts/mainmenu.lua" },
}
