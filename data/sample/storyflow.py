"""The story flow and the menus: the full main menu (background, buttons,
the background movie's 13 clips), the player choice, options, credits and
the developer menu; the sample chapter's levels (the introduction, the
chapter card, a front page, two story scenes, the city map with its bubbles
and icons, a room hub with its room buttons, the closing cut-scene) with
their pictures, music, typewriter sounds, voice clips and strings."""
import math
import re

from . import paint, scenery, stills
from .shapes import framed, solid

CLEAR = (0, 0, 0, 0)
SCREEN_WIDTH, SCREEN_HEIGHT = 800, 600

# The menu's gradient is the sample background's, so that its top edge
# keeps its colour; the movie shows through a window on the right.
MOVIE_WINDOW = (500, 150, 740, 330)
MOVIE_SIZE = (640, 420)
# The chapter's hub of rooms: its board (chapter.py places the rooms on it).
HUB_BOARD = "ui/roomhub/nightdesk/bg"
CLIP_COUNT = 13
# Each clip of the movie is one picture held this long: the menu draws a
# frame only when its picture changes, so the clips' pace is its frame rate.
CLIP_HOLD_MS = 500


def menu_background(x, y):
    left, top, right, bottom = MOVIE_WINDOW
    if left <= x < right and top <= y < bottom:
        return CLEAR
    if left - 6 <= x < right + 6 and top - 6 <= y < bottom + 6:
        return (235, 225, 200, 255)
    t = y / (SCREEN_HEIGHT - 1)
    return (int(20 + 20 * t), int(40 + 80 * t), int(90 + 40 * t), 255)


def clip_colour(index):
    """Each clip of the background movie in a colour of its own."""
    return (60 + 12 * index, 150 - 6 * index, 200 - 10 * index, 255)


