"""The journal and the dossier: their backgrounds and page arrows, the frames
of icons, evidence and people, the pictures of the sample chapter's icons
(chapter 0: the persuasion game "plg_ChiefPruitt", the scene
"hog_ginjointalley01" and the torn photo "tpg_NewspaperAffair"), chapter 3's
evidence, every person's portrait, and the strings of
what the sample shows. Texts of entries that nothing shows are left out, so
the journal shows their ids."""
import math

from . import paint, photos, roomcards, shapes, things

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

# Chapter 3's evidence: its text, and what its picture shows (the kind of
# thing and the words on it).
EVIDENCE = (
    ("file_unitedindustries", "United Industries' file", ("file", "UNITED INDUSTRIES")),
    ("file_victoranton", "Victor Anton's file", ("file", "VICTOR ANTON")),
    ("newspaperclippings01", "A clipping on the strike", ("clipping", "STRIKE AT THE DOCKS")),
    ("newspaperclippings02", "A clipping on the fire", ("clipping", "CITY HALL ABLAZE")),
    ("newspaperclippings03", "A clipping on the mayor", ("clipping", "MAYOR DENIES ALL")),
    ("cabaretinlockeroom", "A cabaret bill in a locker", ("bill", "CABARET")),
    ("keytopd", "A key to the police department", ("key", "POLICE DEPT.")),
)
# The evidence pictures are drawn at this size and scaled to the popup's
# and the icon's.
EVIDENCE_W, EVIDENCE_H = 200, 150

PAPER = (236, 226, 200, 255)
INK = (60, 45, 30, 255)
CHAPTER_TITLES = (
    "Chapter 0: A Torn Photograph", "Chapter 1: The Night Desk", "Chapter 2: The Family Man",
    "Chapter 3: Fight for Pride", "Chapter 4: The Duvazaz Affair", "Chapter 5: Love Letters",
    "Chapter 6: The Police Axed", "Chapter 7: The Final Shot", "Chapter 8: Old Reels",
    "Chapter 9: Brandt and Hadley", "Chapter 10: Duvazaz's Killer", "Chapter 11: The Crime Connection",
)


# Every level icon the journal lists, by chapter (the builders of
# game/journal/recapchapters.cpp), so that each page finds its pictures.
LEVELS = (
    ("plg_ChiefPruitt", "hog_ginjointalley01", "tpg_NewspaperAffair"),
    ("hog_odettelivingroomclean00", "hog_odettelivingroomclean01", "hog_odettebathroomclean01", "hog_subwaycar01",
     "hog_editorsoffice01", "hog_editorsoffice02", "wsg_Wendell", "swg_Breakfast"),
    ("hog_archiveroom01", "plg_HotDogGuy", "hog_hotdogstand01", "hog_wendellsoffice01", "hog_subwaycar02",
     "hog_mayorsoffice01", "wsg_Mayor", "plg_MayorDorsey01", "hog_wendellsoffice02", "mag_Typewriter",
     "swg_FamilyMan", "hlg_FamilyMan"),
    ("hog_archiveroom02", "hog_subwaycar03", "hog_lockerroom01", "wsg_Eddie", "hog_editorsoffice03", "pd3_01",
     "swg_FightforPride", "hlg_FightforPride"),
    ("hog_wendellsoffice03a", "plg_Duvazaz", "hog_wendellsoffice03", "mag_Camera", "hog_subwaycar04",
     "hog_vesperbedroom01", "hog_sanitariumoffice01", "hog_mayorsoffice02", "pd3_02", "swg_DuvazazAffair",
     "hlg_DuvazazAffair"),
    ("hog_subwaycar05", "plg_Nurse", "hog_sanitariumoffice02", "hog_nadiasroom01", "wsg_Brandt", "hog_penthouse01",
     "tpg_DuvazazLoveLetter", "hog_lockerroom02", "hog_wendellsoffice03b"),
    ("hog_subwaycar06", "hog_ginjointalley02", "plg_Anton", "plg_Rosie", "hog_ginjoint01", "hog_ginjointstoreroom01",
     "hog_policechiefoffice01", "tpg_ResignationLetter", "wsg_PoliceChief", "hog_jail01", "pd3_04",
     "swg_PoliceAxed", "hlg_PoliceAxed"),
    ("hog_hotdogstand02", "hog_subwaycar07", "hog_penthouse02", "hog_vesperbedroom02", "hog_jail02", "plg_Hadley",
     "hog_ginjoint02", "hog_ginjointdressingroom01", "hog_ginjointstoreroom02", "swg_FinalShot", "hlg_FinalShot"),
    ("hog_subwaycar08", "hog_nadiasroom02", "hog_sanitariumoffice03", "mag_Projector", "hog_sanitariumoffice03a",
     "hog_mayorsoffice03", "tpg_NadiaLoveLetter", "hog_mayorssafe01", "hog_industriesmainoffice01", "pd3_05",
     "hog_odettelivingroomclean02"),
    ("hog_subwaycar09", "hog_ginjointdressingroom02", "hog_policechiefoffice02", "hog_jail03", "hog_wendellsoffice04",
     "hog_wendellsoffice04a", "swg_BrandtHadley", "hlg_BrandtHadley"),
    ("hog_editorsoffice04", "hog_archiveroom03", "hog_subwaycar10", "hog_odettelivingroommess01", "plg_RosieShot",
     "swg_DuvazazsKiller", "hlg_DuvazazsKiller"),
    ("hog_subwaycar11", "hog_industriesmainoffice02", "hog_industriesship01", "plg_Mayor", "hog_industriesship02",
     "swg_CrimeConnection", "hlg_CrimeConnection"),
)

