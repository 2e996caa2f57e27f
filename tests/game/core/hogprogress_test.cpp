// ctest-labels: game
// The mid-scene save of a hidden-object scene: what a save stores comes
// back from a load, after a restart too, and damaged counts load as nothing.
#include <gtest/gtest.h>

#include "gamecoretestsupport.h"

namespace {

// These tests send a hidden-object record through the profile into the database and load it back
// into a fresh record of the same level code. Scene builds a record whose counts match its lists,
// SaveHogProgress spreads it over keys that start with the level code, and LoadHogProgress
// rebuilds it or refuses. Refusal is tested by clearing the record and by overwriting single count
// keys after a good save. The last test reads the keys through a second database object.
class HogProgressTest : public gamecoretest::GameCoreFixture {
 protected:
  void SetUp() override {
    GameCoreFixture::SetUp();
    AddPlayer("Ann");
  }
  static HogProgress Scene(int objects, int inventory) {
    HogProgress record("hog_attic");
    record.mHints = 2;
    record.mFound = 7;
    record.mTime = 61500;
    record.mCombo = 3;
    record.mComboScore = 150;
    record.mMissed = 4;
    record.mHintMeter = 0;
    record.mIsDark = 1;
    record.mNumObjects = objects;
    // Gives 0, 3, 6, 2, 5, 1, 4 and then repeats, so neighbouring entries differ and a shifted or
    // swapped list would show.
    for (int i = 0; i < objects; ++i) record.mObjects.push_back(i * 3 % 7);
    record.mNumInventory = inventory;
    for (int i = 0; i < inventory; ++i) {
      record.mInventoryNames.push_back(str::getFormatted("key%d", i));
      record.mInventoryIcons.push_back(str::getFormatted("ui/icons/key%d", i));
      record.mInventoryCounts.push_back(i + 2);
    }
    return record;
  }
};

TEST_F(HogProgressTest, ARecordComesBackAsSavedAfterARestart) {
  // The rows share one player and level, so the second also proves that the two inventory items
  // saved by the first do not come back. Ten items is the largest inventory that loads; 11 is
  // refused further down.
  struct Case {
    int objects, inventory;
  } const cases[] = {{30, 2}, {30, 0}, {0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.objects << " objects, " << c.inventory << " inventory");
    HogProgress saved = Scene(c.objects, c.inventory);
    Profile().SaveHogProgress(&saved);
    RestartServices();
    // A fresh record under the same code: whatever it holds after the load came from the database.
    HogProgress loaded("hog_attic");
    ASSERT_TRUE(Profile().LoadHogProgress(&loaded));
    EXPECT_EQ(loaded.mHints, 2);
    EXPECT_EQ(loaded.mFound, 7);
    EXPECT_EQ(loaded.mTime, 61500);
    EXPECT_EQ(loaded.mComboScore, 150);
    EXPECT_EQ(loaded.mHintMeter, 0);  // a stored 0, not the absent key's 1
    EXPECT_EQ(loaded.mIsDark, 1);
    EXPECT_EQ(loaded.mObjects, saved.mObjects);
    EXPECT_EQ(loaded.mNumInventory, c.inventory);
    EXPECT_EQ(loaded.mInventoryCounts, saved.mInventoryCounts);
    ASSERT_EQ(loaded.mInventoryNames.size(), size_t(c.inventory));
    for (int i = 0; i < c.inventory; ++i) {
      EXPECT_EQ(loaded.mInventoryNames[size_t(i)], saved.mInventoryNames[size_t(i)]);
      EXPECT_EQ(loaded.mInventoryIcons[size_t(i)], saved.mInventoryIcons[size_t(i)]);
    }
  }
}

TEST_F(HogProgressTest, NoRecordAClearedOneOrAbsurdCountsLoadAsNothing) {
  HogProgress untouched("hog_attic");
  untouched.mHints = 99;
  EXPECT_FALSE(Profile().LoadHogProgress(&untouched));
  // A refused load leaves the caller's record as it was, so its 99 is not overwritten with a
  // default.
  EXPECT_EQ(untouched.mHints, 99);

  HogProgress saved = Scene(30, 2);
  Profile().SaveHogProgress(&saved);
  Profile().ClearHogProgress("hog_attic");
  // Clearing takes back the mark that a record exists, and the load goes by that mark, not by the
  // fields still stored.
  EXPECT_FALSE(Profile().LoadHogProgress(&untouched));
  EXPECT_EQ(Profile().GetInt("hog_attic_found"), 7);  // the fields stay until the next save

  // The object limit is 1000 inclusive: a count of 1000 loads although only 30 objects were
  // stored, while 1001 is refused whole.
  struct Damage {
    const char* key;
    int value;
    bool loads;
  } const damages[] = {
      {"hog_attic_numobjects", 1000, true},   {"hog_attic_numobjects", 1001, false},
      {"hog_attic_numobjects", 2000000000, false}, {"hog_attic_numinventory", 11, false},
      {"hog_attic_numobjects", -5, true},     {"hog_attic_numinventory", -1, true},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(testing::Message() << d.key << " " << d.value);
    // Saving again in each round restores the count damaged by the round before, so one key at a
    // time is wrong.
    Profile().SaveHogProgress(&saved);
    Profile().SetInt(d.key, d.value, true);
    HogProgress loaded("hog_attic");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Profile().LoadHogProgress(&loaded), d.loads);
    std::string log = testing::internal::GetCapturedStderr();
    // The log line and the refusal go together: "ignored" appears exactly when the load returns
    // false, so a negative count passes silently.
    EXPECT_EQ(log.find("ignored") != std::string::npos, !d.loads) << log;
    if (d.loads && d.value < 0) {
      // A negative count reads no entries.
      if (std::string(d.key) == "hog_attic_numobjects") EXPECT_TRUE(loaded.mObjects.empty());
      else EXPECT_TRUE(loaded.mInventoryNames.empty());
    }
  }
}

TEST_F(HogProgressTest, ASaveCommitsOnlyWithItsLastField) {
  HogProgress saved = Scene(3, 1);
  Profile().SaveHogProgress(&saved);
  // Another database reading the file sees the whole record.
  TPrefsDB reader(false);
  // The mark that LoadHogProgress depends on is already visible to the second reader, with no
  // shutdown of the services in between.
  EXPECT_EQ(reader.GetInt("hog_attic_progress", -1, 0), 1);
  // Scene gives object 2 the value 2 * 3 % 7 = 6.
  EXPECT_EQ(reader.GetInt("hog_attic_object_2", -1, 0), 6);
  EXPECT_EQ(reader.GetStr("hog_attic_inventoryicon_0", "", 0), str("ui/icons/key0"));
}

}  // namespace
