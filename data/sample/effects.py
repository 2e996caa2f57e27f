"""The particle effects' pictures (their scripts are written by hand beside
them in assets/fx): the sparks of the sample effect and the sparkle of the
game's emitters."""
import math

from .shapes import radial_alpha


def sparkle(size):
    """A white glint: a soft core with four thin rays along the axes."""
    c = (size - 1) / 2

    def pixel(x, y):
        dx, dy = abs(x - c), abs(y - c)
        core = max(0.0, 1 - math.hypot(dx, dy) / (size / 4))
        rays = max(max(0.0, 1 - dx / (size / 2)) * max(0.0, 1 - dy),
                   max(0.0, 1 - dy / (size / 2)) * max(0.0, 1 - dx))
        return (255, 250, 225, int(255 * min(1.0, core + rays)))
    return pixel


def build(assets):
    assets.png("fx/spark", 8, 8, radial_alpha((255, 255, 255), 3.5, 3.5, 4.5))
    assets.png("fx/sparkle", 16, 16, sparkle(16))
