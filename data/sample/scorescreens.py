"""The score screens (scripts/achievementmenu.lua, hiscore.lua, medals.lua,
scoretally.lua, summary.lua and the submission dialog): their pictures, the
spinning newspaper of the tally, the tally's own sounds as tones (its rows'
clicks are the hidden-object scenes' correct-click sounds), and their
strings."""
import math

from .shapes import framed, inside_polygon, solid

PAPER = (236, 228, 208, 255)
INK = (40, 36, 32, 255)

# The spinning newspaper: frames of a page that turns and grows until it
# lies straight at full size, the size of the front page's last frame.
SPIN_FRAMES = 12
SPIN_W, SPIN_H = 200, 150


def paper_background(x, y):
    t = y / 599
    return (int(214 - 30 * t), int(200 - 34 * t), int(170 - 40 * t), 255)


def summary_page(x, y):
    if x in (60, 61) or y % 20 == 0 and y > 80:
        return (170, 190, 210, 255)
    return PAPER


def newspaper_page(width, height):
    """A front page: a masthead band, ruled columns and a picture box;
    the tally lays its headlines over the blank bands."""
    columns = (width - 32 + 12) // 132

    def pixel(x, y):
        if x < 2 or y < 2 or x >= width - 2 or y >= height - 2:
            return INK
        if 10 <= y < 34:
            return (60, 56, 52, 255)
        if 110 <= y < 180 and x >= width - 150 and x < width - 16:
            return (150, 146, 140, 255)
        # Only whole columns, inside the margins.
        if y >= 220 and x >= 16 and (x - 16) % 132 < 120 and (x - 16) // 132 < columns and y % 8 == 0:
            return (150, 146, 140, 255)
        return PAPER
    return pixel


def spin_strip(x, y):
    frame, fx = divmod(x, SPIN_W)
    t = (frame + 1) / SPIN_FRAMES
    angle = (1 - t) * 2 * math.pi * 1.5
    # Turning pages stay small enough for their corners to fit the frame.
    size = 0.95 if frame == SPIN_FRAMES - 1 else 0.6
    half_w, half_h = 0.5 * SPIN_W * t * size, 0.5 * SPIN_H * t * size
    c, s = math.cos(angle), math.sin(angle)
    corners = [(SPIN_W / 2 + c * dx - s * dy, SPIN_H / 2 + s * dx + c * dy)
               for dx, dy in ((-half_w, -half_h), (half_w, -half_h), (half_w, half_h), (-half_w, half_h))]
    if not inside_polygon(corners, fx + 0.5, y + 0.5):
        return (0, 0, 0, 0)
    # The masthead turns with the page.
    ux = (c * (fx - SPIN_W / 2) + s * (y - SPIN_H / 2)) / max(half_w, 1)
    uy = (-s * (fx - SPIN_W / 2) + c * (y - SPIN_H / 2)) / max(half_h, 1)
    if -0.85 < uy < -0.6 and abs(ux) < 0.9:
        return (60, 56, 52, 255)
    return PAPER


def badge(x, y):
    d = math.hypot(x - 7.5, y - 7.5)
    if d < 5:
        return (230, 180, 40, 255)
    if d < 7:
        return (150, 100, 20, 255)
    return (0, 0, 0, 0)


def check(on):
    def pixel(x, y):
        if x < 2 or y < 2 or x >= 22 or y >= 22:
            return INK
        if on and 6 <= x < 18 and 6 <= y < 18:
            return (40, 120, 60, 255)
        return (250, 250, 245, 255)
    return pixel


MEDALS = [("odette-hollis_chapter%02d" % n, "Chapter %d closed" % n) for n in range(1, 12)] + [
    ("odette-hollis_halfbells", "Half of the bells"),
    ("odette-hollis_allbells", "Every bell"),
    ("odette-hollis_complete", "The whole story without a skip"),
    ("odette-hollis_odettehollis", "The whole story"),
]

