"""The sneaking scenes and the first scripted tutorial: the patrol scene
(hog_patrol01) and its twin whose lights are off from the start
(hog_patrol02), each with a door, a light switch and a lamp's glow as its
light source; the tutorial scene hog_ginjointalley01 with its strings; the
darkness's mask tiles, the combo chain's lightning, the guard's footsteps
(three pictures, each its own colour), the door cursor, the patrol, light
and door sounds as tones of their own, and the sneaking thoughts."""
import math

from . import rooms
from .paint import (ellipse, fill_stroke, fill_with, polygon, radial_gradient, rounded_rect, set_colour,
                    vertical_gradient)
from .hiddenscenes import animation, build_objects, looping, lua_object

CLEAR = (0, 0, 0, 0)
PATROL = "minigames/hidden/patrol01/"
ALLEY = "minigames/hidden/ginjointalley01/"

# The mask tile of the darkness (a 5 x 5 grid of them follows the pointer)
# and the flashlight's hole in the centre one.
MASK_SIZE = (400, 300)
FLASHLIGHT_RADIUS = 90
DARK = (4, 6, 20, 235)

# The guard's footsteps: one colour a step, so that a capture tells them
# apart; they stand at the foot position.
FOOTSTEP_COLOURS = [(90, 200, 255), (255, 160, 40), (255, 40, 200)]
FOOT_POSITION = (640, 420)
CHALLENGE_POSITION = (600, 150)

# The patrol scene's things: the door (shown only while the guard stands
# there), the light switch and the lamp's glow.
DOOR = ("patrol_door", (720, 250), (80, 160))
SWITCH = ("patrol_switch", (60, 220), (24, 40))
GLOW = ("patrol_lamp_glow", (400, 70), (160, 100))

# The objects to find in the patrol scenes and in the tutorial scene (the
# first sample scene's pictures and labels).
PATROL_OBJECTS = [("hog_cup", (200, 200)), ("hog_hat", (350, 150)), ("hog_key", (500, 350)),
                  ("hog_stamp", (250, 400))]
ALLEY_OBJECTS = [("hog_lamp", (150, 160)), ("hog_camera", (420, 220)), ("hog_letter", (620, 330)),
                 ("hog_badge", (300, 380))]

# The patrol: first walk after one find, six seconds to the door, then
# four seconds between walks.
PATROL_TIMES = {"initialwait": 1, "eta": 6000, "interval": 4000}

SOUNDS = [
    ("approachdoor", 1.0, "sine 470"), ("walkaway", 1.0, "sine 410"), ("alert", 0.3, "sine 1650"),
    ("doorknock1", 0.4, "sine 270"), ("lightswitch", 0.1, "sine 1950"),
]

STRINGS = [
    ("hog_patrol_challenge", "Who's in there?"),
    ("sneaking_00", "Someone is coming! I'd better turn off the light."),
    ("sneaking_01", "Quiet now... nobody home."),
    ("sneaking_02", "Phew, he's gone."),
    ("sneaking_03", "Light's on again; I have to be quick."),
    ("sneaking_04", "The footsteps are getting closer!"),
    ("sneaking_05", "He's almost at the door!"),
    ("sneaking_06", "The light! Switch off the light!"),
    ("tut_hog_ginjointalley01_welcome1", "Welcome! Your batteries are here: they power the hint."),
    ("tut_hog_ginjointalley01_welcome2", "Batteries you find fill up the hint button."),
    ("tut_hog_ginjointalley01_welcome3", "Well done! Every object you find is crossed off the list."),
    ("tut_hog_ginjointalley01_inventory1", "That might come in handy later."),
    ("tut_hog_ginjointalley01_inventory2", "Pick an item in your inventory and use it in the scene."),
    ("tut_hog_ginjointalley01_puzzle", "Some objects need something else before they can be found."),
    ("tut_hog_ginjointalley01_chain", "Drag across seven objects of the same kind to chain them!"),
    ("tut_hog_ginjointalley01_hint", "Chains charge the hint meter faster."),
]


def mask_dark(x, y):
    return DARK


def mask_light(x, y):
    """The dark tile with a round hole, soft at its rim."""
    d = math.hypot(x - MASK_SIZE[0] / 2 + 0.5, y - MASK_SIZE[1] / 2 + 0.5)
    share = min(1.0, max(0.0, (d - FLASHLIGHT_RADIUS + 12) / 12))
    return DARK[:3] + (int(DARK[3] * share),)


