"""The photo-lab and assembly mini-games: the pictures, sounds and strings of
the sample levels of scripts/photolablevels.lua (equipment, pH pouring,
agitation, exposure, torn photo) and of the spot-the-difference prototype,
the hand cursor the carrying games show, and the shared congratulation.
The agitation game's cancel sound is the score screens' (scorescreens.py).

Every picture is drawn at the size its level places it at, opaque where the
player clicks it. The agitation map is in exact colours with no
anti-aliasing: a blue start disc at (407, 391) and a band to the right
through green, yellow, magenta, cyan and black to the red finish. Every
sound is a tone of its own frequency, so that tests can tell them apart."""
from .hud import animation, disc
from .shapes import framed, outlined_polygon, solid

W, H = 800, 600
CLEAR = (0, 0, 0, 0)
INK = (20, 20, 20, 255)
WHITE = (255, 255, 255, 255)

# The agitation map's classes, as the game compares them.
START = (0, 0, 255, 255)
CHECKPOINTS = [(0, 255, 0, 255), (255, 255, 0, 255), (255, 0, 255, 255), (0, 255, 255, 255), (0, 0, 0, 255)]
FINISH = (255, 0, 0, 255)
START_X, START_Y, START_RADIUS = 407, 391, 16
BAND_TOP, BAND_BOTTOM = 376, 406
# Where each colour of the band begins, from the start to the end of the finish.
BAND = [(391, START)] + [(430 + 40 * i, colour) for i, colour in enumerate(CHECKPOINTS)] + [(630, FINISH)]
BAND_END = 660

# The torn photo's room: objects outside the table, a backdrop over them.
ROOM_LAMP = (0, 200, 60, 255)
ROOM_CHAIR = (200, 40, 160, 255)
BACKDROP = (240, 230, 200, 255)
TABLE = (120, 90, 60, 255)

SOUNDS = [
    ("audio/sound/machinepiece_pickup", "sine 2100"),
    ("audio/sound/machinepiece_place", "sine 2350"),
    ("audio/sound/machinepiece_reset", "sine 2600"),
    ("audio/sound/pickuplabel", "sine 2850"),
    ("audio/sound/sticklabel", "sine 3100"),
    ("audio/sound/pickupbottle", "sine 3350"),
    ("audio/sound/putdownbottle", "sine 3600"),
    ("audio/sound/pourchemical1", "sine 3850"),
    ("audio/sound/pourchemical2", "sine 4100"),
    ("audio/sound/agitate_wrong", "square 420"),
    ("audio/sound/agitate_correct", "sine 4600"),
    ("audio/sound/zoomclick", "sine 4850"),
    ("audio/sound/focusclick", "sine 5100"),
    ("audio/sound/exposebutton", "sine 5350"),
    ("audio/sound/jigsawpiece_pickup", "sine 5600"),
    ("audio/sound/jigsawpiece_place", "sine 5850"),
    ("audio/sound/jigsawpiece_reset", "sine 6100"),
]
# 250 Hz apart: a 10 ms window tells neighbours apart.
# The torn photo's clock ticks on a loop from the level's start.
LOOP_SOUND = "audio/sound/tpg_sample_clock"
LOOP_TONE = "sine 660"

STRINGS = [
    ("win_game_congratulations", "Well done!"),
    ("tutorial_equipment_fit", "That fits."),
    ("tutorial_equipment_needanother", "Something else has to go in first."),
    ("tutorial_equipment_nofit", "That does not go there."),
    ("equipment_sample_instruction", "Put the camera together."),
    ("equipment_sample_note", "The lens goes in before the shutter."),
    ("photo_pour_target", "Target: pH 7"),
    ("photo_pour_ph", "pH"),
    ("photopour_sample_instruction", "Bring the bath to pH 7."),
    ("photoshake_sample_instruction", "Agitate the tank along the pattern."),
    ("minigame_lose_photoshake00", "<center>The prints were left too long.</center>"),
    ("photoexpose_sample_instruction", "Line up the two exposures."),
    ("photoexpose_sample_subtitle", "The print shows the harbour at night."),
    ("photoexpose_sample_thought", "So that is where he was."),
    ("tornpicture_sample_instruction", "Put the torn photograph back together."),
    ("tornpicture_sample_subtitle", "The photograph is whole again."),
    ("minigame_lose_TornPicture00", "<center>The photograph stays torn.</center>"),
    ("talkgameover_back", "Back"),
    ("spot_quit", "Quit"),
    ("talkgameover_text", "<center>Every difference found.</center>"),
]


