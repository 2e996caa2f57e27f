"""The hub's room buttons, painted with cairo: a card in the room's own
colour with a picture of its kind of game (a magnifier over a thing for a
hidden-object scene, a camera and its parts for the equipment, a bottle for
the pouring, and so on) and the room's name on a label below. The states:
up, over (lighter, a gold rim), down (darker, pressed) and disabled (the
room done: grey, with a green tick in the top right corner)."""
import math

import cairo

from . import things
from .paint import (INK, ellipse, fill_stroke, fill_with, inked_stroke, line, linear_gradient, polygon,
                    radial_gradient, rounded_rect, set_colour, shade, text)

CARD_W, CARD_H = 130, 80
LABEL_H = 22
# The tick of a done room: its middle, in the card's pixels.
TICK = (CARD_W - 16, 15)
TICK_GREEN = (40, 170, 60)


def magnifier(thing, extra=None):
    """A hidden-object scene: the thing seen through a magnifying glass."""
    def draw(ctx, cx, cy):
        ctx.save()
        ctx.translate(cx - 8, cy - 2)
        line(ctx, [(12, 12), (26, 24)], INK, 9)
        line(ctx, [(12, 12), (26, 24)], (120, 80, 40), 6)
        ctx.arc(0, 0, 19, 0, 2 * math.pi)
        ctx.set_source(radial_gradient(-6, -6, 24, [(0, (255, 255, 255)), (1, (205, 225, 235))]))
        ctx.fill()
        ctx.save()
        ctx.arc(0, 0, 17, 0, 2 * math.pi)
        ctx.clip()
        ctx.translate(-16, -16)
        ctx.scale(32 / things.BOX, 32 / things.BOX)
        thing(ctx)
        ctx.restore()
        ctx.arc(0, 0, 19, 0, 2 * math.pi)
        inked_stroke(ctx, (200, 200, 210), 2.6, edge_width=5)
        ctx.restore()
        if extra:
            extra(ctx, cx + 30, cy - 6)
    return draw


def stopwatch(ctx, cx, cy):
    rounded_rect(ctx, cx - 3, cy - 17, 6, 5, 1)
    fill_stroke(ctx, (200, 200, 210), width=1.2)
    ctx.arc(cx, cy, 12, 0, 2 * math.pi)
    fill_stroke(ctx, (250, 250, 245), width=2)
    line(ctx, [(cx, cy), (cx, cy - 8)], INK, 1.8)
    line(ctx, [(cx, cy), (cx + 6, cy + 3)], (200, 40, 40), 1.8)


def moon(ctx, cx, cy):
    """A crescent: a disc with a disc's bite out of it."""
    ctx.push_group()
    ctx.arc(cx, cy, 11, 0, 2 * math.pi)
    fill_stroke(ctx, (250, 240, 170), width=1.6)
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.arc(cx + 6, cy - 4, 9, 0, 2 * math.pi)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_OVER)
    ctx.arc(cx + 6, cy - 4, 9, 2.05, 4.05)
    set_colour(ctx, INK)
    ctx.set_line_width(1.6)
    ctx.stroke()
    ctx.pop_group_to_source()
    ctx.paint()


def question(ctx, cx, cy):
    ctx.arc(cx, cy, 12, 0, 2 * math.pi)
    fill_stroke(ctx, (255, 250, 225), width=1.6)
    text(ctx, "?", cx, cy, 17, (40, 90, 180))