def bolt(frames, width, height):
    """A jagged bolt down the middle of the frame, its kinks moving."""
    def pixel(i, x, y):
        centre = width / 2 + 8 * math.sin(y / 23.0 + i * 1.3) + 4 * math.sin(y / 7.0 - i)
        d = abs(x - centre)
        if d < 2:
            return (255, 255, 255, 255)
        if d < 6:
            return (140, 180, 255, int(200 * (1 - (d - 2) / 4)))
        return CLEAR
    return pixel


def footsteps(colour, size):
    """Two footprints, one ahead of the other, that take turns to show."""
    def pixel(i, x, y):
        for k, (cx, cy) in enumerate(((size * 0.35, size * 0.65), (size * 0.65, size * 0.35))):
            if (k + i) % 2 == 0 and math.hypot((x - cx) / 7.0, (y - cy) / 12.0) < 1:
                return colour + (255,)
        return (colour + (110,)) if abs(x - size / 2) + abs(y - size / 2) < 5 else CLEAR
    return pixel


def door_cursor(frames, size):
    """A door ajar whose opening widens."""
    def pixel(i, x, y):
        if not (6 <= x < size - 6 and 3 <= y < size - 3):
            return CLEAR
        gap = 3 + i
        if x < 6 + gap:
            return (255, 230, 150, 255)
        if x in (6 + gap, size - 7) or y in (3, size - 4):
            return (40, 25, 10, 255)
        return (140, 90, 40, 255)
    return pixel


def door(ctx):
    """The door flung open: the lit corridor, the door leaf against the
    frame, and the guard in the doorway, his torch lit."""
    w, h = DOOR[2]
    ctx.rectangle(0, 0, w, h)
    fill_stroke(ctx, (110, 75, 45), rooms.EDGE, 1.4)
    ctx.rectangle(6, 6, w - 12, h - 6)
    ctx.set_source(vertical_gradient(6, h, (255, 240, 190), (230, 200, 140)))
    ctx.fill()
    polygon(ctx, [(w - 6, 6), (w - 18, 16), (w - 18, h - 8), (w - 6, h)])
    fill_stroke(ctx, (150, 105, 65), rooms.EDGE, 1.2)
    # The guard: cap, shoulders, a torch in his hand.
    guard = (45, 50, 70)
    ellipse(ctx, 36, 46, 11, 13)
    fill_stroke(ctx, (215, 175, 140), rooms.EDGE, 1)
    polygon(ctx, [(22, 38), (50, 38), (48, 30), (24, 30)])
    fill_stroke(ctx, guard, rooms.EDGE, 1)
    ctx.move_to(14, h)
    ctx.line_to(16, 70)
    ctx.curve_to(20, 60, 52, 60, 56, 70)
    ctx.line_to(58, h)
    ctx.close_path()
    fill_stroke(ctx, guard, rooms.EDGE, 1.2)
    rounded_rect(ctx, 54, 92, 14, 7, 2)
    fill_stroke(ctx, (200, 200, 210), rooms.EDGE, 1)
    polygon(ctx, [(68, 92), (w - 6, 80), (w - 6, 112), (68, 99)])
    set_colour(ctx, (255, 250, 200, 180))
    ctx.fill()


def light_switch(ctx):
    """A switch plate on the wall, its toggle up."""
    w, h = SWITCH[2]
    rounded_rect(ctx, 1, 1, w - 2, h - 2, 3)
    fill_with(ctx, vertical_gradient(0, h, (250, 248, 238), (215, 212, 200)), rooms.EDGE, 1.2)
    rounded_rect(ctx, 8, 10, 8, 20, 2)
    fill_stroke(ctx, (90, 90, 95), rooms.EDGE, 1)
    rounded_rect(ctx, 9, 11, 6, 9, 1.5)
    fill_stroke(ctx, (245, 245, 240), rooms.EDGE, 0.8)
    for y in (5, h - 5):
        ctx.arc(w / 2, y, 1.4, 0, 2 * math.pi)
        set_colour(ctx, (150, 150, 150))
        ctx.fill()


