"""The rooms of the hidden-object scenes, painted with cairo (sample/paint.py)
at 800 x 600: Odette's flat and the bathroom behind its door (the first
scene), the editor's office by day (the timed scene) and at night with its
lamp lit (the sneaking scenes), and the alley behind the gin joint (the
tutorial scene). Each is muted, so that the things to find, bright and
outlined in ink, stand out of it; the furniture stands where the scenes'
things lie, so that they sit on shelves, tables and floors. Below y = 446
the heads-up display covers the room. Lines are never darker than EDGE, so
that no pixel of a lit room reads as darkness."""
import math

from .paint import (ellipse, fill_stroke, fill_with, line, linear_gradient, polygon, radial_gradient, rounded_rect,
                    set_colour, shade, text, vertical_gradient)

W, H = 800, 600
FLOOR_Y = 330
EDGE = (58, 48, 42)

# The walls' own colours, where nothing stands on them.
FLAT_WALL = (150, 158, 128)
BATH_TILE = (170, 205, 210)


def plain(ctx, colour, x, y, w, h):
    ctx.rectangle(x, y, w, h)
    set_colour(ctx, colour)
    ctx.fill()


def boards(ctx, top, colour, plank=46):
    """A floor of planks from top down to the screen's foot, in perspective rows."""
    ctx.rectangle(0, top, W, H - top)
    ctx.set_source(vertical_gradient(top, H, shade(colour, 0.85), shade(colour, 1.1)))
    ctx.fill()
    y, row = top, 0
    while y < H:
        height = 14 + row * 5
        line(ctx, [(0, y), (W, y)], shade(colour, 0.7), 1.2)
        offset = (row * 37) % plank
        for x in range(-offset, W, plank * 3):
            line(ctx, [(x, y), (x, y + height)], shade(colour, 0.72), 1)
        y += height
        row += 1


def skirting(ctx, y, colour):
    plain(ctx, colour, 0, y - 10, W, 12)
    line(ctx, [(0, y - 10), (W, y - 10)], shade(colour, 0.7), 1.2)
    line(ctx, [(0, y + 2), (W, y + 2)], shade(colour, 0.6), 1.2)


def shelf(ctx, x0, x1, y, colour=(150, 110, 70)):
    """A wall shelf whose top is at y, on two brackets."""
    for x in (x0 + 20, x1 - 20):
        polygon(ctx, [(x - 3, y + 6), (x + 3, y + 6), (x + 3, y + 26), (x - 3, y + 12)])
        fill_stroke(ctx, shade(colour, 0.7), EDGE, 1)
    rounded_rect(ctx, x0, y, x1 - x0, 7, 1.5)
    fill_with(ctx, vertical_gradient(y, y + 7, shade(colour, 1.2), shade(colour, 0.8)), EDGE, 1.2)


def door_frame(ctx, x, y, w, h, colour):
    """The frame round a door (the door itself is a picture of the scene)."""
    ctx.rectangle(x - 7, y - 7, w + 14, h + 7)
    fill_stroke(ctx, colour, EDGE, 1.4)
    ctx.rectangle(x, y, w, h)
    set_colour(ctx, shade(colour, 0.55))
    ctx.fill()


def window(ctx, x, y, w, h, sky, frame=(235, 230, 215), night=False, roofs=True):
    """A window on the city (roofs across the bottom of its panes, lit at
    night), or with roofs False on a lit room."""
    ctx.rectangle(x - 6, y - 6, w + 12, h + 12)
    fill_stroke(ctx, frame, EDGE, 1.4)
    ctx.rectangle(x, y, w, h)
    ctx.set_source(vertical_gradient(y, y + h, sky[0], sky[1]))
    ctx.fill()
    if roofs:
        city_roofs(ctx, x, y, w, h, sky, night)
    line(ctx, [(x + w / 2, y), (x + w / 2, y + h)], frame, 4)
    line(ctx, [(x, y + h / 2), (x + w, y + h / 2)], frame, 4)
    rounded_rect(ctx, x - 12, y + h + 4, w + 24, 7, 2)
    fill_stroke(ctx, shade(frame, 0.95), EDGE, 1.2)


