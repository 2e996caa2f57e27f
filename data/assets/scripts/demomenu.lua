-- The developer menu: a button for every sample level and menu screen.
ReadFile("screens/styles.lua")
Bitmap{ name = "background", x = 0, y = 0, image = "sample/background" }()
DemoMenu{ name = "demomenu", x = 0, y = 0, w = 800, h = 600, links = {
    instruction = "demo_instruction",
    { name = "Intro", level = "cut_intro01" },
    { name = "Chapter 1", level = "chp_chapter01" },
    { name = "Front page", level = "scripts/newspaper01.lua" },
    { name = "Scene 1", level = "dia_meet01" },
    { name = "Scene 2", level = "dia_meet02" },
    { name = "City map", level = "map_city" },
    { name = "Newsroom", level = "rss_newsroom" },
    { name = "Hidden 1", level = "hog_sample01" },
    { name = "Hidden 2", level = "hog_sample02" },
    { name = "Tally", level = "sco_chapter01" },
    { name = "Outro", level = "cut_outro01" },
    { name = "Credits", level = "scripts/credits.lua" },
    { name = "Options", level = "scripts/options.lua" },
    { name = "Sample", level = "scripts/sample.lua" },
    { name = "Main menu", level = "" },
    { name = "Equipment", level = "mag_sample01" },
    { name = "pH bath", level = "pd1_sample01" },
    { name = "Agitation", level = "pd2_sample01" },
    { name = "Exposure", level = "pd3_sample01" },
    { name = "Torn photo", level = "tpg_sample01" },
    { name = "Spot", level = "scripts/spotgame.lua" },
  },
  DemomenuView{ name = "view", x = 0, y = 0, w = 800, h = 600 },
}()
DoFitToChildren()
