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
import math

from . import paint, photos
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
    """A pad arrow pointing up (the buttons turn it): a head over a shaft,
    so that its way reads at any turn."""
    def draw(ctx):
        paint.polygon(ctx, [(8, 0.5), (15, 8), (10.5, 8), (10.5, 15.5), (5.5, 15.5), (5.5, 8), (1, 8)])
        paint.fill_stroke(ctx, fill[:3], INK[:3], 1)
    return draw


# The equipment's parts: their homes on the camera (the level's ready
# places) and where they wait on the tray (its unready places).
LENS_HOME, SHUTTER_HOME = (450, 250), (450, 300)
PART_TRAY = (150, 150, 100, 220)
PART = 40


def equipment_table(ctx):
    """The bench: wood round a felt mat, the parts' tray on the left, the
    camera's body on the right with each part's place outlined."""
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(paint.vertical_gradient(0, H, (160, 125, 90), (130, 100, 70)))
    ctx.fill()
    for y in range(0, H, 38):
        paint.line(ctx, [(0, y), (W, y + 6)], (140, 108, 76), 1.2)
    paint.rounded_rect(ctx, 70, 90, 660, 340, 12)
    paint.fill_stroke(ctx, (60, 100, 80), (50, 60, 55), 3)
    x, y, w, h = PART_TRAY
    paint.rounded_rect(ctx, x, y, w, h, 8)
    paint.fill_stroke(ctx, (85, 125, 105), (200, 210, 200), 2)
    paint.text(ctx, "PARTS", x + w / 2, y + h + 14, 13, (220, 230, 220))
    # The body, and the places where the lens and the shutter go.
    paint.rounded_rect(ctx, 360, 205, 180, 140, 14)
    paint.fill_with(ctx, paint.vertical_gradient(205, 345, (95, 95, 105), (55, 55, 62)), (40, 40, 46), 3)
    paint.rounded_rect(ctx, 395, 185, 60, 24, 5)
    paint.fill_stroke(ctx, (170, 170, 180), (40, 40, 46), 2)
    ctx.set_dash([5, 4])
    ctx.arc(LENS_HOME[0], LENS_HOME[1], PART / 2 + 2, 0, 2 * math.pi)
    paint.set_colour(ctx, (245, 245, 245))
    ctx.set_line_width(2.5)
    ctx.stroke()
    half = PART / 2 + 2
    ctx.rectangle(SHUTTER_HOME[0] - half, SHUTTER_HOME[1] - half, 2 * half, 2 * half)
    ctx.stroke()
    ctx.set_dash([])
    paint.text(ctx, "lens", LENS_HOME[0] + 54, LENS_HOME[1], 12, (235, 235, 235), bold=False)
    paint.text(ctx, "shutter", SHUTTER_HOME[0] + 62, SHUTTER_HOME[1], 12, (235, 235, 235), bold=False)


def lens(edge, glow=None):
    """A lens seen from the front: its barrel, rings and glass."""
    def draw(ctx):
        c = PART / 2
        if glow:
            ctx.arc(c, c, c - 0.5, 0, 2 * math.pi)
            paint.set_colour(ctx, glow)
            ctx.fill()
        ctx.arc(c, c, c - 3, 0, 2 * math.pi)
        paint.fill_with(ctx, paint.linear_gradient(0, 0, PART, PART, [(0, (225, 225, 232)), (1, (110, 110, 120))]),
                        edge, 2)
        ctx.arc(c, c, c - 8, 0, 2 * math.pi)
        paint.fill_stroke(ctx, (40, 40, 45), edge, 1.2)
        ctx.arc(c, c, c - 11, 0, 2 * math.pi)
        ctx.set_source(paint.radial_gradient(c - 4, c - 4, 14, [(0, (190, 225, 255)), (0.6, (50, 90, 170)),
                                                                (1, (20, 25, 60))]))
        ctx.fill()
        ctx.arc(c - 4, c - 4, 2.5, 0, 2 * math.pi)
        paint.set_colour(ctx, (255, 255, 255, 220))
        ctx.fill()
    return draw


def shutter(edge, glow=None):
    """A leaf shutter in its square plate, the blades closed in a star."""
    def draw(ctx):
        c = PART / 2
        if glow:
            paint.rounded_rect(ctx, 0.5, 0.5, PART - 1, PART - 1, 5)
            paint.set_colour(ctx, glow)
            ctx.fill()
        paint.rounded_rect(ctx, 3, 3, PART - 6, PART - 6, 3)
        paint.fill_with(ctx, paint.linear_gradient(0, 0, PART, PART, [(0, (200, 80, 60)), (1, (130, 40, 30))]), edge, 2)
        ctx.arc(c, c, 13, 0, 2 * math.pi)
        paint.fill_stroke(ctx, (50, 50, 55), edge, 1.2)
        for k in range(6):
            angle = k * math.pi / 3
            paint.line(ctx, [(c, c), (c + 13 * math.cos(angle), c + 13 * math.sin(angle))], (150, 150, 160), 1.4)
        ctx.arc(c, c, 3, 0, 2 * math.pi)
        paint.set_colour(ctx, (20, 20, 20))
        ctx.fill()
    return draw


