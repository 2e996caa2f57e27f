"""The heads-up display of the game screens, the mini-game result dialog
and their sounds and strings. Every picture is drawn at the size the HUD
places it at (sprite centres in game/hud/gamehud.cpp), opaque where the
player clicks it: background at (400, 523), portrait (754, 506), eyes
(759, 473), menu, map and journal buttons (678, 583 / 527 / 555), tabs
(285, 516) and (397, 516), light bulb (53, 495) with the five power cells
around it, battery (53, 553), bell bar resting at (869, 25), top bar and
the time frame."""
import math

from . import paint
from .shapes import framed, solid

CLEAR = (0, 0, 0, 0)
INK = (20, 20, 20, 255)
PANEL = (196, 170, 128, 255)
CELL_EMPTY = (60, 60, 60, 255)
CELL_FULL = (60, 220, 90, 255)
BULB_DARK = (90, 90, 70, 255)
BULB_LIT = (255, 230, 80, 255)

# The power cells are bars lit from the bottom, one frame per tenth.
CELL_FRAMES = 11
CELL_WIDTH = 8
# The centre cell is taller: the bulb covers its middle.
CELL_HEIGHTS = {"powerreserve_00": 40, "powerreserve_01": 40, "powerreserve_center": 48}
BULB_SIZE = 18
BULB_FRAMES = 10

# Every sound is its own tone, so that tests can tell them apart.
SOUNDS = [
    ("audio/sound/clickselect1", "sine 1000"),
    ("audio/sound/mouseover", "sine 1500"),
    ("audio/sound/clicktab", "sine 1250"),
    ("audio/sound/hint_full", "sine 700"),
    ("audio/sound/clickbattery", "sine 950"),
    ("audio/sound/clickobject_error", "square 300"),
    ("audio/sound/bellcounter_slidein", "sine 520"),
    ("audio/sound/bellcounter_slideout", "sine 620"),
    ("audio/sound/congratulation2", "sine 1750"),
]

STRINGS = [
    ("menu", "Menu"),
    ("map", "Map"),
    ("hud_list", "List"),
    ("hud_inventory", "Items"),
    ("hud_recap", "Journal"),
    ("hud_chapter", "Chapter"),
    ("hud_game", "Game"),
    # The top bar counts as the journal's game tab does: chapters done of
    # twelve (chapter 0 is the first).
    ("hud_activities_completed", "Activities %1% of %2%"),
    ("hud_chapters_completed", "Chapters done %1% of %2%"),
    ("hud_bells_found", "Bells %1% of %2%"),
    ("hint", "Hint"),
    ("bellbar_of", "of"),
    ("bellbar_found", "bells found"),
    ("minigame_skip_general", "<center>Skip this puzzle and go on?</center>"),
    ("minigame_skip_yes", "Yes"),
    ("minigame_skip_no", "No"),
    ("minigame_skip_button", "Skip"),
    ("minigame_lose_ok", "Try again"),
    ("minigame_over_header", "<center>Well done!</center>"),
    ("minigame_over_time", "Time"),
    ("minigame_over_hints", "Hints"),
    ("minigame_over_total", "Total"),
    ("minigame_over_pd1_congratulations", "<center>The negatives are developed.</center>"),
    ("minigame_over_pd2_congratulations", "<center>The prints are ready.</center>"),
]


def disc(colour, cx, cy, radius):
    def pixel(x, y):
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        return colour if dx * dx + dy * dy <= radius * radius else CLEAR
    return pixel


def animation(assets, name, frames, width, height, frame_pixel):
    """An XML animation over its strip picture, each frame centred (the
    generator's one writer, assets.animation, under the name families use)."""
    assets.animation(name, frames, width, height, frame_pixel)


def cell(height):
    """Frame k lights the bottom k tenths of the bar."""
    def pixel(frame, x, y):
        lit = round(height * frame / (CELL_FRAMES - 1))
        return CELL_FULL if y >= height - lit else CELL_EMPTY
    return pixel


def bulb_flicker(frame, x, y):
    shade = 200 + 55 * (frame % 2)
    return disc((shade, int(shade * 0.9), 60, 255), BULB_SIZE / 2, BULB_SIZE / 2, BULB_SIZE / 2)(x, y)


def bulb_charge(frame, x, y):
    """Lit from the bottom as the meter fills, the last frame all lit."""
    if disc(BULB_LIT, BULB_SIZE / 2, BULB_SIZE / 2, BULB_SIZE / 2)(x, y) == CLEAR:
        return CLEAR
    lit = round(BULB_SIZE * (frame + 1) / BULB_FRAMES)
    return BULB_LIT if y >= BULB_SIZE - lit else BULB_DARK