def band_map(x, y):
    """The agitation pattern's hidden map."""
    dx, dy = x - START_X, y - START_Y
    if dx * dx + dy * dy <= START_RADIUS * START_RADIUS:
        return START
    if BAND_TOP <= y < BAND_BOTTOM and BAND[0][0] <= x < BAND_END:
        colour = START
        for begin, class_colour in BAND:
            if x >= begin:
                colour = class_colour
        return colour
    return WHITE


def band_picture(colour):
    """The pattern as the player sees it: the same shape, one colour."""
    def pixel(x, y):
        return colour if band_map(x, y) != WHITE else CLEAR
    return pixel


def arrow_up(fill):
    """A pad arrow pointing up (the buttons turn it)."""
    return outlined_polygon([(8, 1), (15, 14), (1, 14)], fill, INK)


def equipment(assets):
    folder = "minigames/equipment/sample/"
    assets.png(folder + "table", W, H, framed(W, H, (150, 120, 80, 255), (90, 70, 40, 255), 6))
    # Two parts of 40 x 40: waiting, carried and placed looks.
    for part, colour in (("lens", (40, 60, 200, 255)), ("shutter", (200, 60, 40, 255))):
        assets.png(folder + part + "_unready", 40, 40, framed(40, 40, colour, INK))
        assets.png(folder + part + "_drag", 40, 40, framed(40, 40, colour, WHITE))
        assets.png(folder + part + "_ready", 40, 40, solid(colour))
    hand = outlined_polygon([(4, 0), (12, 0), (12, 10), (20, 10), (20, 24), (2, 24), (0, 12), (4, 12)], WHITE, INK)
    assets.png("ui/common/cursors/handcursorsoftware", 32, 32, hand)
    assets.png("ui/common/cursors/handcursorhardware", 32, 32, hand)


def pour(assets):
    folder = "minigames/photo/pour/"
    assets.png(folder + "sample_bg", W, H, solid((70, 80, 90, 255)))
    glass = (200, 210, 230, 255)
    assets.png(folder + "bottle", 40, 100, framed(40, 100, (150, 110, 60, 255), INK))
    assets.png(folder + "bottle_highlight", 40, 100, framed(40, 100, (190, 150, 90, 255), WHITE))
    assets.png(folder + "canister", 160, 200, framed(160, 200, glass, INK, 3))
    assets.png(folder + "canisterhighlight", 160, 200, framed(160, 200, glass, WHITE, 3))
    assets.png(folder + "phstrip", 240, 20, framed(240, 20, (230, 230, 230, 255), INK))
    assets.png(folder + "indicatorfix", 8, 24, solid(INK))
    assets.png(folder + "indicatormoving", 8, 24, solid((250, 250, 250, 255)))
    assets.png(folder + "bottlepouring", 12, 80, solid((120, 160, 230, 200)))
    assets.png(folder + "label", 48, 24, framed(48, 24, (250, 245, 220, 255), INK))
    assets.png(folder + "label_highlight", 48, 24, framed(48, 24, (255, 255, 160, 255), INK))


def shake(assets):
    folder = "minigames/photo/shakepatterns/"
    assets.png(folder + "sample_bg", W, H, solid((60, 60, 70, 255)))
    assets.png(folder + "sample_map", W, H, band_map)
    assets.png(folder + "sample_ui", W, H, band_picture((150, 150, 150, 255)))
    assets.png(folder + "sample_over", W, H, band_picture((255, 170, 40, 255)))
    assets.png(folder + "shakebottle", 30, 30, framed(30, 30, (100, 180, 220, 255), INK))


