"""The headline typesetting and persuasion-lines mini-games: the letter
blocks, the pictures of the sample levels of scripts/headlinelevels.lua
(the typesetting desk; the persuasion table with its character, puzzle
image, the two lines' paths and the room behind it), their sounds and
strings. The speech bubbles use the shared bubble tiles (widgets.py).

Every letter block is a 36 x 50 piece of type painted with cairo: a rim of
a colour of its own (block_colour, so that read-backs tell the letters
apart, at RIM_POINT) round a cream face with the letter in bold DejaVu;
the space block is paper grey all over, the colon and the apostrophe show
their marks. The two paths are drawn over the puzzle image, each from its
start point on the left to its end point on the right. Every sound is a
tone of its own frequency (7225 to 8225 Hz, 250 apart)."""
from . import paint
from .hud import animation, disc
from .shapes import framed, solid

W, H = 800, 600
CLEAR = (0, 0, 0, 0)
INK = (20, 20, 20, 255)
BLOCK_W, BLOCK_H = 36, 50
# The rim's width, and a point of the block that is always of the rim's
# colour (from the block's top left).
RIM = 6
RIM_POINT = (18, 3)
FACE = (250, 245, 228)
SPACE = (210, 205, 190, 255)
DESK = (40, 50, 70, 255)

# The puzzle image's place and size; the pairs' points in screen pixels.
IMAGE_X, IMAGE_Y, IMAGE_W, IMAGE_H = 440, 290, 240, 240
PAIRS = [((320, 200), (560, 380)), ((320, 380), (560, 200))]
PATH_COLOURS = [(200, 40, 40, 255), (40, 120, 200, 255)]
# Chapter 1's persuasion (chapter.py): three lines in one ink, tangled so
# that only following a line tells where it goes. Each: its start on the
# left, its end on the right, and the points its curve passes through.
CHAPTER_LINES = "minigames/line/nightdesk/"
CHAPTER_PAIRS = [
    ((320, 190), (560, 390), [(380, 300), (430, 180), (500, 260), (520, 380)]),
    ((320, 290), (560, 190), [(360, 380), (450, 390), (470, 220), (520, 170)]),
    ((320, 390), (560, 290), [(370, 220), (420, 300), (480, 360), (530, 250)]),
]
PATH_INK = (60, 50, 90)
LINE_TABLE = (150, 120, 90, 255)
LINE_BACKDROP = (225, 215, 190, 255)
ROOM_SHELF = (30, 150, 90, 255)
ROOM_PLANT = (170, 60, 150, 255)

SOUNDS = [
    ("audio/sound/typesetblock_pickup", "sine 7225"),
    ("audio/sound/typesetblock_place", "sine 7475"),
    ("audio/sound/typesetblock_reset", "sine 7725"),
    ("audio/sound/persuasiontactic_wrong", "sine 7975"),
    ("audio/sound/persuasiontactic_correct", "sine 8225"),
]

STRINGS = [
    ("headline_sample_instruction", "Set the missing letters of the headline."),
    ("headline_sample_headline", "HELLO WORLD"),
    ("headline_sample_clue", "HELLO WOR#D"),
    ("line_sample_instruction", "Pick the line that wins him over."),
    ("line_sample_flatter", "Flatter"),
    ("line_sample_threaten", "Threaten"),
    ("line_sample_win", "Fine, you have your story."),
    ("line_sample_lose", "Get out of my office!"),
    ("linegame_yes", "Yes!"),
    ("linegame_no", "No."),
    ("minigame_lose_line00", "<center>He would not be persuaded.</center>"),
]


def block_colour(index):
    """The fill of letter index (0 for "a" .. 25 for "z")."""
    return (40 + 8 * index, 230 - 7 * index, 60 + (index * 53) % 160, 255)


def segment(a, b, colour, width):
    """A straight line from a to b, in the puzzle image's pixels."""
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length_sq = float(dx * dx + dy * dy)

    def pixel(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length_sq))
        px, py = ax + t * dx - x, ay + t * dy - y
        return colour if px * px + py * py <= width * width else CLEAR
    return pixel


