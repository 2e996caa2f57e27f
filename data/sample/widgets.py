"""The shared game widgets: the speech and tutorial bubbles' tiles, the
tutorial buttons, the arrow pointer, the sparkles, the picture popup's
border and the tutorial question's dialog, the sounds the bubbles and
popups play (each a tone of its own, so that tests can tell them apart),
and the strings of the prompt layer, its popups and the question.

A bubble is tiled from three pictures of one tile each: the middle (the
fill), the side (the top edge; the bubble turns it for the other edges)
and the corner (the top-left; the bubble mirrors it for the others), each
with a shadow of the same shape."""
import math

from .shapes import framed, solid

TILE = 32
# The outline of a bubble: the fill runs into the edge tiles for FILL pixels,
# then OUTLINE pixels of line; the rest of the edge tile is clear.
FILL, OUTLINE = 6, 2
SHADOW = (0, 0, 0, 90)
CLEAR = (0, 0, 0, 0)


def edge(fill, line):
    """The top edge: clear above, the line, then fill down to the middle."""
    def pixel(x, y):
        inside = TILE - y - 0.5
        if inside < FILL:
            return fill
        if inside < FILL + OUTLINE:
            return line
        return CLEAR
    return pixel


def corner(fill, line):
    """The top-left corner: a quarter disc about the tile's bottom-right."""
    def pixel(x, y):
        d = math.hypot(TILE - x - 0.5, TILE - y - 0.5)
        if d < FILL:
            return fill
        if d < FILL + OUTLINE:
            return line
        return CLEAR
    return pixel


def bubble_tiles(assets, prefix, fill, line):
    folder = "ui/common/bubbles/" + prefix
    assets.png(folder + "_middle", TILE, TILE, solid(fill))
    assets.png(folder + "_side", TILE, TILE, edge(fill, line))
    assets.png(folder + "_corner", TILE, TILE, corner(fill, line))
    assets.png(folder + "_middle_shadow", TILE, TILE, solid(SHADOW))
    assets.png(folder + "_side_shadow", TILE, TILE, edge(SHADOW, SHADOW))
    assets.png(folder + "_corner_shadow", TILE, TILE, corner(SHADOW, SHADOW))


def strip_animation(assets, name, frames, width, height, strip_pixel, reg, script):
    """An animation whose picture is name.png itself, drawn as one strip by
    strip_pixel(x, y)."""
    assets.animation(name, frames, width, height, lambda i, x, y: strip_pixel(i * width + x, y), picture=name,
                     reg=reg, script=script)


def pointer(frames, width, height):
    """A downward arrow, its tip at the bottom centre, bobbing over the frames."""
    def pixel(x, y):
        frame, fx = divmod(x, width)
        lift = int(round(4 * (1 - math.cos(2 * math.pi * frame / frames)) / 2))
        cx, tip = width / 2, height - 1 - lift
        top = tip - 30
        if y > tip or y < top:
            return CLEAR
        if y >= tip - 14:
            half = (tip - y) * 0.9  # the head
        else:
            half = 5  # the shaft
        d = abs(fx + 0.5 - cx)
        if d > half:
            return CLEAR
        return (250, 200, 40, 255) if d < half - 1.5 else (120, 60, 10, 255)
    return pixel


def star(frames, size, colour):
    """A four-pointed star growing and fading back over the frames."""
    def pixel(x, y):
        frame, fx = divmod(x, size)
        phase = math.sin(math.pi * (frame + 1) / (frames + 1))
        dx, dy = abs(fx + 0.5 - size / 2), abs(y + 0.5 - size / 2)
        reach = phase * size / 2
        glow = max(0.0, 1 - (dx * dy) / (reach * 2 + 1) - max(dx, dy) / (reach + 1))
        return colour + (int(255 * min(1.0, glow * 1.5)),)
    return pixel


BUTTON_WIDTH, BUTTON_HEIGHT = 96, 32
LOOP = "function DoAnim() delay(%d); while true do frames{%s} end end"
ONCE = "function DoAnim() delay(%d); frames{%s} end"


def numbers(count):
    return ",".join(str(i) for i in range(1, count + 1))


STRINGS = [
    # The tutorial popup's buttons and caption.
    ("yes", "Yes"),
    ("no", "No"),
    ("tut_click_anywhere", "Click anywhere to continue"),
    # The tutorial question (scripts/tutorialquestion.lua) as the sample asks it.
    ("tut_question_header", "<center>Tutorial</center>"),
    ("tut_question_body", "<center>Would you like Odette to show you around?</center>"),
]

# Bubble and popup sounds: (name, tone). The popup sound is the longest, a
# soft chime; the clicks are short.
SOUNDS = [
    ("audio/sound/popup", 0.25, "sine 1320", 0.15),
    ("audio/sound/click_generic", 0.06, "sine 850", 0.02),
    ("audio/sound/click_select1", 0.06, "sine 1100", 0.02),
]


def build(assets):
    bubble_tiles(assets, "bubble", (255, 255, 255, 255), (30, 30, 40, 255))
    bubble_tiles(assets, "tutbubble", (255, 244, 200, 255), (120, 80, 30, 255))

    buttons = "ui/common/buttons/"
    assets.png(buttons + "buttonup", BUTTON_WIDTH, BUTTON_HEIGHT,
               framed(BUTTON_WIDTH, BUTTON_HEIGHT, (230, 200, 130, 255), (120, 80, 30, 255)))
    assets.png(buttons + "buttonrollover", BUTTON_WIDTH, BUTTON_HEIGHT,
               framed(BUTTON_WIDTH, BUTTON_HEIGHT, (250, 225, 160, 255), (120, 80, 30, 255)))
    assets.png(buttons + "buttondown", BUTTON_WIDTH, BUTTON_HEIGHT,
               framed(BUTTON_WIDTH, BUTTON_HEIGHT, (190, 150, 80, 255), (120, 80, 30, 255)))

    # The arrow's tip sits on the point it shows; it loops, so that a held
    # arrow keeps bobbing.
    frames = 8
    name = "ui/hiddenobject/pointeranim/pointeranim"
    strip_animation(assets, name, frames, 40, 48, pointer(frames, 40, 48), (20, 47), LOOP % (60, numbers(frames)))
    frames = 6
    name = "ui/anim/sparkle/sparkle"
    strip_animation(assets, name, frames, 48, 48, star(frames, 48, (255, 250, 200)), (24, 24),
                    ONCE % (50, numbers(frames)))
    # The camera flash is placed by its top-left corner, 100 pixels up and
    # left of the spot it marks.
    name = "minigames/equipment/common/camerasparkle"
    strip_animation(assets, name, frames, 200, 200, star(frames, 200, (255, 255, 255)), (0, 0),
                    ONCE % (50, numbers(frames)))

    # The picture popup's border: a wooden frame around a 400 x 300 picture.
    assets.png("ui/hiddenobject/popup/border", 420, 320, framed(420, 320, CLEAR, (110, 70, 35, 255), 10))

    # The tutorial question's dialog, a framed sheet of the tutorial bubble's colours.
    assets.png("ui/common/popup/tutorialquestion", 400, 220,
               framed(400, 220, (255, 244, 200, 255), (120, 80, 30, 255), 3))

    for name, seconds, synth, fade_out in SOUNDS:
        assets.tone(name, seconds, synth, fade_out)
    for label, text in STRINGS:
        assets.string(label, text)
