-- The sample levels of the photo-lab and assembly mini-games, added to the
-- level flow one after the other: equipment, pH pouring, agitation,
-- exposure, the torn photo, then the main menu. Each table is what its
-- screen reads (the level keys of its game).
local function Add(name, next, level)
  table.insert(gFlow, { name = name, next = next, table = level })
end

local equipment = "minigames/equipment/sample/"
Add("mag_sample01", "pd1_sample01", {
  bgimage = equipment .. "table",
  instruction = "equipment_sample_instruction",
  note = "equipment_sample_note",
  parts = {
    { unready = equipment .. "lens_unready", ready = equipment .. "lens_ready", drag = equipment .. "lens_drag",
      unreadyX = 200, unreadyY = 200, readyX = 450, readyY = 250 },
    -- The shutter goes in after the lens, dropped within 10 pixels of home.
    { unready = equipment .. "shutter_unready", ready = equipment .. "shutter_ready",
      drag = equipment .. "shutter_drag", unreadyX = 200, unreadyY = 320, readyX = 450, readyY = 300,
      require = 1, tol = 10 },
  },
})

Add("pd1_sample01", "pd2_sample01", {
  bgimage = "minigames/photo/pour/sample_bg",
  instruction = "photopour_sample_instruction",
  initialvalue = 5,
  bottles = { 2 },
})

local shake = "minigames/photo/shakepatterns/"
Add("pd2_sample01", "pd3_sample01", {
  bgimage = shake .. "sample_bg",
  instruction = "photoshake_sample_instruction",
  minshake = 1,
  shaketime = 60000,
  patterns = { { map = shake .. "sample_map", ui = shake .. "sample_ui", over = shake .. "sample_over" } },
})

local expose = "minigames/photo/exposures/"
Add("pd3_sample01", "tpg_sample01", {
  bgimage = expose .. "sample_bg",
  instruction = "photoexpose_sample_instruction",
  picture1 = expose .. "sample_print1",
  picture2 = expose .. "sample_print2",
  triggers = {
    { type = "popup", object = "print", bg = expose .. "sample_popup", subtitle = "photoexpose_sample_subtitle",
      speech = "photoexpose_sample_thought", x = 400, y = 300,
      xbutton = { expose .. "sample_close_up", expose .. "sample_close_down", expose .. "sample_close_over",
                  expose .. "sample_close_up" },
      xbuttonX = 530, xbuttonY = 220 },
  },
})

local torn = "minigames/tornpicture/sample/"
Add("tpg_sample01", "scripts/mainmenu.lua", {
  instruction = "tornpicture_sample_instruction",
  folder = torn,
  objects = {
    { type = "scenery", image = "frame", imageX = 400, imageY = 300 },
    { type = "item", whole = "piece", wholeX = 400, wholeY = 300 },
  },
  triggers = {
    { bg = torn .. "popup", subtitle = "tornpicture_sample_subtitle", x = 400, y = 300,
      xbutton = { torn .. "close", torn .. "close", torn .. "close", torn .. "close" }, xbuttonX = 530, xbuttonY = 220 },
  },
  -- The room behind the playfield, left and right of the table.
  assets = {
    { folder = torn .. "room/", objects = {
      { name = "lamp", image = "lamp", imageX = 70, imageY = 80 },
      { name = "chair", image = "chair", imageX = 730, imageY = 90 },
    } },
  },
  lighting = torn .. "lighting",
  anims = {
    { path = torn .. "clock", layer = 3, x = 740, y = 380, delaymax = 0, sound = "audio/sound/tpg_sample_clock.ogg" },
  },
})
