"""The word search: the notepad the categories and the letter grid lie on,
the tick boxes of the words (ui/common/buttons/ws_up and ws_down), the
rubber band's end cap and body (ui/common/misc/rubberband_end, _body), the
sample level's left-hand picture and furnished room (two objects, a
lighting spot and a blinking lamp animation), the band sound and the
strings of the two sample levels of scripts/wordsearchlevels.lua.

The band is drawn in one exact red, so that read-backs find it; the room's
objects stay outside the notepad. The band sound is a tone of its own."""
from . import paint
from .headline import bookshelf, potted_plant
from .hud import animation, disc
from .shapes import framed, solid

W, H = 800, 600
CLEAR = (0, 0, 0, 0)
INK = (20, 20, 20, 255)
PAPER = (250, 246, 220, 255)
BAND = (220, 30, 30, 255)
TICK = (30, 150, 40, 255)
# The band is as high as a letter cell; its cap a half ring of that size.
BAND_SIZE = 22
BAND_LINE = 3
BODY_WIDTH = 20

SOUNDS = [("audio/sound/circleword", "sine 6350")]

STRINGS = [
    ("wordsearch_sample_instruction", "Find the hidden word."),
    ("wordsearch_sample_category", "Clues"),
    # The title of a category of one word: "1 Clue".
    ("wordsearch_sample_category_one", "Clue"),
    ("wordsearch_sample_witness", "WITNESS"),
    ("wordsearch_sample_seed", "42"),
    ("wordsearch_quit", "Quit"),
    # The second level: three categories, the grid's size and the
    # directions left to the game.
    ("wordsearch_sample2_instruction", "Find the places, people and things of the case."),
    ("wordsearch_sample2_seed", "1957"),
    ("wordsearch_sample2_places", "Places"),
    ("wordsearch_sample2_docks", "DOCKS"),
    ("wordsearch_sample2_harbour", "HARBOUR"),
    ("wordsearch_sample2_diner", "DINER"),
    ("wordsearch_sample2_people", "People"),
    ("wordsearch_sample2_editor", "EDITOR"),
    ("wordsearch_sample2_mayor", "MAYOR"),
    ("wordsearch_sample2_things", "Things"),
    ("wordsearch_sample2_camera", "CAMERA"),
]


def cap(x, y):
    """The left half of a ring: the band's end round its first cell."""
    r = BAND_SIZE / 2
    dx, dy = x + 0.5 - r, y + 0.5 - r
    d2 = dx * dx + dy * dy
    if dx <= 0 and (r - BAND_LINE) ** 2 <= d2 <= r * r:
        return BAND
    return CLEAR


def body(x, y):
    """The band's top and bottom edges, stretched between the caps."""
    return BAND if y < BAND_LINE or y >= BAND_SIZE - BAND_LINE else CLEAR


def tick_box(ticked):
    def pixel(x, y):
        if x < 2 or y < 2 or x >= 22 or y >= 22:
            return INK
        if ticked and 5 <= x < 19 and 5 <= y < 19:
            return TICK
        return (255, 255, 255, 255)
    return pixel


def scaled_to(draw, width, height, to_width, to_height):
    """A drawing made for width x height, stretched to the picture's size."""
    def scaled(ctx):
        ctx.scale(to_width / width, to_height / height)
        draw(ctx)
    return scaled


def column_clipping(ctx):
    """The word column pinned beside the notepad: a tall newspaper clipping,
    its title over a small grid of letters and the column's print."""
    ink = INK[:3]
    paint.polygon(ctx, [(6, 6), (114, 10), (112, 294), (8, 290)])
    paint.fill_stroke(ctx, (238, 232, 212), (120, 110, 90), 1.5)
    ctx.arc(60, 14, 4, 0, 6.2832)
    paint.fill_stroke(ctx, (200, 50, 50), ink, 1)
    paint.text(ctx, "WORD HUNT", 60, 34, 14, ink, max_width=92, face="DejaVu Serif")
    paint.text(ctx, "by Wendell Marsh", 60, 52, 9, (90, 80, 70), bold=False, max_width=92)
    for row, letters in enumerate(("CLUE", "OXAW", "DESK", "EPRO")):
        for col, letter in enumerate(letters):
            paint.text(ctx, letter, 33 + 18 * col, 78 + 18 * row, 11, ink, bold=False)
    for y in range(160, 280, 10):
        paint.line(ctx, [(18, y), (102, y)], (130, 125, 115), 2)


def build(assets):
    assets.png("ui/wordsearch/notepad", 560, 470, framed(560, 470, PAPER, INK, 3))
    assets.png("ui/common/buttons/ws_up", 24, 24, tick_box(False))
    assets.png("ui/common/buttons/ws_down", 24, 24, tick_box(True))
    assets.png("ui/common/misc/rubberband_end", BAND_SIZE, BAND_SIZE, cap)
    assets.png("ui/common/misc/rubberband_body", BODY_WIDTH, BAND_SIZE, body)
    sample = "minigames/wordsearch/sample/"
    assets.picture(sample + "leftimage", 120, 300, column_clipping)
    assets.png(sample + "backdrop", W, H, solid((90, 70, 60, 255)))
    assets.picture(sample + "room/shelf", 60, 40, scaled_to(bookshelf, 60, 60, 60, 40))
    assets.picture(sample + "room/plant", 36, 80, scaled_to(potted_plant, 60, 60, 36, 80))
    assets.png(sample + "lighting", W, H, lambda x, y: (255, 240, 180, 60) if (x - 40) ** 2 + (y - 40) ** 2 < 900
               else CLEAR)
    animation(assets, sample + "lamp", 2, 24, 24,
              lambda frame, x, y: disc((250, 230, 120, 255) if frame else (180, 160, 90, 255), 12, 12, 11)(x, y))
    for name, synth in SOUNDS:
        assets.tone(name, 0.12, synth, 0.04)
    for label, text in STRINGS:
        assets.string(label, text)