def equipment(assets):
    folder = "minigames/equipment/sample/"
    assets.picture(folder + "table", W, H, equipment_table)
    # Two parts of 40 x 40: waiting, carried (a white glow) and placed looks.
    for part, drawing in (("lens", lens), ("shutter", shutter)):
        assets.picture(folder + part + "_unready", PART, PART, drawing(INK[:3]))
        assets.picture(folder + part + "_drag", PART, PART, drawing((255, 255, 255), (255, 255, 255, 140)))
        assets.picture(folder + part + "_ready", PART, PART, drawing((70, 70, 80)))
    hand = outlined_polygon([(4, 0), (12, 0), (12, 10), (20, 10), (20, 24), (2, 24), (0, 12), (4, 12)], WHITE, INK)
    assets.png("ui/common/cursors/handcursorsoftware", 32, 32, hand)
    assets.png("ui/common/cursors/handcursorhardware", 32, 32, hand)


# The pouring game's places (game/minigames/photopourview.cpp): the canister
# at (240, 280), the bottles' shelf of cells from (465, 210), 103 apart, the
# labels' column at (761, 73 + 40 i).
CANISTER_AT = (240, 280)
SHELF_Y = 262
LABEL_X, LABEL_TOP = 761, 73


def pour_room(ctx):
    """The darkroom's bench under its safelight: the canister's place, the
    bottles' shelf, and the rack where the bottles' labels hang."""
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(paint.vertical_gradient(0, H, (58, 52, 56), (40, 36, 40)))
    ctx.fill()
    ctx.arc(400, 0, 340, 0, math.pi)
    ctx.set_source(paint.radial_gradient(400, 0, 340, [(0, (200, 60, 50, 90)), (1, (200, 60, 50, 0))]))
    ctx.fill()
    # The bench top under the canister and the shelf for the bottles.
    ctx.rectangle(0, 380, W, 220)
    ctx.set_source(paint.vertical_gradient(380, H, (110, 80, 55), (80, 58, 40)))
    ctx.fill()
    paint.line(ctx, [(0, 380), (W, 380)], (60, 42, 28), 3)
    paint.rounded_rect(ctx, 420, SHELF_Y, 300, 12, 3)
    paint.fill_stroke(ctx, (120, 88, 60), (50, 36, 24), 2)
    for x in (440, 700):
        paint.line(ctx, [(x, SHELF_Y + 12), (x, SHELF_Y + 40)], (50, 36, 24), 4)
    # The labels' rack: a board with hooks, its name above.
    paint.rounded_rect(ctx, LABEL_X - 36, LABEL_TOP - 44, 72, 230, 6)
    paint.fill_stroke(ctx, (92, 70, 50), (40, 30, 22), 2)
    paint.text(ctx, "LABELS", LABEL_X, LABEL_TOP - 30, 11, (240, 225, 190))
    for k in range(5):
        ctx.arc(LABEL_X, LABEL_TOP - 14 + 40 * k, 2.5, 0, 2 * math.pi)
        paint.fill_stroke(ctx, (200, 190, 170), paint.INK, 1)


def bottle(glow):
    """A brown chemical bottle with its cork and a paper band (the bottle's
    label sticks on its middle)."""
    def draw(ctx):
        if glow:
            paint.rounded_rect(ctx, 1, 1, 38, 98, 10)
            paint.set_colour(ctx, glow)
            ctx.fill()
        paint.rounded_rect(ctx, 14, 4, 12, 12, 2)
        paint.fill_stroke(ctx, (190, 150, 100), paint.INK, 1.2)
        ctx.move_to(15, 16)
        ctx.line_to(15, 30)
        ctx.curve_to(4, 36, 4, 44, 4, 50)
        ctx.line_to(4, 92)
        ctx.line_to(36, 92)
        ctx.line_to(36, 50)
        ctx.curve_to(36, 44, 36, 36, 25, 30)
        ctx.line_to(25, 16)
        ctx.close_path()
        paint.fill_with(ctx, paint.linear_gradient(4, 0, 36, 0, [(0, (120, 70, 30)), (0.4, (170, 110, 50)),
                                                                 (1, (90, 50, 20))]), paint.INK, 1.6)
        ctx.rectangle(8, 44, 5, 40)
        paint.set_colour(ctx, (255, 255, 255, 70))
        ctx.fill()
    return draw


