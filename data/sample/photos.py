"""The photographs of the story, painted with cairo at any size and in any
tone: what a print, a torn picture or an evidence popup shows.

- harbour: the harbour at night, the crane and a ship under the moon, a
  man in a grey hat on the quay (the exposure's prints and its popup);
- diner: the mayor at a diner's table with the man in the grey hat (the
  photograph in Odette's safe);
- city_hall: City Hall on fire, as the paper printed it (the torn photo).

A scene is drawn in shades of one ink: tone(level) gives the colour of a
level from 0 (dark) to 1 (light), so the same scene makes a red print, a
blue one or a black and white one."""
import math

from .paint import ellipse, polygon, rounded_rect, set_colour

W0, H0 = 320, 240  # the size the scenes are drawn at, scaled to the picture's


def grey(level):
    return (int(20 + 225 * level),) * 3


def red_print(level):
    return (int(60 + 195 * level), int(10 + 70 * level * level), int(10 + 60 * level * level))


def blue_print(level):
    return (int(10 + 60 * level * level), int(30 + 120 * level), int(60 + 195 * level))


def sepia(level):
    return (int(40 + 210 * level), int(30 + 190 * level), int(20 + 150 * level))


def fill(ctx, tone, level):
    set_colour(ctx, tone(level))
    ctx.fill()


def figure(ctx, tone, x, y, scale, level, hat="trilby"):
    """A standing man seen from the front: coat, head and hat."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(scale, scale)
    polygon(ctx, [(-14, 0), (-10, -52), (10, -52), (14, 0)])
    fill(ctx, tone, level)
    ctx.arc(0, -60, 8, 0, 2 * math.pi)
    fill(ctx, tone, min(1, level + 0.35))
    if hat == "top":
        ctx.rectangle(-7, -86, 14, 20)
        fill(ctx, tone, 0.05)
        ctx.rectangle(-12, -68, 24, 3)
        fill(ctx, tone, 0.05)
    else:
        ellipse(ctx, 0, -66, 13, 3)
        fill(ctx, tone, level + 0.1)
        ctx.rectangle(-7, -74, 14, 8)
        fill(ctx, tone, level + 0.1)
    ctx.restore()


def scene(draw_scene):
    """A scene as a picture function of its size and tone, with a thin white
    border like a print's."""
    def picture(width, height, tone, border=True):
        def draw(ctx):
            if border:
                ctx.rectangle(0, 0, width, height)
                set_colour(ctx, (246, 244, 236))
                ctx.fill()
                inner = max(3, min(width, height) // 24)
                ctx.rectangle(inner, inner, width - 2 * inner, height - 2 * inner)
                ctx.clip()
                ctx.translate(inner, inner)
                ctx.scale((width - 2 * inner) / W0, (height - 2 * inner) / H0)
            else:
                ctx.scale(width / W0, height / H0)
            draw_scene(ctx, tone)
        return draw
    return picture


@scene
def harbour(ctx, tone):
    ctx.rectangle(0, 0, W0, H0)
    fill(ctx, tone, 0.18)
    ctx.arc(250, 50, 18, 0, 2 * math.pi)
    fill(ctx, tone, 0.95)
    # The crane, the ship, the water.
    for a, b in (((40, 170), (70, 40)), ((70, 40), (180, 60)), ((70, 40), (100, 170))):
        ctx.move_to(*a)
        ctx.line_to(*b)
        set_colour(ctx, tone(0.05))
        ctx.set_line_width(5)
        ctx.stroke()
    ctx.move_to(170, 60)
    ctx.line_to(170, 110)
    ctx.set_line_width(2)
    ctx.stroke()
    polygon(ctx, [(120, 150), (300, 150), (280, 175), (135, 175)])
    fill(ctx, tone, 0.08)
    ctx.rectangle(200, 120, 50, 30)
    fill(ctx, tone, 0.12)
    ctx.rectangle(0, 175, W0, 65)
    fill(ctx, tone, 0.3)
    for k in range(6):
        ctx.move_to(20 + 50 * k, 195 + (k % 2) * 14)
        ctx.line_to(50 + 50 * k, 195 + (k % 2) * 14)
        set_colour(ctx, tone(0.55))
        ctx.set_line_width(2)
        ctx.stroke()
    # The quay's lamp and the man under it.
    ctx.rectangle(28, 100, 4, 80)
    fill(ctx, tone, 0.05)
    ctx.arc(30, 100, 26, 0, 2 * math.pi)
    set_colour(ctx, tone(0.9) + (90,))
    ctx.fill()
    figure(ctx, tone, 56, 182, 0.9, 0.45)


@scene
def diner(ctx, tone):
    ctx.rectangle(0, 0, W0, H0)
    fill(ctx, tone, 0.7)
    # The window with the sign, the counter's stools.
    ctx.rectangle(20, 20, 280, 90)
    fill(ctx, tone, 0.85)
    for k in range(1, 4):
        ctx.rectangle(20 + 70 * k - 2, 20, 4, 90)
        fill(ctx, tone, 0.45)
    rounded_rect(ctx, 100, 30, 120, 26, 4)
    fill(ctx, tone, 0.3)
    # The table with two cups, the mayor (top hat) and the man in the grey hat.
    figure(ctx, tone, 105, 200, 1.3, 0.15, hat="top")
    figure(ctx, tone, 215, 200, 1.25, 0.5)
    ctx.rectangle(60, 170, 200, 14)
    fill(ctx, tone, 0.25)
    ctx.rectangle(80, 184, 10, 56)
    fill(ctx, tone, 0.25)
    ctx.rectangle(230, 184, 10, 56)
    fill(ctx, tone, 0.25)
    for cx in (130, 190):
        ctx.rectangle(cx - 7, 158, 14, 12)
        fill(ctx, tone, 0.95)
    # An envelope changing hands over the table.
    polygon(ctx, [(150, 140), (176, 136), (178, 152), (152, 156)])
    fill(ctx, tone, 1.0)


@scene
def city_hall(ctx, tone):
    ctx.rectangle(0, 0, W0, H0)
    fill(ctx, tone, 0.25)
    # Smoke, the building, its dome, flames in the windows.
    for k, (x, y, r) in enumerate(((170, 60, 50), (120, 40, 40), (220, 30, 45), (160, 20, 35))):
        ctx.arc(x, y, r, 0, 2 * math.pi)
        fill(ctx, tone, 0.45 + 0.08 * (k % 2))
    ctx.arc(160, 110, 36, math.pi, 2 * math.pi)
    fill(ctx, tone, 0.6)
    ctx.rectangle(60, 110, 200, 100)
    fill(ctx, tone, 0.7)
    polygon(ctx, [(50, 110), (270, 110), (160, 84)])
    fill(ctx, tone, 0.65)
    for k in range(6):
        ctx.rectangle(75 + 30 * k, 125, 10, 70)
        fill(ctx, tone, 0.85)
    for x, y in ((90, 150), (150, 140), (210, 160)):
        polygon(ctx, [(x - 10, y + 12), (x - 4, y - 10), (x + 2, y + 2), (x + 8, y - 14), (x + 12, y + 12)])
        fill(ctx, tone, 1.0)
    ctx.rectangle(0, 210, W0, 30)
    fill(ctx, tone, 0.35)