STRINGS = [
    # The score tally.
    ("scoretally_time_taken", "Time taken"),
    ("scoretally_highest_combo", "Highest combo"),
    ("scoretally_batteries_remaining", "Batteries remaining"),
    ("scoretally_minigames_skipped", "Mini-games skipped"),
    ("scoretally_chapter_total", "Chapter total"),
    ("scoretally_chapters_completed", "Chapters completed"),
    ("scoretally_game_total", "Game total"),
    ("scoretally_of", "of"),
    ("scoretally_continue", "Continue"),
    ("scoretally_thought_chapter01", "My first front page. The editor will have to read it now."),
    ("scoretally_headline_chapter01", "FIRE AT THE HARBOUR"),
    ("scoretally_writer_chapter01", "by Odette Hollis"),
    ("scoretally_headline2_chapter01", "Council meets in secret"),
    ("scoretally_writer2_chapter01", "by our city desk"),
    # The summary.
    ("summary_statistics_title", "Statistics"),
    ("summary_bells_found", "Bells found"),
    ("summary_hints_used", "Hints used"),
    ("summary_puzzles_skipped", "Puzzles skipped"),
    ("summary_score_title", "Scores"),
    ("summary_chapter", "Chapter"),
    ("summary_total", "Total"),
    ("summary_quit", "Main menu"),
    # The achievements hub and the hi-score table.
    ("achievements_title", "Achievements"),
    ("achievements_hiscores", "High scores"),
    ("achievements_medals", "Medals"),
    ("achievements_back", "Back"),
    ("hiscore_title", "High scores"),
    ("gamemode1", "Story"),
    ("gamemode2", "Relaxed"),
    ("hiscore_local", "Your scores on this computer"),
    ("hiscore_topplayers", "The best players on this computer"),
    ("hiscore_global", "The best players everywhere"),
    ("hiscore_info", "Send your best score to see where it stands among every player's."),
    ("hiscore_eligible", "* This score has not been sent yet."),
    ("hiscore_server", "Talking to the high-score service..."),
    ("hiscore_congratulations", "Congratulations! Your score made the table."),
    ("hiscore_dnq", "Your score was sent, but it did not make the table."),
    ("yourrank", "Your rank: %1%"),
    ("hiscore_yourrankglobalinfo", "Send a score to find your rank."),
    ("hiscore_view", "Everyone's scores"),
    ("hiscore_viewlocal", "Your scores"),
    ("hiscore_submit", "Send score"),
    ("hiscore_back", "Back"),
    # The medals screen and the submission dialog.
    ("medals_title", "Medals"),
    ("medals_none", "No medal yet."),
    ("medals_to_submit", "Medals not sent yet: %1%"),
    ("medals_submit", "Send medals"),
    ("medals_back", "Back"),
    ("submit_title_score", "Send your score"),
    ("submit_title_medals", "Send your medals"),
    ("submit_name", "Name"),
    ("submit_account", "Account"),
    ("submit_password", "Password"),
    ("submit_remember", "Remember my account"),
    ("submit_send", "Send"),
    ("submit_cancel", "Cancel"),
    ("submit_ok", "OK"),
    ("submit_connecting", "Connecting..."),
    ("errorinvalidusername", "Please enter a name of plain letters, or an account and its password."),
    ("errornothingtosubmit", "There is nothing to send yet."),
] + [("medal_" + name, text) for name, text in MEDALS]


def build(assets):
    assets.png("scores/background", 800, 600, paper_background)
    assets.png("scores/summary", 800, 600, summary_page)
    assets.png("scores/panel", 300, 360, framed(300, 360, (250, 246, 236, 200), INK))
    assets.png("scores/panel_small", 300, 200, framed(300, 200, (250, 246, 236, 200), INK))
    assets.png("scores/dialog", 460, 340, framed(460, 340, PAPER, INK, 3))
    assets.png("scores/field", 260, 32, framed(260, 32, (255, 255, 255, 255), INK))
    assets.png("scores/button_up", 160, 40, framed(160, 40, (70, 60, 50, 255), (200, 190, 170, 255)))
    assets.png("scores/button_over", 160, 40, framed(160, 40, (100, 86, 70, 255), (255, 250, 230, 255)))
    assets.png("scores/button_down", 160, 40, framed(160, 40, (40, 34, 28, 255), (255, 250, 230, 255)))
    assets.png("scores/arrow_up", 32, 32, framed(32, 32, (70, 60, 50, 255), (200, 190, 170, 255)))
    assets.png("scores/arrow_over", 32, 32, framed(32, 32, (100, 86, 70, 255), (255, 250, 230, 255)))
    assets.png("scores/arrow_down", 32, 32, framed(32, 32, (40, 34, 28, 255), (255, 250, 230, 255)))
    assets.png("scores/badge", 16, 16, badge)
    assets.png("scores/check_off", 24, 24, check(False))
    assets.png("scores/check_on", 24, 24, check(True))
    assets.png("scores/papers/chapter01", 420, 300, newspaper_page(420, 300))
    spin = "cutscenes/animations/newspaper/spinningnewspaper"
    assets.animation(spin, SPIN_FRAMES, SPIN_W, SPIN_H, lambda i, x, y: spin_strip(i * SPIN_W + x, y), picture=spin)

    assets.tone("audio/sound/score_tally_loop", 4.5, "sine 523", 0.2)
    assets.tone("audio/sound/score_tally_result", 0.8, "sine 880", 0.5)
    assets.tone("audio/sound/spinheadline", 0.7, "sine 300-900", 0.2)
    assets.tone("audio/sound/cancel", 0.3, "square 220", 0.1)

    for label, text in STRINGS:
        assets.string(label, text)
