// ctest-labels: windows
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/script/luaobject.h"
#include "core/script/script.h"
#include "core/ui/windowstyle.h"
#include "lua.h"
#include "windowtestsupport.h"

using namespace windowtest;

namespace {

// Builds styles from Lua table expressions and checks how values are looked up, converted and
// turned into window rects. Tests set gCurrentDefaultStyle themselves where the fallback matters.
class StyleTest : public WindowFixture {
 protected:
  // A style over the table that the Lua expression gives.
  std::unique_ptr<TWindowStyle> Style(const std::string& expression) {
    // The value goes through a global because it has to be fetched from the Lua state afterwards.
    mScript.DoLuaString(str(("__style = " + expression).c_str()));
    lua_State* L = mScript.GetState();
    lua_pushstring(L, "__style");
    lua_gettable(L, LUA_GLOBALSINDEX);
    // The style receives only a raw pointer, so the wrapper is kept here. Holding it by unique_ptr
    // keeps its address fixed when the vector grows, and earlier styles of the same test stay
    // usable.
    mTables.emplace_back(new TLuaTable(L));
    return std::make_unique<TWindowStyle>(mTables.back().get());
  }
  void TearDown() override {
    mTables.clear();
    WindowFixture::TearDown();
  }
  TScript mScript;
  // Declared after mScript and so destroyed before it: the wrappers refer to its Lua state.
  std::vector<std::unique_ptr<TLuaTable>> mTables;
};

TEST_F(StyleTest, LookupFallsBackToTheDefaultStyleAndItsParents) {
  mScript.DoLuaString(
      "gCurrentDefaultStyle = { fit = true, parent = { deep = 'from grandparent' } }");
  // A false value counts as present and hides the default's true. The style's own parent is not
  // searched, so 'linked' is missing, while 'deep' is found through the parent of the default
  // style.
  auto own = Style("{ fit = false, parent = { linked = 'never read' } }");
  EXPECT_FALSE(own->GetBool("fit", true));
  EXPECT_EQ(Text(own->GetString("linked", "default")), "default");
  EXPECT_EQ(Text(own->GetString("deep", "default")), "from grandparent");
  auto empty = Style("{}");
  EXPECT_TRUE(empty->GetBool("fit", false));
}

TEST_F(StyleTest, ValuesConvertWithoutFailing) {
  mScript.DoLuaString("gCurrentDefaultStyle = nil");
  auto style = Style("{ up = 2.9, down = -2.9, text = '12', rgb = {0.5, 0.25, 1}, n = 7, t = 'true' }");
  lua_State* L = mScript.GetState();
  int top = lua_gettop(L);
  // Fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2, not -3.
  EXPECT_EQ(style->GetInt("up", 0), 2);
  EXPECT_EQ(style->GetInt("down", 0), -2);
  EXPECT_EQ(style->GetNumber("text", 0), 12.0);
  EXPECT_EQ(Text(style->GetString("n", "")), "7");
  // The fallback "x" is for missing keys only; a table read as a string gives an empty one.
  EXPECT_EQ(style->GetString("rgb", "x").length(), 0u);
  // Three parts leave the fourth at 0, unlike the fallback colour, whose fourth part is 1.
  EXPECT_EQ(style->GetColor("rgb", TColor(1, 1, 1, 1)), TColor(0.5f, 0.25f, 1.0f, 0.0f));
  EXPECT_EQ(style->GetColor("missing", TColor(1, 1, 1, 1)), TColor(1, 1, 1, 1));
  EXPECT_TRUE(style->GetBool("n", false));
  testing::internal::CaptureStderr();
  // The fallback is true here, so false can only come from the failed conversion; even the string
  // 'true' does not count as true.
  EXPECT_FALSE(style->GetBool("t", true));
  EXPECT_FALSE(style->GetBool("rgb", true));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("PopBool used on lua string true"), std::string::npos);
  EXPECT_NE(err.find("(type: 5)"), std::string::npos);
  EXPECT_EQ(style->GetTable("missing"), nullptr);
  // The caller owns the table that GetTable returns.
  std::unique_ptr<TLuaTable> rgb(style->GetTable("rgb"));
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->GetNumber(2, 0), 0.25);
  // Each getter must leave the Lua stack at the height it found, also when a value is missing or
  // of the wrong type.
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(StyleTest, ParentLoopsEndTheSearch) {
  // The default style is its own parent, so following the links without a stop would never end.
  // The fallback 5 shows that the search gives up.
  mScript.DoLuaString("local d = {} d.parent = d gCurrentDefaultStyle = d");
  auto style = Style("{}");
  EXPECT_EQ(style->GetInt("x", 5), 5);
}

TEST_F(StyleTest, RaisingMetamethodReadsAsMissing) {
  mScript.DoLuaString("gCurrentDefaultStyle = nil");
  auto style = Style("setmetatable({}, { __index = function() error('boom') end })");
  testing::internal::CaptureStderr();
  // The error raised by __index is caught and logged, and the key then counts as missing, so the
  // fallback 3 is returned.
  EXPECT_EQ(style->GetInt("x", 3), 3);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("boom"), std::string::npos);
}

struct LayoutCase {
  const char* style;
  TRect expected;
};