def city_roofs(ctx, x, y, w, h, sky, night):
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    roof = shade(sky[1], 0.55)
    for i, (dx, height) in enumerate(((0, 0.35), (0.18, 0.5), (0.33, 0.28), (0.5, 0.45), (0.72, 0.3), (0.86, 0.55))):
        bx = x + dx * w
        ctx.rectangle(bx, y + h * (1 - height), w * 0.17, h * height)
        set_colour(ctx, shade(roof, 0.9 + 0.05 * (i % 2)))
        ctx.fill()
        if night:
            for k in range(3):
                ctx.rectangle(bx + 4 + 8 * k, y + h * (1 - height) + 6, 3, 4)
            set_colour(ctx, (250, 220, 120))
            ctx.fill()
    ctx.restore()


def framed_picture(ctx, x, y, w, h, draw):
    ctx.rectangle(x, y, w, h)
    fill_stroke(ctx, (170, 130, 60), EDGE, 1.4)
    ctx.save()
    ctx.rectangle(x + 6, y + 6, w - 12, h - 12)
    ctx.clip()
    draw(ctx, x + 6, y + 6, w - 12, h - 12)
    ctx.restore()


def landscape(ctx, x, y, w, h):
    ctx.rectangle(x, y, w, h)
    ctx.set_source(vertical_gradient(y, y + h, (170, 200, 215), (220, 215, 180)))
    ctx.fill()
    ctx.move_to(x, y + h)
    ctx.line_to(x, y + h * 0.6)
    ctx.curve_to(x + w * 0.3, y + h * 0.35, x + w * 0.5, y + h * 0.7, x + w, y + h * 0.5)
    ctx.line_to(x + w, y + h)
    ctx.close_path()
    set_colour(ctx, (110, 140, 95))
    ctx.fill()


def rug(ctx, cx, cy, rx, ry, colour, border):
    ellipse(ctx, cx, cy, rx, ry)
    fill_stroke(ctx, border, EDGE, 1.4)
    ellipse(ctx, cx, cy, rx - 12, ry - 8)
    set_colour(ctx, colour)
    ctx.fill()
    ellipse(ctx, cx, cy, rx - 30, ry - 20)
    set_colour(ctx, shade(border, 0.9))
    ctx.set_line_width(2)
    ctx.stroke()


# ---- Odette's flat and its bathroom ---------------------------------------------------------------

