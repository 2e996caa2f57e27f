"""Chapter 1, played from a new game to the credits: the level tables of its
main line and of the hub's spokes (scripts/chapter01.lua, appended to the
flow by scripts/flow.lua), the hub's room buttons, the cut-scene between
the two story scenes, the journal's chapter-1 icons and the strings.

The main line: the introduction, the chapter card, the front page, a story
scene, a cut-scene, a story scene, the map, the hub (each spoke a level
whose parent and next are the hub; once all are done its exit leads to the
journal), the journal back to the map, whose second place is the score
tally, and the closing cut-scene with the credits. Where a sample level of
another family already has the shape a spoke needs, its table is taken
from the flow by that level's name rather than written again."""
from . import headline, roomcards, stills, storyflow

MAP = "map_nightdesk"
HUB = "rss_nightdesk"
JOURNAL = "ode_nightdesk"
TALLY = "sco_nightdesk"
OUTRO = "cut_outro01"
SNC_GRAPHIC = "ui/cutscenes/snc_nightdesk01"

# The main line up to the map, in order; each entry's next is the one after.
# (flow name, table expression)
MAIN_LINE = (
    ("cut_intro01", '{ graphic = "ui/cutscenes/intro01", checkpoint = "cp_intro01" }'),
    ("chp_nightdesk01", "gStoryChapter01"),
    ("scripts/chapterfrontpage.lua", "gStoryFrontPage01"),
    ("dia_nightdesk01", "gStoryMeet01"),
    ("snc_nightdesk01", '{ graphic = "%s" }' % SNC_GRAPHIC),
    ("dia_nightdesk02", "gStoryMeet02"),
)

# Chapter 1's own puzzles, where the sample levels are too easy for a game
# (each table a sample level's with keys changed):
# - pouring: the bath at pH 2 and two labelled bottles, +2 and +3, so that
#   only pouring both reaches 7;
# - the headline: four letters missing over three lines;
# - persuasion: three words at the ends of three tangled lines of one ink;
# - the word search: six words of two categories in any of eight directions;
# - the story: five blanks about the mayor's breakfast.
POUR = 'With(FlowTable("pd1_sample01"), { initialvalue = 2, bottles = { 2, 3 }, labeled = { 0, 1 } })'
HEADLINE = ('With(FlowTable("hlg_sample01"), { headline = "headline_nightdesk_headline",'
            ' clue = "headline_nightdesk_clue" })')
PERSUASION = ('With(FlowTable("plg_sample01"), {\n'
              '    puzzleimage = "%sboard",\n'
              '    pairs = {\n%s    },\n'
              '    words = { "line_nightdesk_flatter", "line_nightdesk_threaten", "line_nightdesk_bribe" },\n'
              '    answer = "line_nightdesk_flatter" })' %
              (headline.CHAPTER_LINES,
               "".join('      { startX = %d, startY = %d, endX = %d, endY = %d, path = "%spath%d" },\n' %
                       (start[0], start[1], end[0], end[1], headline.CHAPTER_LINES, i + 1)
                       for i, (start, end, _) in enumerate(headline.CHAPTER_PAIRS))))
WORD_SEARCH = ('With(FlowTable("wsg_sample01"), { instruction = "wsg_nightdesk_instruction",'
               ' randseed = "wsg_nightdesk_seed", numCol = 0, numRow = 0, dir_x = { -1, 1 },\n'
               '    categories = {\n'
               '      { name = "wsg_nightdesk_places", words = { "wsg_nightdesk_harbour", "wsg_nightdesk_diner",'
               ' "wsg_nightdesk_docks" } },\n'
               '      { name = "wsg_nightdesk_people", words = { "wsg_nightdesk_mayor", "wsg_nightdesk_waitress",'
               ' "wsg_nightdesk_editor" } },\n'
               '    } })')
STORY = ('With(FlowTable("swg_sample01"), { paragraph = "swg_breakfast_paragraph",\n'
         '    answers = { "swg_breakfast_answer1", "swg_breakfast_answer2", "swg_breakfast_answer3",'
         ' "swg_breakfast_answer4", "swg_breakfast_answer5" },\n'
         '    comment = "swg_breakfast_comment" })')
