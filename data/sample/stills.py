"""The cut-scenes' still pictures (800 x 600), painted with cairo: what a
player sees where a cut-scene's movie cannot play.

- intro01: dusk over the city in purple, the newspaper's building lit up,
  Odette walking to it under a street lamp;
- snc_nightdesk01: the night desk in the lamp's amber light, the telephone
  ringing beside the typewriter;
- outro01: morning in blue, the new paper stacked at a kiosk, its headline
  the front page's."""
import math

from .paint import (INK, ellipse, fill_stroke, fill_with, line, polygon, radial_gradient, rounded_rect, set_colour,
                    shade, text, vertical_gradient)

W, H = 800, 600


def skyline(ctx, base, colour, seed, lit, tallest=0.45):
    """A row of buildings standing on base, some windows lit."""
    x, k = -10, seed
    while x < W:
        width = 40 + (k * 37) % 60
        height = H * (0.12 + ((k * 53) % 100) / 100 * tallest)
        ctx.rectangle(x, base - height, width, height)
        set_colour(ctx, shade(colour, 0.9 + 0.1 * (k % 2)))
        ctx.fill()
        if lit:
            for wy in range(int(base - height) + 10, int(base) - 8, 16):
                for wx in range(int(x) + 6, int(x + width) - 8, 12):
                    if (wx * 7 + wy * 3 + k) % 5 == 0:
                        ctx.rectangle(wx, wy, 5, 7)
                        set_colour(ctx, lit)
                        ctx.fill()
        x += width + 2
        k += 1