def block(rim, mark):
    """A piece of type: the rim's colour round a cream face, the mark on it
    (None for the space: all rim)."""
    def draw(ctx):
        paint.rounded_rect(ctx, 1, 1, BLOCK_W - 2, BLOCK_H - 2, 4)
        paint.fill_stroke(ctx, rim[:3], INK[:3], 2)
        if mark is None:
            return
        paint.rounded_rect(ctx, RIM, RIM + 2, BLOCK_W - 2 * RIM, BLOCK_H - 2 * RIM - 2, 2)
        paint.fill_stroke(ctx, FACE, paint.shade(rim, 0.6), 1)
        paint.text(ctx, mark, BLOCK_W / 2, BLOCK_H / 2 + 1, 28, INK[:3], max_width=BLOCK_W - 2 * RIM - 4)
    return draw


def headline(assets):
    folder = "minigames/headline/"
    assets.png(folder + "sample_bg", W, H, solid(DESK))
    for index in range(26):
        letter = chr(ord("a") + index)
        assets.picture(folder + "block_" + letter, BLOCK_W, BLOCK_H, block(block_colour(index), letter.upper()))
    assets.picture(folder + "block_space", BLOCK_W, BLOCK_H, block(SPACE, None))
    assets.picture(folder + "block_collen", BLOCK_W, BLOCK_H, block((250, 250, 250, 255), ":"))
    assets.picture(folder + "block_apostrophe", BLOCK_W, BLOCK_H, block((120, 120, 120, 255), "'"))


def police_chief(ctx):
    """The chief across the table: peaked cap, a grey moustache, a dark
    blue tunic with its badge and buttons."""
    navy, skin = (40, 55, 100), (230, 190, 160)
    ctx.move_to(4, 160)
    ctx.curve_to(4, 110, 18, 92, 40, 90)
    ctx.curve_to(62, 92, 76, 110, 76, 160)
    ctx.close_path()
    paint.fill_stroke(ctx, navy, INK[:3], 1.5)
    paint.polygon(ctx, [(30, 90), (40, 104), (50, 90)])
    paint.fill_stroke(ctx, (235, 235, 225), INK[:3], 1.2)
    for y in (112, 128, 144):
        ctx.arc(40, y, 2.5, 0, 6.2832)
        paint.fill_stroke(ctx, (220, 190, 80), INK[:3], 0.8)
    paint.polygon(ctx, [(56, 110), (62, 106), (68, 110), (66, 120), (62, 123), (58, 120)])
    paint.fill_stroke(ctx, (230, 200, 90), INK[:3], 1)
    paint.ellipse(ctx, 40, 62, 19, 24)
    paint.fill_stroke(ctx, skin, INK[:3], 1.5)
    for x in (33, 47):
        ctx.arc(x, 58, 2, 0, 6.2832)
        paint.set_colour(ctx, (40, 30, 30))
        ctx.fill()
    paint.polygon(ctx, [(30, 70), (40, 67), (50, 70), (46, 74), (40, 72), (34, 74)])
    paint.fill_stroke(ctx, (150, 150, 150), INK[:3], 1)
    # The cap: crown, band and peak.
    paint.polygon(ctx, [(18, 44), (22, 28), (58, 28), (62, 44)])
    paint.fill_stroke(ctx, navy, INK[:3], 1.5)
    ctx.rectangle(21, 40, 38, 6)
    paint.fill_stroke(ctx, (20, 25, 40), INK[:3], 1)
    paint.polygon(ctx, [(20, 46), (60, 46), (54, 52), (26, 52)])
    paint.fill_stroke(ctx, (20, 25, 40), INK[:3], 1)
    ctx.arc(40, 34, 3, 0, 6.2832)
    paint.fill_stroke(ctx, (230, 200, 90), INK[:3], 0.8)


def bookshelf(ctx):
    """A small shelf of books (its middle a green spine)."""
    ctx.rectangle(4, 4, 52, 52)
    paint.fill_stroke(ctx, (120, 85, 55), INK[:3], 1.5)
    for y in (28, 52):
        paint.line(ctx, [(6, y), (54, y)], (80, 55, 35), 3)
    spines = ((8, (170, 50, 50)), (16, (60, 90, 150)), (24, ROOM_SHELF[:3]), (32, (200, 170, 60)),
              (40, (110, 60, 120)))
    for x, colour in spines:
        for top, bottom in ((8, 27), (32, 51)):
            ctx.rectangle(x, top + (x % 3), 7, bottom - top - (x % 3))
            paint.fill_stroke(ctx, colour, INK[:3], 0.8)


