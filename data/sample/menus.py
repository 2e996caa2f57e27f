"""The menus' strings: the first main menu (Play, and the button to the
engine's sample screen) and the pause dialog."""


def build(assets):
    assets.string("mainmenu_play", "Play")
    assets.string("mainmenu_widgets", "Widgets")
    assets.string("pause_question", "<center>Paused</center>")
    assets.string("pause_resume", "Resume")
    assets.string("pause_options", "Options")