def woman(ctx, x, y, scale, colour):
    """Odette from behind: hat, coat and bag, walking."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(scale, scale)
    ellipse(ctx, 0, -96, 20, 5)
    set_colour(ctx, colour)
    ctx.fill()
    ctx.arc(0, -86, 9, 0, 2 * math.pi)
    ctx.fill()
    ctx.move_to(-8, -100)
    ctx.curve_to(-8, -112, 8, -112, 8, -100)
    ctx.fill()
    ctx.move_to(-12, -76)
    ctx.curve_to(-18, -40, -20, -20, -16, -18)
    ctx.line_to(16, -18)
    ctx.curve_to(20, -20, 18, -40, 12, -76)
    ctx.close_path()
    ctx.fill()
    line(ctx, [(-6, -20), (-10, 0)], colour, 5)
    line(ctx, [(6, -20), (12, -2)], colour, 5)
    rounded_rect(ctx, 12, -52, 14, 12, 2)
    ctx.fill()
    ctx.restore()


def street_lamp(ctx, x, base, top, glow):
    ctx.rectangle(x - 3, top, 6, base - top)
    set_colour(ctx, (30, 20, 40))
    ctx.fill()
    ctx.arc(x, top, 26 * 5, 0, 2 * math.pi)
    ctx.set_source(radial_gradient(x, top, 130, [(0, glow + (120,)), (1, glow + (0,))]))
    ctx.fill()
    polygon(ctx, [(x - 12, top - 6), (x + 12, top - 6), (x + 8, top + 8), (x - 8, top + 8)])
    fill_stroke(ctx, glow, (30, 20, 40), 2)


def sky(ctx, top, horizon, body):
    """The sky from the top down to the horizon's colour at y 420, and its
    sun or moon: (x, y, radius, colour)."""
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(vertical_gradient(0, 420, top, horizon))
    ctx.fill()
    x, y, radius, colour = body
    ctx.arc(x, y, radius, 0, 2 * math.pi)
    set_colour(ctx, colour)
    ctx.fill()


def intro(ctx):
    sky(ctx, (60, 20, 80), (200, 70, 150), (640, 110, 34, (250, 220, 230)))
    skyline(ctx, 440, (110, 40, 110), 3, (250, 200, 140), 0.5)
    # The newspaper's building in the middle, its sign lit.
    ctx.rectangle(300, 150, 200, 290)
    set_colour(ctx, (90, 30, 95))
    ctx.fill()
    for wy in range(180, 420, 30):
        for wx in range(318, 490, 28):
            ctx.rectangle(wx, wy, 14, 18)
            set_colour(ctx, (255, 210, 130) if (wx + wy) % 3 else (150, 70, 140))
            ctx.fill()
    rounded_rect(ctx, 320, 112, 160, 40, 4)
    fill_stroke(ctx, (40, 15, 50), (255, 170, 220), 3)
    text(ctx, "NEWS", 400, 132, 28, (255, 190, 230))
    ctx.rectangle(0, 440, W, H - 440)
    ctx.set_source(vertical_gradient(440, H, (70, 30, 80), (30, 15, 40)))
    ctx.fill()
    street_lamp(ctx, 180, 520, 330, (255, 200, 170))
    woman(ctx, 300, 540, 1.1, (25, 10, 35))


def night_desk(ctx):
    ctx.rectangle(0, 0, W, H)
    set_colour(ctx, (60, 40, 20))
    ctx.fill()
    # The window on the night city behind the desk.
    ctx.rectangle(470, 60, 260, 220)
    set_colour(ctx, (30, 30, 60))
    ctx.fill()
    ctx.save()
    ctx.rectangle(470, 60, 260, 220)
    ctx.clip()
    skyline(ctx, 280, (50, 45, 80), 5, (240, 200, 110), 0.3)
    ctx.restore()
    ctx.rectangle(470, 60, 260, 220)
    set_colour(ctx, (110, 80, 45))
    ctx.set_line_width(10)
    ctx.stroke()
    line(ctx, [(600, 60), (600, 280)], (110, 80, 45), 8)
    # The lamp's pool of light.
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(radial_gradient(300, 380, 420, [(0, (255, 200, 90, 200)), (0.5, (230, 170, 40, 90)),
                                                  (1, (230, 170, 40, 0))]))
    ctx.fill()
    # The desk top, the typewriter, the papers, the telephone, the lamp.
    polygon(ctx, [(0, 400), (W, 400), (W, H), (0, H)])
    ctx.set_source(vertical_gradient(400, H, (150, 95, 45), (90, 55, 25)))
    ctx.fill()
    line(ctx, [(0, 400), (W, 400)], (70, 45, 20), 3)
    for dx, angle in ((80, -0.2), (130, 0.1)):
        ctx.save()
        ctx.translate(dx, 470)
        ctx.rotate(angle)
        ctx.rectangle(-45, -30, 90, 60)
        fill_stroke(ctx, (245, 238, 215), (120, 100, 70), 1.5)
        for r in range(6):
            line(ctx, [(-35, -20 + 8 * r), (30, -20 + 8 * r)], (150, 140, 120), 1.5)
        ctx.restore()
    rounded_rect(ctx, 230, 330, 180, 110, 12)
    fill_with(ctx, vertical_gradient(330, 440, (70, 70, 75), (30, 30, 35)), INK, 3)
    ctx.rectangle(260, 250, 120, 90)
    fill_stroke(ctx, (250, 248, 235), (120, 110, 90), 2)
    for r in range(4):
        line(ctx, [(272, 268 + 14 * r), (360 - 20 * (r % 2), 268 + 14 * r)], (60, 60, 70), 2)
    for r in range(3):
        for c in range(8):
            ctx.arc(256 + 18 * c + 6 * r, 380 + 16 * r, 6, 0, 2 * math.pi)
            fill_stroke(ctx, (225, 220, 205), INK, 1.5)
    # The telephone, ringing.
    rounded_rect(ctx, 520, 420, 130, 60, 14)
    fill_with(ctx, vertical_gradient(420, 480, (50, 50, 55), (15, 15, 20)), INK, 2)
    ctx.arc(585, 452, 20, 0, 2 * math.pi)
    fill_stroke(ctx, (220, 215, 200), INK, 2)
    ctx.move_to(515, 410)
    ctx.curve_to(540, 385, 630, 385, 655, 410)
    set_colour(ctx, (25, 25, 30))
    ctx.set_line_width(18)
    ctx.stroke()
    for k, radius in enumerate((30, 44, 58)):
        ctx.arc(585, 400, radius + 40, -2.3, -0.85)
        set_colour(ctx, (255, 230, 150, 220 - 50 * k))
        ctx.set_line_width(4)
        ctx.stroke()
    ellipse(ctx, 130, 405, 50, 12)
    fill_stroke(ctx, (40, 80, 50), INK, 2)
    line(ctx, [(130, 400), (150, 300), (190, 250)], (40, 80, 50), 8)
    polygon(ctx, [(150, 220), (240, 240), (230, 290), (160, 280)])
    fill_stroke(ctx, (40, 90, 55), INK, 2)


def outro(ctx):
    sky(ctx, (60, 160, 200), (230, 220, 180), (150, 380, 60, (255, 235, 170)))
    skyline(ctx, 420, (70, 110, 150), 9, None, 0.45)
    ctx.rectangle(0, 420, W, H - 420)
    ctx.set_source(vertical_gradient(420, H, (150, 150, 150), (100, 100, 105)))
    ctx.fill()
    # The kiosk and the stack of the day's paper on its counter.
    ctx.rectangle(360, 240, 340, 240)
    fill_with(ctx, vertical_gradient(240, 480, (60, 120, 80), (40, 85, 55)), INK, 3)
    polygon(ctx, [(340, 240), (720, 240), (700, 200), (360, 200)])
    fill_stroke(ctx, (200, 60, 50), INK, 3)
    text(ctx, "NEWS", 530, 221, 26, (255, 245, 220))
    rounded_rect(ctx, 380, 300, 300, 90, 3)
    fill_stroke(ctx, (30, 60, 40), INK, 2)
    for k in range(5):
        rounded_rect(ctx, 410, 370 - 7 * k, 240, 12, 2)
        fill_stroke(ctx, (240, 236, 222), (120, 115, 100), 1.5)
    ctx.save()
    ctx.translate(530, 330)
    ctx.rotate(-0.04)
    ctx.rectangle(-120, -46, 240, 60)
    fill_stroke(ctx, (245, 242, 228), (120, 115, 100), 1.5)
    text(ctx, "CITY HALL ABLAZE", 0, -26, 24, (25, 25, 25), max_width=220, face="DejaVu Serif")
    for r in range(2):
        line(ctx, [(-105, -4 + 8 * r), (105, -4 + 8 * r)], (150, 145, 130), 2)
    ctx.restore()
    for x in (380, 680):
        ctx.rectangle(x - 5, 480, 10, 50)
        set_colour(ctx, (40, 85, 55))
        ctx.fill()
