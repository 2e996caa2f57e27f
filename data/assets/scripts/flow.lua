-- The level flow: one entry per level, in story order. "next" (default: the
-- entry that follows) and "parent" are level codes or "scripts/..." screens;
-- "table" holds what the level's screen reads.
gFlow = {
  { name = "cut_intro01", table = {} },
  { name = "chp_chapter00", table = { chapter = 0 } },
}
