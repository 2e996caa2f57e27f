"""What every screen shares: the transitions' fade and circle pictures, the
cursors, and the game-wide strings (window title, number delimiter, the quit
confirmation)."""
import math

from .shapes import outlined_polygon, solid

SCREEN_WIDTH, SCREEN_HEIGHT = 800, 600
BLACK = (0, 0, 0, 255)

# The arrow of both cursors, its tip on the hot spot (0, 0).
ARROW = [(0, 0), (0, 23), (6, 17), (10, 26), (14, 24), (10, 16), (17, 16)]


def circle_shrink(radius):
    """Black with a clear disc in the middle: the circle transition shrinks it
    about its centre, and black bars fill the rest of the screen. The disc
    fits the picture's height, so that it stays round as it shrinks."""
    cx, cy = SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2

    def pixel(x, y):
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        # A one-pixel soft edge.
        alpha = int(round(255 * min(1.0, max(0.0, d - radius + 0.5))))
        return (0, 0, 0, alpha)
    return pixel


def build(assets):
    # The fade image covers the whole screen: transitions fade through it,
    # screens darken with it, and bars take their size from it.
    assets.png("ui/common/bg/fade", SCREEN_WIDTH, SCREEN_HEIGHT, solid(BLACK))
    assets.png("ui/common/bg/transition_circle_shrink", SCREEN_WIDTH, SCREEN_HEIGHT,
               circle_shrink(SCREEN_HEIGHT / 2))
    arrow = outlined_polygon(ARROW, (255, 255, 255, 255), BLACK)
    assets.png("ui/common/cursors/genericcursorsoftware", 32, 32, arrow)
    assets.png("ui/common/cursors/genericcursorhardware", 32, 32, arrow)

    assets.string("windowtitle", "Odette Hollis")
    # Between groups of three digits of scores: 12,500.
    assets.string("mil_delimiter", ",")
    # The game's title, as the window's.
    assets.string("quit_question", "<center>Leave %windowtitle%?</center>")
    assets.string("quit_yes", "Yes")
    assets.string("quit_no", "No")
