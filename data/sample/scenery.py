"""The story flow's own pictures, painted with cairo: the newsroom at night
behind the story scenes (ui/story/bg_office), Nadia, who brings Odette the
story (ui/story/nadia), the hub's board of rooms (ui/roomhub/nightdesk/bg),
the city map (ui/map/bg_city) and its two places' badges.

The heads-up display covers the screen from y 488 down (its shoulders from
452 at the sides): what a scene needs the player to see lies above that."""
import math

from .paint import (INK, ellipse, fill_stroke, fill_with, line, polygon, radial_gradient, rounded_rect, set_colour,
                    shade, text, vertical_gradient)
from .stills import skyline

W, H = 800, 600


# ---- the newsroom at night ---------------------------------------------------------------

def desk(ctx, x, y, width, lit):
    """A newsroom desk seen from the front with a typewriter, papers and a
    green-shaded lamp, lit or dark."""
    ctx.rectangle(x, y, width, 16)
    fill_stroke(ctx, (120, 78, 45), INK, 2)
    ctx.rectangle(x + 10, y + 16, width - 20, 70)
    fill_with(ctx, vertical_gradient(y + 16, y + 86, (100, 64, 38), (70, 44, 26)), INK, 2)
    for k in range(2):
        ctx.rectangle(x + width - 70, y + 24 + 30 * k, 50, 24)
        fill_stroke(ctx, (112, 72, 42), INK, 1.2)
        line(ctx, [(x + width - 52, y + 36 + 30 * k), (x + width - 38, y + 36 + 30 * k)], (220, 190, 110), 2.5)
    # The typewriter and its sheet.
    rounded_rect(ctx, x + 30, y - 34, 80, 36, 6)
    fill_with(ctx, vertical_gradient(y - 34, y + 2, (70, 70, 78), (35, 35, 40)), INK, 1.5)
    ctx.rectangle(x + 46, y - 56, 48, 26)
    fill_stroke(ctx, (245, 240, 225), (120, 110, 90), 1.2)
    for r in range(3):
        line(ctx, [(x + 52, y - 50 + 7 * r), (x + 86, y - 50 + 7 * r)], (90, 90, 100), 1.3)
    # Papers and the lamp.
    ctx.save()
    ctx.translate(x + 150, y - 4)
    ctx.rotate(-0.12)
    ctx.rectangle(-22, -6, 44, 8)
    fill_stroke(ctx, (240, 234, 214), (120, 110, 90), 1)
    ctx.restore()
    lamp_x = x + width - 46
    line(ctx, [(lamp_x, y), (lamp_x, y - 40), (lamp_x - 18, y - 62)], (60, 60, 60), 3)
    if lit:
        ctx.move_to(lamp_x - 40, y - 40)
        ctx.line_to(lamp_x - 90, y)
        ctx.line_to(lamp_x + 20, y)
        ctx.close_path()
        ctx.set_source(radial_gradient(lamp_x - 30, y - 50, 80, [(0, (255, 230, 150, 150)), (1, (255, 230, 150, 0))]))
        ctx.fill()
    polygon(ctx, [(lamp_x - 40, y - 58), (lamp_x - 6, y - 74), (lamp_x + 2, y - 60), (lamp_x - 30, y - 44)])
    fill_stroke(ctx, (40, 110, 70), INK, 1.5)