# The tank's picture is taller than its glass: the game lays the target
# text and the pH scale over the picture's lower part, which stays clear
# so that both show below the tank.
CANISTER_W, CANISTER_H = 160, 280


def canister(edge):
    """The developing tank: glass with the bath in it, its rim and marks."""
    def draw(ctx):
        paint.rounded_rect(ctx, 4, 14, 152, 196, 10)
        paint.fill_stroke(ctx, (225, 232, 240), edge, 3)
        paint.rounded_rect(ctx, 10, 60, 140, 144, 6)
        paint.set_colour(ctx, (200, 222, 236))
        ctx.fill()
        paint.line(ctx, [(10, 60), (150, 60)], (150, 180, 205), 2)
        for k in range(5):
            paint.line(ctx, [(132, 80 + 22 * k), (146, 80 + 22 * k)], (120, 140, 160), 1.5)
        paint.rounded_rect(ctx, 0, 6, 160, 14, 4)
        paint.fill_stroke(ctx, (180, 188, 196), edge, 2)
    return draw


def ph_strip(ctx):
    """The pH scale from 0 (red) through 7 (green) to 14 (violet)."""
    stops = [(0, (210, 40, 40)), (0.25, (240, 170, 40)), (0.5, (60, 170, 70)), (0.75, (40, 110, 200)),
             (1, (130, 50, 160))]
    paint.rounded_rect(ctx, 1, 1, 238, 18, 4)
    paint.fill_with(ctx, paint.linear_gradient(0, 0, 240, 0, stops), paint.INK, 1.5)
    for k in range(15):
        x = 8 + k * 224 / 14
        paint.line(ctx, [(x, 12), (x, 18)], paint.INK, 1)


def pour_label(fill):
    """A paper tag with a string hole (the game writes the value on it)."""
    def draw(ctx):
        paint.polygon(ctx, [(8, 1), (47, 1), (47, 23), (8, 23), (1, 12)])
        paint.fill_stroke(ctx, fill, paint.INK, 1.5)
        ctx.arc(8, 12, 2, 0, 2 * math.pi)
        paint.fill_stroke(ctx, (70, 60, 50), paint.INK, 0.8)
    return draw


def pour(assets):
    folder = "minigames/photo/pour/"
    assets.picture(folder + "sample_bg", W, H, pour_room)
    assets.picture(folder + "bottle", 40, 100, bottle(None))
    assets.picture(folder + "bottle_highlight", 40, 100, bottle((255, 255, 255, 150)))
    assets.picture(folder + "canister", CANISTER_W, CANISTER_H, canister(INK[:3]))
    assets.picture(folder + "canisterhighlight", CANISTER_W, CANISTER_H, canister((255, 255, 255)))
    assets.picture(folder + "phstrip", 240, 20, ph_strip)
    assets.png(folder + "indicatorfix", 8, 24, solid(INK))
    assets.png(folder + "indicatormoving", 8, 24, solid((250, 250, 250, 255)))
    assets.picture(folder + "bottlepouring", 12, 80, lambda ctx: (
        paint.rounded_rect(ctx, 3, 0, 6, 80, 3), paint.set_colour(ctx, (170, 200, 220, 220)), ctx.fill()))
    assets.picture(folder + "label", 48, 24, pour_label((250, 245, 220)))
    assets.picture(folder + "label_highlight", 48, 24, pour_label((255, 255, 160)))


def shake(assets):
    folder = "minigames/photo/shakepatterns/"
    assets.png(folder + "sample_bg", W, H, solid((60, 60, 70, 255)))
    assets.png(folder + "sample_map", W, H, band_map)
    assets.png(folder + "sample_ui", W, H, band_picture((150, 150, 150, 255)))
    assets.png(folder + "sample_over", W, H, band_picture((255, 170, 40, 255)))
    assets.png(folder + "shakebottle", 30, 30, framed(30, 30, (100, 180, 220, 255), INK))


def labelled_button(width, height, fill, label, size):
    """A rounded key of the fill's colour, lit from above, with its label."""
    def draw(ctx):
        face = fill[:3]
        paint.rounded_rect(ctx, 1, 1, width - 2, height - 2, 5)
        paint.fill_with(ctx, paint.vertical_gradient(0, height, paint.shade(face, 1.3), paint.shade(face, 0.8)),
                        INK[:3], 1.6)
        if label:
            ink = INK[:3] if face[0] > 150 else (60, 60, 60)
            paint.text(ctx, label, width / 2, height / 2, size, ink, max_width=width - 8)
    return draw