def equipment(ctx, cx, cy):
    """The camera body, its lens beside it and the lens's place outlined."""
    rounded_rect(ctx, cx - 34, cy - 14, 44, 30, 4)
    fill_with(ctx, linear_gradient(0, cy - 14, 0, cy + 16, [(0, (110, 110, 120)), (1, (50, 50, 58))]), width=1.6)
    ctx.arc(cx - 12, cy + 1, 10, 0, 2 * math.pi)
    set_colour(ctx, (250, 250, 250))
    ctx.set_line_width(2)
    ctx.set_dash([3, 2.5])
    ctx.stroke()
    ctx.set_dash([])
    ctx.arc(cx + 24, cy + 2, 11, 0, 2 * math.pi)
    fill_stroke(ctx, (200, 200, 210), width=1.6)
    ctx.arc(cx + 24, cy + 2, 7, 0, 2 * math.pi)
    fill_with(ctx, radial_gradient(cx + 22, cy, 8, [(0, (170, 210, 255)), (1, (30, 50, 120))]), width=1.2)
    line(ctx, [(cx + 10, cy - 16), (cx - 2, cy - 10)], (255, 240, 120), 2.5)
    polygon(ctx, [(cx - 6, cy - 12), (cx + 1, cy - 13), (cx - 2, cy - 7)])
    set_colour(ctx, (255, 240, 120))
    ctx.fill()


def pour(ctx, cx, cy):
    """A bottle tipped over a tray, with the bath's pH."""
    ctx.save()
    ctx.translate(cx - 22, cy - 6)
    ctx.rotate(0.9)
    rounded_rect(ctx, -7, -16, 14, 26, 3)
    fill_stroke(ctx, (150, 100, 50), width=1.6)
    rounded_rect(ctx, -3, -23, 6, 8, 1)
    fill_stroke(ctx, (150, 100, 50), width=1.4)
    ctx.restore()
    line(ctx, [(cx - 4, cy - 2), (cx + 2, cy + 10)], (120, 170, 240), 3)
    polygon(ctx, [(cx - 18, cy + 10), (cx + 24, cy + 10), (cx + 20, cy + 22), (cx - 14, cy + 22)])
    fill_stroke(ctx, (200, 215, 235), width=1.6)
    rounded_rect(ctx, cx + 10, cy - 22, 28, 18, 3)
    fill_stroke(ctx, (255, 255, 240), width=1.4)
    text(ctx, "pH", cx + 24, cy - 13, 12, (40, 140, 50))


def agitate(ctx, cx, cy):
    """A developing tank rocked to and fro."""
    rounded_rect(ctx, cx - 12, cy - 16, 24, 34, 4)
    fill_with(ctx, linear_gradient(cx - 12, 0, cx + 12, 0, [(0, (110, 190, 230)), (1, (40, 110, 160))]), width=1.6)
    rounded_rect(ctx, cx - 14, cy - 20, 28, 7, 2)
    fill_stroke(ctx, (60, 60, 70), width=1.4)
    for side in (-1, 1):
        ctx.arc(cx, cy, 27, math.pi / 2 - side * 1.2 - 0.35, math.pi / 2 - side * 1.2 + 0.35)
        set_colour(ctx, (255, 170, 40))
        ctx.set_line_width(3.5)
        ctx.stroke()
        x, y = cx + side * 27 * math.sin(1.55), cy + 27 * math.cos(1.55)
        polygon(ctx, [(x - side, y - 6), (x + side * 6, y + 3), (x - side * 6, y + 3)])
        set_colour(ctx, (255, 170, 40))
        ctx.fill()


def expose(ctx, cx, cy):
    """Two prints half over each other, to be lined up."""
    for dx, dy, colour in ((-8, -5, (220, 60, 60)), (8, 5, (60, 90, 220))):
        rounded_rect(ctx, cx + dx - 20, cy + dy - 14, 40, 28, 2)
        set_colour(ctx, colour + (170,))
        ctx.fill_preserve()
        set_colour(ctx, INK)
        ctx.set_line_width(1.6)
        ctx.stroke()