# The places of the hidden-object scenes, as the icons name them, and the
# colour of their cards (Odette's flat and the editor's office those of
# their rooms in the hub), so that two scenes' icons are told apart.
PLACES = {
    "archiveroom": ("Archive", (150, 130, 100)), "editorsoffice": ("Editor's office", (80, 160, 200)),
    "ginjoint": ("Gin joint", (150, 70, 90)), "ginjointalley": ("The alley", (60, 120, 200)),
    "ginjointdressingroom": ("Dressing room", (190, 110, 150)), "ginjointstoreroom": ("Store room", (130, 110, 80)),
    "hotdogstand": ("Hot dog stand", (210, 150, 60)), "industriesmainoffice": ("Industries", (110, 120, 130)),
    "industriesship": ("The ship", (70, 110, 150)), "jail": ("Jail", (120, 120, 120)),
    "lockerroom": ("Locker room", (90, 140, 110)), "mayorsoffice": ("Mayor's office", (170, 80, 70)),
    "mayorssafe": ("Mayor's safe", (140, 120, 60)), "nadiasroom": ("Nadia's room", (190, 90, 110)),
    "odettebathroomclean": ("Odette's flat", (200, 80, 60)), "odettelivingroomclean": ("Odette's flat", (200, 80, 60)),
    "odettelivingroommess": ("Odette's flat", (200, 80, 60)), "penthouse": ("Penthouse", (170, 150, 90)),
    "policechiefoffice": ("Police chief", (60, 80, 140)), "sanitariumoffice": ("Sanitarium", (140, 170, 160)),
    "subwaycar": ("Subway car", (100, 140, 90)), "vesperbedroom": ("Vesper's room", (160, 90, 160)),
    "wendellsoffice": ("Wendell's office", (110, 90, 160)),
}
PLACE_UNKNOWN = (120, 150, 190)
# Icon sizes inside their frames, by the level code's prefix.
HOG_ICON, GAME_ICON, PAPER_ICON = (92, 68), (60, 66), (80, 60)


def hog_icon_name(code):
    """The picture every variant of a scene shares (RecapView's rule): the
    code without its last two characters when it ends in a digit, else
    without three, and "01" after it."""
    code = code.lower()
    return (code[:-2] if code[-1].isdigit() else code[:-3]) + "01"


