// ctest-labels: windows
#include <gtest/gtest.h>

#include "core/ui/layeredwindow.h"
#include "core/ui/window.h"
#include "windowtestsupport.h"

using namespace windowtest;

namespace {

// Checks the window tree: ids and flags, searches by name and by point, adoption, coordinates,
// deferred deletion, animation tasks and drawing. Windows are put under the fixture's screen or
// under a pushed layer, and probes log what is called on them, so a test compares the log or asks
// the tree directly. TakeLog also empties the log, which is why it is called before a step that is
// to be judged alone. Time moves only by mTimer.Advance, and a window given to SafeDestroyWindow
// lives until the next event starts.
class WindowTreeTest : public WindowFixture {};

TEST_F(WindowTreeTest, NewWindowsCountIdsAndStartVisibleAndEmpty) {
  TWindow first;
  TWindow second;
  // Exact only because no other window is made between the two constructions.
  EXPECT_EQ(second.GetId(), first.GetId() + 1);
  EXPECT_EQ(second.GetFlags(), 0x100u);
  EXPECT_EQ(second.GetRect(), TRect());
  EXPECT_EQ(second.GetName().length(), 0u);
}

TEST_F(WindowTreeTest, FactoryMakesOnlyClassesThatHaveOne) {
  EXPECT_EQ(TWindow::CreateFromId(TModalWindow::ClassId()), nullptr);
  EXPECT_EQ(TWindow::CreateFromId(TScreen::ClassId()), nullptr);
  TWindow* made = TWindow::CreateFromId(TWindow::ClassId());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Text(made->GetTypeName()), "TWindow");
  // A window from the factory belongs to the caller until some parent adopts it.
  delete made;
}

TEST_F(WindowTreeTest, KindTestsFollowTheBaseChain) {
  TModalWindow modal;
  TWindow plain;
  EXPECT_TRUE(mScreen->IsKindOf(TWindow::ClassId()));
  EXPECT_TRUE(mScreen->IsKindOf(TModalWindow::ClassId()));
  EXPECT_EQ(mScreen->GetCast<TScreen>(), mScreen);
  EXPECT_EQ(modal.GetCast<TScreen>(), nullptr);
  EXPECT_EQ(plain.GetCast<TModalWindow>(), nullptr);
  EXPECT_EQ(TWindow::GetCast<TModalWindow>(nullptr), nullptr);
  // A modal window adds 0x003 in the low byte to the 0x100 that a plain window starts with.
  EXPECT_EQ(modal.GetFlags(), 0x103u);
}

TEST_F(WindowTreeTest, NameSearchIsDepthFirstAndDepthLimited) {
  TProbe* a = Add(mScreen, "a", 0, 0, 10, 10);
  TProbe* b = Add(mScreen, "b", 0, 0, 10, 10);  // front of the list
  TProbe* deepInA = Add(a, "x", 0, 0, 1, 1);
  TProbe* inB = Add(b, "x", 0, 0, 1, 1);
  // Add puts new windows in front, so the search goes through b and its children before it looks
  // into a.
  EXPECT_EQ(mScreen->GetChildWindow("x", -1), inB);
  EXPECT_EQ(a->GetChildWindow("x", -1), deepInA);
  // Depth 1 reaches a and b but not the windows inside them; depth 0 looks at the starting window
  // alone, and -1 sets no limit.
  EXPECT_EQ(mScreen->GetChildWindow("x", 1), nullptr);
  EXPECT_EQ(mScreen->GetChildWindow("_screen_", 0), mScreen);
  EXPECT_EQ(mScreen->GetChildWindow("a", 0), nullptr);
}

TEST_F(WindowTreeTest, HitTestingTakesTheFrontVisibleWindow) {
  TProbe* back = Add(mScreen, "back", 10, 10, 100, 100);
  TProbe* front = Add(mScreen, "front", 50, 50, 100, 100);
  EXPECT_EQ(mScreen->ChildWindowFromPoint(TPoint(60, 60), -1), front);
  front->SetFlags(0);
  EXPECT_EQ(mScreen->ChildWindowFromPoint(TPoint(60, 60), -1), back);
  // Right and bottom edges are outside.
  EXPECT_EQ(mScreen->ChildWindowFromPoint(TPoint(110, 20), -1), mScreen);
  // The window starts at 10 and is 100 wide, so 10 + 100 = 110 is the first column outside and 109
  // the last one inside.
  EXPECT_EQ(mScreen->ChildWindowFromPoint(TPoint(109, 20), -1), back);
}

