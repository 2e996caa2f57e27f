"""The journal and the dossier: their backgrounds and page arrows, the frames
of icons, evidence and people, the pictures of the sample chapter's icons
(chapter 0: the persuasion game "plg_ChiefPruitt", the scene
"hog_ginjointalley01" and the torn photo "tpg_NewspaperAffair"), chapter 3's
evidence, every person's portrait, and the strings of
what the sample shows. Texts of entries that nothing shows are left out, so
the journal shows their ids."""
from . import shapes

# The people of the dossier in its order: key, name shown, the part of the
# string ids after "profile_" (the editor's are filed under his name), and
# the fact lines each chapter adds.
PEOPLE = (
    ("editor", "Bertram Hale", "bertram", {1: 2, 2: 1, 7: 1, 8: 1, 10: 1}),
    ("wendell", "Wendell Marsh", "wendell", {1: 2, 2: 2, 5: 2, 6: 2, 8: 2, 9: 1, 10: 1}),
    ("mayor", "Mayor Dorsey", "mayor", {2: 3, 4: 1, 5: 1, 6: 2, 8: 1, 9: 1, 11: 2}),
    ("united", "United Industries", "united", {2: 1, 3: 3, 6: 1, 7: 1, 8: 2, 9: 1}),
    ("keller", "Jeremy Keller", "keller", {3: 2, 5: 3, 6: 3, 7: 2, 9: 2}),
    ("duvazaz", "Vesper Duvazaz", "duvazaz", {4: 6, 5: 3, 6: 2, 7: 1}),
    ("nadia", "Nadia", "nadia", {4: 1, 5: 1, 8: 4, 10: 5}),
    ("director", "The Director", "director", {5: 4, 6: 2, 7: 3}),
    ("anton", "Victor Anton", "anton", {3: 2, 6: 1, 10: 2, 11: 2}),
    ("rosie", "Rosie Flint", "rosie", {6: 6, 7: 1, 8: 2}),
    ("chief", "Chief Pruitt", "chief", {6: 4, 11: 1}),
)

# A portrait's colour for each person, and the unknown face.
PORTRAIT_COLOURS = {
    "editor": (150, 90, 60), "wendell": (70, 110, 160), "mayor": (120, 40, 40), "united": (80, 80, 90),
    "keller": (60, 130, 90), "duvazaz": (170, 60, 130), "nadia": (200, 140, 60), "director": (90, 60, 140),
    "anton": (40, 150, 150), "rosie": (210, 80, 80), "chief": (50, 60, 120), "unknown": (110, 110, 110),
}

# Chapter 3's evidence and the colour of its picture.
EVIDENCE = (
    ("file_unitedindustries", "United Industries' file", (90, 110, 70)),
    ("file_victoranton", "Victor Anton's file", (110, 90, 70)),
    ("newspaperclippings01", "A clipping on the strike", (150, 150, 130)),
    ("newspaperclippings02", "A clipping on the fire", (140, 140, 150)),
    ("newspaperclippings03", "A clipping on the mayor", (130, 150, 140)),
    ("cabaretinlockeroom", "A cabaret bill in a locker", (170, 70, 90)),
    ("keytopd", "A key to the police department", (180, 160, 50)),
)

PAPER = (236, 226, 200, 255)
INK = (60, 45, 30, 255)
CHAPTER_TITLES = (
    "Chapter 0: A Torn Photograph", "Chapter 1: The Night Desk", "Chapter 2: The Family Man",
    "Chapter 3: Fight for Pride", "Chapter 4: The Duvazaz Affair", "Chapter 5: Love Letters",
    "Chapter 6: The Police Axed", "Chapter 7: The Final Shot", "Chapter 8: Old Reels",
    "Chapter 9: Brandt and Hadley", "Chapter 10: Duvazaz's Killer", "Chapter 11: The Crime Connection",
)


def journal_background(x, y):
    # Paper with a darker band under the score panel.
    if 500 <= y <= 600 and 250 <= x <= 610:
        return (222, 210, 180, 255)
    return PAPER


def arrow(side, fill):
    points = [(3, 14), (24, 3), (24, 25)] if side == "left" else [(25, 14), (4, 3), (4, 25)]
    return shapes.outlined_polygon(points, fill, INK)


