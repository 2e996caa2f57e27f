"""The things a player finds in the hidden-object scenes, painted with cairo
(sample/paint.py): each function draws its thing in a 48 x 48 box, its
middle at (24, 24), bold in colour and outlined in dark ink so that it
stands out of the rooms' muted backgrounds. DRAWINGS maps each scene
object's name to its drawing; hit() gives the picture a scene tests clicks
against (the drawing's own outline, filled)."""
import math

import cairo

from .paint import (INK, ellipse, fill_stroke, fill_with, inked_stroke, line, linear_gradient, polygon,
                    radial_gradient, rounded_rect, set_colour, shade, text)

BOX = 48
W = 1.6  # the outline's width
# The lamp's shade: green glass, a colour that no glint of the sparkle over
# it turns to the hint magnifier's gold, nor over the wall behind it to the
# shade's own.
LAMP_SHADE = (60, 150, 90)


def gloss(ctx, x0, y0, x1, y1, colour):
    """A gradient across a part: lighter where the light comes from (top left)."""
    return linear_gradient(x0, y0, x1, y1, [(0, shade(colour, 1.45)), (0.55, colour), (1, shade(colour, 0.7))])


def lamp(ctx):
    """A table lamp: a pleated shade, a steel stem and a round base (cool
    greys: a sparkle over them never reads as the hint's gold)."""
    polygon(ctx, [(14, 5), (34, 5), (42, 24), (6, 24)])
    fill_with(ctx, gloss(ctx, 6, 5, 42, 24, LAMP_SHADE), width=W)
    for x in (16, 24, 32):
        line(ctx, [(x - (24 - x) * 0.1, 7), (x - (24 - x) * 0.45, 22)], shade(LAMP_SHADE, 0.7), 1)
    rounded_rect(ctx, 21.5, 24, 5, 14, 1.5)
    fill_with(ctx, gloss(ctx, 21, 0, 27, 0, (150, 160, 180)), width=W)
    ellipse(ctx, 24, 41, 13, 4.5)
    fill_with(ctx, gloss(ctx, 11, 37, 37, 45, (115, 125, 150)), width=W)


def camera(ctx):
    """A camera: a dark body with a silver top, a big lens and a flash."""
    rounded_rect(ctx, 15, 8, 13, 8, 2)
    fill_stroke(ctx, (200, 200, 210), width=W)
    rounded_rect(ctx, 4, 13, 40, 27, 4)
    fill_with(ctx, gloss(ctx, 4, 13, 44, 40, (70, 70, 78)), width=W)
    rounded_rect(ctx, 4, 13, 40, 7, 3)
    fill_stroke(ctx, (205, 205, 215), width=W)
    rounded_rect(ctx, 33, 9, 6, 4, 1)
    fill_stroke(ctx, (230, 60, 50), width=1.2)
    ctx.arc(24, 28, 11, 0, 2 * math.pi)
    fill_stroke(ctx, (200, 200, 210), width=W)
    ctx.arc(24, 28, 7.5, 0, 2 * math.pi)
    fill_with(ctx, radial_gradient(21, 25, 9, [(0, (170, 210, 255)), (0.5, (40, 80, 160)), (1, (15, 20, 50))]),
              width=1.2)
    ctx.arc(21.5, 25.5, 2, 0, 2 * math.pi)
    set_colour(ctx, (255, 255, 255, 220))
    ctx.fill()
    rounded_rect(ctx, 8, 22, 6, 4, 1)
    fill_stroke(ctx, (250, 250, 220), width=1)


def notebook(ctx):
    """A spiral notebook with a blue cover and a white label."""
    ctx.save()
    ctx.translate(24, 24)
    ctx.rotate(-0.12)
    rounded_rect(ctx, -15, -19, 32, 40, 2)
    fill_stroke(ctx, (250, 248, 235), width=W)
    rounded_rect(ctx, -17, -20, 32, 40, 2)
    fill_with(ctx, gloss(ctx, -17, -20, 15, 20, (60, 110, 210)), width=W)
    rounded_rect(ctx, -11, -9, 20, 9, 1)
    fill_stroke(ctx, (250, 250, 245), width=1)
    line(ctx, [(-8, -5), (6, -5)], (120, 120, 140), 1)
    for i in range(6):
        x = -13 + 5 * i
        ctx.arc(x, -20, 2.2, math.pi, 2 * math.pi)
        set_colour(ctx, (210, 210, 220))
        ctx.set_line_width(1.4)
        ctx.stroke()
    ctx.restore()