def torn(ctx, cx, cy):
    """A photograph torn in two, its halves apart."""
    zigzag = [(cx + 2, cy - 18), (cx - 3, cy - 10), (cx + 3, cy - 3), (cx - 3, cy + 5), (cx + 2, cy + 12),
              (cx - 2, cy + 18)]
    for dx, side in ((-4, -1), (4, 1)):
        edge = [(x + dx, y) for x, y in zigzag]
        outer = [(cx + dx + side * 26, cy + 18), (cx + dx + side * 26, cy - 18)]
        polygon(ctx, edge + outer if side < 0 else edge + outer)
        fill_stroke(ctx, (250, 250, 245), width=1.6)
    ctx.rectangle(cx - 26, cy - 14, 22, 24)
    ctx.rectangle(cx + 6, cy - 14, 20, 24)
    set_colour(ctx, (110, 120, 140))
    ctx.fill()
    ellipse(ctx, cx - 12, cy - 2, 5, 7)
    ellipse(ctx, cx + 14, cy - 2, 5, 7)
    set_colour(ctx, (40, 40, 45))
    ctx.fill()


def headline(ctx, cx, cy):
    """Letter blocks setting a headline, the missing one held over its slot."""
    def block(x, y, letter):
        rounded_rect(ctx, x, y, 17, 22, 2)
        fill_stroke(ctx, (250, 240, 210), width=1.5)
        text(ctx, letter, x + 8.5, y + 11, 13, INK, max_width=13)

    for i, letter in enumerate("NEWS"):
        x = cx - 40 + 20 * i
        if letter == "W":
            rounded_rect(ctx, x, cy + 2, 17, 22, 2)
            set_colour(ctx, (255, 255, 255))
            ctx.set_line_width(1.6)
            ctx.set_dash([3, 2])
            ctx.stroke()
            ctx.set_dash([])
            block(x + 3, cy - 21, letter)
        else:
            block(x, cy + 2, letter)


def persuasion(ctx, cx, cy):
    """The chief, and two speech bubbles to pick between."""
    ctx.arc(cx - 26, cy - 4, 11, 0, 2 * math.pi)
    fill_stroke(ctx, (230, 190, 160), width=1.5)
    polygon(ctx, [(cx - 40, cy - 8), (cx - 12, cy - 8), (cx - 16, cy - 17), (cx - 36, cy - 17)])
    fill_stroke(ctx, (40, 50, 110), width=1.4)
    ctx.move_to(cx - 44, cy + 22)
    ctx.curve_to(cx - 42, cy + 8, cx - 10, cy + 8, cx - 8, cy + 22)
    fill_stroke(ctx, (40, 50, 110), width=1.4)
    for dy, colour in ((-14, (255, 255, 255)), (8, (255, 245, 200))):
        rounded_rect(ctx, cx - 2, cy + dy - 8, 44, 16, 6)
        fill_stroke(ctx, colour, width=1.4)
        for k in range(3):
            ctx.arc(cx + 10 + 10 * k, cy + dy, 1.8, 0, 2 * math.pi)
            set_colour(ctx, INK)
            ctx.fill()


def word_search(ctx, cx, cy):
    """A grid of letters with one word ringed."""
    rows = ("KXAQ", "SPEB", "CLUE", "ROTN")
    rounded_rect(ctx, cx - 34, cy - 22, 68, 44, 3)
    fill_stroke(ctx, (252, 248, 225), width=1.4)
    for r, row in enumerate(rows):
        for c, letter in enumerate(row):
            text(ctx, letter, cx - 24 + 16 * c, cy - 15 + 10 * r, 8, (60, 60, 80), bold=False)
    rounded_rect(ctx, cx - 32, cy - 1, 64, 12, 6)
    set_colour(ctx, (220, 30, 30))
    ctx.set_line_width(2)
    ctx.stroke()


def story(ctx, cx, cy):
    """A typed sheet with a blank to fill, in the typewriter's roller."""
    rounded_rect(ctx, cx - 24, cy - 22, 48, 40, 1)
    fill_stroke(ctx, (252, 250, 240), width=1.4)
    for k, (width, blank) in enumerate(((36, None), (14, (22, 14)), (30, None))):
        y = cy - 13 + 9 * k
        line(ctx, [(cx - 18, y), (cx - 18 + width, y)], (90, 90, 100), 2)
        if blank:
            line(ctx, [(cx - 18 + blank[0], y + 1.5), (cx - 18 + blank[0] + blank[1], y + 1.5)], (220, 40, 40), 1.6)
    rounded_rect(ctx, cx - 34, cy + 14, 68, 10, 3)
    fill_stroke(ctx, (60, 60, 70), width=1.4)