def flat(ctx):
    """Odette's flat: sage wallpaper, a long shelf, a coat stand, a key
    board, a dresser, a window, a rug on the boards, and the frame of the
    bathroom door on the right."""
    plain(ctx, FLAT_WALL, 0, 0, W, FLOOR_Y)
    for x in range(0, W, 40):
        plain(ctx, shade(FLAT_WALL, 0.96), x, 0, 14, FLOOR_Y)
    plain(ctx, (205, 200, 180), 0, 0, W, 14)
    line(ctx, [(0, 14), (W, 14)], shade(FLAT_WALL, 0.7), 1.5)
    # The fan's rod and its rose on the ceiling.
    ellipse(ctx, 400, 10, 16, 5)
    fill_stroke(ctx, (225, 220, 205), EDGE, 1)
    boards(ctx, FLOOR_Y, (150, 105, 65))
    skirting(ctx, FLOOR_Y, (220, 215, 200))
    shelf(ctx, 30, 700, 114)
    framed_picture(ctx, 215, 140, 90, 66, landscape)
    # The key board under the key, and the coat stand the hat hangs on.
    rounded_rect(ctx, 196, 226, 48, 12, 2)
    fill_stroke(ctx, (160, 115, 70), EDGE, 1.2)
    for x in (206, 220, 234):
        ctx.arc(x, 236, 1.8, 0, 2 * math.pi)
        set_colour(ctx, (230, 200, 110))
        ctx.fill()
    rounded_rect(ctx, 86, 200, 8, 146, 3)
    fill_stroke(ctx, (120, 85, 50), EDGE, 1.2)
    for dx in (-26, 26):
        line(ctx, [(90, 344), (90 + dx, 352)], (120, 85, 50), 5)
    window(ctx, 600, 126, 100, 118, ((150, 190, 225), (215, 225, 230)))
    for x, flip in ((586, 1), (714, -1)):
        ctx.move_to(x, 116)
        ctx.curve_to(x + 18 * flip, 160, x - 4 * flip, 210, x + 14 * flip, 262)
        ctx.line_to(x - 10 * flip, 262)
        ctx.line_to(x - 10 * flip, 116)
        ctx.close_path()
        fill_stroke(ctx, (170, 80, 70), EDGE, 1.2)
    # The dresser the clock stands on, in front of the wall.
    rounded_rect(ctx, 296, 268, 372, 10, 2)
    fill_stroke(ctx, (165, 115, 70), EDGE, 1.4)
    ctx.rectangle(304, 278, 356, 66)
    fill_with(ctx, vertical_gradient(278, 344, (145, 100, 60), (120, 82, 50)), EDGE, 1.4)
    for x in (310, 428, 546):
        rounded_rect(ctx, x, 286, 106, 24, 2)
        fill_stroke(ctx, (155, 108, 66), EDGE, 1)
        rounded_rect(ctx, x, 314, 106, 24, 2)
        fill_stroke(ctx, (155, 108, 66), EDGE, 1)
        for knob_y in (298, 326):
            ctx.arc(x + 53, knob_y, 2.5, 0, 2 * math.pi)
            set_colour(ctx, (220, 185, 90))
            ctx.fill()
    # Over the door: a shelf for the cup; the door's frame.
    shelf(ctx, 718, 800, 222)
    door_frame(ctx, 744, 235, 52, 130, (220, 215, 200))
    rug(ctx, 400, 408, 330, 62, (60, 70, 115), (150, 60, 55))


