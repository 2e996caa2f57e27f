"""What the first sample scene (hog_sample01) adds to its hidden-object
core: an inventory item (the screwdriver) with its icon, three puzzles with
their cursors and prompts (the lock box opened with the screwdriver reveals
the ring; the drawer reveals the safe, itself a puzzle, which reveals the
photograph), the evidence trigger on the photograph, a second room behind
a door (two portals), the portals' sounds and the strings. hiddenscenes.py
puts the objects and tables into the scene's level table."""
import math

from . import photos, rooms, things
from .shapes import inside_polygon

CLEAR = (0, 0, 0, 0)
SCENE = "minigames/hidden/sample01/"
ICONS = "minigames/hidden/sample01/icons/"
CURSORS = "minigames/hidden/common/"

# Room 0's new objects and room 1's (name, centre), drawn by things.py; the
# ring appears where the lock box was, the photograph where the safe was.
ROOM0 = [("hog_screwdriver", (160, 170)), ("hog_lockbox", (530, 230)), ("hog_ring", (530, 230)),
         ("hog_door", (770, 300))]
ROOM1 = [("hog_door_back", (30, 300)), ("hog_drawer", (300, 200)), ("hog_safe", (500, 200)),
         ("hog_photo", (500, 200))]
# Names on the list beyond the core scene's: the screwdriver is listed at
# once, the ring and the photograph show red until a puzzle reveals them.
LISTED = ["hog_screwdriver", "hog_ring", "hog_photo"]
SCENERY = {"hog_door", "hog_door_back"}
# The photograph's evidence popup: what the photograph shows.
EVIDENCE = "ui/hiddenobject/popup/photo_diner"
EVIDENCE_SIZE = (240, 180)

STRINGS = [
    ("hog_screwdriver", "Screwdriver"), ("hog_ring", "Ring"), ("hog_photo", "Photograph"),
    ("hog_lockbox_unready", "It is screwed shut. I need a tool."),
    ("hog_lockbox_use", "The screwdriver should open it."),
    ("hog_lockbox_solved", "A ring was inside!"),
    ("hog_drawer_solved", "The drawer hid a safe."),
    ("hog_safe_solved", "A photograph, in the safe!"),
    ("hog_puzzle_unready", "Not yet."),
    ("hog_evidence_thought", "The mayor, with a man in a grey hat!"),
    ("hog_evidence_subtitle", "The mayor at the diner"),
]
# The portals' sounds (a tone each, apart from every other sound).
SOUNDS = [("odeapt_clicktoenter_bathroom", 0.2, "sine 610"), ("odeapt_clicktoexit_bathroom", 0.2, "sine 410")]


def puzzle(name, initial, activate=None, require=None, prompts=None):
    parts = ["name = '%s'" % name, "initialstate = '%s'" % initial]
    if activate:
        parts.append("activate = { %s }" % ", ".join("'%s'" % a for a in activate))
    if require:
        parts.append("require = { %s }" % ", ".join("{ name = '%s', num = %d }" % r for r in require))
    if prompts:
        parts += ["mouse_ready = '%scursor_ready'" % CURSORS, "mouse_unready = '%scursor_unready'" % CURSORS]
        parts += ["%s = '%s'" % kv for kv in prompts]
    return "    { %s },\n" % ", ".join(parts)


PUZZLES = (
    puzzle("hog_lockbox", "puzzle", ["hog_ring"], [("hog_screwdriver", 1)],
           [("prompt_unready", "hog_lockbox_unready"), ("prompt_use", "hog_lockbox_use"),
            ("prompt_solved", "hog_lockbox_solved")]) +
    puzzle("hog_ring", "item") +
    puzzle("hog_drawer", "puzzle", ["hog_safe"], prompts=[("prompt_unready", "hog_puzzle_unready"),
                                                          ("prompt_solved", "hog_drawer_solved")]) +
    puzzle("hog_safe", "dormant", ["hog_photo"], prompts=[("prompt_unready", "hog_puzzle_unready"),
                                                          ("prompt_solved", "hog_safe_solved")]) +
    puzzle("hog_photo", "item"))


def level_keys():
    """The first scene's keys for these features (Lua source)."""
    return ("  types = { { name = 'hog_screwdriver', type = 'inventory', icon = '%sscrewdriver' } },\n"
            "  puzzles = {\n%s  },\n"
            "  triggers = { { type = 'popup', object = 'hog_photo', bg = '%s', speech = 'hog_evidence_thought',\n"
            "    subtitle = 'hog_evidence_subtitle', x = 400, y = 260,\n"
            "    xbutton = { '%sclose', '%sclose', '%sclose', '%sclose' }, xbuttonX = 500, xbuttonY = 185 } },\n"
            "  portals = { { doorname = 'hog_door', level = 1 }, { doorname = 'hog_door_back', level = 0 } },\n" % (
                ICONS, PUZZLES, EVIDENCE, ICONS, ICONS, ICONS, ICONS))


def cursor(colour):
    """A hand-sized pointer: its tip at (9, 24) of a 32 x 32 picture."""
    def pixel(x, y):
        if inside_polygon([(9, 24), (9, 2), (26, 14)], x + 0.5, y + 0.5):
            return colour + (255,)
        if math.hypot(x - 20, y - 25) < 5:
            return colour + (255,)
        return CLEAR
    return pixel


def close_button(x, y):
    if abs(x - y) < 3 or abs(x + y - 23) < 3:
        return (250, 250, 250, 255)
    return (60, 30, 20, 255) if math.hypot(x - 11.5, y - 11.5) < 12 else CLEAR


def build(assets):
    assets.picture(SCENE + "room1", 800, 600, rooms.bathroom)
    assets.picture(ICONS + "screwdriver", 56, 56, things.scaled(things.screwdriver, 56))
    assets.png(ICONS + "close", 24, 24, close_button)
    assets.png(CURSORS + "cursor_ready", 32, 32, cursor((60, 200, 60)))
    assets.png(CURSORS + "cursor_unready", 32, 32, cursor((200, 60, 60)))
    assets.picture(EVIDENCE, EVIDENCE_SIZE[0], EVIDENCE_SIZE[1], photos.diner(*EVIDENCE_SIZE, photos.grey))
    for name, seconds, synth in SOUNDS:
        assets.tone("audio/sound/" + name, seconds, synth, min(0.05, seconds / 3))
    for label, text in STRINGS:
        assets.string(label, text)
