"""Drawing with cairo: pictures painted with anti-aliased paths and DejaVu
lettering, handed to the PNG writer as straight-alpha RGBA.

A picture is a function draw(ctx) that paints on a cairo context of the
picture's size (origin top-left, one unit a pixel). The helpers below are
the strokes every family shares: outlined shapes, gradients, lettering
that is shrunk until it fits its box. Output is the same on every run of
the same cairo and fonts (Debian 12: python3-cairo, fonts-dejavu-core)."""
import math
import subprocess
import sys

import cairo

INK = (0.12, 0.1, 0.09)
SANS = "DejaVu Sans"
SERIF = "DejaVu Serif"
_checked_fonts = []


def _check_fonts():
    """The lettering needs the DejaVu fonts: fontconfig would quietly stand
    in another face, and the pictures would differ from machine to machine."""
    if _checked_fonts:
        return
    try:
        found = subprocess.run(["fc-match", "-f", "%{family}", SANS], capture_output=True, text=True).stdout
    except OSError:
        found = ""
    if "DejaVu" not in found:
        raise SystemExit("make_sample_assets: the DejaVu fonts are needed for the lettering "
                         "(apt-get install fonts-dejavu-core)")
    _checked_fonts.append(True)


def render(width, height, draw):
    """The picture draw paints, as straight-alpha RGBA bytes, row by row."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surface)
    options = cairo.FontOptions()
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    options.set_hint_style(cairo.HINT_STYLE_NONE)
    options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(options)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    draw(ctx)
    surface.flush()
    return straight_rgba(surface, width, height)


def straight_rgba(surface, width, height):
    """cairo's premultiplied native-endian ARGB as straight RGBA bytes."""
    stride = surface.get_stride()
    data = bytes(surface.get_data())
    if stride != width * 4:
        data = b"".join(data[y * stride:y * stride + width * 4] for y in range(height))
    out = bytearray(len(data))
    b, g, r, a = (0, 1, 2, 3) if sys.byteorder == "little" else (3, 2, 1, 0)
    out[0::4], out[1::4], out[2::4], out[3::4] = data[r::4], data[g::4], data[b::4], data[a::4]
    alpha = out[3::4]
    # Only the partly covered pixels need their colour divided back out.
    for i, level in enumerate(alpha):
        if 0 < level < 255:
            at = 4 * i
            for c in range(3):
                out[at + c] = min(255, (out[at + c] * 255 + level // 2) // level)
    return bytes(out)


# ---- colours and paths -------------------------------------------------------------------

def rgb(colour):
    """A colour of 0..255 channels (alpha optional) as cairo's 0..1."""
    return tuple(c / 255.0 for c in colour)


def set_colour(ctx, colour):
    if max(colour) > 1:
        colour = rgb(colour)
    if len(colour) == 4:
        ctx.set_source_rgba(*colour)
    else:
        ctx.set_source_rgb(*colour)


def shade(colour, factor):
    """colour (0..255) lighter (factor > 1) or darker (< 1)."""
    if factor >= 1:
        return tuple(int(c + (255 - c) * (factor - 1)) for c in colour[:3])
    return tuple(int(c * factor) for c in colour[:3])


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def polygon(ctx, points):
    ctx.move_to(*points[0])
    for point in points[1:]:
        ctx.line_to(*point)
    ctx.close_path()


def fill_stroke(ctx, fill, line=INK, width=1.5):
    """Fills the current path and draws its outline (line None: no outline)."""
    set_colour(ctx, fill)
    fill_and_outline(ctx, line, width)


def fill_with(ctx, source, line=INK, width=1.5):
    """Fills the current path with a gradient (or any source) and outlines it."""
    ctx.set_source(source)
    fill_and_outline(ctx, line, width)


def fill_and_outline(ctx, line, width):
    if line is None:
        ctx.fill()
        return
    ctx.fill_preserve()
    set_colour(ctx, line)
    ctx.set_line_width(width)
    ctx.stroke()


def with_stops(gradient, stops):
    """The gradient with its colour stops: (offset, colour), alpha optional."""
    for at, colour in stops:
        if len(colour) == 4:
            gradient.add_color_stop_rgba(at, *rgb(colour))
        else:
            gradient.add_color_stop_rgb(at, *rgb(colour))
    return gradient


def vertical_gradient(y0, y1, top, bottom):
    return with_stops(cairo.LinearGradient(0, y0, 0, y1), [(0, top[:3]), (1, bottom[:3])])


def linear_gradient(x0, y0, x1, y1, stops):
    return with_stops(cairo.LinearGradient(x0, y0, x1, y1), stops)


def radial_gradient(cx, cy, radius, stops):
    return with_stops(cairo.RadialGradient(cx, cy, 0, cx, cy, radius), stops)


def inked_stroke(ctx, colour, width, edge=INK, edge_width=None):
    """Strokes the current path in colour over a wider stroke of ink: a wire,
    a rim or a handle with its outline."""
    set_colour(ctx, edge)
    ctx.set_line_width(edge_width if edge_width is not None else width + 2)
    ctx.stroke_preserve()
    set_colour(ctx, colour)
    ctx.set_line_width(width)
    ctx.stroke()


def line(ctx, points, colour=INK, width=1.5):
    ctx.move_to(*points[0])
    for point in points[1:]:
        ctx.line_to(*point)
    set_colour(ctx, colour)
    ctx.set_line_width(width)
    ctx.stroke()


# ---- lettering ---------------------------------------------------------------------------

def font(ctx, size, bold=True, face=SANS, italic=False):
    _check_fonts()
    ctx.select_font_face(face, cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)


def fitted_size(ctx, text, size, max_width, bold=True, face=SANS):
    """The largest size up to size at which text is at most max_width wide."""
    font(ctx, size, bold, face)
    width = ctx.text_extents(text).x_advance
    if max_width and width > max_width:
        size = size * max_width / width
        font(ctx, size, bold, face)
    return size


def text(ctx, words, cx, cy, size, colour=INK, bold=True, max_width=None, face=SANS, outline=None,
         outline_width=3.0):
    """words centred on (cx, cy) (the middle of its capitals), shrunk to
    max_width; outline, a colour, draws a halo under the letters."""
    fitted_size(ctx, words, size, max_width, bold, face)
    extents = ctx.text_extents(words)
    cap = ctx.text_extents("H").height
    x = cx - extents.x_advance / 2
    y = cy + cap / 2
    ctx.move_to(x, y)
    ctx.text_path(words)
    require_inside(ctx, words)
    if outline is not None:
        set_colour(ctx, outline)
        ctx.set_line_width(outline_width)
        ctx.stroke_preserve()
    set_colour(ctx, colour)
    ctx.fill()


def require_inside(ctx, words):
    """Stops the generator when the lettering's path runs off its picture: a
    text cut at the edge is no text a player can read."""
    x0, y0, x1, y1 = ctx.fill_extents()
    corners = [ctx.user_to_device(x, y) for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1))]
    surface = ctx.get_target()
    width, height = surface.get_width(), surface.get_height()
    if any(x < 0 or y < 0 or x > width or y > height for x, y in corners):
        raise SystemExit("make_sample_assets: the text %r runs off its %d x %d picture" % (words, width, height))

