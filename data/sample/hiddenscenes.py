"""The hidden-object scenes: the first sample scene (hog_sample01) and the
timed one (hog_sample02), with their objects, hit images and room, the
animations and textures of the scene view and the object list (pencil
stroke, magnifier, sleep, chain halo and line, cross, eye; the shared
widgets' family makes the pointer), the scenes' strings and every sound of
the scene view, the list and the caught screen as a distinct tone. The
things are painted by sample/things.py, the rooms by sample/rooms.py."""
import math

from . import hiddenextras, paint, rooms, things
from .shapes import framed, inside_polygon, solid

CLEAR = (0, 0, 0, 0)
SCENE = "minigames/hidden/sample01/"
TIMED = "minigames/hidden/sample02/"
OBJECT_SIZE = 48

# The first scene's objects: name and centre. Names are the string ids of
# the labels; Pen is there three times, Key twice.
OBJECTS = [
    ("hog_lamp", (80, 90)), ("hog_camera", (200, 80)), ("hog_notebook", (330, 100)), ("hog_pen", (460, 90)),
    ("hog_pen", (560, 160)), ("hog_pen", (660, 90)), ("hog_cup", (740, 200)), ("hog_hat", (90, 250)),
    ("hog_key", (220, 260)), ("hog_key", (700, 380)), ("hog_clock", (350, 250)), ("hog_glasses", (480, 300)),
    ("hog_letter", (600, 280)), ("hog_badge", (100, 400)), ("hog_film", (250, 390)), ("hog_stamp", (400, 400)),
]
LABELS = [
    ("hog_lamp", "Lamp"), ("hog_camera", "Camera"), ("hog_notebook", "Notebook"), ("hog_pen", "Pen"),
    ("hog_cup", "Cup"), ("hog_hat", "Hat"), ("hog_key", "Key"), ("hog_clock", "Clock"),
    ("hog_glasses", "Glasses"), ("hog_letter", "Letter"), ("hog_badge", "Badge"), ("hog_film", "Film"),
    ("hog_stamp", "Stamp"),
]
# The timed scene's objects, and its time after the intro.
TIMED_OBJECTS = [("hog_cup", (200, 200)), ("hog_hat", (400, 150)), ("hog_key", (600, 250))]
TIMED_TIME_MS = 6000
# The collectibles: two batteries and two golden bells.
PICKUPS = [("hintitem", (520, 420)), ("hintitem", (760, 60)), ("bell", (30, 180)), ("bell", (620, 430))]

STRINGS = LABELS + [
    ("timemodeintro_00", "Find them before the time is up!"),
    ("timemodeintro_01", "Go!"),
    # The result dialog's text when a timed scene's clock runs out.
    ("hog_timeup", "<center>Time is up!<br>Not everything on the list was found in time.</center>"),
    ("hog_odette_exhausted", "I need a moment... my eyes are tired."),
    ("combo_desc_2", "Double!"), ("combo_desc_3", "Triple!"), ("combo_desc_4", "Four in a row!"),
    ("combo_desc_5", "Five in a row!"), ("combo_desc_6", "Six in a row!"), ("combo_desc_7", "Seven in a row!"),
    ("combo_desc_8", "Eight in a row!"), ("combo_desc_9", "Nine in a row!"),
    ("combo_desc_10", "Ten and more!"),
    ("hog_caught_title", "<center>You were caught!</center>"),
    ("hog_replay", "Replay"),
    ("hog_quit", "Quit"),
    ("hog_result_title", "<center>Scene complete</center>"),
    ("hog_continue", "Continue"),
    ("hog_reset", "Play again"),
]

# Every sound of the scene view, the list and the caught screen: a tone of
# its own (sox synth), so that a capture tells them apart. The HUD's family
# makes the battery's and the error sound, which the view plays too.
SOUNDS = [
    ("clickobject_correct1", 0.12, "sine 660"), ("clickobject_correct2", 0.12, "sine 700"),
    ("clickobject_correct3", 0.12, "sine 740"), ("clickobject_correct4", 0.12, "sine 780"),
    ("clickobject_correct5", 0.12, "sine 820"),
    ("clickobject_combo", 0.3, "sine 990"), ("clickobject_inventory", 0.12, "sine 520"),
    ("selectobject_inventory", 0.12, "sine 560"), ("click_hint", 0.2, "sine 1200"),
    ("clickbell", 0.3, "sine 1500"),
    ("penalty_loop", 1.0, "triangle 120"), ("evidencepopup", 0.3, "sine 350"),
    ("countdown", 0.15, "square 440"), ("congratulation1", 1.5, "sine 523"),
    ("pencilcrossoff", 0.25, "pinknoise"), ("clicklistitem", 0.1, "sine 1050"),
    ("mouseover2", 0.05, "sine 1300"), ("caught", 0.8, "sawtooth 150"),
    # The fan's hum stays below what a capture counts as sound (-40 dB), so
    # that the effects can be told from it.
    ("hog_sample_fan", 1.0, "brownnoise vol 0.004"),
]


