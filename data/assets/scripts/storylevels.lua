-- The level tables of the sample chapter, read by scripts/flow.lua: the
-- introduction, the chapter card, a front page, two story scenes, the city
-- map, the newsroom hub and the closing cut-scene.
gStoryIntro = { graphic = "ui/cutscenes/intro01", checkpoint = "checkpoint_intro" }

gStoryChapter01 = { chapter = 1, label = "chapter01_title", labelsub = "chapter01_subtitle", delay = 1500,
  bgm = "audio/music/chapter01_bgm" }

gStoryFrontPage01 = { bg = "ui/newspapers/front01",
  texts = {
    { w = 480, h = 60, font = "fonts/newsroom_font01.mvec", lineheight = 40, x = 0, y = -150,
      label = "news_front01_headline" },
    { w = 300, h = 30, font = "fonts/gilsans.mvec", lineheight = 18, x = -80, y = -100,
      label = "news_front01_byline" },
  },
  foci = { { scale = 1.3, x = 400, y = 220 }, { scale = 1.6, x = 330, y = 260 } },
}

-- A story step goes on by itself after its longest voice clip: each line's
-- step first plays the line's clip of silence, as long as the line takes
-- to read (data/sample/storyflow.py), then any voice of its own, which
-- stops the silence.
local function Reading(label) return { type = "voice", img = "audio/voice/story/" .. label } end

-- The first scene: a bubble with a portrait sliding in, then a voiced reply
-- (its clip lasts one second), then a last line.
gStoryMeet01 = { meet = "met_nadia", bg = "ui/story/bg_office", instruction = "story_instruction",
  sequence = {
    { Reading("dia_meet01_hello"), { type = "text", img = "dia_meet01_hello", x = 480, y = 160 },
      { img = "ui/story/nadia", x = 160, y = 300, sx = -120, action = "slidein", duration = 400 } },
    { Reading("dia_meet01_reply"), { type = "voice", img = "audio/voice/story/dia_meet01_v01" },
      { type = "text", img = "dia_meet01_reply", x = 420, y = 220 } },
    { Reading("dia_meet01_hello"), { type = "text", img = "dia_meet01_hello", x = 480, y = 160 } },
  },
}

gStoryMeet02 = { meet = "met_nadia", bg = "ui/story/bg_office", instruction = "story_instruction",
  sequence = {
    { Reading("dia_meet02_warning"), { type = "text", img = "dia_meet02_warning", x = 480, y = 160 },
      { type = "voice", img = "audio/voice/story/dia_meet02_v01" } },
    { Reading("dia_meet02_reply"), { type = "text", img = "dia_meet02_reply", x = 420, y = 220 } },
    { Reading("dia_meet02_warning"), { type = "text", img = "dia_meet02_warning", x = 480, y = 160 } },
    { Reading("dia_meet02_reply"), { type = "text", img = "dia_meet02_reply", x = 420, y = 220 } },
  },
}

-- The map: the newsroom is offered until its hub is done; then it is greyed
-- and the end of the day (the fallback) is offered.
gStoryCity = { instruction = "map_instruction",
  { state = 1, destlevels = { "rss_newsroom" }, requires = { "rss_newsroom" },
    icon = { up = "ui/map/icon_newsroom_up", down = "ui/map/icon_newsroom_down",
      over = "ui/map/icon_newsroom_over", disabled = "ui/map/icon_newsroom_disabled",
      x = 260, y = 300, labelX = 260, labelY = 250, name = "map_newsroom" } },
  { state = 2, destlevels = { "sco_chapter01" },
    icon = { up = "ui/map/icon_tally_up", down = "ui/map/icon_tally_down", over = "ui/map/icon_tally_over",
      disabled = "ui/map/icon_tally_disabled", x = 560, y = 300, labelX = 560, labelY = 250, name = "map_tally" } },
}

-- The newsroom: two rooms, each done once its hidden-object scene is, each
-- named in a tooltip; once both are, the instruction points to the exit.
gStoryNewsroom = { image = "ui/story/bg_office", instruction = "hub_instruction",
  instruction_done = "hub_instruction_done", ambient = "audio/music/subwaystation_ambientloop",
  rooms = {
    { destlevels = { "hog_sample01" }, requires = { "hog_sample01" }, x = 250, y = 250, tooltip = "roomhub_tip_archive",
      btn_up = "ui/roomhub/archive_up", btn_down = "ui/roomhub/archive_down", btn_over = "ui/roomhub/archive_over",
      btn_disabled = "ui/roomhub/archive_disabled" },
    { destlevels = { "hog_sample02" }, requires = { "hog_sample02" }, x = 550, y = 250, tooltip = "roomhub_tip_darkroom",
      btn_up = "ui/roomhub/darkroom_up", btn_down = "ui/roomhub/darkroom_down",
      btn_over = "ui/roomhub/darkroom_over", btn_disabled = "ui/roomhub/darkroom_disabled" },
  },
}

gStoryOutro = { graphic = "ui/cutscenes/outro01", credits = 1 }