def story_room(ctx):
    """The newsroom at night: the back wall with its tall windows on the
    city, the clock at half past eleven, two desks, one still lit."""
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(vertical_gradient(0, 330, (88, 72, 70), (66, 54, 54)))
    ctx.fill()
    for wx in (40, 300, 560):
        ctx.rectangle(wx, 50, 200, 220)
        set_colour(ctx, (25, 28, 55))
        ctx.fill()
        ctx.save()
        ctx.rectangle(wx, 50, 200, 220)
        ctx.clip()
        skyline(ctx, 270, (45, 45, 80), wx // 40, (240, 205, 120), 0.35)
        ctx.restore()
        ctx.rectangle(wx, 50, 200, 220)
        set_colour(ctx, (130, 100, 70))
        ctx.set_line_width(8)
        ctx.stroke()
        line(ctx, [(wx + 100, 50), (wx + 100, 270)], (130, 100, 70), 5)
        line(ctx, [(wx, 160), (wx + 200, 160)], (130, 100, 70), 5)
    # The clock between the windows.
    ctx.arc(530, 160, 18, 0, 2 * math.pi)
    fill_stroke(ctx, (240, 236, 220), INK, 2.5)
    line(ctx, [(530, 160), (530, 146)], INK, 2)
    line(ctx, [(530, 160), (522, 166)], INK, 2.5)
    # Wainscot and floor.
    ctx.rectangle(0, 300, W, 60)
    fill_with(ctx, vertical_gradient(300, 360, (110, 75, 48), (90, 60, 38)), (60, 40, 25), 2)
    for px in range(0, W, 80):
        ctx.rectangle(px + 8, 308, 64, 44)
        set_colour(ctx, (100, 68, 43))
        ctx.fill()
    ctx.rectangle(0, 360, W, H - 360)
    ctx.set_source(vertical_gradient(360, H, (70, 55, 45), (45, 35, 30)))
    ctx.fill()
    for fy in range(380, H, 26):
        line(ctx, [(0, fy), (W, fy)], (58, 45, 37), 1.2)
    desk(ctx, 30, 400, 250, False)
    desk(ctx, 520, 410, 250, True)


def nadia(ctx):
    """Nadia, head and shoulders: black bob, a red scarf, a grey coat."""
    skin, hair, coat, scarf = (232, 190, 160), (30, 25, 30), (110, 110, 120), (190, 40, 50)
    ctx.move_to(8, 240)
    ctx.curve_to(10, 180, 40, 160, 80, 158)
    ctx.curve_to(120, 160, 150, 180, 152, 240)
    ctx.close_path()
    fill_with(ctx, vertical_gradient(158, 240, coat, shade(coat, 0.7)), INK, 2)
    line(ctx, [(80, 175), (80, 240)], shade(coat, 0.6), 2)
    # The hair behind the head, the neck, the face.
    ctx.move_to(34, 80)
    ctx.curve_to(28, 130, 36, 150, 52, 152)
    ctx.line_to(108, 152)
    ctx.curve_to(124, 150, 132, 130, 126, 80)
    ctx.close_path()
    fill_stroke(ctx, hair, INK, 1.5)
    ctx.rectangle(66, 120, 28, 40)
    fill_stroke(ctx, shade(skin, 0.92), INK, 1.5)
    ellipse(ctx, 80, 92, 36, 46)
    fill_stroke(ctx, skin, INK, 2)
    # The scarf over the collar.
    ctx.move_to(46, 160)
    ctx.curve_to(60, 150, 100, 150, 114, 160)
    ctx.curve_to(100, 176, 60, 176, 46, 160)
    fill_stroke(ctx, scarf, INK, 1.5)
    polygon(ctx, [(92, 168), (108, 166), (104, 210), (90, 206)])
    fill_stroke(ctx, shade(scarf, 0.85), INK, 1.5)
    # Eyes, brows, nose, mouth.
    for ex in (66, 94):
        ellipse(ctx, ex, 88, 6, 4)
        fill_stroke(ctx, (250, 250, 245), INK, 1)
        ctx.arc(ex, 88, 2.5, 0, 2 * math.pi)
        set_colour(ctx, (60, 40, 30))
        ctx.fill()
        line(ctx, [(ex - 8, 78), (ex + 7, 76)], hair, 2.5)
    line(ctx, [(80, 92), (77, 106), (82, 108)], (170, 120, 100), 1.5)
    ctx.move_to(70, 118)
    ctx.curve_to(76, 122, 84, 122, 90, 118)
    set_colour(ctx, (170, 50, 60))
    ctx.set_line_width(3)
    ctx.stroke()
    # The fringe of the bob.
    ctx.move_to(42, 92)
    ctx.curve_to(40, 44, 120, 44, 118, 92)
    ctx.curve_to(104, 64, 60, 62, 42, 92)
    fill_stroke(ctx, hair, INK, 1.5)


# ---- the hub's board -------------------------------------------------------------------

def hub_board(ctx):
    """The night desk's wall: a cork board where the rooms are pinned, under
    the paper's name; the rest of the newsroom below."""
    story_room(ctx)
    ctx.rectangle(0, 0, W, H)
    set_colour(ctx, (0, 0, 0, 90))
    ctx.fill()
    rounded_rect(ctx, 14, 36, 772, 410, 10)
    fill_with(ctx, vertical_gradient(36, 446, (190, 140, 90), (165, 118, 74)), (90, 60, 35), 6)
    # The cork's speckle, the same on every run.
    for k in range(600):
        x = 24 + (k * 97) % 752
        y = 46 + (k * 57) % 390
        ctx.arc(x, y, 1.2 + (k % 3) * 0.5, 0, 2 * math.pi)
        set_colour(ctx, (140, 98, 58) if k % 2 else (205, 160, 110))
        ctx.fill()
    rounded_rect(ctx, 290, 4, 220, 30, 6)
    fill_stroke(ctx, (245, 240, 225), (90, 60, 35), 2)
    text(ctx, "THE NIGHT DESK", 400, 19, 17, (40, 30, 25), face="DejaVu Serif")


# ---- the city map ------------------------------------------------------------------------

def river(ctx):
    """The river's outline, along the bottom right."""
    ctx.move_to(W, 250)
    ctx.curve_to(700, 300, 640, 420, 520, 470)
    ctx.curve_to(420, 510, 300, 520, 0, 540)
    ctx.line_to(0, H)
    ctx.line_to(W, H)
    ctx.close_path()


def city_hall(ctx, x, y):
    """City Hall: a domed front with columns, smoke rising from its roof."""
    for k, (dx, r) in enumerate(((6, 14), (-6, 18), (4, 22))):
        ctx.arc(x + dx, y - 58 - 22 * k, r, 0, 2 * math.pi)
        set_colour(ctx, (120, 120, 125, 150))
        ctx.fill()
    ctx.arc(x, y - 34, 18, math.pi, 2 * math.pi)
    fill_stroke(ctx, (200, 190, 170), INK, 1.5)
    ctx.rectangle(x - 40, y - 34, 80, 34)
    fill_stroke(ctx, (230, 222, 200), INK, 1.5)
    for cx in range(-30, 31, 15):
        line(ctx, [(x + cx, y - 30), (x + cx, y - 4)], (150, 140, 120), 3)
    polygon(ctx, [(x - 14, y - 46), (x - 6, y - 60), (x + 2, y - 48), (x + 10, y - 62), (x + 16, y - 46)])
    fill_stroke(ctx, (250, 150, 40), (200, 60, 20), 1.2)


def city_map(ctx):
    """A street map of the city: blocks between streets, the park, City
    Hall with smoke over it, the river and the harbour's piers, street
    names."""
    ctx.rectangle(0, 0, W, H)
    set_colour(ctx, (236, 226, 200))
    ctx.fill()
    # Blocks between the streets: a grid, the park a block of green.
    for bx in range(20, 780, 130):
        for by in range(20, 520, 110):
            park = (bx, by) == (410, 130)
            rounded_rect(ctx, bx, by, 110, 90, 6)
            fill_stroke(ctx, (150, 190, 120) if park else (214, 202, 176), (180, 168, 140), 1.5)
            if park:
                for tx, ty in ((440, 160), (480, 190), (500, 150)):
                    ctx.arc(tx, ty, 9, 0, 2 * math.pi)
                    fill_stroke(ctx, (90, 150, 80), (60, 110, 55), 1)
    # The main streets, and their names.
    for y in (125, 345):
        line(ctx, [(0, y), (W, y)], (250, 246, 236), 10)
    for x in (145, 535):
        line(ctx, [(x, 0), (x, 520)], (250, 246, 236), 10)
    # The river over the blocks by its banks, the piers of the harbour.
    river(ctx)
    fill_stroke(ctx, (150, 190, 215), (110, 150, 180), 3)
    for k, px in enumerate((610, 670, 730)):
        ctx.rectangle(px, 400 - 26 * k, 16, 56)
        fill_stroke(ctx, (180, 170, 150), INK, 1.2)
    text(ctx, "MAIN STREET", 330, 125, 11, (120, 110, 90), bold=False)
    text(ctx, "HARBOUR ROAD", 330, 345, 11, (120, 110, 90), bold=False)
    text(ctx, "HARBOUR", 610, 470, 14, (70, 110, 140))
    text(ctx, "CITY PARK", 465, 210, 10, (60, 100, 50))
    city_hall(ctx, 675, 230)
    text(ctx, "CITY HALL", 675, 242, 10, (90, 60, 40))
    # The compass rose on the right, below the corner's button.
    for angle, length in ((0, 22), (math.pi / 2, 14), (math.pi, 14), (1.5 * math.pi, 14)):
        line(ctx, [(762, 86), (762 + length * math.sin(angle), 86 - length * math.cos(angle))], (120, 110, 90), 2)
    text(ctx, "N", 762, 54, 11, (120, 110, 90))


def building_badge(colour):
    """The newsroom's badge: a round plate of its colour, the paper's
    building with its sign."""
    def draw(ctx):
        ctx.arc(32, 32, 30, 0, 2 * math.pi)
        fill_stroke(ctx, colour, INK, 2.5)
        ctx.rectangle(19, 22, 26, 28)
        fill_stroke(ctx, (245, 240, 228), INK, 1.5)
        for wy in (28, 36):
            for wx in (23, 30, 37):
                ctx.rectangle(wx, wy, 4, 5)
                set_colour(ctx, INK)
                ctx.fill()
        ctx.rectangle(28, 43, 8, 7)
        set_colour(ctx, INK)
        ctx.fill()
        rounded_rect(ctx, 15, 13, 34, 10, 2)
        fill_stroke(ctx, (40, 30, 30), INK, 1)
        text(ctx, "NEWS", 32, 18, 7, (255, 230, 200))
    return draw


def paper_badge(colour):
    """The end of the day's badge: a round plate of its colour, the day's
    paper folded under a moon."""
    def draw(ctx):
        ctx.arc(32, 32, 30, 0, 2 * math.pi)
        fill_stroke(ctx, colour, INK, 2.5)
        polygon(ctx, [(16, 30), (44, 26), (48, 46), (20, 50)])
        fill_stroke(ctx, (245, 240, 228), INK, 1.5)
        for r in range(3):
            line(ctx, [(21, 35 + 4 * r), (42, 32 + 4 * r)], (90, 90, 90), 1.4)
        ctx.arc(44, 16, 7, 0, 2 * math.pi)
        ctx.arc_negative(47, 14, 6, 2 * math.pi, 0)
        set_colour(ctx, (255, 240, 170))
        ctx.fill()
    return draw