def eyes(frame, x, y):
    """Frame 0 closed, frame 1 open."""
    for cx in (9, 27):
        if frame == 0:
            if abs(y - 5) < 1 and abs(x - cx) < 6:
                return INK
        elif disc(INK, cx, 5, 4)(x, y) != CLEAR:
            return INK
    return CLEAR


def battery(fill):
    def pixel(x, y):
        if y < 4:
            return fill if 8 <= x < 16 else CLEAR
        return framed(24, 32, fill, INK)(x, y - 4)
    return pixel


# The display's background, 800 x 154 from y 446 of the screen: a bar from
# y 488 down, with a shoulder on each side for the bulb and its cells
# (left) and the portrait (right); above the bar the screen shows through,
# so that a game's lowest row stays in view.
BAR_TOP = 42
SHOULDER_TOP = 6
LEFT_SHOULDER, RIGHT_SHOULDER = 104, 696
EDGE = (120, 95, 60)


def panel_outline(ctx):
    r = 14
    ctx.move_to(0, 154)
    ctx.line_to(0, SHOULDER_TOP + r)
    ctx.arc(r, SHOULDER_TOP + r, r, math.pi, 1.5 * math.pi)
    ctx.line_to(LEFT_SHOULDER - 2 * r, SHOULDER_TOP)
    ctx.arc(LEFT_SHOULDER - 2 * r, SHOULDER_TOP + r, r, 1.5 * math.pi, 0)
    ctx.curve_to(LEFT_SHOULDER - r, BAR_TOP - 8, LEFT_SHOULDER - r + 4, BAR_TOP, LEFT_SHOULDER + 4, BAR_TOP)
    ctx.line_to(RIGHT_SHOULDER - 4, BAR_TOP)
    ctx.curve_to(RIGHT_SHOULDER + r - 4, BAR_TOP, RIGHT_SHOULDER + r, BAR_TOP - 8, RIGHT_SHOULDER + r, SHOULDER_TOP + r)
    ctx.arc(RIGHT_SHOULDER + 2 * r, SHOULDER_TOP + r, r, math.pi, 1.5 * math.pi)
    ctx.line_to(800 - r, SHOULDER_TOP)
    ctx.arc(800 - r, SHOULDER_TOP + r, r, 1.5 * math.pi, 2 * math.pi)
    ctx.line_to(800, 154)
    ctx.close_path()


def hud_background(ctx):
    """The bar in warm leather tones; the bulb's plate dark, so that its
    yellow label and the cells' green read on it."""
    panel_outline(ctx)
    paint.fill_with(ctx, paint.vertical_gradient(0, 154, (214, 188, 146), (176, 150, 108)), EDGE, 3)
    # Stitching along the top edge of the bar.
    ctx.set_dash([4, 4])
    paint.line(ctx, [(LEFT_SHOULDER + 8, BAR_TOP + 6), (RIGHT_SHOULDER - 8, BAR_TOP + 6)], (150, 120, 80), 1.2)
    ctx.set_dash([])
    paint.rounded_rect(ctx, 8, 12, 90, 84, 10)
    paint.fill_with(ctx, paint.vertical_gradient(12, 96, (78, 60, 42), (58, 44, 30)), (200, 170, 90), 2)


def portrait_picture(ctx):
    """Odette as the display shows her: auburn hair under a small hat, her
    face with the eyes' line where the blinking eyes go (y 17), a coat collar."""
    skin, hair, coat = (236, 196, 164), (150, 70, 40), (60, 80, 110)
    # The eyes sit at x 36 and 54 of the picture: the face is centred on 45.
    ctx.translate(5, 0)
    # The coat and the collar.
    ctx.move_to(4, 100)
    ctx.curve_to(6, 78, 22, 68, 40, 66)
    ctx.curve_to(58, 68, 74, 78, 76, 100)
    ctx.close_path()
    paint.fill_stroke(ctx, coat, paint.INK, 1.5)
    paint.polygon(ctx, [(30, 66), (40, 82), (50, 66)])
    paint.fill_stroke(ctx, (240, 236, 226), paint.INK, 1.2)
    # Hair behind the face, to the chin.
    ctx.move_to(12, 30)
    ctx.curve_to(8, 52, 14, 62, 24, 62)
    ctx.line_to(56, 62)
    ctx.curve_to(66, 62, 72, 52, 68, 30)
    ctx.close_path()
    paint.fill_stroke(ctx, hair, paint.INK, 1.2)
    paint.ellipse(ctx, 40, 30, 21, 28)
    paint.fill_stroke(ctx, skin, paint.INK, 1.4)
    # Brows above the eyes, the nose and the mouth.
    for cx in (31, 49):
        paint.line(ctx, [(cx - 6, 10), (cx + 6, 9)], (110, 55, 35), 1.6)
    paint.line(ctx, [(40, 22), (38, 31), (41, 32)], (170, 120, 100), 1.3)
    ctx.move_to(33, 41)
    ctx.curve_to(37, 44, 43, 44, 47, 41)
    paint.set_colour(ctx, (180, 60, 60))
    ctx.set_line_width(2)
    ctx.stroke()
    # The fringe and a small hat with its band.
    ctx.move_to(18, 14)
    ctx.curve_to(24, 2, 56, 2, 62, 14)
    ctx.curve_to(52, 8, 30, 8, 18, 14)
    paint.fill_stroke(ctx, hair, paint.INK, 1.2)
    paint.ellipse(ctx, 40, 4, 26, 4)
    paint.fill_stroke(ctx, (70, 50, 60), paint.INK, 1.2)