def lamp_glow(ctx):
    w, h = GLOW[2]
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(w / 2, h / 2)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.set_source(radial_gradient(0, 0, 1, [(0, (255, 240, 160, 180)), (1, (255, 240, 160, 0))]))
    ctx.fill()
    ctx.restore()


def scenery(name, centre):
    x, y = centre
    return ("    { type = 'scenery', name = '%s', image = '%s', imageX = %d, imageY = %d },\n" % (name, name, x, y))


def patrol_scene(variable, dark):
    objects = [scenery("room", (400, 300))]
    objects += [lua_object(name, centre) for name, centre in PATROL_OBJECTS]
    objects += [scenery(name, centre) for name, centre, _ in (DOOR, SWITCH, GLOW)]
    names = ", ".join("'%s'" % name for name, _ in PATROL_OBJECTS)
    return ("%s = {\n  num = %d,\n  objects = { %s },\n%s"
            "  assets = { { folder = '%s', objects = {\n%s  } } },\n"
            "  patrol = { initialwait = %d, eta = %d, intervalmin = %d, intervalmax = %d, door = '%s',\n"
            "    footpos = { { x = %d, y = %d } }, challengepos = { { x = %d, y = %d } },\n"
            "    challengetext = 'hog_patrol_challenge' },\n"
            "  lightswitches = { '%s' },\n  lightsources = { '%s' },\n}\n" % (
                variable, len(PATROL_OBJECTS), names, "  dark = 1,\n" if dark else "", PATROL, "".join(objects),
                PATROL_TIMES["initialwait"], PATROL_TIMES["eta"], PATROL_TIMES["interval"], PATROL_TIMES["interval"], DOOR[0],
                FOOT_POSITION[0], FOOT_POSITION[1], CHALLENGE_POSITION[0], CHALLENGE_POSITION[1], SWITCH[0],
                GLOW[0]))


def alley_scene():
    objects = [scenery("room", (400, 300))] + [lua_object(name, centre) for name, centre in ALLEY_OBJECTS]
    names = ", ".join("'%s'" % name for name, _ in ALLEY_OBJECTS)
    return ("gHogGinjointAlley01 = {\n  num = %d,\n  objects = { %s },\n"
            "  assets = { { folder = '%s', objects = {\n%s  } } },\n}\n" % (
                len(ALLEY_OBJECTS), names, ALLEY, "".join(objects)))


def level_tables():
    return ("-- Made by data/sample/patrolscenes.py: the sneaking scenes and the first\n"
            "-- tutorial scene. \"dark\" 1 starts a room with its lights off.\n" +
            patrol_scene("gHogPatrol01", False) + patrol_scene("gHogPatrol02", True) + alley_scene())


def build(assets):
    assets.png("minigames/hidden/common/mask_dark", MASK_SIZE[0], MASK_SIZE[1], mask_dark)
    assets.png("minigames/hidden/common/mask_light", MASK_SIZE[0], MASK_SIZE[1], mask_light)
    animation(assets, "minigames/hidden/anim/lightning", 6, 40, 392, bolt(6, 40, 392))
    for step, colour in enumerate(FOOTSTEP_COLOURS):
        animation(assets, "minigames/hidden/anim/anim_klak%02d" % (step + 1), 4, 48, 48, footsteps(colour, 48),
                  script=looping(4, 150))
    animation(assets, "ui/hiddenobject/doorcursoranim/doorcursoranim", 8, 32, 32, door_cursor(8, 32),
              script=looping(8, 80))

    assets.picture(PATROL + "room", 800, 600, rooms.night_office)
    build_objects(assets, PATROL, [name for name, _ in PATROL_OBJECTS])
    for (name, _, size), draw in ((DOOR, door), (SWITCH, light_switch), (GLOW, lamp_glow)):
        assets.picture(PATROL + name, size[0], size[1], draw)
    assets.picture(ALLEY + "room", 800, 600, rooms.alley)
    build_objects(assets, ALLEY, [name for name, _ in ALLEY_OBJECTS])
    assets.text("scripts/patrolscenes.lua", level_tables())

    for name, seconds, synth in SOUNDS:
        assets.tone("audio/sound/" + name, seconds, synth, min(0.05, seconds / 3))
    for label, text in STRINGS:
        assets.string(label, text)