def paper(x, y):
    """A front page: paper with a black headline bar and grey columns."""
    if 40 <= x < 520 and 30 <= y < 36:
        return (30, 30, 30, 255)
    if 40 <= x < 520 and 140 <= y < 400 and (x - 40) % 160 < 140 and (y // 6) % 2:
        return (150, 150, 150, 255)
    return (235, 230, 215, 255)


# Strings: the menus, then the sample chapter.
MENU_STRINGS = [
    ("play_game", "Play"), ("change_profile", "Change player"), ("highscore", "Hi-scores"),
    ("options", "Options"), ("help_help", "Help"), ("quit", "Quit"),
    ("mainmenu_welcome", "Hello, %1%!"), ("welcome_back", "Welcome back"),
    ("welcome_new", "Your first day at the paper"),
    ("welcome", "Welcome! Make a player to begin."), ("mainmenu_newplayer", "New player"),
    ("mainmenu_changeplayer", "Players"),
    ("chooseplayer_title", "<center>Who is playing?</center>"), ("chooseplayer_prompt", "Your name"),
    ("chooseplayer_create", "Create"), ("chooseplayer_ok", "OK"),
    ("options_title", "<center>Options</center>"), ("options_sfx", "Effects"), ("options_music", "Music"),
    ("options_voice", "Voices"), ("options_mute", "Mute"), ("options_fullscreen", "Full screen"),
    ("options_done", "Done"), ("credits_back", "Back"), ("demo_instruction", "Developer menu: pick a level"),
    ("help_title", "How to play"),
    ("help_text", "Make a player with New player, then press Play.<br>"
     "Story scenes go on by themselves; a click goes on at once.<br>"
     "On the map and in the newsroom, click a place or a room; a done room turns grey.<br>"
     "Hidden-object scenes: find and click each thing the list at the bottom names. "
     "The bulb at the bottom left shows one once it is lit.<br>"
     "When you hear footsteps, switch the light off before the guard opens the door.<br>"
     "Puzzles: the line at the bottom says what to do; Skip, top right, gives up after a while.<br>"
     "Menu pauses the game; Journal shows what you have found."),
]
STORY_STRINGS = [
    ("chapter01_title", "Chapter One"), ("chapter01_subtitle", "The Night Desk"),
    ("news_front01_headline", "CITY HALL ABLAZE"), ("news_front01_byline", "by Odette Hollis"),
    ("dia_meet01_hello", "Odette? I have a story for you."), ("dia_meet01_reply", "I am listening."),
    ("dia_meet02_warning", "Be careful who you ask."), ("dia_meet02_reply", "I always am."),
    ("story_instruction", "Click to go on"), ("story_skip", "Skip"), ("map_mainmenu", "Main menu"),
    ("skip_story_confirmation", "<center>Skip this conversation?</center>"),
    ("map_newsroom", "Newsroom"), ("map_tally", "End of day"), ("map_instruction", "Choose where to go"),
    ("thought_map_city_00", "Where should I start?"), ("thought_map_city_01", "That is all for today."),
    ("hub_instruction", "Pick a room"), ("roomhub_exit", "Leave"),
    ("hub_instruction_done", "Every room is done: Leave"),
    ("roomhub_tip_archive", "The archive"), ("roomhub_tip_darkroom", "The darkroom"),
]

# The music is quiet (about -46 dB), below what the end-to-end tests count
# as sound, so that the effects and voices stand out in a capture.
QUIET = " vol 0.005"
SOUNDS = [
    ("audio/music/mainmenu_bgm", 2.0, "sine 220" + QUIET, 0.5),
    ("audio/music/subwaystation_ambientloop", 2.0, "brownnoise" + QUIET, 0.5),
    ("audio/music/credit_bgm_loop", 2.0, "sine 330" + QUIET, 0.5),
    ("audio/music/chapter01_bgm", 2.0, "sine 262" + QUIET, 0.5),
    ("audio/music/musicslidercue", 0.5, "sine 392", 0.2),
    ("audio/sound/playbutton", 0.15, "sine 523", 0.05),
    ("audio/sound/quitbutton", 0.15, "sine 330", 0.05),
    ("audio/voice/odette_hollis/dia_g_v_ialreadytoldcops_v_03", 0.5, "triangle 300", 0.1),
    # The story's voice clips; the first lasts exactly one second.
    ("audio/voice/story/dia_meet01_v01", 1.0, "triangle 200", 0.1),
    ("audio/voice/story/dia_meet02_v01", 0.6, "triangle 240", 0.1),
]

# A story step goes on by itself after its longest voice clip. The sample
# has no voices: each story line has a clip of silence as long as the line
# takes to read (a second and 60 ms a character, mark-up left out), named
# after its label, which its steps play first ("audio/voice/story/" + label).
STORY_LINES = ("dia_meet01_hello", "dia_meet01_reply", "dia_meet02_warning", "dia_meet02_reply")
READING_MS, READING_MS_PER_CHARACTER = 1000, 60


def reading_seconds(text):
    return (READING_MS + READING_MS_PER_CHARACTER * len(re.sub("<[^>]*>", "", text))) / 1000


def story_line_voices():
    texts = dict(STORY_STRINGS)
    return [("audio/voice/story/" + label, reading_seconds(texts[label]), "sine 200 vol 0", 0)
            for label in STORY_LINES]


CREDITS = """[Odette Hollis]

Story | The night desk
Pictures | Made by the sample generator
Sounds | Made by sox

[Thanks]
Everyone at the paper
"""


PLANK_W, PLANK_H = 230, 26


def plank(face):
    """A menu plank: a board of the face's colour (flat: tests read it) with
    a little grain."""
    def draw(ctx):
        paint.rounded_rect(ctx, 1, 1, PLANK_W - 2, PLANK_H - 2, 4)
        paint.fill_stroke(ctx, face, (110, 90, 70), 2)
        for y, x0, x1 in ((8, 20, 90), (17, 130, 210), (12, 150, 190)):
            paint.line(ctx, [(x0, y), (x1, y)], paint.shade(face, 0.85), 1)
    return draw


def build_menus(assets):
    assets.png("ui/mainmenu/bg_mainmenu", SCREEN_WIDTH, SCREEN_HEIGHT, menu_background)
    # Planks as tall as their labels' lines, and still apart: the tilted
    # buttons' centre lines are 27.8 pixels apart.
    for state, face in (("up", (235, 225, 200)), ("over", (255, 245, 205)), ("down", (200, 185, 150))):
        assets.picture("ui/mainmenu/mainmenu_button_" + state, PLANK_W, PLANK_H, plank(face))
    for i in range(CLIP_COUNT):
        colour = clip_colour(i)
        assets.animation("ui/mainmenu/mmmovie%02d" % (i + 1), 1, MOVIE_SIZE[0], MOVIE_SIZE[1],
                         lambda frame, x, y, colour=colour: colour,
                         script="function DoAnim() delay(%d); frames{1} end" % CLIP_HOLD_MS)
    assets.text("credits/credits.txt", CREDITS)


def build_story(assets):
    assets.picture("ui/cutscenes/intro01", SCREEN_WIDTH, SCREEN_HEIGHT, stills.intro)
    assets.picture("ui/cutscenes/outro01", SCREEN_WIDTH, SCREEN_HEIGHT, stills.outro)
    assets.png("ui/newspapers/front01", 560, 420, paper)
    assets.picture("ui/story/bg_office", SCREEN_WIDTH, SCREEN_HEIGHT, scenery.story_room)
    assets.picture("ui/story/nadia", 160, 240, scenery.nadia)
    assets.picture(HUB_BOARD, SCREEN_WIDTH, SCREEN_HEIGHT, scenery.hub_board)
    assets.picture("ui/map/bg_city", SCREEN_WIDTH, SCREEN_HEIGHT, scenery.city_map)
    # The places' badges: lighter under the pointer, darker pressed, grey
    # once done.
    for name, colour, badge in (("newsroom", (220, 60, 60), scenery.building_badge),
                                ("tally", (60, 90, 220), scenery.paper_badge)):
        for state, factor in (("up", 1.0), ("over", 1.15), ("down", 0.8)):
            lit = tuple(min(255, int(c * factor)) for c in colour)
            assets.picture("ui/map/icon_%s_%s" % (name, state), 64, 64, badge(lit))
        assets.picture("ui/map/icon_%s_disabled" % name, 64, 64, badge((128, 128, 128)))
    # The map's name labels: bubbles of 16-pixel tiles.
    bubble = (250, 245, 225, 255)
    assets.png("ui/common/bubbles/mapbubble_middle", 16, 16, solid(bubble))
    assets.png("ui/common/bubbles/mapbubble_side", 16, 16, lambda x, y: (90, 60, 70, 255) if y < 2 else bubble)
    assets.png("ui/common/bubbles/mapbubble_corner", 16, 16,
               lambda x, y: CLEAR if x + y < 3 else ((90, 60, 70, 255) if x < 2 or y < 2 else bubble))
    for room, colour in (("archive", (200, 170, 60, 255)), ("darkroom", (150, 40, 40, 255))):
        for state, fill in (("up", colour), ("over", (255, 230, 120, 255)), ("down", (120, 100, 40, 255)),
                            ("disabled", (110, 110, 110, 255))):
            assets.png("ui/roomhub/%s_%s" % (room, state), 120, 90, framed(120, 90, fill, (20, 20, 20, 255), 3))
    for i in range(1, 6):
        assets.tone("audio/sound/typewriter_type%d" % i, 0.04, "square %d" % (900 + 150 * i), 0.02)


def build(assets):
    build_menus(assets)
    build_story(assets)
    for name, seconds, synth, fade in SOUNDS + story_line_voices():
        assets.tone(name, seconds, synth, fade)
    for label, text in MENU_STRINGS + STORY_STRINGS:
        assets.string(label, text)