# The exposure's prints show the harbour at night; its popup the print.
EXPOSE_FOLDER = "minigames/photo/exposures/"
EXPOSE = ('With(FlowTable("pd3_sample01"), { picture1 = "%(f)snightdesk_print1", picture2 = "%(f)snightdesk_print2",\n'
          '    triggers = { With(FlowTable("pd3_sample01").triggers[1], { bg = "%(f)snightdesk_popup",\n'
          '      subtitle = "photoexpose_nightdesk_subtitle", xbuttonX = 536, xbuttonY = 186 }) } })'
          % {"f": EXPOSE_FOLDER})
# The torn photo is City Hall on fire, with a room of its own around it.
TORN_FOLDER = "minigames/tornpicture/nightdesk/"
TORN = ('With(FlowTable("tpg_sample01"), { folder = "%(f)s",\n'
        '    triggers = { With(FlowTable("tpg_sample01").triggers[1], { bg = "%(f)spopup",\n'
        '      subtitle = "tornpicture_nightdesk_subtitle", xbuttonX = 536, xbuttonY = 186,\n'
        '      xbutton = { "%(f)sclose", "%(f)sclose", "%(f)sclose", "%(f)sclose" } }) },\n'
        '    assets = { { folder = "%(f)sroom/", objects = FlowTable("tpg_sample01").assets[1].objects } } })'
        % {"f": TORN_FOLDER})
# The sneaking scene: the guard takes 15 s from his first footsteps to the
# door, time for a first-time player to reach the switch.
PATROL = "With(gHogPatrol01, { patrol = With(gHogPatrol01.patrol, { eta = 15000 }) })"

# The hub's spokes in the hub's order: level code, table expression, the
# colour of its room button. Codes of chapter 1 give the journal's icons.
SPOKES = (
    ("hog_odettebathroomclean01", "gHogSample01", (200, 80, 60)),
    # The sample's timed scene, with a minute for its three objects.
    ("hog_editorsoffice01", "With(gHogSample02, { time = 60000 })", (80, 160, 200)),
    # Without the sample's note: it sits on the display's instruction line,
    # and the chapter's thought gives the same advice.
    ("mag_nightdesk01", 'With(FlowTable("mag_sample01"), { note = "" })', (200, 200, 80)),
    ("pd1_nightdesk01", POUR, (90, 200, 110)),
    ("pd2_nightdesk01", 'FlowTable("pd2_sample01")', (170, 90, 200)),
    ("pd3_nightdesk01", EXPOSE, (220, 130, 40)),
    ("tpg_NewspaperAffair", TORN, (60, 160, 70)),
    # The scripted tutorial's scene, and the sneaking scene with its patrol.
    ("hog_ginjointalley01", "gHogGinjointAlley01", (60, 120, 200)),
    ("hog_editorsoffice02", PATROL, (150, 60, 90)),
    ("hlg_nightdesk01", HEADLINE, (230, 170, 120)),
    ("plg_ChiefPruitt", PERSUASION, (120, 90, 60)),
    ("wsg_Wendell", WORD_SEARCH, (70, 200, 200)),
    ("swg_Breakfast", STORY, (200, 110, 160)),
)

# The texts of chapter 1's own puzzles.
PUZZLE_STRINGS = (
    ("headline_nightdesk_headline", "MAYOR SEEN AT HARBOUR ON NIGHT OF BLAZE"),
    ("headline_nightdesk_clue", "M#YOR SEEN AT HARB#UR ON NI#HT OF BL#ZE"),
    ("line_nightdesk_flatter", "Flatter"),
    ("line_nightdesk_threaten", "Threaten"),
    ("line_nightdesk_bribe", "Bribe"),
    ("wsg_nightdesk_instruction", "Find the places and the people of the story."),
    ("wsg_nightdesk_seed", "1929"),
    ("wsg_nightdesk_places", "Places"),
    ("wsg_nightdesk_places_one", "Place"),
    ("wsg_nightdesk_harbour", "HARBOUR"),
    ("wsg_nightdesk_diner", "DINER"),
    ("wsg_nightdesk_docks", "DOCKS"),
    ("wsg_nightdesk_people", "People"),
    ("wsg_nightdesk_people_one", "Person"),
    ("wsg_nightdesk_mayor", "MAYOR"),
    ("wsg_nightdesk_waitress", "WAITRESS"),
    ("wsg_nightdesk_editor", "EDITOR"),
    ("swg_breakfast_paragraph", "At six the mayor sat down at the Harbour @ to coffee and @. The @ who served him "
     "says a @ in a grey @ paid for both."),
    ("swg_breakfast_answer1", "Diner"),
    ("swg_breakfast_answer2", "eggs"),
    ("swg_breakfast_answer3", "waitress"),
    ("swg_breakfast_answer4", "stranger"),
    ("swg_breakfast_answer5", "hat"),
    ("swg_breakfast_comment", "A stranger in a grey hat. Find him!"),
    ("photoexpose_nightdesk_subtitle", "The harbour, the night of the fire"),
    ("tornpicture_nightdesk_subtitle", "City Hall burning, in the morning paper"),
)

