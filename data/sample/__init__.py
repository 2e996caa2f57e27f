"""The sample data's generator: the pictures, sounds and string table of
data/assets, made from code so that they can be made again the same.

Each screen family has a module with a build(assets) function that draws its
pictures, makes its sounds and adds its strings through an Assets writer
(sample/assets.py). A new family is a new module listed in FAMILIES; the
entry point is data/make_sample_assets.py."""
from . import (chapter, common, effects, headline, hiddenextras, hiddenscenes, hud, journal, menus, patrolscenes,
               photolab, samplescreen, scorescreens, storyflow, storywriting, widgets, wordsearch)

# In this order: the string table lists each family's strings in turn.
FAMILIES = (common, effects, menus, samplescreen, hud, widgets, hiddenscenes, hiddenextras, patrolscenes, scorescreens,
            journal, storyflow, photolab, chapter, storywriting, headline, wordsearch)


def build(assets):
    for family in FAMILIES:
        family.build(assets)
    assets.write_string_table()
