"""Pixel functions shared by the families: each returns pixel(x, y) -> RGBA."""
import math


def solid(colour):
    return lambda x, y: colour


def framed(width, height, fill, edge, border=2):
    """A rectangle of fill with an edge of the given width."""
    def pixel(x, y):
        if x < border or y < border or x >= width - border or y >= height - border:
            return edge
        return fill
    return pixel


def radial_alpha(colour, cx, cy, radius):
    """colour whose alpha falls linearly from the centre to nothing at radius."""
    def pixel(x, y):
        d = math.hypot(x - cx, y - cy)
        return colour + (int(255 * max(0.0, 1 - d / radius)),)
    return pixel


def inside_polygon(points, x, y):
    """Whether the point lies inside the polygon (even-odd rule)."""
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def outlined_polygon(points, fill, edge):
    """The polygon's pixels in fill with a one-pixel edge; transparent outside."""
    def covered(x, y):
        return inside_polygon(points, x + 0.5, y + 0.5)

    def pixel(x, y):
        if not covered(x, y):
            return (0, 0, 0, 0)
        if all(covered(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            return fill
        return edge
    return pixel
