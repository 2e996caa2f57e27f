-- The level flow: one entry per level, in story order. "next" (default: the
-- entry that follows) and "parent" are level codes or "scripts/..." screens;
-- "table" holds what the level's screen reads.
ReadFile("scripts/hiddenscenes.lua")
ReadFile("scripts/storylevels.lua")
ReadFile("scripts/patrolscenes.lua")
gFlow = {
  -- The story screens on their own (their tables: scripts/storylevels.lua):
  -- the map's fallback leads to the score tally below. A new game starts
  -- at chapter 1's "cut_intro01" (scripts/chapter01.lua).
  { name = "chp_chapter01", table = gStoryChapter01 },
  { name = "scripts/newspaper01.lua", table = gStoryFrontPage01 },
  { name = "dia_meet01", table = gStoryMeet01 },
  { name = "dia_meet02", table = gStoryMeet02 },
  { name = "map_city", table = gStoryCity },
  { name = "rss_newsroom", table = gStoryNewsroom, parent = "map_city", next = "map_city" },
  -- The sample hidden-object scenes (their tables: scripts/hiddenscenes.lua).
  -- The first is played from the newsroom hub, its parent (the HUD's map button).
  { name = "hog_sample01", table = gHogSample01, parent = "rss_newsroom", next = "scripts/hiddengameover.lua" },
  { name = "hog_sample02", table = gHogSample02, next = "scripts/mainmenu.lua" },
  -- The sneaking scenes (their tables: scripts/patrolscenes.lua); the
  -- second one starts with its lights off.
  { name = "hog_patrol01", table = gHogPatrol01, next = "scripts/mainmenu.lua" },
  { name = "hog_patrol02", table = gHogPatrol02, next = "scripts/mainmenu.lua" },
  -- Chapter 1 closes with its score tally: the front page with two
  -- headlines (boxes in screen pixels, over the page at 190..610 x 100..400).
  { name = "sco_chapter01", next = "scripts/summary.lua", table = { chapter = 1,
    papers = "scores/papers/chapter01", thought = "scoretally_thought_chapter01",
    lines = {
      { linebox = { label = "scoretally_headline_chapter01", lineheight = 26,
          min_x = 206, min_y = 142, max_x = 594, max_y = 178 },
        writerbox = { label = "scoretally_writer_chapter01", lineheight = 14,
          min_x = 206, min_y = 180, max_x = 420, max_y = 198 } },
      { linebox = { label = "scoretally_headline2_chapter01", lineheight = 20,
          min_x = 206, min_y = 214, max_x = 444, max_y = 240 },
        writerbox = { label = "scoretally_writer2_chapter01", lineheight = 12,
          min_x = 206, min_y = 242, max_x = 400, max_y = 258 } },
    } } },
  -- The chapter-0 journal, which leads back to the menu (the levels named
  -- after its icons, the persuasion game, the torn photo and the tutorial
  -- scene, are rooms of chapter 1's hub).
  { name = "ode_chapter00", table = {}, next = "scripts/mainmenu.lua" },
  -- The closing cut-scene, followed by the credits.
  { name = "cut_outro01", table = gStoryOutro },
}
ReadFile("scripts/photolablevels.lua")
ReadFile("scripts/writelevels.lua")
ReadFile("scripts/headlinelevels.lua")
ReadFile("scripts/wordsearchlevels.lua")
-- Last: chapter 1 takes the tables of the sample levels above.
ReadFile("scripts/chapter01.lua")