def potted_plant(ctx):
    """A potted plant: a terracotta pot under broad leaves (its middle a
    leaf of the plant's colour)."""
    for (cx, cy, rx, ry, angle) in ((30, 22, 8, 18, 0), (18, 28, 7, 16, -0.7), (42, 28, 7, 16, 0.7),
                                    (30, 30, 10, 14, 0)):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(angle)
        paint.ellipse(ctx, 0, 0, rx, ry)
        ctx.restore()
        paint.fill_stroke(ctx, ROOM_PLANT[:3], INK[:3], 1.2)
    paint.polygon(ctx, [(16, 40), (44, 40), (40, 58), (20, 58)])
    paint.fill_stroke(ctx, (190, 100, 60), INK[:3], 1.5)


def lines(assets):
    folder = "minigames/line/sample/"
    # The table leaves the room's corners in view.
    assets.png(folder + "table", 600, 440, framed(600, 440, LINE_TABLE, INK, 4))
    assets.png(folder + "backdrop", W, H, solid(LINE_BACKDROP))
    assets.picture(folder + "character", 80, 160, police_chief)
    assets.png(folder + "puzzle", IMAGE_W, IMAGE_H, framed(IMAGE_W, IMAGE_H, (245, 240, 225, 255), INK))
    left, top = IMAGE_X - IMAGE_W // 2, IMAGE_Y - IMAGE_H // 2
    for index, ((start, end), colour) in enumerate(zip(PAIRS, PATH_COLOURS)):
        a = (start[0] - left, start[1] - top)
        b = (end[0] - left, end[1] - top)
        assets.png(folder + "path%d" % (index + 1), IMAGE_W, IMAGE_H, segment(a, b, colour, 3))
    assets.picture(folder + "room/shelf", 60, 60, bookshelf)
    assets.picture(folder + "room/plant", 60, 60, potted_plant)
    animation(assets, folder + "fan", 2, 30, 30,
              lambda frame, x, y: disc((230, 230, 250, 255) if frame else (190, 190, 220, 255), 15, 15, 14)(x, y))


def smooth_path(ctx, points):
    """A curve through the points (Catmull-Rom turned into Bezier pieces)."""
    ctx.move_to(*points[0])
    for i in range(len(points) - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, len(points) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])


def tangled_path(start, end, via):
    """One line of chapter 1's tangle over the puzzle image, in its pixels:
    a pale halo under the ink, so that crossings stay readable."""
    left, top = IMAGE_X - IMAGE_W // 2, IMAGE_Y - IMAGE_H // 2
    points = [(x - left, y - top) for x, y in [start] + via + [end]]

    def draw(ctx):
        smooth_path(ctx, points)
        paint.inked_stroke(ctx, PATH_INK, 4, (250, 246, 232), 8)
        for x, y in (points[0], points[-1]):
            ctx.arc(x, y, 5, 0, 6.2832)
            paint.fill_stroke(ctx, PATH_INK, (250, 246, 232), 1.5)
    return draw


def board(ctx):
    """The chapter's puzzle board: squared paper in a thin frame."""
    ctx.rectangle(0, 0, IMAGE_W, IMAGE_H)
    paint.fill_stroke(ctx, (248, 244, 230), INK[:3], 3)
    for k in range(20, IMAGE_W, 20):
        paint.line(ctx, [(k, 3), (k, IMAGE_H - 3)], (215, 222, 235), 1)
        paint.line(ctx, [(3, k), (IMAGE_W - 3, k)], (215, 222, 235), 1)


def chapter_lines(assets):
    assets.picture(CHAPTER_LINES + "board", IMAGE_W, IMAGE_H, board)
    for index, (start, end, via) in enumerate(CHAPTER_PAIRS):
        assets.picture(CHAPTER_LINES + "path%d" % (index + 1), IMAGE_W, IMAGE_H, tangled_path(start, end, via))


def build(assets):
    headline(assets)
    lines(assets)
    chapter_lines(assets)
    for name, synth in SOUNDS:
        assets.tone(name, 0.12, synth, 0.04)
    for label, text in STRINGS:
        assets.string(label, text)