def expose(assets):
    folder = "minigames/photo/exposures/"
    assets.png(folder + "sample_bg", W, H, solid((40, 40, 40, 255)))
    # The pictures are exactly the reference width.
    assets.png(folder + "sample_print1", 320, 240, solid((255, 0, 0, 255)))
    assets.png(folder + "sample_print2", 320, 240, solid((0, 0, 255, 255)))
    for state, fill in (("up", (200, 200, 200, 255)), ("down", (130, 130, 130, 255)), ("over", (240, 240, 160, 255))):
        # The enlarger's controls: Expose (its disabled look is "down"),
        # zoom in and out, and the pad's keys under their arrows.
        assets.picture(folder + "exposebutton_" + state, 60, 40, labelled_button(60, 40, fill, "Expose", 13))
        assets.picture(folder + "zoomup_" + state, 40, 30, labelled_button(40, 30, fill, "+", 22))
        assets.picture(folder + "scaledown_" + state, 40, 30, labelled_button(40, 30, fill, "\u2212", 22))
        assets.picture(folder + "drbutton_" + state, 30, 30, labelled_button(30, 30, fill, None, 0))
        assets.picture(folder + "arbutton_" + state, 16, 16, arrow_up((60, 60, 60, 255)))
        assets.picture(folder + "sample_close_" + state, 32, 32, labelled_button(32, 32, fill, "\u00d7", 24))
    assets.png(folder + "sample_popup", 300, 200, framed(300, 200, (230, 220, 190, 255), INK, 4))
    # Chapter 1's exposure (chapter.py): the harbour at night on two prints,
    # one red, one blue, and the print they make, black and white.
    assets.picture(folder + "nightdesk_print1", 320, 240, photos.harbour(320, 240, photos.red_print, border=False))
    assets.picture(folder + "nightdesk_print2", 320, 240, photos.harbour(320, 240, photos.blue_print, border=False))
    assets.picture(folder + "nightdesk_popup", 300, 200, photos.harbour(300, 200, photos.grey))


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


def torn_close(ctx):
    """The popup's close box: a white cross in a dark square."""
    paint.rounded_rect(ctx, 1, 1, 30, 30, 5)
    paint.fill_stroke(ctx, (70, 60, 55), INK[:3], 1.5)
    for a, b in (((9, 9), (23, 23)), ((23, 9), (9, 23))):
        paint.line(ctx, [a, b], (245, 240, 230), 3)


def desk_lamp(ctx):
    """A desk lamp with its green shade, the torn photo room's."""
    ctx.move_to(14, 56)
    ctx.line_to(46, 56)
    ctx.line_to(40, 50)
    ctx.line_to(20, 50)
    ctx.close_path()
    paint.fill_stroke(ctx, (90, 70, 40), INK[:3], 1.5)
    paint.line(ctx, [(30, 50), (30, 24)], (90, 70, 40), 4)
    paint.polygon(ctx, [(12, 26), (48, 26), (40, 6), (20, 6)])
    paint.fill_stroke(ctx, (50, 130, 80), INK[:3], 1.5)


def chair(ctx):
    """A wooden chair seen from the side."""
    for a, b in (((14, 4), (14, 58)), ((14, 32), (46, 32)), ((46, 32), (46, 58)), ((20, 32), (20, 58))):
        paint.line(ctx, [a, b], (120, 80, 45), 5)
    paint.rounded_rect(ctx, 10, 4, 8, 28, 2)
    paint.fill_stroke(ctx, (140, 95, 55), INK[:3], 1.2)


def torn_chapter(assets):
    """Chapter 1's torn photo (chapter.py): City Hall on fire, as the paper
    printed it, in the frame of its place; the popup shows it whole."""
    folder = "minigames/tornpicture/nightdesk/"
    assets.png(folder + "frame", 130, 100, framed(130, 100, CLEAR, (240, 240, 240, 255), 3))
    assets.picture(folder + "piece", 120, 90, photos.city_hall(120, 90, photos.sepia))
    assets.picture(folder + "popup", 300, 200, photos.city_hall(300, 200, photos.sepia))
    assets.picture(folder + "close", 32, 32, torn_close)
    assets.picture(folder + "room/lamp", 60, 60, desk_lamp)
    assets.picture(folder + "room/chair", 60, 60, chair)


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
    torn_chapter(assets)
    spot(assets)
    for name, synth in SOUNDS:
        assets.tone(name, 0.12, synth, 0.04)
    assets.tone(LOOP_SOUND, 1.0, LOOP_TONE, 0)
    for label, text in STRINGS:
        assets.string(label, text)