# Room buttons (roomcards.py): five to a row, clear of the exit
# (320..480 x 470..510) and the heads-up display below it.
BUTTON_W, BUTTON_H = roomcards.CARD_W, roomcards.CARD_H
COLUMNS = (90, 245, 400, 555, 710)
ROWS = (90, 190, 290, 390)


def room_place(index):
    return COLUMNS[index % len(COLUMNS)], ROWS[index // len(COLUMNS)]


def button_name(code):
    return "ui/roomhub/nightdesk/" + code.lower()


# What each room's game asks of the player, after its name in its tooltip.
ROOM_TASKS = {
    "hog_odettebathroomclean01": "find what is on the list",
    "hog_editorsoffice01": "find it all against the clock",
    "mag_nightdesk01": "put the camera together",
    "pd1_nightdesk01": "pour the bath neutral",
    "pd2_nightdesk01": "rock the developing tank",
    "pd3_nightdesk01": "line up the two prints",
    "tpg_NewspaperAffair": "piece the torn photo together",
    "hog_ginjointalley01": "a first search, with help",
    "hog_editorsoffice02": "search without being seen",
    "hlg_nightdesk01": "set the missing letters",
    "plg_ChiefPruitt": "find the words that win him over",
    "wsg_Wendell": "find Wendell's words",
    "swg_Breakfast": "fill in the story's blanks",
}


def tooltip_label(code):
    return "roomhub_tip_" + code.lower()


def tooltip_strings():
    return tuple((tooltip_label(code), "%s: %s" % (roomcards.ROOMS[code][0], ROOM_TASKS[code]))
                 for code, _, _ in SPOKES)


def lua_list(names):
    return "{ " + ", ".join('"%s"' % n for n in names) + " }"


def map_table():
    def icon(name, x, label):
        base = "ui/map/icon_" + name
        return ('icon = { up = "%s_up", down = "%s_down", over = "%s_over", disabled = "%s_disabled",\n'
                '      x = %d, y = 300, labelX = %d, labelY = 250, name = "%s" }' % (base, base, base, base, x, x, label))
    return ("{ instruction = \"map_instruction\",\n"
            "  { state = 1, destlevels = %s, requires = %s,\n    %s },\n"
            "  { state = 2, destlevels = %s,\n    %s },\n}" %
            (lua_list([HUB]), lua_list([HUB]), icon("newsroom", 260, "map_newsroom"), lua_list([TALLY]),
             icon("tally", 560, "map_tally")))


def hub_table():
    rooms = []
    for i, (code, _, _) in enumerate(SPOKES):
        x, y = room_place(i)
        base = button_name(code)
        rooms.append('    { destlevels = %s, requires = %s, x = %d, y = %d, tooltip = "%s",\n'
                     '      btn_up = "%s_up", btn_down = "%s_down", btn_over = "%s_over", btn_disabled = "%s_disabled" },'
                     % (lua_list([code]), lua_list([code]), x, y, tooltip_label(code), base, base, base, base))
    return ('{ image = "%s", instruction = "hub_instruction", instruction_done = "hub_instruction_done",\n'
            % storyflow.HUB_BOARD +
            '  ambient = "audio/music/subwaystation_ambientloop",\n  rooms = {\n%s\n  },\n}' % "\n".join(rooms))


def chapter_script():
    lines = [
        "-- Made by data/sample/chapter.py: chapter 1's levels, added to the flow",
        "-- (scripts/flow.lua reads this file last). A new game starts at",
        "-- \"cut_intro01\"; every entry names its next level.",
        "local function FlowTable(name)",
        "  for _, entry in ipairs(gFlow) do",
        "    if entry.name == name then return entry.table end",
        "  end",
        "  print(\"chapter01: no flow entry \" .. name)",
        "  return {}",
        "end",
        "",
        "-- A copy of a level table with some keys changed.",
        "local function With(level, changes)",
        "  local copy = {}",
        "  for key, value in pairs(level) do copy[key] = value end",
        "  for key, value in pairs(changes) do copy[key] = value end",
        "  return copy",
        "end",
        "",
        "local function Add(name, next, level, parent)",
        "  table.insert(gFlow, { name = name, next = next, table = level, parent = parent })",
        "end",
        "",
    ]
    names = [name for name, _ in MAIN_LINE] + [MAP]
    for (name, level), next_name in zip(MAIN_LINE, names[1:]):
        lines.append('Add("%s", "%s", %s)' % (name, next_name, level))
    lines.append("-- The map: the hub until it is done, then the score tally.")
    lines.append('Add("%s", "%s", %s)' % (MAP, HUB, map_table()))
    lines.append("-- The hub: every room is done once its level is; the exit leads to the journal.")
    lines.append('Add("%s", "%s", %s, "%s")' % (HUB, JOURNAL, hub_table(), MAP))
    lines.append("-- The spokes, each back to the hub when done.")
    for code, level, _ in SPOKES:
        lines.append('Add("%s", "%s", %s, "%s")' % (code, HUB, level, HUB))
    lines.append("-- The journal, back to the map; the tally, then the closing cut-scene.")
    lines.append('Add("%s", "%s", {})' % (JOURNAL, MAP))
    lines.append('Add("%s", "%s", FlowTable("sco_chapter01"))' % (TALLY, OUTRO))
    return "\n".join(lines) + "\n"


# The journal's tooltips of chapter 1's icons (journal.py paints them).
JOURNAL_DESCS = (
    ("recap_desc_hog_odettebathroomclean01", "Odette's bathroom, cleaned"),
    ("recap_desc_hog_editorsoffice01", "The editor's office against the clock"),
    ("recap_desc_wsg_Wendell", "Wendell's words"),
    ("recap_desc_swg_Breakfast", "The mayor's breakfast"),
)

# The tooltip of every chapter-1 icon the journal lists (descIds of the
# levels not in the chapter included: the page asks for all of them).
RECAP_DESCS = (
    ("recap_desc_hog_odettelivingroomclean00", "Odette's living room"),
    ("recap_desc_hog_odettelivingroomclean01", "Odette's living room, tidied"),
    ("recap_desc_hog_subwaycar01", "The subway car"),
    ("recap_desc_hog_editorsoffice02", "The editor's office at night"),
)

# Each spoke's first thought, and the tally's.
THOUGHTS = {
    "hog_odettebathroomclean01": "Where did I leave everything?",
    "hog_editorsoffice01": "Quick, before he is back.",
    "mag_nightdesk01": "The lens goes in first.",
    "pd1_nightdesk01": "The bath has to be neutral.",
    "pd2_nightdesk01": "Gently does it.",
    "pd3_nightdesk01": "Line the two prints up.",
    "tpg_NewspaperAffair": "Who tore this up?",
    "hog_ginjointalley01": "The alley behind the gin joint.",
    "hog_editorsoffice02": "I must not be seen in here.",
    "hlg_nightdesk01": "Four letters short of a headline.",
    "plg_ChiefPruitt": "Which line leads to a yes?",
    "wsg_Wendell": "Wendell hid six words in there.",
    "swg_Breakfast": "Now, what did the mayor have for breakfast?",
    TALLY: "Let us see the front page.",
}

STRINGS = RECAP_DESCS + (("pause_mainmenu", "Main menu"),) + tuple(("thought_%s_00" % code.lower(), text) for code, text in THOUGHTS.items()) + (
    ("thought_map_nightdesk_00", "The newsroom first."),
    ("thought_map_nightdesk_01", "Time to see what the paper makes of it."),
)


def build(assets):
    assets.text("scripts/chapter01.lua", chapter_script())
    assets.picture(SNC_GRAPHIC, 800, 600, stills.night_desk)
    for code, _, colour in SPOKES:
        for state in ("up", "over", "down", "disabled"):
            assets.picture("%s_%s" % (button_name(code), state), BUTTON_W, BUTTON_H,
                           roomcards.card(code, colour, state))
    for label, text in JOURNAL_DESCS:
        assets.string(label, text)
    for label, text in STRINGS + PUZZLE_STRINGS + tooltip_strings():
        assets.string(label, text)