TEST_F(WindowTreeTest, HitTestingSkipsWindowsOfAnInvisibleLayer) {
  TProbeModal* layer = PushLayer("layer");
  TProbe* child = Add(layer, "child", 0, 0, 50, 50);
  TProbe* inner = Add(child, "inner", 0, 0, 10, 10);
  EXPECT_EQ(child->ChildWindowFromPoint(TPoint(5, 5), -1), inner);
  layer->SetFlags(0);
  // The inner window's own flag is still set; the answer has to come from its parents.
  EXPECT_FALSE(inner->IsEffectivelyVisible());
  // The window the search starts from is returned even though it cannot be seen; only the windows
  // below it are skipped.
  EXPECT_EQ(child->ChildWindowFromPoint(TPoint(5, 5), -1), child);
}

TEST_F(WindowTreeTest, DepthLimitedHitTest) {
  TProbe* panel = Add(mScreen, "panel", 0, 0, 100, 100);
  Add(panel, "child", 0, 0, 10, 10);
  // The child under the point lies too deep for limit 1, and the panel does not stand in for it.
  // At 50,50 no child is in the way, so the panel itself is the answer.
  EXPECT_EQ(panel->ChildWindowFromPoint(TPoint(5, 5), 1), nullptr);
  EXPECT_EQ(panel->ChildWindowFromPoint(TPoint(50, 50), 1), panel);
  EXPECT_EQ(panel->ChildWindowFromPoint(TPoint(5, 5), 0), nullptr);
}

TEST_F(WindowTreeTest, SetFlagsKeepsTheLowByteAndRequestsRedraw) {
  TModalWindow* layer = PushLayer("layer");
  mManager->DrawStack();
  mTimer.Advance(100);
  mManager->DrawStack();
  // A request left over from pushing the layer would let the last check pass whatever SetFlags
  // did.
  ASSERT_FALSE(mManager->IsInvalid());
  layer->SetFlags(0);
  // From 0x103, setting 0 takes away 0x100 and leaves the low byte 0x003.
  EXPECT_EQ(layer->GetFlags(), 0x003u);
  EXPECT_TRUE(mManager->IsInvalid());
}

class RefusingWindow : public TProbe {
 public:
  using TProbe::TProbe;
  // This refusal stops an adoption made with true as second argument; with false the adoption goes
  // through all the same.
  bool OnNewParent() override { return false; }
};

TEST_F(WindowTreeTest, RefusedAdoptionLeavesTheChildOut) {
  RefusingWindow child("child");
  EXPECT_FALSE(mScreen->AdoptChild(&child, true));
  EXPECT_EQ(child.GetParent(), nullptr);
  EXPECT_TRUE(mScreen->GetChildren().empty());
  EXPECT_TRUE(mScreen->AdoptChild(&child, false));
  EXPECT_EQ(child.GetParent(), mScreen);
  // The child lives on the stack, so it must leave the tree before the screen could delete it as
  // its own.
  mScreen->OrphanChild(&child);
}

TEST_F(WindowTreeTest, OpaqueScreenSizedChildMarksItsLayer) {
  TProbeModal* layer = PushLayer("layer");
  ASSERT_EQ(layer->GetWindowWidth(), 800u);
  EXPECT_FALSE(layer->HasFlag(TWindow::kWindowOpaque));
  TProbe* cover = Add(layer, "cover", 0, 0, 800, 600);
  cover->SetFlags(cover->GetFlags() | TWindow::kWindowOpaque);
  EXPECT_TRUE(layer->HasFlag(TWindow::kWindowOpaque));
  // The layer covers the screen in turn.
  EXPECT_TRUE(mScreen->HasOpaqueChild(layer));
  // One column short is enough: the layer loses its opaque flag, and so the screen no longer
  // counts the layer as covering it.
  cover->SetWindowSize(799, 600);
  EXPECT_FALSE(layer->HasFlag(TWindow::kWindowOpaque));
  EXPECT_FALSE(mScreen->HasOpaqueChild(layer));
  cover->SetWindowSize(800, 600);
  EXPECT_TRUE(layer->HasFlag(TWindow::kWindowOpaque));
  // Orphaning a panel that holds the cover unregisters it too.
  layer->OrphanChild(cover);
  EXPECT_FALSE(layer->HasFlag(TWindow::kWindowOpaque));
  // An orphaned window has no parent left to delete it, so it is handed to the manager.
  mManager->SafeDestroyWindow(cover);
}

