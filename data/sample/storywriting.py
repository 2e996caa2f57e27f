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
from .hud import disc
from .shapes import inside_polygon, solid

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


def editor(x, y):
    """The editor's cut-out, 200 x 400: a head over a jacket, looking left."""
    if disc((230, 190, 160, 255), 100, 70, 45)(x, y) != CLEAR:
        return (230, 190, 160, 255)
    jacket = [(30, 400), (45, 150), (100, 125), (155, 150), (170, 400)]
    if inside_polygon(jacket, x + 0.5, y + 0.5):
        return (240, 240, 240, 255) if abs(x - 100) < 12 and y < 260 else (60, 70, 110, 255)
    return CLEAR


def desk(x, y):
    """The desk under the typewriter and the notebook: wood with its grain."""
    shade = 12 if (y // 40) % 2 else 0
    return (120 + shade, 82 + shade, 50 + shade // 2, 255)


def build(assets):
    assets.png(WRITE + "sample/desk", 800, 600, desk)
    assets.png(WRITE + "writestorytypewriter", TYPEWRITER_W, TYPEWRITER_H, typewriter)
    assets.png(WRITE + "writestorynotebook", NOTEBOOK_W, NOTEBOOK_H, notebook)
    assets.png(WRITE + "writestoryblackline", 200, 2, solid((0, 0, 0, 255)))
    assets.png("characters/cut_outs/editor_cut", 200, 400, editor)
    for name, seconds, synth in SOUNDS:
        assets.tone(name, seconds, synth, 0.05)
    for label, text in STRINGS:
        assets.string(label, text)