def build(assets):
    assets.picture("ui/hiddenobject/background", 800, 154, hud_background)
    assets.picture("ui/hiddenobject/char_ode", 80, 100, portrait_picture)
    animation(assets, "ui/hiddenobject/odeeyesanim/odeeyes", 2, 36, 10, eyes)

    button = framed(100, 26, (225, 225, 215, 255), INK)
    assets.png("ui/common/buttons/button_menu_idle", 100, 26, button)
    assets.png("ui/common/buttons/button_menu_pressed", 100, 26, framed(100, 26, (150, 150, 140, 255), INK))
    animation(assets, "ui/common/buttons/button_menu_hl", 2, 100, 26,
              lambda frame, x, y: framed(100, 26, (255, 245, 170 + 40 * frame, 255), INK)(x, y))
    for state, fill in (("tabup", (210, 200, 170, 255)), ("tabdown", (250, 240, 210, 255)),
                        ("tabrollover", (255, 250, 190, 255)), ("tabdisabled", (140, 135, 120, 255))):
        assets.png("ui/common/buttons/" + state, 108, 28, framed(108, 28, fill, INK))

    animation(assets, "minigames/hidden/anim/lightbulbflick", BULB_FRAMES, BULB_SIZE, BULB_SIZE, bulb_flicker)
    animation(assets, "minigames/hidden/anim/lightbulbanim", BULB_FRAMES, BULB_SIZE, BULB_SIZE, bulb_charge)
    for name, height in CELL_HEIGHTS.items():
        animation(assets, "minigames/hidden/anim/" + name, CELL_FRAMES, CELL_WIDTH, height, cell(height))

    assets.png("ui/common/buttons/battery_up", 24, 36, battery((70, 200, 80, 255)))
    assets.png("ui/common/buttons/battery_over", 24, 36, battery((140, 255, 140, 255)))
    assets.png("ui/common/buttons/battery_down", 24, 36, battery((110, 110, 110, 255)))

    animation(assets, "ui/hiddenobject/bellbar/bellcounter", 1, 270, 40,
              lambda frame, x, y: framed(270, 40, (40, 50, 110, 255), (220, 200, 90, 255))(x, y))
    animation(assets, "ui/hiddenobject/bellbar/goldbell", 1, 22, 22,
              lambda frame, x, y: disc((240, 200, 40, 255), 11, 11, 10)(x, y))
    assets.png("ui/hiddenobject/bellbar/barempty", 110, 28, framed(110, 28, (70, 50, 30, 255), (220, 200, 90, 255)))
    assets.png("ui/hiddenobject/scorebar/scorebar", 120, 30, framed(120, 30, (40, 40, 60, 255), (220, 200, 90, 255)))
    assets.png("ui/common/bg/topbar", 800, 48, framed(800, 48, (225, 215, 185, 255), (120, 95, 60, 255)))

    assets.png("ui/minigameover/background", 500, 300, framed(500, 300, (60, 70, 100, 255), (230, 220, 180, 255), 4))
    for medal, colour in (("bronze", (180, 110, 50, 255)), ("silver", (200, 200, 210, 255)),
                          ("gold", (240, 200, 40, 255))):
        assets.png("ui/minigameover/" + medal, 48, 48, disc(colour, 24, 24, 22))

    for name, synth in SOUNDS:
        assets.tone(name, 0.12, synth, 0.04)
    for label, text in STRINGS:
        assets.string(label, text)
