// ctest-labels: game;display
// Scene objects: entries read with their folder, hit thresholds of drawn and
// hotspot images, the set-up of each state, the found animation, puzzle
// records and the queries the scene view and the list ask.
#include "game/hidden/hiddenobject.h"

#include <gtest/gtest.h>

#include "core/render/texture.h"
#include "hiddentestsupport.h"

namespace {

class HiddenObjectTest : public hiddentest::HiddenFixture {
 protected:
  // The entry is the text of a Lua table, and the folder goes in front of its image names, so
  // 'img' is loaded as "scene/img". The object belongs to no view, so a test has to advance the
  // clock and call Evolve() itself.
  std::shared_ptr<HiddenObject> Make(const std::string& entry, const std::string& folder = "scene/") {
    auto object = HiddenObject::Create(0);
    object->Init(*Table(entry), folder.c_str());
    return object;
  }
  static TVec2 At(const TSprite& sprite) { return TVec2(sprite.mSpec.mMatrix[2].x, sprite.mSpec.mMatrix[2].y); }
  // The asset name a texture was loaded under ("(none)" for none).
  static std::string Path(const std::shared_ptr<TTexture>& texture) {
    if (!texture) return "(none)";
    std::string name = texture->GetName().c_str();
    // A name without ".png" comes back whole, since find() then returns npos and substr() takes
    // everything.
    return name.substr(0, name.find(".png"));
  }
};

TEST_F(HiddenObjectTest, HitThresholdsOfImageAndHotspot) {
  // 20 x 20 pictures centred at (100, 100): the left half of each is faint.
  Picture("scene/faint", 20, 20, 40, 60);
  Picture("scene/spot", 20, 20, 0, 1);
  // The pictures cover x from 90 to 110, so 95 falls in the left half (alpha 40 or 0) and 105 in
  // the right (alpha 60 or 1).
  const TPoint left(95, 100), right(105, 100);
  struct {
    const char* entry;
    bool left, right;
  } const cases[] = {
      // A drawn image counts from alpha 50: 40 misses, 60 hits.
      {"{ name = 'a', image = 'faint', imageX = 100, imageY = 100 }", false, true},
      {"{ name = 'a', whole = 'faint', wholeX = 100, wholeY = 100 }", false, true},
      // A hotspot counts from alpha 1, whatever the image.
      {"{ name = 'a', image = 'faint', imageX = 300, imageY = 300, hotspot = 'spot', hotspotX = 100, hotspotY = 100 }",
       false, true},
      // Nothing to hit with.
      {"{ name = 'a' }", false, false},
  };
  for (const auto& c : cases) {
    // A new object for each case, because the state changes below would carry over. The first two
    // hit tests run before any state is set.
    auto object = Make(c.entry);
    EXPECT_EQ(object->HitTest(left, TDrawSpec(), 0, -1), c.left) << c.entry;
    EXPECT_EQ(object->HitTest(right, TDrawSpec(), 0, -1), c.right) << c.entry;
    // Invisible objects are never hit: hidden (5), or done (4) unless observed.
    object->SetState(HiddenObject::kHidden);
    EXPECT_FALSE(object->HitTest(right, TDrawSpec(), 0, -1)) << c.entry;
    object->SetState(HiddenObject::kDone);
    EXPECT_FALSE(object->HitTest(right, TDrawSpec(), 0, -1)) << c.entry;
  }
  // The hit image stays put while the object pulses or flies.
  auto object = Make("{ name = 'a', image = 'faint', imageX = 100, imageY = 100 }");
  object->SetState(HiddenObject::kListed);
  object->FallTo(TVec2(50, 530), 400, 1000);
  Step(200);
  object->Evolve();
  // Makes sure the sprite has really left x = 100; otherwise the hit on the old place below would
  // prove nothing.
  EXPECT_NE(At(*object).x, 100.0f);
  EXPECT_TRUE(object->HitTest(right, TDrawSpec(), 0, -1));
}

TEST_F(HiddenObjectTest, EntryImagesShadowAndStateSetUps) {
  for (const char* name : {"scene/img", "scene/whole", "scene/shadow", "scene/obs"}) Picture(name, 8, 8, 255, 255);
  auto object = Make(
      "{ type = 'item', name = 'Key', image = 'img', imageX = 10, imageY = 20, whole = 'whole', wholeX = 30, "
      "wholeY = 40, obscured = 'obs', shadow = 'shadow', shadowX = 15, shadowY = 26 }");
  EXPECT_EQ(object->GetState(), HiddenObject::kInactive);
  EXPECT_EQ(Path(object->GetTexture()), "scene/img");
  EXPECT_EQ(At(*object), TVec2(10, 20));
  // The shadow is placed relative to the object, so that it lands on its own offset.
  ASSERT_TRUE(object->GetShadow());
  // The entry gives both places in scene coordinates, so the child's offset is the difference: 15
  // - 10 = 5 and 26 - 20 = 6.
  EXPECT_EQ(At(*object->GetShadow()), TVec2(5, 6));
  EXPECT_EQ(object->GetShadow()->GetLayer(), -1);

  // The order of the rows matters, as one object passes through them all and some states change
  // little. kChained keeps the whole picture, its place and the hidden shadow that kFoundAnim
  // left, and kLightSwitch is invisible only because kDone came before it. The shadow column is
  // the shadow's own flag, which stays true while the object itself is hidden.
  struct {
    unsigned state;
    const char* texture;
    TVec2 at;
    bool visible, shadow;
  } const setups[] = {
      {HiddenObject::kListed, "scene/img", {10, 20}, true, true},
      {HiddenObject::kFoundAnim, "scene/whole", {30, 40}, true, false},  // animates its whole picture
      {HiddenObject::kChained, "scene/whole", {30, 40}, true, false},    // no set-up
      {HiddenObject::kPickup, "scene/img", {10, 20}, true, true},
      {HiddenObject::kDone, "scene/img", {10, 20}, false, true},
      {HiddenObject::kLightSwitch, "scene/img", {10, 20}, false, true},  // the active set-up leaves visibility
      {HiddenObject::kHidden, "scene/img", {10, 20}, false, true},
      {42, "scene/img", {10, 20}, false, true},
  };
  for (const auto& s : setups) {
    object->SetState(s.state);
    EXPECT_EQ(object->GetState(), s.state);
    EXPECT_EQ(Path(object->GetTexture()), s.texture) << s.state;
    EXPECT_EQ(At(*object), s.at) << s.state;
    EXPECT_EQ(object->IsVisible(), s.visible) << s.state;
    EXPECT_EQ(object->GetShadow()->IsVisible(), s.shadow) << s.state;
  }
}

TEST_F(HiddenObjectTest, FoundAnimationFadesOrKeepsObservedObjects) {
  Picture("scene/img", 8, 8, 255, 255);
  Picture(HiddenObject::kEyeTexture, 8, 8, 255, 255);
  for (const char* type : {"item", "observe"}) {
    auto object = Make(std::string("{ type = '") + type + "', name = 'Lamp', image = 'img', imageX = 5, imageY = 5 }");
    object->SetObjectIndex(7);
    object->SetState(HiddenObject::kListed);
    // Set anew for each type, so that both clicks count from 2 to 3.
    State().SetState("num_found", "2");
    object->Click();
    EXPECT_EQ(State().GetState("num_found"), str("3"));
    EXPECT_EQ(object->GetState(), HiddenObject::kFoundAnim);
    int frames = 0;
    // The limit of 200 frames (4000 ms) makes an animation that never ends fail the checks below
    // and not hang the test.
    while (object->GetState() == HiddenObject::kFoundAnim && frames < 200) {
      Step(20);
      object->Evolve();
      ++frames;
      if (frames == 10) {  // 200 ms in: the pulse is at its widest
        EXPECT_NEAR(object->mSpec.mMatrix[0].x, 1.25f, 0.01f) << type;
        // The fade is timed from the first Evolve(), at 20 ms, so at 200 ms only 180 of its 1600
        // ms have passed: 1 - 180/1600 = 0.8875. An observed object keeps full alpha.
        EXPECT_NEAR(object->mSpec.mAlpha, std::string(type) == "observe" ? 1.0f : 1.0f - 180.0f / 1600, 0.01f) << type;
      }
    }
    EXPECT_EQ(object->GetState(), HiddenObject::kDone) << type;
    // One frame of 20 ms to start and 1600 ms of fading make 1620; the tolerance allows two frames
    // either way.
    EXPECT_NEAR(frames * 20, 1620, 40) << type;
    if (std::string(type) == "observe") {
      EXPECT_TRUE(object->IsVisible());
      EXPECT_EQ(object->mSpec.mMatrix[0].x, 1.0f);
      // An observed object ends at its normal size on the layer of its object index, the 7 set
      // above.
      EXPECT_EQ(object->GetLayer(), 7);
      ASSERT_TRUE(object->GetEye());
      EXPECT_EQ(Path(object->GetEye()->GetTexture()), HiddenObject::kEyeTexture);
      // Entering the done state again must reuse the eye and not add a second child.
      object->SetState(HiddenObject::kDone);
      EXPECT_EQ(object->GetChildren().size(), 1u);  // still one eye
    } else {
      EXPECT_FALSE(object->IsVisible());
    }
  }
  // Click counts only listed objects; pickups animate without counting.
  auto pickup = Make("{ name = 'bell', image = 'img' }");
  pickup->SetState(HiddenObject::kPickup);
  pickup->Click();
  EXPECT_EQ(pickup->GetState(), HiddenObject::kFoundAnim);
  pickup->SetState(HiddenObject::kDone);
  pickup->Click();
  EXPECT_EQ(pickup->GetState(), HiddenObject::kDone);
  // Still the 3 from the last pass of the loop: neither the pickup's click nor the click on a done
  // object raised it.
  EXPECT_EQ(State().GetState("num_found"), str("3"));
}

TEST_F(HiddenObjectTest, ItemsCompletionTypesAndIcons) {
  struct {
    const char* entry;
    bool item;
    // The character at position s is the answer for state s: "1000101110" makes an item complete
    // in states 0, 4, 6, 7 and 8. Objects that are not items are complete in every state tried, so
    // they never hold up completion.
    const char* completeStates;  // of 0..9, '1' complete
  } const cases[] = {
      {"{ name = 'Key', type = 'item' }", true, "1000101110"},
      {"{ name = 'Key', type = 'scenery' }", false, "1111111111"},
      {"{ name = 'hintitem' }", false, "1111111111"},
      {"{ name = 'bell' }", false, "1111111111"},
  };
  for (const auto& c : cases) {
    auto object = Make(c.entry);
    EXPECT_EQ(object->IsItem(), c.item) << c.entry;
    for (unsigned s = 0; s < 10; ++s) {
      object->SetState(s);
      EXPECT_EQ(object->IsComplete(), c.completeStates[s] == '1') << c.entry << " state " << s;
      // Whether a click is taken depends on the state alone; the same two states hold for items
      // and the rest.
      EXPECT_EQ(object->IsClickable(), s == 1 || s == 6);
    }
  }
  auto scenery = Make("{ name = 'Key', type = 'scenery' }");
  // Only the item takes the new type; on scenery the call changes nothing.
  scenery->SetType("inventory");
  EXPECT_EQ(scenery->GetType(), str("scenery"));
  auto item = Make("{ name = 'Key', type = 'item' }");
  item->SetType("inventory");
  EXPECT_TRUE(item->IsTypeInventory());

  // The label falls back on the name; icons and silhouettes on the images.
  EXPECT_EQ(item->GetLabel(), str("Key"));
  EXPECT_EQ(item->GetIconPath(), str(HiddenObject::kNoTexture));
  EXPECT_FALSE(item->GetIcon());
  EXPECT_FALSE(item->GetSilhouette());
  Picture("scene/img", 8, 8, 255, 255);
  Picture("scene/whole", 8, 8, 255, 255);
  auto pictured = Make("{ name = 'Key', image = 'img', whole = 'whole' }");
  // With both pictures given, the whole one is preferred for the icon.
  EXPECT_EQ(pictured->GetIconPath(), str("scene/whole"));
  EXPECT_EQ(Path(pictured->GetSilhouette()), "scene/whole");
  // An icon path set by hand replaces the icon only; the silhouette still comes from the whole
  // picture.
  pictured->SetIconPath("scene/img");
  EXPECT_EQ(Path(pictured->GetIcon()), "scene/img");
  EXPECT_EQ(Path(pictured->GetSilhouette()), "scene/whole");
}

TEST_F(HiddenObjectTest, PuzzleRecordsAndInitialStates) {
  // The initial state in the record decides how the object starts: 'puzzle' waits to be solved,
  // the three item kinds are hidden, and an empty string or 'dormant' starts as done.
  struct {
    const char* initial;
    unsigned state;
  } const states[] = {{"puzzle", HiddenObject::kDormantPuzzle}, {"item", HiddenObject::kHidden},
                      {"item_clicked", HiddenObject::kHidden},  {"item_scenery", HiddenObject::kHidden},
                      {"", HiddenObject::kDone},                {"dormant", HiddenObject::kDone}};
  for (const auto& s : states) {
    auto object = Make("{ name = 'Box' }");
    object->InitAsPuzzle(Table(std::string("{ initialstate = '") + s.initial + "' }"));
    EXPECT_EQ(object->GetState(), s.state) << s.initial;
  }

  auto object = Make("{ name = 'Box' }");
  // A null table is accepted and leaves the object without a record.
  object->InitAsPuzzle(nullptr);
  EXPECT_FALSE(object->GetPuzzle());
  object->InitAsPuzzle(Table(
      "{ require = { { name = 'Key', num = 2.9 }, { name = 'Rope' }, { name = 'c' }, { name = 'd' } },"
      "  activate = { 'a1', 'a2', 'a3', 'a4', 'a5' }, find = { 'f1' }, mouse_ready = 'r', mouse_unready = 'u',"
      "  prompt_unready = 'pu', prompt_use = 'pe', prompt_solved = 'ps', lastpiece = 0.5, initialstate = 'puzzle',"
      "  sfx = 'audio/sound/x.ogg' }"));
  HiddenPuzzle* puzzle = object->GetPuzzle();
  ASSERT_TRUE(puzzle);
  // Both lists are cut to three entries: four requirements and five activations are given. A
  // fractional num is truncated (2.9 gives 2), and a missing one reads as 0.
  EXPECT_EQ(puzzle->mRequireCount, 3);  // the first three of four
  EXPECT_EQ(puzzle->mRequire[0].mName, str("Key"));
  EXPECT_EQ(puzzle->mRequire[0].mNum, 2);
  EXPECT_EQ(puzzle->mRequire[1].mNum, 0);
  EXPECT_EQ(puzzle->mActivateCount, 3);
  EXPECT_EQ(puzzle->mActivate[2], str("a3"));
  EXPECT_EQ(puzzle->mFindCount, 1);
  // Joining the five strings checks them in one go: r, u, pu, pe and ps give "rupupeps", and a
  // swapped or missing field would change the result.
  EXPECT_EQ(puzzle->mMouseReady + puzzle->mMouseUnready + puzzle->mPromptUnready + puzzle->mPromptUse +
                puzzle->mPromptSolved,
            str("rupupeps"));
  EXPECT_TRUE(puzzle->mLastPiece);
  EXPECT_EQ(puzzle->mSfx, str("audio/sound/x.ogg"));

  // Refilled: strings replaced, counts only where the lists are given.
  object->InitAsPuzzle(Table("{ find = {}, lastpiece = 0, initialstate = 'item' }"));
  // The second call refills the same record, so the pointer taken earlier still holds. The absent
  // require list keeps its count of 3, the empty find list sets its count to 0, and the absent
  // mouse_ready becomes empty.
  EXPECT_EQ(object->GetPuzzle(), puzzle);
  EXPECT_EQ(puzzle->mRequireCount, 3);
  EXPECT_EQ(puzzle->mFindCount, 0);
  EXPECT_EQ(puzzle->mMouseReady, str(""));
  EXPECT_FALSE(puzzle->mLastPiece);
  object->UninitPuzzle();
  EXPECT_FALSE(object->GetPuzzle());
  // lastpiece is a number read as a flag: 0.5 counted as true above, while zero and a negative
  // value are false.
  for (double last : {0.0, -1.0}) {
    HiddenPuzzle p;
    p.Init(Table("{ lastpiece = " + std::to_string(last) + " }"));
    EXPECT_FALSE(p.mLastPiece);
  }
}

}  // namespace