TEST_F(WindowTreeTest, FitToChildrenOnlyGrows) {
  TProbe* w = Add(mScreen, "w", 0, 0, 10, 10);
  Add(w, "child", 5, 0, 25, 8);
  w->FitToChildren();
  // The child reaches to 5 + 25 = 30, past the width of 10, but only to 0 + 8 = 8 in height, so
  // the height of 10 stays.
  EXPECT_EQ(w->GetWindowWidth(), 30u);
  EXPECT_EQ(w->GetWindowHeight(), 10u);
}

TEST_F(WindowTreeTest, CoordinatesAddParentOrigins) {
  TProbe* panel = Add(mScreen, "panel", 100, 50, 200, 200);
  TProbe* child = Add(panel, "child", 10, 20, 30, 30);
  TRect r;
  child->GetWindowRect(&r);
  // Left is 100 + 10 = 110 and top 50 + 20 = 70; the size of 30 gives the other two edges.
  EXPECT_EQ(r, TRect(110, 70, 140, 100));
  TPoint p(115, 75);
  child->ScreenToClient(&p);
  EXPECT_EQ(p, TPoint(5, 5));
  child->ClientToParent(&p);
  // Client 5,5 plus the child's own origin 10,20, without the panel's.
  EXPECT_EQ(p, TPoint(15, 25));
}

TEST_F(WindowTreeTest, DestroyAllChildrenDefersTheDeletion) {
  TProbe* panel = Add(mScreen, "panel", 0, 0, 100, 100);
  TProbe* child = Add(panel, "child", 0, 0, 10, 10);
  panel->DestroyAllChildren();
  EXPECT_TRUE(panel->GetChildren().empty());
  // The child is out of the tree but not yet deleted, so it may still be read here.
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_TRUE(mManager->IsPendingDestroy(child));
  Send(MakeEvent(TEvent::kActivation));  // every event but "ignored" clears the list first
  EXPECT_FALSE(mManager->IsPendingDestroy(child));
}

TEST_F(WindowTreeTest, AnimationRunsOnTheLayerClockAndStops) {
  TProbeModal* layer = PushLayer("layer");
  TProbe* w = Add(layer, "w", 0, 0, 10, 10);
  EXPECT_EQ(w->StartWindowAnimation(10, true, true, false), 10u);
  TakeLog();
  mTimer.Advance(10);
  layer->DoModalProcess(TTask::kEventPass);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"w:animate"});
  // A layer pushed on top pauses this layer's clock.
  TProbeModal* above = PushLayer("above");
  TakeLog();
  mTimer.Advance(50);
  layer->DoModalProcess(TTask::kEventPass);
  // Five periods of 10 ms have gone by on the timer, but the task is timed by the layer's clock,
  // which stood still.
  EXPECT_TRUE(TakeLog().empty());
  mManager->PopModal(above->GetIdText());
  TakeLog();
  mTimer.Advance(10);
  layer->DoModalProcess(TTask::kEventPass);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"w:animate"});
  // Stopped: the task ends at its next run without calling the window.
  w->StopWindowAnimation();
  mTimer.Advance(10);
  size_t before = layer->GetTaskList()->Count();
  layer->DoModalProcess(TTask::kEventPass);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(layer->GetTaskList()->Count(), before - 1);
}

TEST_F(WindowTreeTest, AnimatedWindowDeletedBeforeItsTaskRuns) {
  TProbeModal* layer = PushLayer("layer");
  TProbe* w = Add(layer, "w", 0, 0, 10, 10);
  w->StartWindowAnimation(10, true, true, false);
  layer->OrphanChild(w);
  mManager->SafeDestroyWindow(w);
  // The start of this event deletes the window, whatever task was set up to animate it.
  Send(MakeEvent(TEvent::kActivation));
  TakeLog();
  mTimer.Advance(20);
  layer->DoModalProcess(TTask::kEventPass);
  // A task that outlived its window must end without calling it, since the call would go to freed
  // memory.
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(layer->GetTaskList()->Count(), 0u);
}

