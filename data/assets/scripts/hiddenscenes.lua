-- Made by data/sample/hiddenscenes.py: the sample hidden-object scenes.
-- Every object to find is listed in "objects", and "num" counts their names.
gHogSample01 = {
  num = 13,
  objects = { 'hog_lamp', 'hog_camera', 'hog_notebook', 'hog_pen', 'hog_cup', 'hog_hat', 'hog_key', 'hog_clock', 'hog_glasses', 'hog_letter', 'hog_badge', 'hog_film', 'hog_stamp' },
  assets = { { folder = 'minigames/hidden/sample01/', objects = {
    { type = 'scenery', name = 'room', image = 'room', imageX = 400, imageY = 300 },
    { name = 'hog_lamp', image = 'hog_lamp', imageX = 80, imageY = 90, hotspot = 'hog_lamp_hot', hotspotX = 80, hotspotY = 90 },
    { name = 'hog_camera', image = 'hog_camera', imageX = 200, imageY = 80, hotspot = 'hog_camera_hot', hotspotX = 200, hotspotY = 80 },
    { name = 'hog_notebook', image = 'hog_notebook', imageX = 330, imageY = 100, hotspot = 'hog_notebook_hot', hotspotX = 330, hotspotY = 100 },
    { name = 'hog_pen', image = 'hog_pen', imageX = 460, imageY = 90, hotspot = 'hog_pen_hot', hotspotX = 460, hotspotY = 90 },
    { name = 'hog_pen', image = 'hog_pen', imageX = 560, imageY = 160, hotspot = 'hog_pen_hot', hotspotX = 560, hotspotY = 160 },
    { name = 'hog_pen', image = 'hog_pen', imageX = 660, imageY = 90, hotspot = 'hog_pen_hot', hotspotX = 660, hotspotY = 90 },
    { name = 'hog_cup', image = 'hog_cup', imageX = 740, imageY = 200, hotspot = 'hog_cup_hot', hotspotX = 740, hotspotY = 200 },
    { name = 'hog_hat', image = 'hog_hat', imageX = 90, imageY = 250, hotspot = 'hog_hat_hot', hotspotX = 90, hotspotY = 250 },
    { name = 'hog_key', image = 'hog_key', imageX = 220, imageY = 260, hotspot = 'hog_key_hot', hotspotX = 220, hotspotY = 260 },
    { name = 'hog_key', image = 'hog_key', imageX = 700, imageY = 380, hotspot = 'hog_key_hot', hotspotX = 700, hotspotY = 380 },
    { name = 'hog_clock', image = 'hog_clock', imageX = 350, imageY = 250, hotspot = 'hog_clock_hot', hotspotX = 350, hotspotY = 250 },
    { name = 'hog_glasses', image = 'hog_glasses', imageX = 480, imageY = 300, hotspot = 'hog_glasses_hot', hotspotX = 480, hotspotY = 300 },
    { name = 'hog_letter', image = 'hog_letter', imageX = 600, imageY = 280, hotspot = 'hog_letter_hot', hotspotX = 600, hotspotY = 280 },
    { name = 'hog_badge', image = 'hog_badge', imageX = 100, imageY = 400, hotspot = 'hog_badge_hot', hotspotX = 100, hotspotY = 400 },
    { name = 'hog_film', image = 'hog_film', imageX = 250, imageY = 390, hotspot = 'hog_film_hot', hotspotX = 250, hotspotY = 390 },
    { name = 'hog_stamp', image = 'hog_stamp', imageX = 400, imageY = 400, hotspot = 'hog_stamp_hot', hotspotX = 400, hotspotY = 400 },
    { name = 'hintitem', image = 'hintitem', imageX = 520, imageY = 420, hotspot = 'hintitem_hot', hotspotX = 520, hotspotY = 420 },
    { name = 'hintitem', image = 'hintitem', imageX = 760, imageY = 60, hotspot = 'hintitem_hot', hotspotX = 760, hotspotY = 60 },
    { name = 'bell', image = 'bell', imageX = 30, imageY = 180, hotspot = 'bell_hot', hotspotX = 30, hotspotY = 180 },
    { name = 'bell', image = 'bell', imageX = 620, imageY = 430, hotspot = 'bell_hot', hotspotX = 620, hotspotY = 430 },
  } } },
  effects = { { path = 'fx/sparkle.lua', x = 80, y = 90, type = 'attach', index = 1 } },
  anims = { { path = 'minigames/hidden/sample01/fan', layer = 0, x = 400, y = 40, delaymax = 0, sound = 'audio/sound/hog_sample_fan.ogg' } },
}
gHogSample02 = {
  timemode = 1,
  time = 6000,
  num = 3,
  objects = { 'hog_cup', 'hog_hat', 'hog_key' },
  assets = { { folder = 'minigames/hidden/sample02/', objects = {
    { type = 'scenery', name = 'room', image = 'room', imageX = 400, imageY = 300 },
    { name = 'hog_cup', image = 'hog_cup', imageX = 200, imageY = 200, hotspot = 'hog_cup_hot', hotspotX = 200, hotspotY = 200 },
    { name = 'hog_hat', image = 'hog_hat', imageX = 400, imageY = 150, hotspot = 'hog_hat_hot', hotspotX = 400, hotspotY = 150 },
    { name = 'hog_key', image = 'hog_key', imageX = 600, imageY = 250, hotspot = 'hog_key_hot', hotspotX = 600, hotspotY = 250 },
  } } },
}
