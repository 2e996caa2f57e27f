"""The sample screen (screens/sample.lua) and its dialog: background,
picture, buttons, radios, slider, edit field, their sounds and strings."""
from .shapes import framed, solid


def background(x, y):
    t = y / 599
    return (int(20 + 20 * t), int(40 + 80 * t), int(90 + 40 * t), 255)


# The dialogs' panels, each at its dialog's size (screens/styles.lua: Panel).
PANELS = ((500, 500), (560, 440), (360, 160), (360, 280), (400, 200), (280, 200))
SMALL_BUTTON = (110, 32)


def panel(width, height):
    """The sample background's gradient in a light frame, so that a dialog
    stands apart from the screen under it."""
    def pixel(x, y):
        if x < 3 or y < 3 or x >= width - 3 or y >= height - 3:
            return (230, 230, 240, 255)
        t = y / (height - 1)
        return (int(30 + 20 * t), int(50 + 70 * t), int(100 + 40 * t), 255)
    return pixel


def picture(x, y):
    dx, dy = x - 80, y - 60
    if dx * dx + dy * dy < 45 * 45:
        return (220, 40, 40, 255)
    return (250, 210, 60, 255)


def radio(fill, dot):
    def pixel(x, y):
        dx, dy = x - 12, y - 12
        d = dx * dx + dy * dy
        if dot and d < 5 * 5:
            return (30, 30, 30, 255)
        if d < 11 * 11:
            return fill
        return (0, 0, 0, 0)
    return pixel


STRINGS = [
    ("sample_title", "<center><b>Sample screen</b></center>"),
    ("sample_intro", "Type a <i>name</i>, drag the <u>slider</u> and press the buttons."),
    ("sample_name_label", "Name:"),
    ("sample_town_label", "Town:"),
    ("sample_volume_label", "Volume:"),
    ("sample_choice_label", "Colour:"),
    ("sample_red", "Red"),
    ("sample_blue", "Blue"),
    ("sample_hello_button", "Say hello"),
    ("sample_hello", "Hello, %1%!"),
    ("sample_choose_button", "Choose..."),
    ("sample_chosen", "You chose %1%."),
    ("sample_mainmenu_button", "Main menu"),
    ("sample_quit_button", "Quit"),
    ("choose_title", "<center>Pick one</center>"),
    ("choose_green", "Green"),
    ("choose_gold", "Gold"),
]


def build(assets):
    assets.png("sample/background", 800, 600, background)
    assets.png("sample/picture", 160, 120, picture)
    assets.png("sample/button_up", 160, 40, framed(160, 40, (90, 90, 110, 255), (230, 230, 240, 255)))
    assets.png("sample/button_over", 160, 40, framed(160, 40, (120, 120, 150, 255), (255, 255, 255, 255)))
    assets.png("sample/button_down", 160, 40, framed(160, 40, (50, 50, 70, 255), (255, 255, 255, 255)))
    w, h = SMALL_BUTTON
    assets.png("sample/smallbutton_up", w, h, framed(w, h, (90, 90, 110, 255), (230, 230, 240, 255)))
    assets.png("sample/smallbutton_over", w, h, framed(w, h, (120, 120, 150, 255), (255, 255, 255, 255)))
    assets.png("sample/smallbutton_down", w, h, framed(w, h, (50, 50, 70, 255), (255, 255, 255, 255)))
    for w, h in PANELS:
        assets.png("sample/panel_%dx%d" % (w, h), w, h, panel(w, h))
    assets.png("sample/radio_off", 24, 24, radio((210, 210, 210, 255), False))
    assets.png("sample/radio_over", 24, 24, radio((240, 240, 240, 255), False))
    assets.png("sample/radio_down", 24, 24, radio((160, 160, 160, 255), True))
    assets.png("sample/radio_on", 24, 24, radio((210, 210, 210, 255), True))
    assets.png("sample/rail", 300, 8, solid((200, 200, 200, 255)))
    assets.png("sample/knob", 16, 28, solid((240, 120, 40, 255)))
    assets.png("sample/field", 300, 32, framed(300, 32, (250, 250, 250, 255), (40, 40, 40, 255), border=1))
    assets.tone("sample/click", 0.08, "sine 880", 0.03)
    assets.tone("sample/hover", 0.08, "sine 440", 0.03)
    for label, text in STRINGS:
        assets.string(label, text)