def animation(assets, name, frames, width, height, frame_pixel, reg=None, script=None):
    """An animated texture whose frames fill rows of a picture at most 1024
    pixels wide, name + "_frames" (assets.animation); the script loops it,
    the default plays it once at 60 ms a frame."""
    assets.animation(name, frames, width, height, frame_pixel, picture=name + "_frames", row_width=1024, reg=reg,
                     script=script)


def looping(frames, delay):
    return "function DoAnim() delay(%d); while true do frames{%s} end end" % (
        delay, ",".join(str(i + 1) for i in range(frames)))


def pencil_stroke(frames, width):
    """The stroke across a list entry grows from the left, a letter's width a
    frame: the list stops it at 0.9 frames a letter of the entry's text, the
    story-writing notebook at a frame a letter of its row's word (its left
    end at the row's left edge, so 24 frames strike words of up to 23
    letters)."""
    def pixel(i, x, y):
        reach = (i + 1) * width // frames
        if x < reach and abs(y - 8 - (x % 9 - 4) * 0.15) < 2:
            return (30, 30, 30, 255)
        return CLEAR
    return pixel


def pulsing_disc(frames, size, colour):
    def pixel(i, x, y):
        radius = size * (0.3 + 0.15 * math.sin(2 * math.pi * i / frames))
        d = math.hypot(x - size / 2, y - size / 2)
        return colour + (int(200 * max(0.0, 1 - abs(d - radius) / 3)),)
    return pixel


def magnifier(frames, size):
    def pixel(i, x, y):
        d = math.hypot(x - size * 0.4, y - size * 0.4)
        on_handle = abs((x - y)) < 3 and x > size * 0.62 and x < size - 2
        if abs(d - size * 0.3) < 2.5 + (i % 2) or on_handle:
            return (250, 230, 120, 255)
        return CLEAR
    return pixel


def sleep_letters(frames, size):
    """Three Zs that rise as the frames go by."""
    def pixel(i, x, y):
        for k in range(3):
            cx, cy = 8 + 12 * k, size - 10 - 12 * k - (i * 3) % 12
            s = 4 + k
            if abs(y - (cy - s)) < 1.2 and abs(x - cx) <= s or abs(y - (cy + s)) < 1.2 and abs(x - cx) <= s or \
                    abs((x - cx) + (y - cy)) < 1.3 and abs(x - cx) <= s:
                return (255, 255, 255, 255)
        return CLEAR
    return pixel


def fan(frames, size):
    """A ceiling fan whose blades turn."""
    def pixel(i, x, y):
        dx, dy = x - size / 2, y - size / 2
        d = math.hypot(dx, dy)
        if d < 5:
            return (60, 60, 60, 255)
        angle = (math.atan2(dy, dx) - i * math.pi / (2 * frames)) % (math.pi / 2)
        if d < size / 2 - 2 and angle < 0.35:
            return (90, 70, 50, 255)
        return CLEAR
    return pixel


def cross(size):
    def pixel(x, y):
        if (abs(x - y) < 3 or abs(x + y - size + 1) < 3) and 3 <= x < size - 3:
            return (230, 30, 30, 255)
        return CLEAR
    return pixel


def eye(x, y):
    d = math.hypot((x - 15.5) / 15, (y - 9.5) / 8)
    if d < 0.45:
        return (20, 20, 20, 255)
    if d < 1:
        return (255, 255, 255, 255)
    return CLEAR


def build_objects(assets, folder, names):
    """Each thing's picture (sample/things.py) and its hit picture, "_hot"."""
    for name in sorted(set(names)):
        if name in things.DRAWINGS:
            width = height = OBJECT_SIZE
            draw = things.DRAWINGS[name]
        else:
            (width, height), draw = things.DOOR_SIZE, things.door(knob_left=name == "hog_door")
        rgba = paint.render(width, height, draw)
        assets.rgba_png(folder + name, width, height, rgba)
        assets.rgba_png(folder + name + "_hot", width, height, things.hit_rgba(rgba, width, height))


def medal(colour):
    def pixel(x, y):
        d = math.hypot(x - 31.5, y - 31.5)
        if d < 26:
            return colour + (255,)
        if d < 30:
            return (60, 40, 20, 255)
        return CLEAR
    return pixel


def inventory_arrow(pointing_left):
    def pixel(x, y):
        tip, back = (2, 21) if pointing_left else (21, 2)
        return (240, 240, 240, 255) if inside_polygon([(tip, 12), (back, 2), (back, 22)], x + 0.5, y + 0.5) else CLEAR
    return pixel


def lua_object(name, centre, kind=None):
    x, y = centre
    kind_text = "type = '%s', " % kind if kind else ""
    return ("    { %sname = '%s', image = '%s', imageX = %d, imageY = %d, hotspot = '%s_hot', hotspotX = %d, "
            "hotspotY = %d },\n" % (kind_text, name, name, x, y, name, x, y))


def extra_kind(name):
    return "scenery" if name in hiddenextras.SCENERY else None