def expose(assets):
    folder = "minigames/photo/exposures/"
    assets.png(folder + "sample_bg", W, H, solid((40, 40, 40, 255)))
    # The pictures are exactly the reference width.
    assets.png(folder + "sample_print1", 320, 240, solid((255, 0, 0, 255)))
    assets.png(folder + "sample_print2", 320, 240, solid((0, 0, 255, 255)))
    for state, fill in (("up", (200, 200, 200, 255)), ("down", (130, 130, 130, 255)), ("over", (240, 240, 160, 255))):
        assets.png(folder + "exposebutton_" + state, 60, 40, framed(60, 40, fill, INK))
        assets.png(folder + "zoomup_" + state, 40, 30, framed(40, 30, fill, INK))
        assets.png(folder + "scaledown_" + state, 40, 30, framed(40, 30, fill, INK))
        assets.png(folder + "drbutton_" + state, 30, 30, framed(30, 30, fill, INK))
        assets.png(folder + "arbutton_" + state, 16, 16, arrow_up((60, 60, 60, 255)))
        assets.png(folder + "sample_close_" + state, 32, 32, framed(32, 32, fill, INK))
    assets.png(folder + "sample_popup", 300, 200, framed(300, 200, (230, 220, 190, 255), INK, 4))


def torn(assets):
    folder = "minigames/tornpicture/"
    # The table leaves the room's corners in view.
    assets.png(folder + "tpg_bg", 500, 400, framed(500, 400, TABLE, INK, 4))
    sample = folder + "sample/"
    assets.png(sample + "backdrop", W, H, solid(BACKDROP))
    assets.png(sample + "frame", 130, 100, framed(130, 100, CLEAR, (240, 240, 240, 255), 3))
    assets.png(sample + "piece", 120, 90, framed(120, 90, (200, 180, 140, 255), INK))
    assets.png(sample + "popup", 300, 200, framed(300, 200, (200, 180, 140, 255), INK, 4))
    assets.png(sample + "close", 32, 32, framed(32, 32, (200, 200, 200, 255), INK))
    assets.png(sample + "room/lamp", 60, 60, solid(ROOM_LAMP))
    assets.png(sample + "room/chair", 60, 60, solid(ROOM_CHAIR))
    # A soft spot of light in a corner the read-backs leave alone.
    assets.png(sample + "lighting", W, H, lambda x, y: (255, 240, 180, 60) if (x - 760) ** 2 + (y - 40) ** 2 < 900
               else CLEAR)
    animation(assets, sample + "clock", 2, 30, 30,
              lambda frame, x, y: disc((240, 240, 240, 255) if frame else (200, 200, 200, 255), 15, 15, 14)(x, y))


def spot(assets):
    assets.png("prototype/spot/sample_bw", 300, 300, framed(300, 300, (128, 128, 128, 255), INK))
    assets.png("prototype/spot/sample_colour", 300, 300, framed(300, 300, (90, 160, 220, 255), INK))
    assets.png("prototype/spot/sample_star", 24, 24, disc((250, 220, 40, 255), 12, 12, 11))
    assets.png("prototype/objects/spotmarker", 30, 30,
               lambda x, y: (230, 30, 30, 255) if 100 <= (x - 15) ** 2 + (y - 15) ** 2 <= 196 else CLEAR)
    assets.png("prototype/objects/persuasionresultbg", 64, 24, framed(64, 24, (240, 240, 240, 255), INK))
    assets.png("prototype/hud/simplecursor", 16, 16, outlined_polygon([(0, 0), (0, 14), (4, 10), (10, 10)], WHITE, INK))


def build(assets):
    equipment(assets)
    pour(assets)
    shake(assets)
    expose(assets)
    torn(assets)
    spot(assets)
    for name, synth in SOUNDS:
        assets.tone(name, 0.12, synth, 0.04)
    assets.tone(LOOP_SOUND, 1.0, LOOP_TONE, 0)
    for label, text in STRINGS:
        assets.string(label, text)