def portrait(colour):
    # A head and shoulders on a light ground.
    def pixel(x, y):
        if (x - 48) ** 2 + (y - 38) ** 2 < 22 ** 2:
            return colour + (255,)
        if y > 64 and abs(x - 48) < 40 - (96 - y) // 3:
            return tuple(c // 2 for c in colour) + (255,)
        return (225, 220, 205, 255)
    return pixel


def picture(colour, width, height):
    # A block of colour with a lighter diagonal, so that a picture is told from a plain fill.
    light = tuple(min(255, c + 60) for c in colour) + (255,)

    def pixel(x, y):
        if abs(x * height - y * width) < 4 * width:
            return light
        return colour + (255,)
    return pixel


def build(assets):
    build_screens(assets)
    build_frames(assets)
    build_pictures(assets)
    build_strings(assets)


def build_screens(assets):
    assets.png("ui/recapscreen/bg", 800, 600, journal_background)
    assets.png("ui/recapscreen/profile_bg", 800, 600, shapes.solid((228, 218, 196, 255)))
    for side in ("left", "right"):
        for state, fill in (("up", (150, 120, 80, 255)), ("down", (100, 80, 50, 255)), ("over", (200, 160, 100, 255))):
            assets.png("ui/recapscreen/buttons/arrow_%s_%s" % (side, state), 28, 28, arrow(side, fill))


def build_frames(assets):
    # Each frame: its size; "up" a dark edge, "over" a bright one, around a light inside.
    frames = (
        ("ui/recapscreen/hog/frame", 104, 80),
        ("ui/recapscreen/hog/subway_frame", 104, 80),
        ("ui/recapscreen/minigames/frame_minigame", 72, 78),
        ("ui/recapscreen/minigames/frame_pd", 72, 78),
        ("ui/recapscreen/newspaper/frame_snc", 92, 72),
        ("ui/recapscreen/evidence/frame", 74, 56),
        ("ui/recapscreen/profile/frame", 108, 108),
    )
    for name, width, height in frames:
        assets.png(name + "_up", width, height, shapes.framed(width, height, (245, 240, 225, 255), INK, 4))
        assets.png(name + "_over", width, height, shapes.framed(width, height, (245, 240, 225, 255),
                                                                 (230, 150, 30, 255), 4))


def build_pictures(assets):
    # The sample chapter's icons, each its own colour.
    assets.png("ui/recapscreen/minigames/plg_chiefpruitt", 60, 66, picture((200, 60, 60), 60, 66))
    assets.png("ui/recapscreen/hog/hog_ginjointalley01", 92, 68, picture((60, 120, 200), 92, 68))
    assets.png("ui/recapscreen/minigames/tpg_newspaperaffair", 60, 66, picture((60, 160, 70), 60, 66))
    # The torn photo's popup picture.
    assets.png("ui/hiddenobject/popup/newspaperaffair", 240, 180, picture((230, 190, 50), 240, 180))
    for name, _, colour in EVIDENCE:
        assets.png("ui/recapscreen/evidence/" + name, 62, 44, picture(colour, 62, 44))
        assets.png("ui/hiddenobject/popup/" + name, 200, 150, picture(colour, 200, 150))
    for key, colour in PORTRAIT_COLOURS.items():
        assets.png("ui/recapscreen/profile/%s_up" % key, 96, 96, portrait(colour))


def build_strings(assets):
    for chapter, title in enumerate(CHAPTER_TITLES):
        assets.string("recap_chapter_%02d" % chapter, title)
    for label, text in (
            ("recap_hidden_object_scenes", "Scenes"), ("recap_mini_games", "Puzzles"),
            ("recap_profiles", "People"), ("recap_evidence", "Evidence"),
            ("recap_chapter_total", "Chapter time"), ("recap_activities_completed", "Completed"),
            ("recap_game_total", "Game time"), ("recap_chapter_completed", "Chapters done"),
            ("recap_of", "of"), ("recap_continue", "Continue"), ("recap_restart", "Restart"),
            ("profile_close", "Close")):
        assets.string(label, text)
    # The sample chapter's icons and its torn photo.
    assets.string("recap_desc_plg_chiefpruitt", "Talking the chief round")
    assets.string("recap_desc_hog_ginjointalley01", "The alley behind the gin joint")
    assets.string("recap_desc_tpg_newspaperaffair", "The torn newspaper photo")
    assets.string("evidence_sub_newspaperaffair", "A photograph torn from the morning paper")
    for name, text, _ in EVIDENCE:
        assets.string("evidence_desc_" + name, text)
        assets.string("evidence_sub_" + name, text + ", found in chapter 3")
    # People: the tooltips of those met by chapter 3 (the keller has none,
    # so his shows its id), and every dossier line.
    for key, name, _, _ in PEOPLE:
        if key in ("editor", "wendell", "mayor", "united", "anton"):
            assets.string("profile_desc_met_" + key, name)
    for key, name, ids, facts in PEOPLE:
        assets.string("profile_%s_name" % ids, name)
        assets.string("profile_%s_age" % ids, "Age: unknown" if key in ("united", "director") else "Age: 40")
        assets.string("profile_%s_job" % ids, "Seen in the %s file" % key)
        for chapter in sorted(facts):
            for k in range(1, facts[chapter] + 1):
                assets.string("profile_%s_%d_%d" % (ids, chapter, k), "%s, chapter %d, fact %d." % (name, chapter, k))