TEST_F(StyleTest, PositionCodesResolveAgainstTheParent) {
  mScript.DoLuaString("gCurrentDefaultStyle = nil");
  // The expected rects are edges within a parent of 800 by 600. With x = 80000 a width of 200 is
  // centred, (800 - 200) / 2 = 300, and 80010 adds 10. 159990 lies 10 before the far edge, at 790.
  // A negative x counts from the right, 800 - 100 = 700, unless align is given, even as 0. A width
  // of 160000 reaches the far edge, and a negative width extends to the left of x.
  const LayoutCase cases[] = {
      {"{x = 80000, w = 200, h = 10}", {300, 0, 500, 10}},
      {"{x = 80010, w = 200, h = 10}", {310, 0, 510, 10}},
      {"{x = 159990, w = 100, h = 10}", {790, 0, 890, 10}},
      {"{x = 159990, w = 100, h = 10, align = 2}", {690, 0, 790, 10}},
      {"{x = -100, w = 50, h = 10}", {700, 0, 750, 10}},
      {"{x = -100, w = 50, h = 10, align = 0}", {-100, 0, -50, 10}},
      {"{x = 10, w = 160000, h = 10}", {10, 0, 800, 10}},
      {"{x = 80000, w = 160000, h = 10}", {0, 0, 800, 10}},
      {"{x = 80020, w = 160000, h = 10}", {40, 0, 800, 10}},
      {"{x = 400, w = -100, h = 10}", {300, 0, 400, 10}},
      {"{x = 100, w = 0, h = 10, align = 1}", {100, 0, 100, 10}},
      {"{x = 400, w = 100, y = 600, h = 100, align = 9}", {350, 500, 450, 600}},
      {"{y = 80000, h = 160000, w = 10}", {0, 0, 10, 600}},
      {"{y = 160000, h = -50, w = 10}", {0, 550, 10, 600}},
  };
  for (const LayoutCase& c : cases) {
    auto style = Style(c.style);
    TWindow* w = new TWindow();
    // The window needs its parent before Init, because the codes are resolved against the parent's
    // size.
    mScreen->AdoptChild(w, true);
    w->Init(*style);
    EXPECT_EQ(w->GetRect(), c.expected) << c.style;
  }
}

TEST_F(StyleTest, RelativeValuesNeedASizedParent) {
  auto style = Style("{x = 80000, w = 100, h = 10}");
  TWindow* parent = new TWindow();
  mScreen->AdoptChild(parent, true);
  TWindow* w = new TWindow();
  parent->AdoptChild(w, true);
  w->Init(*style);
  // The parent has no size yet, so the whole rect stays empty, the plain w and h included.
  EXPECT_EQ(w->GetRect(), TRect());
}

TEST_F(StyleTest, SecondPassOnlyFillsWhatIsStillZero) {
  TWindow* w = new TWindow();
  mScreen->AdoptChild(w, true);
  w->Init(*Style("{x = 50, w = 20, h = 20}"));
  // x, w and h were set by the first pass, so 70 and 90 are ignored.
  w->PostChildrenInit(*Style("{x = 70, w = 90, h = 90}"));
  EXPECT_EQ(w->GetRect(), TRect(50, 0, 70, 20));
}

TEST_F(StyleTest, FitGrowsAroundTheChildrenAfterTheStyleSize) {
  auto style = Style("{name = 'box', w = 100, h = 100, fit = true}");
  TWindow* w = new TWindow();
  mScreen->AdoptChild(w, true);
  w->Init(*style);
  Add(w, "child", 20, 10, 100, 80);
  // The child ends at 20 + 100 = 120 and 10 + 80 = 90. The width grows from 100 to 120, while the
  // height stays 100 because fitting does not shrink it.
  w->PostChildrenInit(*style);
  EXPECT_EQ(Text(w->GetName()), "box");
  EXPECT_EQ(w->GetWindowWidth(), 120u);
  EXPECT_EQ(w->GetWindowHeight(), 100u);
}

TEST_F(StyleTest, TreeBuiltFromStylesRoutesAPressToItsDeepestWindow) {
  // The leaf's style names no height, so it takes the 10 from here.
  mScript.DoLuaString("gCurrentDefaultStyle = { h = 10 }");
  auto* layer = new TProbeModal("layer");
  mManager->PushModal(layer);
  auto panelStyle = Style("{ name = 'panel', x = 80000, y = 80000, w = 200, h = 100 }");
  auto* panel = new TProbe("");
  layer->AdoptChild(panel, true);
  panel->Init(*panelStyle);
  auto leafStyle = Style("{ name = 'leaf', x = -50, y = -20, w = 40 }");
  auto* leaf = new TProbe("");
  panel->AdoptChild(leaf, true);
  leaf->Init(*leafStyle);
  leaf->PostChildrenInit(*leafStyle);
  panel->PostChildrenInit(*panelStyle);
  TRect r;
  leaf->GetWindowRect(&r);
  // The panel is centred at 300, 250. In it the leaf starts at 200 - 50 = 150 and 100 - 20 = 80,
  // which gives 450, 330 on the screen.
  EXPECT_EQ(r, TRect(450, 330, 490, 340));
  // Drops what was logged while the tree was built, so that only the two presses are compared.
  TakeLog();
  Send(MakeEvent(TEvent::kMouseDown, 455, 335));
  // This point is in the panel but outside the leaf. Each press is logged from the deepest window
  // up to the layer, in that window's own coordinates.
  Send(MakeEvent(TEvent::kMouseDown, 305, 255));
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"leaf:down 5,5", "layer:focus", "panel:down 155,85",
                                                 "layer:down 455,335", "panel:down 5,5", "layer:focus",
                                                 "layer:down 305,255"}));
}

TEST_F(StyleTest, ModalLayersAlwaysFitTheirChildren) {
  auto style = Style("{w = 10, h = 10}");
  auto* layer = new TModalWindow();
  layer->Init(*style);
  Add(layer, "child", 0, 0, 40, 30);
  // The style does not ask for fit, yet the layer grows from 10 by 10 to hold its child.
  layer->PostChildrenInit(*style);
  EXPECT_EQ(layer->GetRect(), TRect(0, 0, 40, 30));
  // The layer was never pushed on the manager, so the test deletes it itself.
  delete layer;
}

}  // namespace