def pen(ctx):
    """A fountain pen across the box: a red barrel, a gold clip and nib."""
    ctx.save()
    ctx.translate(24, 24)
    ctx.rotate(-math.pi / 4)
    polygon(ctx, [(-12, -3.2), (-19, 0), (-12, 3.2)])
    fill_stroke(ctx, (235, 200, 80), width=1.2)
    line(ctx, [(-18, 0), (-14, 0)], INK, 0.8)
    rounded_rect(ctx, -12, -4.5, 14, 9, 2)
    fill_with(ctx, gloss(ctx, 0, -4.5, 0, 4.5, (30, 30, 35)), width=W)
    rounded_rect(ctx, 2, -5, 19, 10, 4)
    fill_with(ctx, gloss(ctx, 0, -5, 0, 5, (210, 40, 40)), width=W)
    rounded_rect(ctx, 4, -7, 12, 2.8, 1.2)
    fill_stroke(ctx, (240, 200, 70), width=1)
    line(ctx, [(2, -4.5), (2, 4.5)], (240, 200, 70), 1.6)
    ctx.restore()


def cup(ctx):
    """A coffee cup with its handle on a saucer, steam rising."""
    ellipse(ctx, 22, 41, 18, 4.5)
    fill_stroke(ctx, (235, 235, 240), width=W)
    ctx.arc(36, 26, 6.5, -math.pi / 2, math.pi / 2)
    inked_stroke(ctx, (245, 245, 250), 2.6, edge_width=5.5)
    ctx.move_to(8, 16)
    ctx.line_to(36, 16)
    ctx.curve_to(36, 30, 33, 39, 22, 39)
    ctx.curve_to(11, 39, 8, 30, 8, 16)
    ctx.close_path()
    fill_with(ctx, linear_gradient(8, 0, 36, 0, [(0, (255, 255, 255)), (0.6, (238, 238, 242)), (1, (185, 185, 195))]),
              width=W)
    ellipse(ctx, 22, 16, 14, 3.5)
    fill_stroke(ctx, (120, 70, 35), width=W)
    for x in (17, 24):
        ctx.move_to(x, 11)
        ctx.curve_to(x - 3, 8, x + 3, 5, x, 1.5)
        set_colour(ctx, (150, 150, 160, 200))
        ctx.set_line_width(1.4)
        ctx.stroke()


def hat(ctx):
    """A brown felt hat: a dented crown, a dark band and a wide brim."""
    ellipse(ctx, 24, 35, 22, 7)
    fill_with(ctx, gloss(ctx, 2, 28, 46, 42, (125, 85, 45)), width=W)
    ctx.move_to(11, 34)
    ctx.curve_to(10, 22, 12, 12, 17, 10)
    ctx.curve_to(21, 13, 27, 13, 31, 10)
    ctx.curve_to(36, 12, 38, 22, 37, 34)
    ctx.curve_to(30, 37, 18, 37, 11, 34)
    ctx.close_path()
    fill_with(ctx, gloss(ctx, 10, 10, 38, 36, (140, 95, 50)), width=W)
    ctx.move_to(11.2, 28)
    ctx.curve_to(18, 31, 30, 31, 36.8, 28)
    ctx.line_to(37, 33.5)
    ctx.curve_to(30, 36.5, 18, 36.5, 11, 33.5)
    ctx.close_path()
    fill_stroke(ctx, (35, 25, 20), width=1)
    line(ctx, [(24, 13), (24, 24)], shade((140, 95, 50), 0.65), 1.2)


