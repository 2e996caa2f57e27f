"""The story-writing game: the desk of the sample screen
(minigames/write/sample/desk, behind the view: the view draws no
background of its own), the typewriter with its sheet of paper, the
notebook whose rows hold the answers, the underline of a word, the
editor's cut-out, the game's own sounds and the strings of its two sample
levels (scripts/writelevels.lua): "The @ sat." with one answer, and a story
with two answers and the editor's closing comment.

The sheet is off-white where the story is typed (screen x 75..465, y 45..470
with the typewriter at (296, 333)), so that the words the editor marks read
back red and the answers of a skip green. The notebook is 260 pixels wide:
on the screen its right edge meets the screen's. The cross-out that strikes
a row is the hidden-object family's pencil stroke (ui/anim/crossout), which
grows a letter's width a frame; the typing, hover, cross-out, hint and
congratulation sounds are made by the families that play them first."""
from . import paint
from .hud import disc
from .shapes import solid

CLEAR = (0, 0, 0, 0)
WRITE = "minigames/write/"

TYPEWRITER_W, TYPEWRITER_H = 480, 576
# The sheet, in the typewriter picture's pixels.
SHEET = (19, 0, 409, 425)
PAPER = (250, 248, 238, 255)
BODY = (45, 45, 52, 255)
KEY = (200, 200, 190, 255)

NOTEBOOK_W, NOTEBOOK_H = 260, 360
NOTE_PAPER = (250, 238, 170, 255)
NOTE_LINE = (170, 190, 230, 255)
NOTE_MARGIN = (220, 90, 90, 255)

SOUNDS = [
    ("audio/sound/notebook_slide_in", 0.3, "sine 7975"),
    ("audio/sound/typewriter_done", 0.3, "sine 8975"),
]

STRINGS = [
    ("writegame_wrong_feedback_editor", "That is not it! %1% does not belong in my paper."),
    ("minigame_lose_write00", "<center>The story is not ready to print.</center>"),
    ("writegame_reset_button", "Reset"),
    ("swg_sample_instruction", "Fill each blank with a word from the notebook."),
    ("swg_sample01_paragraph", "The @ sat."),
    ("swg_sample01_answer1", "cat"),
    ("swg_sample02_paragraph", "The @ met the @ at noon."),
    ("swg_sample02_answer1", "mayor"),
    ("swg_sample02_answer2", "editor"),
    ("swg_sample02_comment", "Good work. Print it!"),
]


def typewriter(x, y):
    left, top, right, bottom = SHEET
    if left <= x < right and top <= y < bottom:
        return PAPER
    if y < bottom:
        return CLEAR
    # The machine under the sheet: its body and two rows of keys.
    if y < bottom + 14 and 0 <= x < TYPEWRITER_W:
        return (25, 25, 30, 255)
    for row, key_y in enumerate((bottom + 50, bottom + 95)):
        for i in range(9):
            if disc(KEY, 60 + 45 * i + 20 * row, key_y, 13)(x, y) != CLEAR:
                return KEY
    return BODY


def notebook(x, y):
    if x < 3 or y < 3 or x >= NOTEBOOK_W - 3 or y >= NOTEBOOK_H - 3:
        return (120, 100, 60, 255)
    if 34 <= x < 36:
        return NOTE_MARGIN
    # Ruled lines under the rows' middle lines (at 25 pixels a row).
    if y > 20 and (y - 193) % 25 == 0:
        return NOTE_LINE
    return NOTE_PAPER


def editor(ctx):
    """The editor's cut-out, 200 x 400: grey at the temples, glasses and a
    moustache, a bow tie, his waistcoat over shirt sleeves."""
    ink, skin, shirt, vest = (30, 25, 25), (230, 190, 160), (240, 238, 230), (70, 60, 55)
    ctx.move_to(20, 400)
    ctx.curve_to(22, 200, 50, 150, 100, 146)
    ctx.curve_to(150, 150, 178, 200, 180, 400)
    ctx.close_path()
    paint.fill_stroke(ctx, shirt, ink, 2)
    paint.polygon(ctx, [(52, 176), (100, 160), (148, 176), (152, 400), (48, 400)])
    paint.fill_stroke(ctx, vest, ink, 2)
    paint.polygon(ctx, [(82, 158), (100, 230), (118, 158)])
    paint.fill_stroke(ctx, shirt, ink, 1.5)
    for y in (250, 285, 320, 355):
        ctx.arc(100, y, 4, 0, 6.2832)
        paint.fill_stroke(ctx, (200, 180, 120), ink, 1)
    paint.polygon(ctx, [(80, 150), (100, 160), (80, 170)])
    paint.fill_stroke(ctx, (150, 30, 40), ink, 1.5)
    paint.polygon(ctx, [(120, 150), (100, 160), (120, 170)])
    paint.fill_stroke(ctx, (150, 30, 40), ink, 1.5)
    ctx.rectangle(86, 118, 28, 34)
    paint.fill_stroke(ctx, paint.shade(skin, 0.92), ink, 1.5)
    paint.ellipse(ctx, 100, 78, 42, 52)
    paint.fill_stroke(ctx, skin, ink, 2)
    # Grey hair at the temples, the bald crown left bare.
    for x0, x1 in ((58, 72), (142, 128)):
        paint.polygon(ctx, [(x0, 60), (x1, 48), (x1, 96), (x0, 86)])
        paint.fill_stroke(ctx, (185, 185, 185), ink, 1.2)
    for cx in (82, 118):
        ctx.arc(cx, 76, 12, 0, 6.2832)
        paint.fill_stroke(ctx, (235, 240, 245), ink, 2.5)
        ctx.arc(cx, 76, 3, 0, 6.2832)
        paint.set_colour(ctx, (50, 40, 30))
        ctx.fill()
    paint.line(ctx, [(94, 76), (106, 76)], ink, 2.5)
    paint.line(ctx, [(100, 84), (96, 100), (102, 102)], (170, 120, 100), 2)
    paint.polygon(ctx, [(84, 110), (100, 105), (116, 110), (110, 116), (100, 113), (90, 116)])
    paint.fill_stroke(ctx, (150, 150, 150), ink, 1.2)


def desk(x, y):
    """The desk under the typewriter and the notebook: wood with its grain."""
    shade = 12 if (y // 40) % 2 else 0
    return (120 + shade, 82 + shade, 50 + shade // 2, 255)


def build(assets):
    assets.png(WRITE + "sample/desk", 800, 600, desk)
    assets.png(WRITE + "writestorytypewriter", TYPEWRITER_W, TYPEWRITER_H, typewriter)
    assets.png(WRITE + "writestorynotebook", NOTEBOOK_W, NOTEBOOK_H, notebook)
    assets.png(WRITE + "writestoryblackline", 200, 2, solid((0, 0, 0, 255)))
    assets.picture("characters/cut_outs/editor_cut", 200, 400, editor)
    for name, seconds, synth in SOUNDS:
        assets.tone(name, seconds, synth, 0.05)
    for label, text in STRINGS:
        assets.string(label, text)
