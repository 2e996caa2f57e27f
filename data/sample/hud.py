"""The heads-up display of the game screens, the mini-game result dialog
and their sounds and strings. Every picture is drawn at the size the HUD
places it at (sprite centres in game/hud/gamehud.cpp), opaque where the
player clicks it: background at (400, 523), portrait (754, 506), eyes
(759, 473), menu, map and journal buttons (678, 583 / 527 / 555), tabs
(285, 516) and (397, 516), light bulb (53, 495) with the five power cells
around it, battery (53, 553), bell bar resting at (869, 25), top bar and
the time frame."""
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


def portrait(x, y):
    if disc((232, 190, 160, 255), 40, 46, 34)(x, y) != CLEAR:
        return (232, 190, 160, 255)
    if y < 30 and disc((90, 50, 30, 255), 40, 30, 38)(x, y) != CLEAR:
        return (90, 50, 30, 255)  # hair
    return CLEAR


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


def build(assets):
    assets.png("ui/hiddenobject/background", 800, 154, framed(800, 154, PANEL, (120, 95, 60, 255), 3))
    assets.png("ui/hiddenobject/char_ode", 80, 100, portrait)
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
