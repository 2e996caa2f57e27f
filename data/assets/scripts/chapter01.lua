-- Made by data/sample/chapter.py: chapter 1's levels, added to the flow
-- (scripts/flow.lua reads this file last). A new game starts at
-- "cut_intro01"; every entry names its next level.
local function FlowTable(name)
  for _, entry in ipairs(gFlow) do
    if entry.name == name then return entry.table end
  end
  print("chapter01: no flow entry " .. name)
  return {}
end

-- A copy of a level table with some keys changed.
local function With(level, changes)
  local copy = {}
  for key, value in pairs(level) do copy[key] = value end
  for key, value in pairs(changes) do copy[key] = value end
  return copy
end

local function Add(name, next, level, parent)
  table.insert(gFlow, { name = name, next = next, table = level, parent = parent })
end

Add("cut_intro01", "chp_nightdesk01", { graphic = "ui/cutscenes/intro01", checkpoint = "cp_intro01" })
Add("chp_nightdesk01", "scripts/chapterfrontpage.lua", gStoryChapter01)
Add("scripts/chapterfrontpage.lua", "dia_nightdesk01", gStoryFrontPage01)
Add("dia_nightdesk01", "snc_nightdesk01", gStoryMeet01)
Add("snc_nightdesk01", "dia_nightdesk02", { graphic = "ui/cutscenes/snc_nightdesk01" })
Add("dia_nightdesk02", "map_nightdesk", gStoryMeet02)
-- The map: the hub until it is done, then the score tally.
Add("map_nightdesk", "rss_nightdesk", { instruction = "map_instruction",
  { state = 1, destlevels = { "rss_nightdesk" }, requires = { "rss_nightdesk" },
    icon = { up = "ui/map/icon_newsroom_up", down = "ui/map/icon_newsroom_down", over = "ui/map/icon_newsroom_over", disabled = "ui/map/icon_newsroom_disabled",
      x = 260, y = 300, labelX = 260, labelY = 250, name = "map_newsroom" } },
  { state = 2, destlevels = { "sco_nightdesk" },
    icon = { up = "ui/map/icon_tally_up", down = "ui/map/icon_tally_down", over = "ui/map/icon_tally_over", disabled = "ui/map/icon_tally_disabled",
      x = 560, y = 300, labelX = 560, labelY = 250, name = "map_tally" } },
})
-- The hub: every room is done once its level is; the exit leads to the journal.
Add("rss_nightdesk", "ode_nightdesk", { image = "ui/roomhub/nightdesk/bg", instruction = "hub_instruction", instruction_done = "hub_instruction_done",
  ambient = "audio/music/subwaystation_ambientloop",
  rooms = {
    { destlevels = { "hog_odettebathroomclean01" }, requires = { "hog_odettebathroomclean01" }, x = 90, y = 90, tooltip = "roomhub_tip_hog_odettebathroomclean01",
      btn_up = "ui/roomhub/nightdesk/hog_odettebathroomclean01_up", btn_down = "ui/roomhub/nightdesk/hog_odettebathroomclean01_down", btn_over = "ui/roomhub/nightdesk/hog_odettebathroomclean01_over", btn_disabled = "ui/roomhub/nightdesk/hog_odettebathroomclean01_disabled" },
    { destlevels = { "hog_editorsoffice01" }, requires = { "hog_editorsoffice01" }, x = 245, y = 90, tooltip = "roomhub_tip_hog_editorsoffice01",
      btn_up = "ui/roomhub/nightdesk/hog_editorsoffice01_up", btn_down = "ui/roomhub/nightdesk/hog_editorsoffice01_down", btn_over = "ui/roomhub/nightdesk/hog_editorsoffice01_over", btn_disabled = "ui/roomhub/nightdesk/hog_editorsoffice01_disabled" },
    { destlevels = { "mag_nightdesk01" }, requires = { "mag_nightdesk01" }, x = 400, y = 90, tooltip = "roomhub_tip_mag_nightdesk01",
      btn_up = "ui/roomhub/nightdesk/mag_nightdesk01_up", btn_down = "ui/roomhub/nightdesk/mag_nightdesk01_down", btn_over = "ui/roomhub/nightdesk/mag_nightdesk01_over", btn_disabled = "ui/roomhub/nightdesk/mag_nightdesk01_disabled" },
    { destlevels = { "pd1_nightdesk01" }, requires = { "pd1_nightdesk01" }, x = 555, y = 90, tooltip = "roomhub_tip_pd1_nightdesk01",
      btn_up = "ui/roomhub/nightdesk/pd1_nightdesk01_up", btn_down = "ui/roomhub/nightdesk/pd1_nightdesk01_down", btn_over = "ui/roomhub/nightdesk/pd1_nightdesk01_over", btn_disabled = "ui/roomhub/nightdesk/pd1_nightdesk01_disabled" },
    { destlevels = { "pd2_nightdesk01" }, requires = { "pd2_nightdesk01" }, x = 710, y = 90, tooltip = "roomhub_tip_pd2_nightdesk01",
      btn_up = "ui/roomhub/nightdesk/pd2_nightdesk01_up", btn_down = "ui/roomhub/nightdesk/pd2_nightdesk01_down", btn_over = "ui/roomhub/nightdesk/pd2_nightdesk01_over", btn_disabled = "ui/roomhub/nightdesk/pd2_nightdesk01_disabled" },
    { destlevels = { "pd3_nightdesk01" }, requires = { "pd3_nightdesk01" }, x = 90, y = 190, tooltip = "roomhub_tip_pd3_nightdesk01",
      btn_up = "ui/roomhub/nightdesk/pd3_nightdesk01_up", btn_down = "ui/roomhub/nightdesk/pd3_nightdesk01_down", btn_over = "ui/roomhub/nightdesk/pd3_nightdesk01_over", btn_disabled = "ui/roomhub/nightdesk/pd3_nightdesk01_disabled" },
    { destlevels = { "tpg_NewspaperAffair" }, requires = { "tpg_NewspaperAffair" }, x = 245, y = 190, tooltip = "roomhub_tip_tpg_newspaperaffair",
      btn_up = "ui/roomhub/nightdesk/tpg_newspaperaffair_up", btn_down = "ui/roomhub/nightdesk/tpg_newspaperaffair_down", btn_over = "ui/roomhub/nightdesk/tpg_newspaperaffair_over", btn_disabled = "ui/roomhub/nightdesk/tpg_newspaperaffair_disabled" },
    { destlevels = { "hog_ginjointalley01" }, requires = { "hog_ginjointalley01" }, x = 400, y = 190, tooltip = "roomhub_tip_hog_ginjointalley01",
      btn_up = "ui/roomhub/nightdesk/hog_ginjointalley01_up", btn_down = "ui/roomhub/nightdesk/hog_ginjointalley01_down", btn_over = "ui/roomhub/nightdesk/hog_ginjointalley01_over", btn_disabled = "ui/roomhub/nightdesk/hog_ginjointalley01_disabled" },
    { destlevels = { "hog_editorsoffice02" }, requires = { "hog_editorsoffice02" }, x = 555, y = 190, tooltip = "roomhub_tip_hog_editorsoffice02",
      btn_up = "ui/roomhub/nightdesk/hog_editorsoffice02_up", btn_down = "ui/roomhub/nightdesk/hog_editorsoffice02_down", btn_over = "ui/roomhub/nightdesk/hog_editorsoffice02_over", btn_disabled = "ui/roomhub/nightdesk/hog_editorsoffice02_disabled" },
    { destlevels = { "hlg_nightdesk01" }, requires = { "hlg_nightdesk01" }, x = 710, y = 190, tooltip = "roomhub_tip_hlg_nightdesk01",
      btn_up = "ui/roomhub/nightdesk/hlg_nightdesk01_up", btn_down = "ui/roomhub/nightdesk/hlg_nightdesk01_down", btn_over = "ui/roomhub/nightdesk/hlg_nightdesk01_over", btn_disabled = "ui/roomhub/nightdesk/hlg_nightdesk01_disabled" },
    { destlevels = { "plg_ChiefPruitt" }, requires = { "plg_ChiefPruitt" }, x = 90, y = 290, tooltip = "roomhub_tip_plg_chiefpruitt",
      btn_up = "ui/roomhub/nightdesk/plg_chiefpruitt_up", btn_down = "ui/roomhub/nightdesk/plg_chiefpruitt_down", btn_over = "ui/roomhub/nightdesk/plg_chiefpruitt_over", btn_disabled = "ui/roomhub/nightdesk/plg_chiefpruitt_disabled" },
    { destlevels = { "wsg_Wendell" }, requires = { "wsg_Wendell" }, x = 245, y = 290, tooltip = "roomhub_tip_wsg_wendell",
      btn_up = "ui/roomhub/nightdesk/wsg_wendell_up", btn_down = "ui/roomhub/nightdesk/wsg_wendell_down", btn_over = "ui/roomhub/nightdesk/wsg_wendell_over", btn_disabled = "ui/roomhub/nightdesk/wsg_wendell_disabled" },
    { destlevels = { "swg_Breakfast" }, requires = { "swg_Breakfast" }, x = 400, y = 290, tooltip = "roomhub_tip_swg_breakfast",
      btn_up = "ui/roomhub/nightdesk/swg_breakfast_up", btn_down = "ui/roomhub/nightdesk/swg_breakfast_down", btn_over = "ui/roomhub/nightdesk/swg_breakfast_over", btn_disabled = "ui/roomhub/nightdesk/swg_breakfast_disabled" },
  },
}, "map_nightdesk")
-- The spokes, each back to the hub when done.
Add("hog_odettebathroomclean01", "rss_nightdesk", gHogSample01, "rss_nightdesk")
Add("hog_editorsoffice01", "rss_nightdesk", With(gHogSample02, { time = 60000 }), "rss_nightdesk")
Add("mag_nightdesk01", "rss_nightdesk", With(FlowTable("mag_sample01"), { note = "" }), "rss_nightdesk")
Add("pd1_nightdesk01", "rss_nightdesk", With(FlowTable("pd1_sample01"), { initialvalue = 2, bottles = { 2, 3 }, labeled = { 0, 1 } }), "rss_nightdesk")
Add("pd2_nightdesk01", "rss_nightdesk", FlowTable("pd2_sample01"), "rss_nightdesk")
Add("pd3_nightdesk01", "rss_nightdesk", With(FlowTable("pd3_sample01"), { picture1 = "minigames/photo/exposures/nightdesk_print1", picture2 = "minigames/photo/exposures/nightdesk_print2",
    triggers = { With(FlowTable("pd3_sample01").triggers[1], { bg = "minigames/photo/exposures/nightdesk_popup",
      subtitle = "photoexpose_nightdesk_subtitle", xbuttonX = 536, xbuttonY = 186 }) } }), "rss_nightdesk")