def place_of(code):
    """(name, card colour) of a scene's place."""
    name = hog_icon_name(code)[4:-2]
    return PLACES.get(name, (name.title(), PLACE_UNKNOWN))


def game_name(code):
    """A mini-game's subject, from its code: "Typewriter", "Family Man"."""
    name = code[4:]
    if code.startswith("pd3_"):
        return "Exposure " + name.lstrip("0")
    words, word = [], ""
    for c in name:
        if c.isupper() and word:
            words.append(word)
            word = c
        else:
            word += c
    words.append(word)
    return " ".join(words)


def icon_picture(code):
    """(picture name, width, height, draw) of a level's icon: a card of its
    kind's colour with the kind's picture (the hub's, roomcards.py) and its
    place or subject written under it."""
    prefix = code[:4]
    if prefix == "hog_":
        name, (w, h) = "ui/recapscreen/hog/" + hog_icon_name(code), HOG_ICON
        (caption, colour), kind = place_of(code), "hog_"
    elif prefix == "hlg_":
        name, (w, h) = "ui/recapscreen/newspaper/" + code.lower(), PAPER_ICON
        kind, caption, colour = "hlg_", game_name(code), (235, 230, 215)
    else:
        name, (w, h) = "ui/recapscreen/minigames/" + code.lower(), GAME_ICON
        kind, caption, colour = prefix, game_name(code), {"plg_": (150, 110, 80), "wsg_": (70, 180, 180),
                                                          "swg_": (200, 110, 160), "mag_": (200, 190, 80),
                                                          "tpg_": (90, 160, 90), "pd3_": (220, 140, 60)}[prefix]

    def draw(ctx):
        paint.rounded_rect(ctx, 1, 1, w - 2, h - 2, 5)
        paint.fill_with(ctx, paint.vertical_gradient(0, h, paint.shade(colour, 1.15), paint.shade(colour, 0.85)),
                        INK[:3], 1.5)
        ctx.save()
        # The kinds' pictures span about 90 pixels of the card's width.
        scale = min((h - 16) / (roomcards.CARD_H - roomcards.LABEL_H), (w - 8) / 90)
        ctx.translate(w / 2, (h - 14) / 2)
        ctx.scale(scale, scale)
        roomcards.KINDS[kind](ctx, 0, 0)
        ctx.restore()
        paint.rounded_rect(ctx, 3, h - 15, w - 6, 12, 3)
        paint.fill_stroke(ctx, (252, 250, 240), INK[:3], 1)
        paint.text(ctx, caption, w / 2, h - 9, 8, INK[:3], max_width=w - 10)
    return name, w, h, draw


def level_icons():
    """Each icon picture once (the variants of a scene share theirs)."""
    seen, icons = set(), []
    for chapter in LEVELS:
        for code in chapter:
            icon = icon_picture(code)
            if icon[0] not in seen:
                seen.add(icon[0])
                icons.append(icon)
    return icons


# The chapter's own levels, whose tooltips chapter.py writes.
DESCRIBED_ELSEWHERE = ("hog_odettelivingroomclean00", "hog_odettelivingroomclean01", "hog_odettebathroomclean01",
                       "hog_subwaycar01", "hog_editorsoffice01", "hog_editorsoffice02", "wsg_Wendell", "swg_Breakfast")


def file_folder(ctx, words):
    """A manila folder with its tab and a typed label."""
    paint.polygon(ctx, [(20, 30), (80, 30), (92, 42), (180, 42), (180, 135), (20, 135)])
    paint.fill_stroke(ctx, (205, 170, 110), INK[:3], 2)
    ctx.rectangle(20, 50, 160, 85)
    paint.fill_stroke(ctx, (225, 192, 130), INK[:3], 2)
    ctx.rectangle(45, 75, 110, 26)
    paint.fill_stroke(ctx, (250, 248, 238), INK[:3], 1.2)
    paint.text(ctx, words, 100, 88, 13, INK[:3], max_width=102, face="DejaVu Sans Mono")
    paint.text(ctx, "CONFIDENTIAL", 100, 118, 10, (170, 40, 40), max_width=120)