def key(ctx):
    """An old brass key: a round bow with its hole, the shaft and the bit."""
    ctx.save()
    ctx.translate(24, 24)
    ctx.rotate(-math.pi / 5)
    brass = (225, 180, 50)
    # The shaft and the bit as one outline, the bow over them.
    ctx.move_to(-8, -2.5)
    ctx.line_to(19, -2.5)
    ctx.line_to(19, 9)
    ctx.line_to(15.5, 9)
    ctx.line_to(15.5, 5.5)
    ctx.line_to(12.5, 5.5)
    ctx.line_to(12.5, 8)
    ctx.line_to(9, 8)
    ctx.line_to(9, 2.5)
    ctx.line_to(-8, 2.5)
    ctx.close_path()
    fill_with(ctx, gloss(ctx, 0, -3, 0, 9, brass), width=W)
    ctx.arc(-13, 0, 9, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.arc_negative(-13, 0, 4, 2 * math.pi, 0)
    fill_with(ctx, gloss(ctx, -22, -9, -4, 9, brass), width=W)
    ctx.restore()


def clock(ctx):
    """An alarm clock: two bells on top, a white face, hands at ten past ten."""
    blue = (40, 50, 150)
    for side in (-1, 1):
        ctx.arc(24 + side * 11, 8, 5.5, math.pi, 2 * math.pi)
        ctx.close_path()
        fill_stroke(ctx, (210, 180, 60), width=W)
        line(ctx, [(24 + side * 10, 41), (24 + side * 15, 46)], INK, 2.5)
    ctx.arc(24, 26, 18, 0, 2 * math.pi)
    fill_with(ctx, gloss(ctx, 6, 8, 42, 44, blue), width=W)
    ctx.arc(24, 26, 13.5, 0, 2 * math.pi)
    fill_stroke(ctx, (252, 250, 240), width=1.2)
    for hour in range(12):
        angle = hour * math.pi / 6
        inner = 10.5 if hour % 3 else 9
        line(ctx, [(24 + inner * math.sin(angle), 26 - inner * math.cos(angle)),
                   (24 + 12.5 * math.sin(angle), 26 - 12.5 * math.cos(angle))], INK, 1.2)
    line(ctx, [(24, 26), (24 - 7 * math.sin(math.pi / 3), 26 - 7 * math.cos(math.pi / 3))], INK, 2.2)
    line(ctx, [(24, 26), (24 + 10 * math.sin(math.pi / 3), 26 - 10 * math.cos(math.pi / 3))], INK, 1.6)
    ctx.arc(24, 26, 1.6, 0, 2 * math.pi)
    set_colour(ctx, (200, 40, 40))
    ctx.fill()


def glasses(ctx):
    """Reading glasses: two round tinted lenses, the bridge and the arms."""
    frame = (130, 40, 130)
    for cx in (12, 36):
        line(ctx, [(cx + (-9 if cx < 24 else 9), 20), (cx + (-11 if cx < 24 else 11), 14)], INK, 3.5)
        line(ctx, [(cx + (-9 if cx < 24 else 9), 20), (cx + (-11 if cx < 24 else 11), 14)], frame, 1.8)
    ctx.move_to(18, 24)
    ctx.curve_to(21, 19, 27, 19, 30, 24)
    inked_stroke(ctx, frame, 2)
    for cx in (12, 36):
        ctx.arc(cx, 27, 9, 0, 2 * math.pi)
        ctx.set_source(radial_gradient(cx - 3, 24, 11, [(0, (235, 245, 255, 235)), (1, (150, 190, 230, 235))]))
        ctx.fill_preserve()
        inked_stroke(ctx, frame, 2.4)
        line(ctx, [(cx - 4, 23), (cx - 1, 21)], (255, 255, 255), 1.4)


def letter(ctx):
    """A sealed envelope: the flap's V and a red wax seal."""
    ctx.save()
    ctx.translate(24, 24)
    ctx.rotate(0.1)
    rounded_rect(ctx, -20, -13, 40, 27, 1.5)
    fill_with(ctx, gloss(ctx, -20, -13, 20, 14, (245, 238, 205)), width=W)
    line(ctx, [(-20, -12), (0, 3), (20, -12)], shade((245, 238, 205), 0.55), 1.3)
    line(ctx, [(-20, 14), (-6, 2)], shade((245, 238, 205), 0.75), 1)
    line(ctx, [(20, 14), (6, 2)], shade((245, 238, 205), 0.75), 1)
    ctx.arc(0, 3, 4.5, 0, 2 * math.pi)
    fill_stroke(ctx, (200, 35, 35), width=1.2)
    rounded_rect(ctx, 11, -10, 6, 7, 0.5)
    fill_stroke(ctx, (80, 140, 200), width=0.8)
    ctx.restore()


def badge(ctx):
    """A police badge: a silver shield with a gold star."""
    ctx.move_to(24, 3)
    ctx.curve_to(30, 7, 36, 8, 42, 7)
    ctx.curve_to(43, 24, 38, 37, 24, 45)
    ctx.curve_to(10, 37, 5, 24, 6, 7)
    ctx.curve_to(12, 8, 18, 7, 24, 3)
    ctx.close_path()
    fill_with(ctx, linear_gradient(6, 3, 42, 45, [(0, (245, 245, 250)), (0.5, (175, 178, 190)), (1, (120, 122, 135))]),
              width=W)
    points = []
    for i in range(10):
        radius = 11 if i % 2 == 0 else 4.6
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((24 + radius * math.cos(angle), 23 + radius * math.sin(angle)))
    polygon(ctx, points)
    fill_with(ctx, gloss(ctx, 13, 12, 35, 34, (230, 180, 40)), width=1.2)
    ctx.arc(24, 23, 2.4, 0, 2 * math.pi)
    fill_stroke(ctx, (60, 70, 140), width=0.8)


def film(ctx):
    """A roll of film: a yellow and black canister with its strip pulled out."""
    strip = (175, 105, 40)
    ctx.save()
    ctx.translate(24, 24)
    ctx.rotate(-0.35)
    ctx.rectangle(-2, 3, 22, 13)
    fill_with(ctx, gloss(ctx, 0, 3, 0, 16, strip), width=W)
    for i in range(5):
        ctx.rectangle(0.5 + 4 * i, 4.5, 2, 2)
        ctx.rectangle(0.5 + 4 * i, 12.5, 2, 2)
    set_colour(ctx, (250, 240, 210))
    ctx.fill()
    ctx.restore()
    rounded_rect(ctx, 5, 10, 20, 32, 3)
    fill_with(ctx, gloss(ctx, 5, 0, 25, 0, (245, 200, 40)), width=W)
    ctx.rectangle(5.8, 21, 18.4, 10)
    set_colour(ctx, (30, 30, 30))
    ctx.fill()
    rounded_rect(ctx, 11, 5, 8, 6, 1)
    fill_stroke(ctx, (90, 90, 95), width=1.2)
    text(ctx, "35", 15, 26, 8, (250, 220, 60))


def stamp(ctx):
    """A postage stamp: a perforated edge round a portrait and its value."""
    ctx.save()
    ctx.translate(24, 24)
    ctx.rotate(-0.15)
    w, h, r = 34, 40, 2.2
    left, top = -w / 2, -h / 2
    # The perforation: half discs bitten out of every edge (even-odd
    # inside the stamp's rectangle).
    ctx.save()
    ctx.rectangle(left, top, w, h)
    ctx.clip()
    ctx.rectangle(left, top, w, h)
    for i in range(8):
        for y in (top, top + h):
            ctx.new_sub_path()
            ctx.arc(left + 2 + i * (w - 4) / 7, y, r, 0, 2 * math.pi)
    for i in range(9):
        for x in (left, left + w):
            ctx.new_sub_path()
            ctx.arc(x, top + 2 + i * (h - 4) / 8, r, 0, 2 * math.pi)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    set_colour(ctx, (255, 250, 240))
    ctx.fill_preserve()
    set_colour(ctx, INK)
    ctx.set_line_width(2.0)
    ctx.stroke()
    ctx.restore()
    ctx.rectangle(left + 4.5, top + 4.5, w - 9, h - 9)
    fill_with(ctx, gloss(ctx, left, top, left + w, top + h, (215, 85, 150)), width=1.2)
    ellipse(ctx, 0, -2, 7, 8.5)
    set_colour(ctx, (255, 230, 240))
    ctx.fill()
    ellipse(ctx, 0.5, -3.5, 3.5, 4)
    set_colour(ctx, (150, 40, 100))
    ctx.fill()
    ctx.arc(0, 4.5, 5.5, math.pi, 2 * math.pi)
    ctx.fill()
    text(ctx, "5c", 7, 11, 7, (255, 255, 255))
    ctx.restore()


def screwdriver(ctx):
    """A screwdriver across the box: a ridged red handle, a steel shaft."""
    ctx.save()
    ctx.translate(24, 24)
    ctx.rotate(math.pi / 4)
    rounded_rect(ctx, -2, -1.8, 22, 3.6, 1)
    fill_with(ctx, gloss(ctx, 0, -2, 0, 2, (190, 195, 210)), width=1.2)
    polygon(ctx, [(19, -1.8), (23, -1), (23, 1), (19, 1.8)])
    fill_stroke(ctx, (190, 195, 210), width=1.2)
    rounded_rect(ctx, -21, -5.5, 21, 11, 4)
    fill_with(ctx, gloss(ctx, 0, -5.5, 0, 5.5, (215, 45, 40)), width=W)
    for x in (-16, -11, -6):
        line(ctx, [(x, -3), (x + 3, -3)], shade((215, 45, 40), 0.6), 1.2)
        line(ctx, [(x, 3), (x + 3, 3)], shade((215, 45, 40), 0.6), 1.2)
    rounded_rect(ctx, -2, -4, 4, 8, 1)
    fill_stroke(ctx, (240, 200, 60), width=1)
    ctx.restore()


def lockbox(ctx):
    """A small wooden box with brass corners, a screw in each, and a lock."""
    wood = (140, 90, 45)
    rounded_rect(ctx, 5, 12, 38, 28, 2)
    fill_with(ctx, gloss(ctx, 5, 12, 43, 40, wood), width=W)
    rounded_rect(ctx, 4, 8, 40, 10, 2)
    fill_with(ctx, gloss(ctx, 4, 8, 44, 18, shade(wood, 1.2)), width=W)
    for x, y in ((8, 21), (40, 21), (8, 36), (40, 36)):
        ctx.arc(x, y, 2.3, 0, 2 * math.pi)
        fill_stroke(ctx, (225, 195, 90), width=0.9)
        line(ctx, [(x - 1.5, y - 1.5), (x + 1.5, y + 1.5)], INK, 0.8)
    rounded_rect(ctx, 19, 15, 10, 13, 1.5)
    fill_stroke(ctx, (225, 190, 70), width=1.2)
    ctx.arc(24, 20, 1.8, 0, 2 * math.pi)
    set_colour(ctx, INK)
    ctx.fill()
    ctx.rectangle(23.2, 20, 1.6, 4.5)
    ctx.fill()


def ring(ctx):
    """A gold ring seen from above the table, a red stone on top."""
    ellipse(ctx, 24, 29, 17, 13)
    ctx.new_sub_path()
    ellipse(ctx, 24, 30, 11.5, 8)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    fill_with(ctx, gloss(ctx, 7, 16, 41, 42, (240, 195, 45)), width=W)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    polygon(ctx, [(24, 7), (31, 13), (24, 20), (17, 13)])
    fill_with(ctx, radial_gradient(22, 11, 9, [(0, (255, 180, 190)), (0.5, (220, 30, 60)), (1, (120, 10, 30))]),
              width=1.3)
    for dx, dy in ((-9, -3), (9, -4)):
        line(ctx, [(24 + dx - 2, 10 + dy), (24 + dx + 2, 10 + dy)], (255, 250, 200), 1)
        line(ctx, [(24 + dx, 8 + dy), (24 + dx, 12 + dy)], (255, 250, 200), 1)


def photo(ctx):
    """A photograph with its white border: a man in a hat by a street lamp."""
    ctx.save()
    ctx.translate(24, 24)
    ctx.rotate(0.12)
    rounded_rect(ctx, -19, -16, 38, 32, 1)
    fill_stroke(ctx, (250, 250, 245), width=W)
    ctx.rectangle(-16, -13, 32, 23)
    ctx.set_source(linear_gradient(0, -13, 0, 10, [(0, (120, 130, 150)), (1, (60, 60, 70))]))
    ctx.fill()
    ctx.rectangle(-16, 4, 32, 6)
    set_colour(ctx, (45, 45, 50))
    ctx.fill()
    line(ctx, [(10, 10), (10, -9)], (30, 30, 35), 1.6)
    ctx.arc(10, -10, 2.4, 0, 2 * math.pi)
    set_colour(ctx, (255, 240, 170))
    ctx.fill()
    ellipse(ctx, -4, -2, 4, 6)
    set_colour(ctx, (25, 25, 30))
    ctx.fill()
    ctx.rectangle(-9, -9.5, 10, 1.6)
    ctx.rectangle(-7, -12, 6, 3)
    ctx.fill()
    ctx.restore()


def safe(ctx):
    """A small steel safe: its door with a dial and a handle, on two feet."""
    steel = (95, 100, 115)
    rounded_rect(ctx, 5, 5, 38, 36, 3)
    fill_with(ctx, gloss(ctx, 5, 5, 43, 41, steel), width=W)
    rounded_rect(ctx, 9, 9, 30, 28, 2)
    fill_with(ctx, gloss(ctx, 9, 9, 39, 37, shade(steel, 1.25)), width=1.2)
    ctx.arc(21, 23, 7, 0, 2 * math.pi)
    fill_with(ctx, gloss(ctx, 14, 16, 28, 30, (210, 210, 220)), width=1.2)
    for i in range(8):
        angle = i * math.pi / 4
        line(ctx, [(21 + 5 * math.cos(angle), 23 + 5 * math.sin(angle)),
                   (21 + 6.5 * math.cos(angle), 23 + 6.5 * math.sin(angle))], INK, 0.8)
    ctx.arc(21, 23, 2, 0, 2 * math.pi)
    set_colour(ctx, INK)
    ctx.fill()
    rounded_rect(ctx, 33, 17, 3, 12, 1.2)
    fill_stroke(ctx, (225, 190, 70), width=1)
    for x in (9, 35):
        ctx.rectangle(x, 41, 5, 4)
    fill_stroke(ctx, (50, 50, 55), width=1)


def drawer(ctx):
    """A drawer pulled half out of its cabinet: a wooden front, a brass knob."""
    wood = (175, 120, 65)
    ctx.rectangle(3, 6, 42, 38)
    fill_with(ctx, gloss(ctx, 3, 6, 45, 44, shade(wood, 0.75)), width=W)
    polygon(ctx, [(7, 14), (41, 14), (45, 20), (3, 20)])
    fill_stroke(ctx, shade(wood, 0.5), width=1.2)
    rounded_rect(ctx, 2, 19, 44, 17, 1.5)
    fill_with(ctx, gloss(ctx, 2, 19, 46, 36, wood), width=W)
    rounded_rect(ctx, 6, 22, 36, 11, 1)
    set_colour(ctx, shade(wood, 0.8))
    ctx.set_line_width(1)
    ctx.stroke()
    ctx.arc(24, 27.5, 3, 0, 2 * math.pi)
    fill_with(ctx, gloss(ctx, 21, 24, 27, 31, (230, 190, 70)), width=1.1)
    rounded_rect(ctx, 6, 38, 36, 4, 1)
    fill_stroke(ctx, shade(wood, 0.9), width=1)


def battery(ctx):
    """A battery cell: a green can, its terminal and a lightning bolt."""
    rounded_rect(ctx, 18, 3, 12, 6, 1.5)
    fill_stroke(ctx, (200, 200, 210), width=W)
    rounded_rect(ctx, 11, 7, 26, 38, 4)
    fill_with(ctx, linear_gradient(11, 0, 37, 0, [(0, (110, 235, 120)), (0.5, (40, 190, 60)), (1, (20, 110, 35))]),
              width=W)
    polygon(ctx, [(27, 12), (17, 28), (23, 28), (20, 40), (31, 23), (25, 23)])
    fill_stroke(ctx, (255, 240, 80), width=1.2)


def bell(ctx):
    """A golden bell with its clapper and a ribbon loop."""
    ctx.arc(24, 7, 3.5, 0, 2 * math.pi)
    inked_stroke(ctx, (220, 170, 30), 1.6, edge_width=3.2)
    ctx.arc(24, 42, 4, 0, 2 * math.pi)
    fill_stroke(ctx, (200, 150, 30), width=W)
    ctx.move_to(24, 9)
    ctx.curve_to(14, 9, 12, 18, 12, 28)
    ctx.curve_to(12, 33, 6, 36, 5, 40)
    ctx.line_to(43, 40)
    ctx.curve_to(42, 36, 36, 33, 36, 28)
    ctx.curve_to(36, 18, 34, 9, 24, 9)
    ctx.close_path()
    fill_with(ctx, linear_gradient(5, 0, 43, 0, [(0, (255, 240, 150)), (0.45, (250, 205, 20)), (1, (170, 120, 0))]),
              width=W)
    line(ctx, [(16, 30), (32, 30)], (190, 140, 10), 1.2)


# Each scene object's drawing, by its name.
DRAWINGS = {
    "hog_lamp": lamp, "hog_camera": camera, "hog_notebook": notebook, "hog_pen": pen, "hog_cup": cup,
    "hog_hat": hat, "hog_key": key, "hog_clock": clock, "hog_glasses": glasses, "hog_letter": letter,
    "hog_badge": badge, "hog_film": film, "hog_stamp": stamp, "hog_screwdriver": screwdriver,
    "hog_lockbox": lockbox, "hog_ring": ring, "hog_photo": photo, "hog_safe": safe, "hog_drawer": drawer,
    "hintitem": battery, "bell": bell,
}


def scaled(drawing, size):
    """drawing painted into a size x size picture."""
    def draw(ctx):
        ctx.scale(size / BOX, size / BOX)
        drawing(ctx)
    return draw


def hit_rgba(rgba, width, height, grow=2):
    """The hit picture of a drawing's RGBA: opaque white over the drawing's
    silhouette, its holes filled (a ring is hit in its middle too) and grown
    by grow pixels, so that a click at the thing's edge finds it; clear
    elsewhere."""
    count = width * height
    covered = [rgba[4 * i + 3] > 40 for i in range(count)]
    # What the outside reaches, going round the covered pixels.
    outside = [False] * count
    todo = [i for i in range(count) if not covered[i] and
            (i < width or i >= count - width or i % width in (0, width - 1))]
    for i in todo:
        outside[i] = True
    while todo:
        i = todo.pop()
        x, y = i % width, i // width
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            j = ny * width + nx
            if 0 <= nx < width and 0 <= ny < height and not covered[j] and not outside[j]:
                outside[j] = True
                todo.append(j)
    out = bytearray(4 * count)
    for y in range(height):
        for x in range(width):
            if any(not outside[yy * width + xx] for yy in range(max(0, y - grow), min(height, y + grow + 1))
                   for xx in range(max(0, x - grow), min(width, x + grow + 1))):
                out[4 * (y * width + x):4 * (y * width + x) + 4] = b"\xff\xff\xff\xff"
    return bytes(out)


# The doors between the first scene's rooms: a picture of their own size.
DOOR_SIZE = (52, 130)


def door(knob_left):
    """A panelled door, ajar on the side away from its knob, the other
    room's light in the gap."""
    def draw(ctx):
        w, h = DOOR_SIZE
        gap_x = w - 9 if knob_left else 0
        ctx.rectangle(gap_x, 0, 9, h)
        set_colour(ctx, (255, 235, 170))
        ctx.fill()
        x0 = 0 if knob_left else 9
        ctx.rectangle(x0 + 0.8, 0.8, w - 9 - 1.6, h - 1.6)
        fill_with(ctx, linear_gradient(x0, 0, x0 + w - 9, 0, [(0, (245, 240, 228)), (1, (205, 198, 182))]), width=W)
        for top, height in ((8, 48), (64, 58)):
            rounded_rect(ctx, x0 + 6, top, w - 21, height, 2)
            set_colour(ctx, (170, 160, 140))
            ctx.set_line_width(1.4)
            ctx.stroke()
        knob = x0 + 7 if knob_left else x0 + w - 16
        ctx.arc(knob, 68, 3.2, 0, 2 * math.pi)
        fill_with(ctx, gloss(ctx, knob - 3, 65, knob + 3, 71, (230, 185, 60)), width=1.1)
    return draw
