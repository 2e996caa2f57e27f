-- Made by data/sample/patrolscenes.py: the sneaking scenes and the first
-- tutorial scene. "dark" 1 starts a room with its lights off.
gHogPatrol01 = {
  num = 4,
  objects = { 'hog_cup', 'hog_hat', 'hog_key', 'hog_stamp' },
  assets = { { folder = 'minigames/hidden/patrol01/', objects = {
    { type = 'scenery', name = 'room', image = 'room', imageX = 400, imageY = 300 },
    { name = 'hog_cup', image = 'hog_cup', imageX = 200, imageY = 200, hotspot = 'hog_cup_hot', hotspotX = 200, hotspotY = 200 },
    { name = 'hog_hat', image = 'hog_hat', imageX = 350, imageY = 150, hotspot = 'hog_hat_hot', hotspotX = 350, hotspotY = 150 },
    { name = 'hog_key', image = 'hog_key', imageX = 500, imageY = 350, hotspot = 'hog_key_hot', hotspotX = 500, hotspotY = 350 },
    { name = 'hog_stamp', image = 'hog_stamp', imageX = 250, imageY = 400, hotspot = 'hog_stamp_hot', hotspotX = 250, hotspotY = 400 },
    { type = 'scenery', name = 'patrol_door', image = 'patrol_door', imageX = 720, imageY = 250 },
    { type = 'scenery', name = 'patrol_switch', image = 'patrol_switch', imageX = 60, imageY = 220 },
    { type = 'scenery', name = 'patrol_lamp_glow', image = 'patrol_lamp_glow', imageX = 400, imageY = 70 },
  } } },
  patrol = { initialwait = 1, eta = 6000, intervalmin = 4000, intervalmax = 4000, door = 'patrol_door',
    footpos = { { x = 640, y = 420 } }, challengepos = { { x = 600, y = 150 } },
    challengetext = 'hog_patrol_challenge' },
  lightswitches = { 'patrol_switch' },
  lightsources = { 'patrol_lamp_glow' },
}
gHogPatrol02 = {
  num = 4,
  objects = { 'hog_cup', 'hog_hat', 'hog_key', 'hog_stamp' },
  dark = 1,
  assets = { { folder = 'minigames/hidden/patrol01/', objects = {
    { type = 'scenery', name = 'room', image = 'room', imageX = 400, imageY = 300 },
    { name = 'hog_cup', image = 'hog_cup', imageX = 200, imageY = 200, hotspot = 'hog_cup_hot', hotspotX = 200, hotspotY = 200 },
    { name = 'hog_hat', image = 'hog_hat', imageX = 350, imageY = 150, hotspot = 'hog_hat_hot', hotspotX = 350, hotspotY = 150 },
    { name = 'hog_key', image = 'hog_key', imageX = 500, imageY = 350, hotspot = 'hog_key_hot', hotspotX = 500, hotspotY = 350 },
    { name = 'hog_stamp', image = 'hog_stamp', imageX = 250, imageY = 400, hotspot = 'hog_stamp_hot', hotspotX = 250, hotspotY = 400 },
    { type = 'scenery', name = 'patrol_door', image = 'patrol_door', imageX = 720, imageY = 250 },
    { type = 'scenery', name = 'patrol_switch', image = 'patrol_switch', imageX = 60, imageY = 220 },
    { type = 'scenery', name = 'patrol_lamp_glow', image = 'patrol_lamp_glow', imageX = 400, imageY = 70 },
  } } },
  patrol = { initialwait = 1, eta = 6000, intervalmin = 4000, intervalmax = 4000, door = 'patrol_door',
    footpos = { { x = 640, y = 420 } }, challengepos = { { x = 600, y = 150 } },
    challengetext = 'hog_patrol_challenge' },
  lightswitches = { 'patrol_switch' },
  lightsources = { 'patrol_lamp_glow' },
}
gHogGinjointAlley01 = {
  num = 4,
  objects = { 'hog_lamp', 'hog_camera', 'hog_letter', 'hog_badge' },
  assets = { { folder = 'minigames/hidden/ginjointalley01/', objects = {
    { type = 'scenery', name = 'room', image = 'room', imageX = 400, imageY = 300 },
    { name = 'hog_lamp', image = 'hog_lamp', imageX = 150, imageY = 160, hotspot = 'hog_lamp_hot', hotspotX = 150, hotspotY = 160 },
    { name = 'hog_camera', image = 'hog_camera', imageX = 420, imageY = 220, hotspot = 'hog_camera_hot', hotspotX = 420, hotspotY = 220 },
    { name = 'hog_letter', image = 'hog_letter', imageX = 620, imageY = 330, hotspot = 'hog_letter_hot', hotspotX = 620, hotspotY = 330 },
    { name = 'hog_badge', image = 'hog_badge', imageX = 300, imageY = 380, hotspot = 'hog_badge_hot', hotspotX = 300, hotspotY = 380 },
  } } },
}
