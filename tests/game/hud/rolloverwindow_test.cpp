// ctest-labels: hud;display
#include "game/hud/rolloverwindow.h"

#include "core/ui/textwindow.h"
#include "core/widgettestsupport.h"

using namespace widgettest;

namespace {

// Moves the mouse over a rollover area and checks that the window it names appears, takes the
// area's text and disappears again. The area sits inside a panel, so its client coordinates differ
// from the screen's: Move sends screen points through the window manager, while direct calls to
// OnMouseMove use client points. The target windows begin hidden, which lets a visible flag prove
// that the area showed them.
class RolloverWindowTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    if (IsSkipped()) return;
    mTip = Make<TText>(mLayer, "{ name = 'tip', x = 0, y = 0, w = 100, h = 20, label = 'old' }");
    mPanel = Add(mLayer, "panel", 0, 200, 400, 100);
    mPlain = Add(mLayer, "plain", 0, 400, 50, 50);
    HideAll();
  }
  // The area covers screen x 100..149 and y 250..269 (exclusive far edges).
  RolloverWindow* MakeArea(const std::string& keys) {
    return Make<RolloverWindow>(mPanel, "{ name = 'area', x = 100, y = 50, w = 50, h = 20" + keys + " }");
  }
  void HideAll() {
    // The casts give both pointers one type, which the braced list needs. The panel is left
    // visible because it holds the area.
    for (TWindow* w : {static_cast<TWindow*>(mTip), static_cast<TWindow*>(mPlain)})
      w->SetFlags(w->GetFlags() & ~unsigned(TWindow::kWindowVisible));
  }
  void Move(int x, int y) { Send(MakeEvent(TEvent::kMouseMove, x, y)); }
  bool Shown(TWindow* w) const { return w->HasFlag(TWindow::kWindowVisible); }

  TText* mTip = nullptr;
  TProbe* mPanel = nullptr;
  TProbe* mPlain = nullptr;
};

TEST_F(RolloverWindowTest, HoveringShowsAndFillsTheWindowAndTheFarEdgesAreOutside) {
  RolloverWindow* area = MakeArea(", activate = 'tip', text = 'Hello'");
  Move(100, 250);
  EXPECT_TRUE(area->IsHovering());
  EXPECT_TRUE(Shown(mTip));
  EXPECT_EQ(Text(mTip->GetText()), "Hello");
  // The area listens to the mouse for as long as it hovers and stops when the hover ends, as the
  // check after the next exit shows.
  EXPECT_TRUE(mManager->IsMouseListener(area));
  Move(149, 269);
  EXPECT_TRUE(Shown(mTip)) << "the last pixel inside";
  Move(150, 260);
  EXPECT_FALSE(area->IsHovering()) << "one pixel right of the right edge";
  EXPECT_FALSE(Shown(mTip));
  EXPECT_FALSE(mManager->IsMouseListener(area));

  // The area's own test, in its client coordinates: the bottom edge too.
  struct Case {
    TPoint at;
    bool hovering;
  } cases[] = {{TPoint(0, 0), true}, {TPoint(49, 19), true}, {TPoint(50, 0), false}, {TPoint(0, 20), false},
               {TPoint(-1, 5), false}};
  for (const Case& c : cases) {
    // Every case begins inside, because the case before it may have ended the hover.
    area->OnMouseMove(TPoint(10, 10));  // starts hovering
    ASSERT_TRUE(area->IsHovering());
    EXPECT_FALSE(area->OnMouseMove(c.at)) << "a move is never consumed";
    EXPECT_EQ(area->IsHovering(), c.hovering) << c.at.x << "," << c.at.y;
    EXPECT_EQ(Shown(mTip), c.hovering);
    // Ends a hover that the case left running, so the next one enters afresh.
    if (area->IsHovering()) area->OnMouseLeave();
  }
}

TEST_F(RolloverWindowTest, LeaveAndNamesThatShowNothing) {
  RolloverWindow* area = MakeArea(", activate = 'tip'");
  Move(120, 255);
  EXPECT_EQ(Text(mTip->GetText()), "old") << "no text keeps the window's own";
  EXPECT_FALSE(area->OnMouseLeave());
  EXPECT_FALSE(Shown(mTip));
  EXPECT_FALSE(mManager->IsMouseListener(area));

  RolloverWindow* silent = MakeArea("");
  mManager->IsInvalid();
  // Called directly because this area has the same rectangle as the first one, so a move through
  // the manager could not single it out.
  silent->OnMouseMove(TPoint(1, 1));
  EXPECT_TRUE(silent->IsHovering());
  EXPECT_TRUE(mManager->IsInvalid()) << "an empty name still redraws";
  silent->OnMouseLeave();

  RolloverWindow* plain = MakeArea(", activate = 'plain', text = 'Hello'");
  plain->OnMouseMove(TPoint(1, 1));
  EXPECT_TRUE(Shown(mPlain)) << "not a text window: only shown";
  plain->OnMouseLeave();
  EXPECT_FALSE(Shown(mPlain));
}

TEST_F(RolloverWindowTest, DestroyedWhileHoveringHidesTheWindowAndStopsListening) {
  TProbeModal* dialog = PushLayer("dialog");
  Place(dialog, 0, 0, 800, 600);
  TText* tip = Make<TText>(dialog, "{ name = 'dialogtip', x = 300, y = 300, w = 100, h = 20 }");
  auto* inner =
      Make<RolloverWindow>(dialog, "{ name = 'inner', x = 0, y = 0, w = 50, h = 50, activate = 'dialogtip' }");
  // HideAll covers just the fixture's own windows, so this one is hidden here before the hover.
  tip->SetFlags(tip->GetFlags() & ~unsigned(TWindow::kWindowVisible));
  Move(10, 10);
  ASSERT_TRUE(mManager->IsMouseListener(inner));
  ASSERT_TRUE(Shown(tip));
  mManager->_PopModal();
  // Popping the layer does not delete its windows yet, so both pointers can still be read until
  // ClearDestroyedWindows below.
  EXPECT_FALSE(Shown(tip));
  EXPECT_FALSE(mManager->IsMouseListener(inner));
  mManager->ClearDestroyedWindows();
  // This point lies inside the old area. With the windows now deleted, a listener left registered
  // would be called through a dead pointer.
  Move(20, 20);
}

}  // namespace