def clipping(ctx, words):
    """A newspaper clipping: its headline over two columns of print."""
    paint.polygon(ctx, [(28, 18), (172, 14), (176, 134), (24, 138)])
    paint.fill_stroke(ctx, (238, 232, 212), (120, 110, 90), 1.5)
    paint.text(ctx, words, 100, 36, 16, INK[:3], max_width=136, face="DejaVu Serif")
    for column in (36, 104):
        for row in range(7):
            paint.line(ctx, [(column, 56 + 11 * row), (column + 60, 56 + 11 * row)], (120, 115, 105), 2)


def bill(ctx, words):
    """A cabaret bill: a dancer's star over the show's name."""
    ctx.rectangle(40, 8, 120, 134)
    paint.fill_stroke(ctx, (40, 20, 40), INK[:3], 2)
    star = [(100 + (34 if k % 2 == 0 else 14) * math.sin(k * math.pi / 5),
             56 - (34 if k % 2 == 0 else 14) * math.cos(k * math.pi / 5)) for k in range(10)]
    paint.polygon(ctx, star)
    paint.fill_stroke(ctx, (250, 200, 60), (200, 120, 30), 1.5)
    paint.text(ctx, words, 100, 108, 20, (240, 80, 110), max_width=104, face="DejaVu Serif")
    paint.text(ctx, "TONIGHT", 100, 128, 11, (250, 230, 200), max_width=90)


def key_with_tag(ctx, words):
    """A key on a ring with a paper tag."""
    ctx.save()
    ctx.translate(20, 20)
    ctx.scale(2.2, 2.2)
    things.key(ctx)
    ctx.restore()
    paint.line(ctx, [(62, 88), (112, 78)], (120, 110, 90), 2)
    paint.polygon(ctx, [(112, 62), (186, 62), (186, 96), (112, 96), (104, 79)])
    paint.fill_stroke(ctx, (245, 238, 210), INK[:3], 1.5)
    paint.text(ctx, words, 148, 79, 12, INK[:3], max_width=70)


EVIDENCE_KINDS = {"file": file_folder, "clipping": clipping, "bill": bill, "key": key_with_tag}


def evidence_picture(kind, words, width, height):
    """A piece of evidence on the dark cloth of the journal's popups."""
    def draw(ctx):
        ctx.scale(width / EVIDENCE_W, height / EVIDENCE_H)
        ctx.rectangle(0, 0, EVIDENCE_W, EVIDENCE_H)
        paint.set_colour(ctx, (70, 60, 70))
        ctx.fill()
        EVIDENCE_KINDS[kind](ctx, words)
    return draw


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
    for name, width, height, draw in level_icons():
        assets.picture(name, width, height, draw)
    # The torn photo's popup picture: the paper's photograph of City Hall.
    assets.picture("ui/hiddenobject/popup/newspaperaffair", 240, 180, photos.city_hall(240, 180, photos.sepia))
    for name, _, (kind, words) in EVIDENCE:
        assets.picture("ui/recapscreen/evidence/" + name, 62, 44, evidence_picture(kind, words, 62, 44))
        assets.picture("ui/hiddenobject/popup/" + name, 200, 150, evidence_picture(kind, words, 200, 150))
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
    # The sample chapter's icons and its torn photo; every other icon's
    # tooltip names its place or subject.
    described = {"plg_ChiefPruitt", "hog_ginjointalley01", "tpg_NewspaperAffair"} | set(DESCRIBED_ELSEWHERE)
    assets.string("recap_desc_plg_chiefpruitt", "Talking the chief round")
    assets.string("recap_desc_hog_ginjointalley01", "The alley behind the gin joint")
    assets.string("recap_desc_tpg_newspaperaffair", "The torn newspaper photo")
    for chapter, codes in enumerate(LEVELS):
        for code in codes:
            if code not in described:
                subject = place_of(code)[0] if code.startswith("hog_") else game_name(code)
                assets.string("recap_desc_" + code, "%s (chapter %d)" % (subject, chapter))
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