def bathroom(ctx):
    """The bathroom: aqua tiles, a mirror over the basin and its cabinet, a
    bath on claw feet, a chequered floor, the door back on the left."""
    plain(ctx, BATH_TILE, 0, 0, W, FLOOR_Y)
    for x in range(0, W, 30):
        line(ctx, [(x, 0), (x, FLOOR_Y)], shade(BATH_TILE, 0.85), 1.4)
    for y in range(0, FLOOR_Y, 30):
        line(ctx, [(0, y), (W, y)], shade(BATH_TILE, 0.85), 1.4)
    # A band of darker tiles at hand height.
    plain(ctx, (90, 140, 150), 0, 236, W, 14)
    for y in range(FLOOR_Y, H, 34):
        for x in range(0, W, 34):
            dark = ((x // 34) + (y - FLOOR_Y) // 34) % 2
            plain(ctx, (80, 88, 100) if dark else (215, 215, 205), x, y, 34, 34)
    line(ctx, [(0, FLOOR_Y), (W, FLOOR_Y)], EDGE, 1.5)
    door_frame(ctx, 4, 235, 52, 130, (235, 235, 230))
    # The mirror, the basin on its cabinet (the drawer sits in it).
    ellipse(ctx, 300, 92, 44, 54)
    fill_stroke(ctx, (200, 170, 90), EDGE, 1.4)
    ellipse(ctx, 300, 92, 37, 47)
    ctx.set_source(linear_gradient(260, 50, 340, 140, [(0, (235, 245, 250)), (0.5, (180, 205, 215)),
                                                       (1, (215, 230, 235))]))
    ctx.fill()
    line(ctx, [(282, 70), (300, 52)], (255, 255, 255), 3)
    ctx.rectangle(240, 168, 120, 176)
    fill_with(ctx, vertical_gradient(168, 344, (235, 232, 225), (200, 196, 188)), EDGE, 1.4)
    rounded_rect(ctx, 232, 152, 136, 18, 6)
    fill_stroke(ctx, (250, 250, 250), EDGE, 1.4)
    rounded_rect(ctx, 294, 136, 12, 18, 3)
    fill_stroke(ctx, (200, 200, 210), EDGE, 1.2)
    ctx.rectangle(252, 240, 96, 90)
    set_colour(ctx, shade((235, 232, 225), 0.85))
    ctx.set_line_width(1.4)
    ctx.stroke()
    # The towel rail where the safe will show, and the bath.
    line(ctx, [(440, 140), (560, 140)], (190, 190, 200), 4)
    ctx.rectangle(450, 140, 26, 54)
    fill_stroke(ctx, (220, 120, 110), EDGE, 1.2)
    for fx in (612, 760):
        ellipse(ctx, fx, 380, 10, 7)
        fill_stroke(ctx, (200, 170, 90), EDGE, 1.2)
    ctx.move_to(584, 268)
    ctx.line_to(792, 268)
    ctx.curve_to(792, 340, 770, 376, 720, 376)
    ctx.line_to(650, 376)
    ctx.curve_to(602, 376, 584, 340, 584, 268)
    ctx.close_path()
    fill_with(ctx, linear_gradient(584, 0, 792, 0, [(0, (255, 255, 255)), (1, (205, 210, 215))]), EDGE, 1.6)
    rounded_rect(ctx, 578, 262, 220, 12, 5)
    fill_stroke(ctx, (245, 245, 245), EDGE, 1.4)
    line(ctx, [(612, 262), (612, 224), (630, 218)], (200, 200, 210), 4)
    rounded_rect(ctx, 372, 396, 120, 36, 8)
    fill_stroke(ctx, (120, 170, 110), EDGE, 1.2)


# ---- the editor's office -------------------------------------------------------------------------

def office_walls(ctx, plaster, panel):
    plain(ctx, plaster, 0, 0, W, FLOOR_Y)
    plain(ctx, panel, 0, 196, W, FLOOR_Y - 196)
    for x in range(0, W, 80):
        ctx.rectangle(x + 8, 206, 64, FLOOR_Y - 220)
        set_colour(ctx, shade(panel, 0.8))
        ctx.set_line_width(1.5)
        ctx.stroke()
    rounded_rect(ctx, 0, 190, W, 8, 1)
    fill_stroke(ctx, shade(panel, 1.15), EDGE, 1)


def bookcase(ctx, x, y, w, h):
    ctx.rectangle(x, y, w, h)
    fill_stroke(ctx, (120, 80, 45), EDGE, 1.4)
    rows = 4
    for row in range(rows):
        top = y + 8 + row * (h - 16) / rows
        bottom = top + (h - 16) / rows - 6
        ctx.rectangle(x + 6, top, w - 12, bottom - top)
        set_colour(ctx, (70, 48, 30))
        ctx.fill()
        bx = x + 8
        colours = [(150, 50, 45), (60, 90, 130), (170, 140, 60), (70, 110, 70), (120, 70, 110), (180, 170, 150)]
        k = row * 2
        while bx < x + w - 14:
            bw = 6 + (k * 5) % 7
            bh = (bottom - top) * (0.7 + 0.08 * (k % 4))
            ctx.rectangle(bx, bottom - bh, bw, bh)
            fill_stroke(ctx, colours[k % len(colours)], EDGE, 0.8)
            bx += bw + 1
            k += 1


def desk(ctx, x0, x1, top, colour=(135, 90, 55), papers=True):
    rounded_rect(ctx, x0 - 6, top, x1 - x0 + 12, 12, 2)
    fill_with(ctx, vertical_gradient(top, top + 12, shade(colour, 1.2), colour), EDGE, 1.4)
    ctx.rectangle(x0, top + 12, x1 - x0, FLOOR_Y + 26 - top)
    fill_with(ctx, vertical_gradient(top + 12, FLOOR_Y + 40, shade(colour, 0.9), shade(colour, 0.7)), EDGE, 1.4)
    for y in (top + 22, top + 56):
        rounded_rect(ctx, x1 - 90, y, 80, 28, 2)
        fill_stroke(ctx, shade(colour, 0.95), EDGE, 1)
        rounded_rect(ctx, x1 - 58, y + 12, 16, 4, 1)
        set_colour(ctx, (220, 190, 100))
        ctx.fill()
    if papers:
        for i, (px, angle) in enumerate(((x0 + 90, -0.1), (x0 + 150, 0.15), (x0 + 210, -0.05))):
            ctx.save()
            ctx.translate(px, top + 3)
            ctx.scale(1, 0.25)
            ctx.rotate(angle)
            ctx.rectangle(-22, -28, 44, 56)
            fill_stroke(ctx, (245, 242, 230), EDGE, 2)
            ctx.restore()


def filing_cabinet(ctx, x, y, w, h):
    ctx.rectangle(x, y, w, h)
    fill_with(ctx, linear_gradient(x, 0, x + w, 0, [(0, (150, 160, 155)), (1, (110, 118, 115))]), EDGE, 1.4)
    for k in range(3):
        top = y + 6 + k * (h - 12) / 3
        rounded_rect(ctx, x + 6, top, w - 12, (h - 12) / 3 - 6, 2)
        fill_stroke(ctx, (140, 150, 145), EDGE, 1)
        rounded_rect(ctx, x + w / 2 - 10, top + 8, 20, 5, 1.5)
        set_colour(ctx, (220, 215, 200))
        ctx.fill()


def front_page_frame(ctx, x, y, w, h):
    def page(ctx, px, py, pw, ph):
        plain(ctx, (240, 235, 220), px, py, pw, ph)
        plain(ctx, (60, 55, 50), px + 6, py + 6, pw - 12, 8)
        for k in range(3):
            for r in range(6):
                plain(ctx, (150, 145, 135), px + 6 + k * (pw - 12) / 3, py + 22 + r * 7, (pw - 12) / 3 - 4, 3)
    framed_picture(ctx, x, y, w, h, page)


def editors_office(ctx):
    """The editor's office by day: a bookcase, the editor's desk under the
    cup, a hat stand, a window with the city, a filing cabinet under the key."""
    office_walls(ctx, (200, 195, 170), (140, 105, 70))
    plain(ctx, (80, 100, 85), 0, FLOOR_Y, W, H - FLOOR_Y)
    line(ctx, [(0, FLOOR_Y), (W, FLOOR_Y)], EDGE, 1.5)
    bookcase(ctx, 16, 30, 120, 300)
    window(ctx, 460, 40, 230, 130, ((150, 190, 230), (220, 230, 235)))
    for y in range(44, 100, 8):
        line(ctx, [(460, y), (690, y)], (230, 225, 210), 2.5)
    front_page_frame(ctx, 250, 40, 90, 74)
    # The hat stand (the hat hangs on its top hook) and the desk.
    rounded_rect(ctx, 396, 160, 8, 186, 3)
    fill_stroke(ctx, (110, 75, 45), EDGE, 1.2)
    for dx in (-24, 24):
        line(ctx, [(400, 344), (400 + dx, 354)], (110, 75, 45), 5)
    desk(ctx, 130, 330, 222)
    rounded_rect(ctx, 250, 210, 56, 14, 2)
    fill_stroke(ctx, (60, 50, 40), EDGE, 1)
    text(ctx, "EDITOR", 278, 217, 8, (230, 200, 110))
    filing_cabinet(ctx, 560, 272, 90, 74)
    ctx.rectangle(700, 200, 70, 146)
    fill_stroke(ctx, (180, 120, 60), EDGE, 1.2)
    ellipse(ctx, 735, 180, 26, 24)
    fill_stroke(ctx, (70, 130, 70), EDGE, 1.2)


def night_office(ctx):
    """The editor's office at night, its ceiling lamp lit: the desk under
    the cup, a hook for the hat, a filing cabinet, the window on the night
    city, the shut door the guard comes through, the switch's plate."""
    office_walls(ctx, (150, 140, 125), (110, 80, 55))
    ctx.rectangle(0, 0, W, FLOOR_Y)
    ctx.set_source(radial_gradient(400, 60, 520, [(0, (255, 230, 160, 70)), (1, (255, 230, 160, 0))]))
    ctx.fill()
    plain(ctx, (70, 72, 90), 0, FLOOR_Y, W, H - FLOOR_Y)
    line(ctx, [(0, FLOOR_Y), (W, FLOOR_Y)], EDGE, 1.5)
    window(ctx, 470, 40, 160, 120, ((35, 45, 90), (80, 70, 120)), frame=(200, 190, 170), night=True)
    ctx.arc(600, 66, 12, 0, 2 * math.pi)
    set_colour(ctx, (245, 240, 210))
    ctx.fill()
    # The ceiling lamp whose glow is the scene's light source.
    line(ctx, [(400, 0), (400, 44)], (80, 70, 60), 2)
    ctx.move_to(376, 70)
    ctx.line_to(386, 44)
    ctx.line_to(414, 44)
    ctx.line_to(424, 70)
    ctx.close_path()
    fill_stroke(ctx, (90, 120, 90), EDGE, 1.2)
    ellipse(ctx, 400, 72, 10, 4)
    set_colour(ctx, (255, 245, 200))
    ctx.fill()
    # The hook the hat hangs on; the desk under the cup; the cabinet.
    line(ctx, [(350, 124), (350, 132), (358, 128)], (200, 170, 90), 3)
    desk(ctx, 110, 300, 222, (115, 80, 50))
    filing_cabinet(ctx, 460, 230, 80, 116)
    # The shut door, where the guard will open it.
    door_frame(ctx, 680, 170, 80, 160, (120, 85, 55))
    ctx.rectangle(682, 172, 76, 158)
    fill_with(ctx, vertical_gradient(172, 330, (150, 105, 65), (120, 85, 50)), EDGE, 1.2)
    ctx.rectangle(694, 184, 52, 58)
    fill_stroke(ctx, (200, 205, 195), EDGE, 1)
    text(ctx, "EDITOR", 720, 213, 10, (70, 60, 50), max_width=46)
    ctx.arc(748, 262, 4, 0, 2 * math.pi)
    fill_stroke(ctx, (220, 190, 90), EDGE, 1)
    rug(ctx, 280, 400, 190, 40, (120, 60, 60), (170, 140, 80))


# ---- the alley behind the gin joint ----------------------------------------------------------------

def bricks(ctx, x0, y0, x1, y1, colour):
    plain(ctx, colour, x0, y0, x1 - x0, y1 - y0)
    row = 0
    for y in range(y0, y1, 16):
        line(ctx, [(x0, y), (x1, y)], shade(colour, 0.72), 1.5)
        offset = 20 if row % 2 else 0
        for x in range(x0 + offset, x1, 40):
            line(ctx, [(x, y), (x, min(y + 16, y1))], shade(colour, 0.72), 1.5)
        row += 1


def crate(ctx, x, y, w, h):
    ctx.rectangle(x, y, w, h)
    fill_stroke(ctx, (170, 130, 75), EDGE, 1.4)
    ctx.rectangle(x + 5, y + 5, w - 10, h - 10)
    set_colour(ctx, shade((170, 130, 75), 0.75))
    ctx.set_line_width(1.4)
    ctx.stroke()
    line(ctx, [(x + 5, y + 5), (x + w - 5, y + h - 5)], shade((170, 130, 75), 0.75), 3)


def alley(ctx):
    """The alley behind the gin joint at dusk: brick walls, the joint's lit
    door under its neon sign, crates under the lamp, a lit window with the
    camera on its sill, a bin, a fire escape, wet cobbles."""
    ctx.rectangle(0, 0, W, 60)
    ctx.set_source(vertical_gradient(0, 60, (70, 60, 110), (140, 100, 130)))
    ctx.fill()
    bricks(ctx, 0, 40, 520, 300, (135, 75, 55))
    bricks(ctx, 520, 20, 800, 300, (120, 70, 60))
    line(ctx, [(520, 20), (520, 300)], EDGE, 2)
    # The gin joint's door, lit from inside, and its sign.
    ctx.rectangle(600, 150, 90, 150)
    fill_stroke(ctx, (90, 60, 45), EDGE, 1.4)
    ctx.rectangle(608, 158, 74, 142)
    ctx.set_source(vertical_gradient(158, 300, (250, 210, 130), (210, 150, 80)))
    ctx.fill()
    rounded_rect(ctx, 590, 74, 110, 50, 8)
    fill_stroke(ctx, (50, 40, 60), EDGE, 1.4)
    text(ctx, "GIN", 645, 99, 30, (255, 120, 200), outline=(255, 200, 240, 110), outline_width=6)
    # The lit window the camera sits on, the fire escape above it.
    window(ctx, 382, 150, 76, 80, ((250, 220, 140), (230, 180, 100)), frame=(110, 90, 80), roofs=False)
    for y in (60, 120):
        line(ctx, [(340, y), (500, y)], (70, 70, 80), 4)
        for x in range(340, 501, 20):
            line(ctx, [(x, y), (x, y - 24)], (70, 70, 80), 1.5)
    line(ctx, [(350, 60), (350, 146)], (70, 70, 80), 3)
    line(ctx, [(372, 60), (372, 146)], (70, 70, 80), 3)
    for y in range(72, 146, 14):
        line(ctx, [(350, y), (372, y)], (70, 70, 80), 2)
    # The street lamp's pole and its light over the crates.
    line(ctx, [(40, 300), (40, 50), (70, 40)], (50, 55, 60), 5)
    ctx.arc(76, 48, 9, 0, math.pi)
    set_colour(ctx, (255, 240, 180))
    ctx.fill()
    ctx.move_to(76, 52)
    ctx.line_to(20, 300)
    ctx.line_to(230, 300)
    ctx.close_path()
    ctx.set_source(linear_gradient(0, 52, 0, 300, [(0, (255, 240, 180, 90)), (1, (255, 240, 180, 20))]))
    ctx.fill()
    crate(ctx, 100, 240, 70, 60)
    crate(ctx, 110, 182, 62, 58)
    # The ground: wet cobbles, a puddle, the bin.
    ctx.rectangle(0, 300, W, H - 300)
    ctx.set_source(vertical_gradient(300, H, (85, 85, 95), (60, 60, 70)))
    ctx.fill()
    for row, y in enumerate(range(306, H, 18)):
        for x in range(-20 + (row % 2) * 14, W, 28):
            rounded_rect(ctx, x, y, 24, 14, 5)
            set_colour(ctx, (95, 95, 108) if (x + row) % 3 else (78, 78, 90))
            ctx.fill()
    line(ctx, [(0, 300), (W, 300)], EDGE, 2)
    ellipse(ctx, 430, 380, 70, 16)
    ctx.set_source(linear_gradient(360, 0, 500, 0, [(0, (120, 110, 150)), (1, (170, 130, 170))]))
    ctx.fill()
    rounded_rect(ctx, 210, 230, 110, 80, 4)
    fill_with(ctx, vertical_gradient(230, 310, (70, 110, 85), (45, 75, 60)), EDGE, 1.4)
    rounded_rect(ctx, 204, 222, 122, 12, 3)
    fill_stroke(ctx, (80, 125, 95), EDGE, 1.2)
    for x in (730, 760):
        ctx.rectangle(x, 250, 24, 50)
        fill_stroke(ctx, (130, 135, 140), EDGE, 1.2)