def first_scene(table):
    """The first scene's level table (Lua source), with what hiddenextras.py
    adds to it."""
    first = ["    { type = 'scenery', name = 'room', image = 'room', imageX = 400, imageY = 300 },\n"]
    first += [lua_object(name, centre) for name, centre in OBJECTS]
    first += [lua_object(name, centre) for name, centre in PICKUPS]
    order = [label for label, _ in LABELS]
    first += [lua_object(name, centre, extra_kind(name)) for name, centre in hiddenextras.ROOM0]
    # The room behind the door: its objects are room 1's, the second folder.
    second = ["    { type = 'scenery', name = 'room1', image = 'room1', imageX = 400, imageY = 300 },\n"]
    second += [lua_object(name, centre, extra_kind(name)) for name, centre in hiddenextras.ROOM1]
    folders = "{ folder = '%s', objects = {\n%s  } },\n    { folder = '%s', objects = {\n%s  } }" % (
        SCENE, "".join(first), SCENE, "".join(second))
    # The extras' names come after Key, so that they are on the list from the start.
    order = order[:7] + hiddenextras.LISTED + order[7:]
    keys = hiddenextras.level_keys()
    names = ", ".join("'%s'" % label for label in order)
    return ("%s = {\n  num = %d,\n  objects = { %s },\n  assets = { %s },\n%s"
            "  effects = { { path = 'fx/sparkle.lua', x = %d, y = %d, type = 'attach', index = 1 } },\n"
            "  anims = { { path = '%sfan', layer = 0, x = 400, y = 40, delaymax = 0,"
            " sound = 'audio/sound/hog_sample_fan.ogg' } },\n}\n" % (
                table, len(LABELS) + 1, names, folders, keys, OBJECTS[0][1][0], OBJECTS[0][1][1],
                SCENE))


def level_tables():
    """The scenes' level tables (scripts/hiddenscenes.lua), made here so that
    the objects stand where their pictures are drawn for."""
    timed = ["    { type = 'scenery', name = 'room', image = 'room', imageX = 400, imageY = 300 },\n"]
    timed += [lua_object(name, centre) for name, centre in TIMED_OBJECTS]
    return ("-- Made by data/sample/hiddenscenes.py: the sample hidden-object scenes.\n"
            "-- Every object to find is listed in \"objects\", and \"num\" counts their names.\n" +
            first_scene("gHogSample01") +
            "gHogSample02 = {\n  timemode = 1,\n  time = %d,\n  num = %d,\n  objects = { %s },\n"
            "  assets = { { folder = '%s', objects = {\n%s  } } },\n}\n" % (
                TIMED_TIME_MS, len(TIMED_OBJECTS), ", ".join("'%s'" % name for name, _ in TIMED_OBJECTS),
                TIMED, "".join(timed)))


def build(assets):
    assets.picture(SCENE + "room", 800, 600, rooms.flat)
    build_objects(assets, SCENE, [name for name, _ in OBJECTS + PICKUPS + hiddenextras.ROOM0 + hiddenextras.ROOM1])
    assets.picture(TIMED + "room", 800, 600, rooms.editors_office)
    build_objects(assets, TIMED, [name for name, _ in TIMED_OBJECTS])
    animation(assets, SCENE + "fan", 8, 64, 64, fan(8, 64), script=looping(8, 60))

    animation(assets, "ui/anim/crossout/crossout", 24, 216, 16, pencil_stroke(24, 216), reg=(0, 8))
    animation(assets, "ui/hiddenobject/magnifyingglassanim/mag_glassanim", 4, 64, 64, magnifier(4, 64),
              script=looping(4, 120))
    animation(assets, "minigames/hidden/anim/anim_zzz", 6, 40, 48, sleep_letters(6, 48), script=looping(6, 150))
    animation(assets, "ui/hiddenobject/combohaloanim/combohaloanim", 8, 64, 64,
              pulsing_disc(8, 64, (255, 240, 120)), script=looping(8, 60))
    assets.png("ui/common/misc/cross", 32, 32, cross(32))
    assets.png("ui/hiddenobject/combo_line", 32, 6, solid((255, 240, 120, 200)))
    assets.png("minigames/hidden/common/eye", 32, 20, eye)
    assets.png("minigames/hidden/common/arrow_left", 24, 24, inventory_arrow(True))
    assets.png("minigames/hidden/common/arrow_right", 24, 24, inventory_arrow(False))
    for name, colour in (("gold", (230, 190, 40)), ("silver", (200, 200, 210)), ("bronze", (190, 120, 60))):
        assets.png("minigames/hidden/common/medal_" + name, 64, 64, medal(colour))

    assets.png("minigames/hidden/common/panel", 500, 360, framed(500, 360, (40, 50, 80, 235), (230, 210, 150, 255), 4))
    assets.text("scripts/hiddenscenes.lua", level_tables())

    for name, seconds, synth in SOUNDS:
        assets.tone("audio/sound/" + name, seconds, synth, min(0.05, seconds / 3))
    for label, text in STRINGS:
        assets.string(label, text)