# Each room's picture and name, by its level code.
ROOMS = {
    "hog_odettebathroomclean01": ("Odette's flat", magnifier(things.key)),
    "hog_editorsoffice01": ("Editor's office", magnifier(things.cup, stopwatch)),
    "mag_nightdesk01": ("Camera parts", equipment),
    "pd1_nightdesk01": ("Chemical bath", pour),
    "pd2_nightdesk01": ("Agitate", agitate),
    "pd3_nightdesk01": ("Exposure", expose),
    "tpg_NewspaperAffair": ("Torn photo", torn),
    "hog_ginjointalley01": ("The alley", magnifier(things.lamp, question)),
    "hog_editorsoffice02": ("Office at night", magnifier(things.hat, moon)),
    "hlg_nightdesk01": ("Headline", headline),
    "plg_ChiefPruitt": ("Chief Pruitt", persuasion),
    "wsg_Wendell": ("Word search", word_search),
    "swg_Breakfast": ("The story", story),
}


# The picture of each kind of level, by its code's prefix (the journal's
# icons draw them too): a magnifier for a hidden-object scene.
KINDS = {
    "hog_": magnifier(things.key), "mag_": equipment, "pd1_": pour, "pd2_": agitate, "pd3_": expose,
    "tpg_": torn, "hlg_": headline, "plg_": persuasion, "wsg_": word_search, "swg_": story,
}


def card(code, colour, state):
    """The room's button in one of its states."""
    name, picture = ROOMS[code]
    done = state == "disabled"
    lit = {"up": 1.0, "over": 1.25, "down": 0.8, "disabled": 1.0}[state]

    def draw(ctx):
        inset = 1.5 if state != "down" else 3
        face = shade(colour, lit) if lit >= 1 else shade(colour, lit)
        rounded_rect(ctx, inset, inset, CARD_W - 2 * inset, CARD_H - 2 * inset, 7)
        fill_with(ctx, linear_gradient(0, 0, 0, CARD_H, [(0, shade(face, 1.15)), (1, shade(face, 0.85))]),
                  (240, 200, 60) if state == "over" else INK, 3 if state == "over" else 2)
        ctx.save()
        rounded_rect(ctx, inset + 2, inset + 2, CARD_W - 2 * inset - 4, CARD_H - LABEL_H - inset - 2, 5)
        ctx.clip()
        picture(ctx, CARD_W / 2, (CARD_H - LABEL_H) / 2 + 1)
        ctx.restore()
        rounded_rect(ctx, 8, CARD_H - LABEL_H - 1, CARD_W - 16, LABEL_H - 5, 4)
        fill_stroke(ctx, (252, 250, 240), INK, 1.2)
        text(ctx, name, CARD_W / 2, CARD_H - LABEL_H / 2 - 3.5, 12, INK, max_width=CARD_W - 24)
        if done:
            greyed(ctx)
            tick(ctx)
    return draw


def greyed(ctx):
    """Everything drawn so far in grey, a little dimmed: the room is done."""
    rounded_rect(ctx, 0, 0, CARD_W, CARD_H, 7)
    ctx.clip()
    ctx.set_operator(cairo.OPERATOR_HSL_SATURATION)  # the source's saturation: none
    set_colour(ctx, (128, 128, 128))
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_MULTIPLY)
    set_colour(ctx, (200, 200, 200))
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_OVER)
    ctx.reset_clip()


def tick(ctx):
    x, y = TICK
    ctx.arc(x, y, 11, 0, 2 * math.pi)
    fill_stroke(ctx, TICK_GREEN, INK, 1.5)
    line(ctx, [(x - 5, y), (x - 1.5, y + 4), (x + 5.5, y - 4.5)], (255, 255, 255), 3)