Add("tpg_NewspaperAffair", "rss_nightdesk", With(FlowTable("tpg_sample01"), { folder = "minigames/tornpicture/nightdesk/",
    triggers = { With(FlowTable("tpg_sample01").triggers[1], { bg = "minigames/tornpicture/nightdesk/popup",
      subtitle = "tornpicture_nightdesk_subtitle", xbuttonX = 536, xbuttonY = 186,
      xbutton = { "minigames/tornpicture/nightdesk/close", "minigames/tornpicture/nightdesk/close", "minigames/tornpicture/nightdesk/close", "minigames/tornpicture/nightdesk/close" } }) },
    assets = { { folder = "minigames/tornpicture/nightdesk/room/", objects = FlowTable("tpg_sample01").assets[1].objects } } }), "rss_nightdesk")
Add("hog_ginjointalley01", "rss_nightdesk", gHogGinjointAlley01, "rss_nightdesk")
Add("hog_editorsoffice02", "rss_nightdesk", With(gHogPatrol01, { patrol = With(gHogPatrol01.patrol, { eta = 15000 }) }), "rss_nightdesk")
Add("hlg_nightdesk01", "rss_nightdesk", With(FlowTable("hlg_sample01"), { headline = "headline_nightdesk_headline", clue = "headline_nightdesk_clue" }), "rss_nightdesk")
Add("plg_ChiefPruitt", "rss_nightdesk", With(FlowTable("plg_sample01"), {
    puzzleimage = "minigames/line/nightdesk/board",
    pairs = {
      { startX = 320, startY = 190, endX = 560, endY = 390, path = "minigames/line/nightdesk/path1" },
      { startX = 320, startY = 290, endX = 560, endY = 190, path = "minigames/line/nightdesk/path2" },
      { startX = 320, startY = 390, endX = 560, endY = 290, path = "minigames/line/nightdesk/path3" },
    },
    words = { "line_nightdesk_flatter", "line_nightdesk_threaten", "line_nightdesk_bribe" },
    answer = "line_nightdesk_flatter" }), "rss_nightdesk")
Add("wsg_Wendell", "rss_nightdesk", With(FlowTable("wsg_sample01"), { instruction = "wsg_nightdesk_instruction", randseed = "wsg_nightdesk_seed", numCol = 0, numRow = 0, dir_x = { -1, 1 },
    categories = {
      { name = "wsg_nightdesk_places", words = { "wsg_nightdesk_harbour", "wsg_nightdesk_diner", "wsg_nightdesk_docks" } },
      { name = "wsg_nightdesk_people", words = { "wsg_nightdesk_mayor", "wsg_nightdesk_waitress", "wsg_nightdesk_editor" } },
    } }), "rss_nightdesk")
Add("swg_Breakfast", "rss_nightdesk", With(FlowTable("swg_sample01"), { paragraph = "swg_breakfast_paragraph",
    answers = { "swg_breakfast_answer1", "swg_breakfast_answer2", "swg_breakfast_answer3", "swg_breakfast_answer4", "swg_breakfast_answer5" },
    comment = "swg_breakfast_comment" }), "rss_nightdesk")
-- The journal, back to the map; the tally, then the closing cut-scene.
Add("ode_nightdesk", "map_nightdesk", {})
Add("sco_nightdesk", "cut_outro01", FlowTable("sco_chapter01"))