TEST_F(WindowTreeTest, WindowOutsideAnyLayerCannotBeAnimated) {
  TProbe loose("loose");
  EXPECT_EQ(loose.GetWindowAnim(), nullptr);
  // The result is the delay when an animation starts, as 10 above, and 0 when there is no layer to
  // run it.
  EXPECT_EQ(loose.StartWindowAnimation(10, true, true, false), 0u);
}

TEST_F(WindowTreeTest, DrawingSkipsInvisibleAndModalChildrenAndClipsAway) {
  TProbe* shown = Add(mScreen, "shown", 0, 0, 100, 100);
  TProbe* hidden = Add(mScreen, "hidden", 0, 0, 100, 100);
  Add(hidden, "hiddenchild", 0, 0, 10, 10);
  hidden->SetFlags(0);
  TProbe* outside = Add(mScreen, "outside", 900, 0, 50, 50);
  PushLayer("layer");
  TakeLog();
  EXPECT_TRUE(mScreen->DoDraw(TWindow::kDrawNormal));
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"shown:draw"});
  EXPECT_FALSE(hidden->DoDraw(TWindow::kDrawNormal));
  // A window clipped away, here at 900 on a screen 800 wide, still counts as drawn, while a hidden
  // one reports false.
  EXPECT_TRUE(outside->DoDraw(TWindow::kDrawNormal));
  EXPECT_TRUE(TakeLog().empty());
  // Clips and viewports are undone on the skipped paths too; a depth left over would shift or cut
  // what is drawn next.
  EXPECT_EQ(mPainter.mClipDepth, 0);
  EXPECT_EQ(mPainter.mViewportDepth, 0);
  (void)shown;
}

TEST_F(WindowTreeTest, LayeredWindowShowsOneLayer) {
  auto* layered = new TLayeredWindow(3);
  mScreen->AdoptChild(layered, true);
  // The current layer also decides where an adopted window is filed, so it is chosen before each
  // Add.
  layered->SetCurrentLayer(TLayeredWindow::kAllLayers);
  TProbe* always = Add(layered, "always", 0, 0, 1, 1);
  layered->SetCurrentLayer(2);
  TProbe* second = Add(layered, "second", 0, 0, 1, 1);
  TProbe* leaving = Add(layered, "leaving", 0, 0, 1, 1);
  layered->SetCurrentLayer(0);
  EXPECT_TRUE(always->HasFlag(TWindow::kWindowVisible));
  EXPECT_FALSE(second->HasFlag(TWindow::kWindowVisible));
  layered->SetCurrentLayer(2);
  EXPECT_TRUE(always->HasFlag(TWindow::kWindowVisible));
  EXPECT_TRUE(second->HasFlag(TWindow::kWindowVisible));
  layered->OrphanChild(leaving);
  // The two left are "second" and "always", which is filed under each layer.
  EXPECT_TRUE(layered->GetLayer(2).size() == 2u);
  leaving->SetFlags(0);
  layered->SetCurrentLayer(1);
  layered->SetCurrentLayer(2);
  // Coming back to layer 2 shows the windows on its list, so a leftover entry would have made this
  // one visible again.
  EXPECT_FALSE(leaving->HasFlag(TWindow::kWindowVisible));
  delete leaving;
  // Selecting the current layer again asks for no redraw.
  mTimer.Advance(100);
  mManager->DrawStack();
  ASSERT_FALSE(mManager->IsInvalid());
  layered->SetCurrentLayer(2);
  EXPECT_FALSE(mManager->IsInvalid());
}

TEST_F(WindowTreeTest, ScreenFillsOnlyWhileItIsTheTopLayer) {
  mScreen->Draw();
  ASSERT_EQ(mPainter.mFills.size(), 1u);
  EXPECT_EQ(mPainter.mFills[0], TURect(0, 0, 800, 600));
  PushLayer("layer");
  mScreen->Draw();
  // The list of fills is not cleared between the draws, so a size still at 1 means that the second
  // draw added none.
  EXPECT_EQ(mPainter.mFills.size(), 1u);
}

}  // namespace
