// ctest-labels: windows
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/platform.h"
#include "core/ui/windowmanager.h"
#include "windowtestsupport.h"

using namespace windowtest;
using Lines = std::vector<std::string>;

namespace {

// Checks how the window manager routes events and messages, keeps the stack of modal layers and
// paces its frames. Send hands one event to the manager, the probes log what they hear, and
// comparing the whole log fixes the order as well as the content. Probes decline what they get
// unless a test sets one of their handle flags, so an event or message normally climbs to the
// layer. SetUp leaves one focused layer over the screen and an empty log. An event first deletes
// the windows waiting for it, and most kinds then dispatch the queued messages; the fixtures for
// the layer stack and for frames build on this one.
class DispatchTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    mLayer = PushLayer("layer");
    TakeLog();
  }
  void TearDown() override {
    // The setting is static and outlives the test, so it is put back for the tests that follow.
    TPlatform::SetConfig(TPlatform::kOverlayWindowMouseEvents, "0");
    WindowFixture::TearDown();
  }
  // Only the lines that mention one of the given windows.
  static Lines Only(const Lines& log, const std::string& name) {
    Lines out;
    // The colon is part of the comparison, so "b" takes "b:press" but not "button:leave".
    for (const std::string& line : log)
      if (line.compare(0, name.size() + 1, name + ":") == 0) out.push_back(line);
    return out;
  }
  TProbeModal* mLayer = nullptr;
};

TEST_F(DispatchTest, PressGoesToTheDeepestWindowAndFallsThroughToTheOneBelow) {
  TProbe* back = Add(mLayer, "back", 100, 100, 200, 200);
  TProbe* front = Add(mLayer, "front", 150, 150, 200, 200);
  TProbe* inner = Add(front, "inner", 10, 10, 50, 50);
  // Each window gets the point less the origins above it: 165 - 150 - 10 = 5 for inner, 165 - 150
  // = 15 for front and 165 - 100 = 65 for back.
  Send(MakeEvent(TEvent::kMouseDown, 165, 170));
  // inner declines, its parent front declines, then the back sibling under
  // the point gets it in its own coordinates, then the layer.
  // The layer, the first focusable window up from inner, takes the focus.
  EXPECT_EQ(TakeLog(), (Lines{"inner:down 5,10", "layer:focus", "front:down 15,20", "back:down 65,70",
                              "layer:down 165,170"}));
  back->mHandleMouse = true;
  Send(MakeEvent(TEvent::kMouseDown, 165, 170));
  // The focus is set after the deepest window has had the press and before its parents get it, and
  // is logged again although the layer already had it.
  EXPECT_EQ(TakeLog(), (Lines{"inner:down 5,10", "layer:focus", "front:down 15,20", "back:down 65,70"}));
  (void)inner;
}

TEST_F(DispatchTest, PressOnAPlainChildFocusesItsFocusablePanel) {
  auto* panel = new TProbeModal("panel");  // focusable by construction
  mLayer->AdoptChild(panel, false);
  Place(panel, 0, 0, 300, 300);
  TProbe* child = Add(panel, "child", 10, 10, 20, 20);
  child->mHandleMouse = true;
  Send(MakeEvent(TEvent::kMouseDown, 15, 15));
  EXPECT_EQ(mManager->GetFocus(), panel);
  // A handled press still moves the focus, and it stops at the panel, the nearest focusable
  // window, without going on to the layer.
  EXPECT_EQ(TakeLog(), (Lines{"child:down 5,5", "panel:focus"}));
}

TEST_F(DispatchTest, KeysGoToTheFocusWindowThenTheLayerOnceItIsGone) {
  TProbe* field = Add(mLayer, "field", 0, 0, 10, 10);
  field->mHandleKeys = true;
  mManager->SetFocus(field);
  TakeLog();
  Send(MakeEvent(TEvent::kKeyDown, 0, 0, 'A'));
  EXPECT_EQ(TakeLog(), Lines{"field:keydown A"});
  mLayer->OrphanChild(field);
  mManager->SafeDestroyWindow(field);
  // Still alive until the next event starts, but no longer anybody's focus.
  EXPECT_EQ(mManager->GetFocus(), nullptr);
  Send(MakeEvent(TEvent::kKeyDown, 0, 0, 'B'));
  // With no focus window the top layer gets the key; since it declines, a message named after the
  // key follows.
  EXPECT_EQ(Only(TakeLog(), "layer"), (Lines{"layer:keydown B", "layer:message 4 raw:B"}));
}

TEST_F(DispatchTest, HotkeyPressesItsButtonAndSwallowsExactlyOneCharacter) {
  auto* save = Add<TTestButton>(mLayer, "save", 0, 0, 10, 10);
  mLayer->AddHotkey("Ctrl-Shift-s", "save");
  // The lookup normalises its key just as AddHotkey does, so the order and case of the modifiers
  // make no difference.
  EXPECT_EQ(Text(mLayer->GetHotkey("shift-ctrl-S")), "save");
  Send(MakeEvent(TEvent::kKeyDown, 0, 0, 'S', 3));
  EXPECT_EQ(Only(TakeLog(), "save"), Lines{"save:press"});
  // A key press is followed by a character event for the same key. The hotkey sets gIgnoreNextChar
  // so that this character is not typed as well; the first character clears the flag and the
  // second gets through.
  Send(MakeEvent(TEvent::kChar, 0, 0, 's'));
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_FALSE(gIgnoreNextChar);
  Send(MakeEvent(TEvent::kChar, 0, 0, 's'));
  EXPECT_EQ(TakeLog(), Lines{"layer:char s"});
  (void)save;
}

TEST_F(DispatchTest, AnyModifierHotkeyAndRemoval) {
  Add<TTestButton>(mLayer, "b", 0, 0, 10, 10);
  // The @ stands for whatever modifiers are held, so the press below matches with modifier value
  // 4.
  mLayer->AddHotkey("@x", "b");
  Send(MakeEvent(TEvent::kKeyDown, 0, 0, 'X', 4));
  EXPECT_EQ(Only(TakeLog(), "b"), Lines{"b:press"});
  // The flag is global and stays set until a character arrives; none is sent here, so it is
  // cleared by hand.
  gIgnoreNextChar = false;
  mLayer->AddHotkey("a", "b");
  EXPECT_EQ(Text(mLayer->GetHotkey("A")), "b");
  // An empty button name removes the hotkey instead of storing one that presses nothing.
  mLayer->AddHotkey("a", "");
  EXPECT_EQ(mLayer->GetHotkey("A").length(), 0u);
}

TEST_F(DispatchTest, HotkeyNamingNoButtonStillCountsAsHandled) {
  Add(mLayer, "notabutton", 0, 0, 10, 10);
  mLayer->AddHotkey("q", "notabutton");
  // The key is used up although the named window cannot be pressed, so the character that follows
  // is swallowed as well.
  EXPECT_TRUE(mLayer->OnKeyDown('Q', 0));
  EXPECT_TRUE(gIgnoreNextChar);
}

TEST_F(DispatchTest, KeyStringsNormalise) {
  // Modifiers come out in lower case and in a fixed order, with "control" shortened to "ctrl", and
  // the key in upper case. "Enter" is not known as a key name: what is left of it is its last
  // letter, R.
  const std::pair<const char*, const char*> cases[] = {
      {"Shift-a", "shift-A"}, {"alt-ctrl-x", "ctrl-alt-X"}, {"control-f", "ctrl-F"},
      {"@q", "@Q"},           {"@", "@"},                   {"Enter", "R"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(TModalWindow::NormalizeKeyString(c.first)), c.second) << c.first;
}

TEST_F(DispatchTest, EnterRunsTheVisibleDefaultButtonElseSendsDefaultAction) {
  auto* ok = Add<TTestButton>(mLayer, "ok", 0, 0, 10, 10);
  ok->mDefault = true;
  Send(MakeEvent(TEvent::kChar, 0, 0, TEvent::kEnter));
  EXPECT_EQ(Only(TakeLog(), "ok"), Lines{"ok:command"});
  ok->SetFlags(0);
  Send(MakeEvent(TEvent::kChar, 0, 0, TEvent::kEnter));
  // A hidden default button is passed over, so the layer gets the character, declines it, and is
  // then sent the default action as a message with an empty name.
  EXPECT_EQ(TakeLog(), (Lines{"layer:char \r", "layer:message 2 "}));
}

TEST_F(DispatchTest, DefaultButtonSearchStopsOnceBothAreKnown) {
  auto* panel = Add(mLayer, "panel", 0, 0, 100, 100);
  // Front to back in each list: cancel, then first default, then second.
  auto* second = Add<TTestButton>(panel, "second", 0, 0, 10, 10);
  auto* first = Add<TTestButton>(panel, "first", 0, 0, 10, 10);
  auto* cancel = Add<TTestButton>(panel, "cancel", 0, 0, 10, 10);
  first->mDefault = second->mDefault = true;
  cancel->mCancel = true;
  FindDefault finder;
  // The walk goes down into the panel and meets cancel, then first. Both are then known and it
  // ends, so second never gets to overwrite the default.
  mLayer->ForEachChild(&finder, false);
  EXPECT_EQ(finder.mDefault, static_cast<TPressable*>(first));
  EXPECT_EQ(finder.mCancel, static_cast<TPressable*>(cancel));
  // Without a cancel button the last default visited wins.
  cancel->mCancel = false;
  FindDefault again;
  mLayer->ForEachChild(&again, false);
  EXPECT_EQ(again.mDefault, static_cast<TPressable*>(second));
}

TEST_F(DispatchTest, UnhandledMouseUpPostsOnePressAnyKey) {
  Add(mLayer, "plain", 0, 0, 100, 100);
  Send(MakeEvent(TEvent::kMouseUp, 10, 10));
  EXPECT_EQ(Only(TakeLog(), "layer"), (Lines{"layer:up 10,10", "layer:message 4 mouse:up"}));
  // With overlay mouse events the layer posts nothing; the manager does,
  // once, for the mouse-up nobody handled.
  TPlatform::SetConfig(TPlatform::kOverlayWindowMouseEvents, "1");
  Send(MakeEvent(TEvent::kMouseUp, 10, 10));
  // The log is the same in both modes; a second message line would mean that the layer and the
  // manager had both posted.
  EXPECT_EQ(Only(TakeLog(), "layer"), (Lines{"layer:up 10,10", "layer:message 4 mouse:up"}));
}

TEST_F(DispatchTest, OverlayIsOfferedTheClickFirst) {
  TPlatform::SetConfig(TPlatform::kOverlayWindowMouseEvents, "1");
  auto* overlay = new TProbe("overlay");
  Place(overlay, 600, 0, 100, 100);
  mManager->AdoptOverlayWindow(overlay);
  Send(MakeEvent(TEvent::kMouseDown, 10, 10));
  // The overlay is asked even though the point lies outside it: 10 - 600 = -590 in its own
  // coordinates.
  EXPECT_EQ(TakeLog(), (Lines{"overlay:down -590,10", "layer:down 10,10", "layer:focus"}));
  overlay->mHandleMouse = true;
  Send(MakeEvent(TEvent::kMouseDown, 10, 10));
  // Once the overlay takes the press, the layer gets neither the press nor the focus.
  EXPECT_EQ(TakeLog(), (Lines{"overlay:down -590,10"}));
}

TEST_F(DispatchTest, ListenerCapturesTheMouseAndHearsWhenThePointerLeaves) {
  TProbe* button = Add(mLayer, "button", 0, 0, 50, 50);
  Add(mLayer, "other", 100, 100, 50, 50);
  mManager->AddMouseListener(button);
  Send(MakeEvent(TEvent::kMouseDown, 110, 110));
  // The window under the pointer hears nothing: the press goes to the listener and from there to
  // its parent, the layer.
  EXPECT_EQ(TakeLog(), (Lines{"button:leave", "button:down 110,110", "layer:focus", "layer:down 110,110"}));
  button->mLeaveStopsListening = true;
  Send(MakeEvent(TEvent::kMouseDown, 110, 110));
  // When the leave call ends the listening, the press is used up with it and reaches no window at
  // all. The next test shows that a move is treated differently.
  EXPECT_EQ(TakeLog(), Lines{"button:leave"});
  EXPECT_FALSE(mManager->IsMouseListener(button));
}

TEST_F(DispatchTest, AMoveOffTheLastListenerAlsoReachesTheWindowUnderThePointer) {
  TProbe* button = Add(mLayer, "button", 0, 0, 50, 50);
  TProbe* other = Add(mLayer, "other", 100, 100, 50, 50);
  other->mHandleMouse = true;
  button->mLeaveStopsListening = true;
  mManager->AddMouseListener(button);
  Send(MakeEvent(TEvent::kMouseMove, 110, 110));
  // The button is no longer listening once it has been told of the leave, so the move is sent on
  // by position: 110 - 100 = 10.
  EXPECT_EQ(TakeLog(), (Lines{"button:leave", "other:move 10,10"}));
  // A listener that goes on listening keeps the move (and its parents, as
  // it declines it); the window under the pointer hears nothing.
  button->mLeaveStopsListening = false;
  mManager->AddMouseListener(button);
  Send(MakeEvent(TEvent::kMouseMove, 120, 120));
  EXPECT_EQ(TakeLog(), (Lines{"button:leave", "button:move 120,120", "layer:move 120,120"}));
}

TEST_F(DispatchTest, PushingALayerReleasesTheMouseListeners) {
  TProbe* button = Add(mLayer, "button", 0, 0, 50, 50);
  mManager->AddMouseListener(button);
  PushLayer("dialog");
  // Listeners take the mouse wherever it is, so one kept from the layer below would take the
  // events meant for the dialog.
  EXPECT_EQ(Only(TakeLog(), "button"), Lines{"button:leave"});
  EXPECT_FALSE(mManager->IsMouseListener(button));
}

TEST_F(DispatchTest, ALayerThatComesOnTopHearsWhereThePointerRests) {
  // The moves of a log (an idle pass also draws, focuses and tells).
  auto moves = [](const Lines& log) {
    Lines out;
    for (const std::string& line : log)
      if (line.find(":move ") != std::string::npos) out.push_back(line);
    return out;
  };
  // The pointer rests on a place where the next screen has a button: it is
  // told the pointer is there on the next idle pass, once, without a move.
  Send(MakeEvent(TEvent::kMouseMove, 110, 120));
  TProbeModal* next = PushLayer("next");
  Add(next, "word", 100, 100, 50, 50);
  TakeLog();
  Send(MakeEvent(TEvent::kIdle));
  // The remembered point 110,120 becomes 110 - 100 = 10 and 120 - 100 = 20 for the word, which
  // declines it, so its layer hears it too.
  EXPECT_EQ(moves(TakeLog()), (Lines{"word:move 10,20", "next:move 110,120"}));
  Send(MakeEvent(TEvent::kIdle));
  EXPECT_TRUE(moves(TakeLog()).empty());
  // Back on the layer below when the top one goes.
  mManager->PopModal(next->GetIdText());
  Send(MakeEvent(TEvent::kIdle));
  EXPECT_EQ(moves(TakeLog()), Lines{"layer:move 110,120"});
  // Not once the pointer has left the window.
  Send(MakeEvent(TEvent::kMouseLeave));
  Add(PushLayer("later"), "other", 100, 100, 50, 50);
  // The leave event made the manager forget the last position, so there is none to tell the new
  // layer.
  Send(MakeEvent(TEvent::kIdle));
  EXPECT_TRUE(moves(TakeLog()).empty());
}

TEST_F(DispatchTest, MouseMovesAreDroppedInWarpCursorModeWithoutListeners) {
  mLink.mCursorMode = 1;
  Send(MakeEvent(TEvent::kMouseMove, 10, 10));
  EXPECT_TRUE(TakeLog().empty());
  TProbe* thumb = Add(mLayer, "thumb", 0, 0, 5, 5);
  mManager->AddMouseListener(thumb);
  thumb->mHandleMouse = true;
  // The point is far outside the 5 by 5 thumb, yet no leave line comes before the move.
  Send(MakeEvent(TEvent::kMouseMove, 300, 200));
  // Screen coordinates for moves under a warping cursor.
  EXPECT_EQ(TakeLog(), Lines{"thumb:move 300,200"});
}

TEST_F(DispatchTest, PostedMessagesClimbFromTheirTarget) {
  TProbe* panel = Add(mLayer, "panel", 0, 0, 100, 100);
  TProbe* leaf = Add(panel, "leaf", 0, 0, 10, 10);
  // Posting hands the message over to the manager, so the tests never delete it.
  mManager->PostWindowMessage(new TMessage(TMessage::kButtonPress, "go", leaf));
  // This kind of event serves as a plain trigger: it dispatches the queue and adds no lines of its
  // own.
  Send(MakeEvent(TEvent::kDisplayModeChanged));
  EXPECT_EQ(TakeLog(), (Lines{"leaf:message 3 go", "panel:message 3 go", "layer:message 3 go"}));
  panel->mHandleMessages = true;
  mManager->PostWindowMessage(new TMessage(TMessage::kButtonPress, "go", leaf));
  mManager->DispatchMessages();
  EXPECT_EQ(TakeLog(), (Lines{"leaf:message 3 go", "panel:message 3 go"}));
}

class ReposterWindow : public TProbe {
 public:
  using TProbe::TProbe;
  bool OnMessage(TMessage* message) override {
    TProbe::OnMessage(message);
    // Only "first" leads to another post. Messages posted during a dispatch go out in the same
    // call, so answering each one with a new one would never end.
    if (message->GetName() == str("first"))
      TWindowManager::GetInstance()->PostWindowMessage(new TMessage(TMessage::kGeneric, "third", this));
    return true;
  }
};

TEST_F(DispatchTest, MessagesPostedWhileDispatchingGoInTheSameCallAfterTheQueued) {
  auto* w = Add<ReposterWindow>(mLayer, "w", 0, 0, 10, 10);
  mManager->PostWindowMessage(new TMessage(TMessage::kGeneric, "first", w));
  mManager->PostWindowMessage(new TMessage(TMessage::kGeneric, "second", w));
  mManager->DispatchMessages();
  EXPECT_EQ(TakeLog(), (Lines{"w:message 0 first", "w:message 0 second", "w:message 0 third"}));
}

TEST_F(DispatchTest, MessageForAPoppedLayerGoesToTheNewTop) {
  TProbeModal* dialog = PushLayer("dialog");
  TProbe* inside = Add(dialog, "inside", 0, 0, 10, 10);
  // The text is copied now because the dialog is deleted at the start of the next event.
  std::string id = Text(dialog->GetIdText());
  mManager->PostWindowMessage(new TMessage(TMessage::kGeneric, "late", inside));
  mManager->PopModal("dialog");
  TakeLog();
  Send(MakeEvent(TEvent::kDisplayModeChanged));
  // The dialog is deleted before the queue is dispatched. "late" has lost its target and goes to
  // the new top layer, and the id message, posted by the deletion, comes behind it.
  EXPECT_EQ(TakeLog(), (Lines{"layer:message 0 late", "layer:message 6 " + id}));
}

TEST_F(DispatchTest, QuitMessageEndsTheProgram) {
  mManager->PostWindowMessage(new TMessage(TMessage::kQuitNow, ""));
  mManager->DispatchMessages();
  EXPECT_EQ(mLink.mExitCodes, std::vector<int>{0});
  // The quit message goes to the platform as exit code 0 and is not shown to the layer.
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(DispatchTest, ActivationEventsDispatchNothing) {
  mManager->PostWindowMessage(new TMessage(TMessage::kGeneric, "waiting"));
  Send(MakeEvent(TEvent::kActivation));
  // Activation deletes the waiting windows but leaves the queue alone, so tests can use it to
  // finish a deletion without dispatching messages.
  EXPECT_EQ(mManager->GetQueuedMessageCount(), 1u);
  Send(MakeEvent(TEvent::kDisplayModeChanged));
  EXPECT_EQ(mManager->GetQueuedMessageCount(), 0u);
}

// Removes and destroys itself in the middle of its own mouse handler. Using its members afterwards
// works only because the deletion waits for the next event.
class SelfDestroyingWindow : public TProbe {
 public:
  using TProbe::TProbe;
  bool OnMouseDown(const TPoint& p) override {
    TProbe::OnMouseDown(p);
    TWindowManager* manager = TWindowManager::GetInstance();
    // Posted while the window is still a valid target, so the manager has to clear the target when
    // the window is destroyed.
    manager->PostWindowMessage(new TMessage(TMessage::kGeneric, "bye", this));
    GetParent()->OrphanChild(this);
    manager->SafeDestroyWindow(this);
    manager->AddMouseListener(this);  // stale registrations must not survive either
    // A second request must not list the window twice, or it would be deleted twice.
    manager->SafeDestroyWindow(this);
    // Declining makes the dispatch go on to other windows after this one has left the tree.
    return false;
  }
};

TEST_F(DispatchTest, WindowDestroyedInsideItsOwnHandlerIsDeletedAtTheNextEvent) {
  auto* w = Add<SelfDestroyingWindow>(mLayer, "w", 0, 0, 10, 10);
  mManager->SetFocus(w);
  TakeLog();
  Send(MakeEvent(TEvent::kMouseDown, 5, 5));
  // The event that ran the handler does not delete the window at its end; only the start of the
  // next one does.
  EXPECT_TRUE(mManager->IsPendingDestroy(w));
  EXPECT_FALSE(mManager->IsMouseListener(w));
  Lines log = TakeLog();
  EXPECT_EQ(log.front(), "w:down 5,5");
  // The message lost its target and went to the focus window's chain.
  EXPECT_EQ(log.back(), "layer:message 0 bye");
  Send(MakeEvent(TEvent::kMouseDown, 5, 5));
  EXPECT_FALSE(mManager->IsPendingDestroy(w));
  EXPECT_EQ(mManager->GetFocus(), mLayer);
}

TEST_F(DispatchTest, QueuedMessageForAWindowDeletedWithItsParent) {
  TProbe* panel = Add(mLayer, "panel", 0, 0, 100, 100);
  TProbe* leaf = Add(panel, "leaf", 0, 0, 10, 10);
  mManager->PostWindowMessage(new TMessage(TMessage::kGeneric, "orphaned", leaf));
  mManager->AddMouseListener(leaf);
  mManager->SetFocus(leaf);
  // The leaf is now held in four places: a queued message, the listener, the focus and the layer's
  // default focus. Deleting its parent has to clear each of them.
  mLayer->SetDefaultFocus(leaf);
  mLayer->OrphanChild(panel);
  delete panel;  // no deferred list: the manager still forgets every pointer
  EXPECT_EQ(mManager->GetFocus(), nullptr);
  EXPECT_EQ(mLayer->GetDefaultFocus(), nullptr);
  EXPECT_FALSE(mManager->IsMouseListener(leaf));
  TakeLog();
  Send(MakeEvent(TEvent::kDisplayModeChanged));
  EXPECT_EQ(TakeLog(), Lines{"layer:message 0 orphaned"});
}

TEST_F(DispatchTest, WindowQueuedForDeletionAndDeletedWithItsParentIsDeletedOnce) {
  TProbe* panel = Add(mLayer, "panel", 0, 0, 100, 100);
  TProbe* leaf = Add(panel, "leaf", 0, 0, 10, 10);
  mManager->SafeDestroyWindow(leaf);  // never orphaned
  mLayer->OrphanChild(panel);
  delete panel;
  EXPECT_FALSE(mManager->IsPendingDestroy(leaf));
  // An entry still on the list would make this event delete the leaf a second time.
  Send(MakeEvent(TEvent::kActivation));
}

// Stands in for the script side and records what the manager tells it, in order. PushWindow and
// PopWindow work as a stack, so mParents holds the current chain of parents.
class TFakeScript : public TWindowScriptLink {
 public:
  void NewModalWindow(TModalWindow* top) override { mTops.push_back(top); }
  void PushWindow(TWindow* parent) override { mParents.push_back(parent); }
  void PopWindow() override { mParents.pop_back(); }
  void OnMessage(TMessage* message, TLuaFunction*) override {
    mMessages.push_back(Text(message->GetName()));
    // A message passed to the script belongs to it, so it is deleted here once its name has been
    // noted.
    delete message;
  }
  void Resume(int) override { ++mResumes; }
  void AddWindowType(str name, TClassId) override { mTypes.push_back(Text(name)); }
  bool EnableStringTable(bool enable) override { return !enable; }
  int RunScript(str) override { return 0; }
  int DoLuaString(str) override { return 0; }
  void RegisterManagerGlobals(TWindowManager*) override { ++mGlobals; }
  TTask* TakeTask() override { return new TScriptTask(); }
  void OnWindowDestroyed(TWindow* window) override { mDestroyed.push_back(window); }

  struct TScriptTask : TTask {
    bool DoTask() override { return true; }
  };
  std::vector<TModalWindow*> mTops;
  std::vector<TWindow*> mParents;
  std::vector<std::string> mMessages;
  std::vector<std::string> mTypes;
  std::vector<TWindow*> mDestroyed;
  int mResumes = 0;
  int mGlobals = 0;
};

TEST_F(DispatchTest, UnhandledMessagesAndCloseRequestsReachTheScript) {
  TFakeScript script;
  mManager->AttachWindowScript(&script);
  // A script attached late is told of the layer that is already up, so that it has a parent for
  // new windows.
  EXPECT_EQ(script.mParents, std::vector<TWindow*>{mLayer});
  EXPECT_EQ(script.mGlobals, 1);
  EXPECT_EQ(mLink.mTasks.Count(), 1u);
  mManager->PostWindowMessage(new TMessage(TMessage::kButtonPress, "ok"));
  Send(MakeEvent(TEvent::kCloseRequest));
  EXPECT_EQ(script.mResumes, 1);
  // The message had no target and the layer declined it, which is when the script gets it.
  EXPECT_EQ(script.mMessages, std::vector<std::string>{"ok"});
  TProbeModal* dialog = PushLayer("dialog");
  mManager->PopModal("dialog");
  // Both the push and the pop report the layer that is on top afterwards.
  EXPECT_EQ(script.mTops, (std::vector<TModalWindow*>{dialog, mLayer}));
  Send(MakeEvent(TEvent::kActivation));
  EXPECT_EQ(script.mDestroyed, std::vector<TWindow*>{dialog});
  // The script is a local that goes away before TearDown destroys the remaining windows, so the
  // manager must let go of it first.
  mManager->AttachWindowScript(nullptr);
}

// Covers pushing and popping layers: which one is on top, who has the focus and whose clock runs.
class ModalStackTest : public DispatchTest {};

TEST_F(ModalStackTest, PushedLayerTakesTheScreenSizeFocusAndClock) {
  EXPECT_EQ(mLayer->GetParent(), mScreen);
  EXPECT_EQ(mScreen->GetChildren().front(), mLayer);
  EXPECT_EQ(mManager->GetFocus(), mLayer);
  EXPECT_FALSE(mLayer->GetClock()->IsPaused());
  // The screen is a modal window too, so its clock stops like that of other layers while something
  // lies above it.
  EXPECT_TRUE(mScreen->GetClock()->IsPaused());
  EXPECT_EQ(mLayer->GetRect(), TRect(0, 0, 800, 600));
}

TEST_F(ModalStackTest, PopModalByNamePopsThroughTheLayersAbove) {
  TProbeModal* second = PushLayer("second");
  PushLayer("third");
  // "third" lies above the named layer and goes with it, since layers leave only from the top.
  mManager->PopModal("second");
  EXPECT_EQ(mManager->GetTopModalWindow(), mLayer);
  EXPECT_FALSE(mLayer->GetClock()->IsPaused());
  EXPECT_EQ(mManager->GetFocus(), mLayer);
  EXPECT_TRUE(mManager->IsPendingDestroy(second));
  // By id text: exactly the top layer.
  TProbeModal* fourth = PushLayer("fourth");
  mManager->PopModal(fourth->GetIdText());
  EXPECT_EQ(mManager->GetTopModalWindow(), mLayer);
  // Unknown names pop nothing.
  mManager->PopModal("nobody");
  EXPECT_EQ(mManager->GetTopModalWindow(), mLayer);
}

TEST_F(ModalStackTest, RawPopLeavesTheClockBelowPaused) {
  TProbe* inner = Add(PushLayer("dialog"), "inner", 0, 0, 1, 1);
  TakeLog();
  mManager->_PopModal();
  // PopModal restarts the clock of the layer it uncovers, as the test above shows; this raw step
  // does not, so animations there stay still.
  EXPECT_TRUE(mLayer->GetClock()->IsPaused());
  EXPECT_EQ(Only(TakeLog(), "inner"), Lines{"inner:popped"});
  (void)inner;
}

TEST_F(ModalStackTest, CloseMessagesPopByNameAndEmptyOnesAreSwallowed) {
  TProbeModal* dialog = PushLayer("dialog");
  TMessage empty(TMessage::kCloseWindow, "");
  // The message counts as handled, so it climbs no further, but an empty name closes nothing.
  EXPECT_TRUE(dialog->OnMessage(&empty));
  EXPECT_EQ(mManager->GetTopModalWindow(), dialog);
  TMessage named(TMessage::kCloseWindow, "dialog");
  // The dialog pops itself from inside its own handler, which works because it is only deleted at
  // a later event.
  EXPECT_TRUE(dialog->OnMessage(&named));
  EXPECT_EQ(mManager->GetTopModalWindow(), mLayer);
}

TEST_F(ModalStackTest, DestroyedLayerPostsItsIdAsEightCharacters) {
  TProbeModal* dialog = PushLayer("dialog");
  str id = dialog->GetIdText();
  EXPECT_EQ(id.length(), 8u);
  // The hexadecimal id is padded on the left with spaces, not zeros: an id of 26 gives six spaces
  // and "1a".
  EXPECT_EQ(Text(id), Text(str::getFormatted("%8x", unsigned(dialog->GetId()))));
  mManager->PopModal("dialog");
  TakeLog();
  Send(MakeEvent(TEvent::kDisplayModeChanged));
  EXPECT_EQ(TakeLog(), Lines{"layer:message 6 " + Text(id)});
}

// Adds a frame count and a filter for draw lines, for the tests of when frames are drawn and which
// layers are in them.
class FrameTest : public DispatchTest {
 protected:
  int Frames() const { return mPainter.mFrames; }
  static Lines Draws(const Lines& log) {
    Lines out;
    for (const std::string& line : log)
      if (line.find(":draw") != std::string::npos) out.push_back(line);
    return out;
  }
};

TEST_F(FrameTest, IdleEventsCloserThanTheIntervalDrawOnce) {
  Send(MakeEvent(TEvent::kIdle));
  EXPECT_EQ(Frames(), 1);
  mLayer->SetWindowPos(0, 0);  // a change
  mTimer.Advance(5);
  Send(MakeEvent(TEvent::kIdle));
  // 5 ms is less than the 12 ms kept between frames, so the request waits; it is not lost and is
  // met by the idle event at 13 ms.
  EXPECT_EQ(Frames(), 1);
  mTimer.Advance(8);  // 13 ms after the first frame
  Send(MakeEvent(TEvent::kIdle));
  EXPECT_EQ(Frames(), 2);
  mTimer.Advance(13);
  Send(MakeEvent(TEvent::kIdle));  // nothing asked for a redraw
  EXPECT_EQ(Frames(), 2);
  EXPECT_EQ(mPainter.mPresented, 2);
}

// A screen that asks for a frame on every millisecond gets no more than the
// display refreshes (60 Hz here, 16 2/3 ms), however often idle events
// come; with no refresh limit the 12 ms rule holds. The sleep until the
// next frame is due is the wait the manager reports.
TEST_F(FrameTest, FramesNeverOutpaceTheDisplaysRefresh) {
  struct Case {
    uint32_t displayPeriodUs;
    int framesInASecond;
  } const cases[] = {{16667, 60}, {0, 84}, {10000, 84}};
  // At 12 ms apart, frames fall on 0, 12 and so on up to 996, which makes 84. A period of 10 ms is
  // shorter than that, so the 12 ms rule still decides. Reaching 60 with 16,667 us needs the
  // fraction carried over: rounding each gap up to 17 ms would give only 59.
  for (const Case& c : cases) {
    mLink.mDisplayPeriodUs = c.displayPeriodUs;
    // A full second since the last case lets the first frame of this one come at once, so that the
    // counts start alike.
    mTimer.Advance(1000);
    const int before = Frames();
    int waits = 0;
    for (int ms = 0; ms < 1000; ++ms) {
      mManager->InvalidateScreen();
      Send(MakeEvent(TEvent::kIdle));
      if (mManager->MsUntilIdleWork(50) > 0) ++waits;
      mTimer.Advance(1);
    }
    EXPECT_EQ(Frames() - before, c.framesInASecond) << c.displayPeriodUs;
    // Each millisecond without a frame has a request pending and so a wait: 1000 - 84 = 916 at the
    // least, and 940 at 60 frames.
    EXPECT_GT(waits, 900) << c.displayPeriodUs;
  }
}

TEST_F(FrameTest, BackgroundRedrawsAtMostEvery200Ms) {
  mLink.mForeground = false;
  Send(MakeEvent(TEvent::kIdle));
  ASSERT_EQ(Frames(), 1);
  for (int i = 0; i < 19; ++i) {
    mManager->InvalidateScreen();
    mTimer.Advance(10);
    Send(MakeEvent(TEvent::kIdle));
  }
  // The loop covers 19 * 10 = 190 ms. The request still stands, so the next 10 ms bring the frame
  // without another call to InvalidateScreen.
  EXPECT_EQ(Frames(), 1);
  mTimer.Advance(10);
  Send(MakeEvent(TEvent::kIdle));
  EXPECT_EQ(Frames(), 2);
}

TEST_F(FrameTest, NoFramesWhileAMovieIsShown) {
  mManager->SetMoviePlaying(true);
  for (int i = 0; i < 5; ++i) {
    // Far more than the spacing between frames, so only the movie can be what holds them back.
    mTimer.Advance(100);
    Send(MakeEvent(TEvent::kIdle));
  }
  EXPECT_EQ(Frames(), 0);
  mManager->SetMoviePlaying(false);
  mTimer.Advance(100);
  Send(MakeEvent(TEvent::kIdle));
  EXPECT_EQ(Frames(), 1);
}

// Only frames that reached the screen count, each with its time; the
// times of the last eight are kept.
TEST_F(FrameTest, PresentedFramesAreCountedWithTheirTimes) {
  mPainter.mCanDraw = false;
  Send(MakeEvent(TEvent::kIdle));
  // The painter could not draw, so this attempt gets no number and the first frame that is shown
  // is frame 1.
  EXPECT_EQ(mManager->GetFramesPresented(), 0u);
  mPainter.mCanDraw = true;
  std::vector<uint32_t> times;
  for (int i = 0; i < 10; ++i) {
    mTimer.Advance(20);
    times.push_back(vodad::PlatformTimer());
    mManager->InvalidateScreen();
    Send(MakeEvent(TEvent::kIdle));
  }
  ASSERT_EQ(mManager->GetFramesPresented(), 10u);
  // Frames are numbered from 1 and the vector from 0. Ten were shown and eight are kept, which
  // leaves frames 3 to 10.
  for (unsigned frame = 3; frame <= 10; ++frame) EXPECT_EQ(mManager->GetFrameTime(frame), times[frame - 1]) << frame;
  // Zero answers for a number that has no time: 0 was never used, 1 and 2 have been overwritten,
  // and 11 is still to come.
  for (unsigned frame : {0u, 1u, 2u, 11u}) EXPECT_EQ(mManager->GetFrameTime(frame), 0u) << frame;
}

TEST_F(FrameTest, FailedFrameKeepsTheRequest) {
  mPainter.mCanDraw = false;
  Send(MakeEvent(TEvent::kIdle));
  EXPECT_TRUE(mManager->IsInvalid());
  mPainter.mCanDraw = true;
  mTimer.Advance(20);
  // No new request is made here: the one that the failed frame left standing is enough.
  Send(MakeEvent(TEvent::kIdle));
  EXPECT_FALSE(mManager->IsInvalid());
}

TEST_F(FrameTest, OnlyLayersFromTheLowestOpaqueOneUpAreDrawn) {
  TProbeModal* middle = PushLayer("middle");
  TProbe* cover = Add(middle, "cover", 0, 0, 800, 600);
  // The opaque cover makes its layer opaque as well, so the drawing starts at "middle" and leaves
  // out the layer and the screen below.
  cover->SetFlags(cover->GetFlags() | TWindow::kWindowOpaque);
  PushLayer("top");
  TakeLog();
  Send(MakeEvent(TEvent::kIdle));
  EXPECT_EQ(TakeLog(), (Lines{"middle:draw", "cover:draw", "top:draw"}));
  mManager->SetTopModalOnly(true);
  mManager->InvalidateScreen();
  mTimer.Advance(20);
  Send(MakeEvent(TEvent::kIdle));
  // With this setting the lower layers are left out although the top one is not opaque.
  EXPECT_EQ(TakeLog(), Lines{"top:draw"});
}

class PopOnDrawPass : public TTask {
 public:
  // Waiting for the draw pass makes the pop happen after a frame has begun, when the stack is
  // about to be drawn.
  bool Ready(ETaskContext context) override { return context == kDrawPass; }
  bool DoTask() override {
    TWindowManager::GetInstance()->_PopModal();
    return false;
  }
};

TEST_F(FrameTest, TellsTheEventWaitWhenTheNextFrameOrLayerTaskIsDue) {
  // Draws what changes asked for, so that only what a test sets up is due.
  auto settle = [&] {
    mTimer.Advance(20);
    Send(MakeEvent(TEvent::kIdle));
  };
  settle();
  EXPECT_EQ(mManager->MsUntilIdleWork(50), TTask::kNeverReady) << "drawn, nothing asked for";
  mTimer.Advance(5);
  mManager->InvalidateScreen();
  // 5 of the 12 ms have passed, so 12 - 5 = 7 remain.
  EXPECT_EQ(mManager->MsUntilIdleWork(50), 7) << "the next frame 12 ms after the last";
  mTimer.Advance(20);
  EXPECT_EQ(mManager->MsUntilIdleWork(50), 0);
  mLink.mForeground = false;
  // In the background the spacing is 200 ms and 5 + 20 = 25 have passed, so 200 - 25 = 175 remain.
  EXPECT_EQ(mManager->MsUntilIdleWork(50), 175);
  mLink.mForeground = true;
  mManager->SetMoviePlaying(true);
  EXPECT_EQ(mManager->MsUntilIdleWork(50), TTask::kNeverReady) << "no frames under a movie";
  mManager->SetMoviePlaying(false);

  // The top layer's animations count; a poll runs at the pace asked.
  TProbe* blinking = Add(mLayer, "blinking", 0, 0, 10, 10);
  settle();
  blinking->StartWindowAnimation(30, true, true, false);
  // The animation is due in 30 ms, sooner than the polling pace of 50, so it sets the wait.
  EXPECT_EQ(mManager->MsUntilIdleWork(50), 30);
  PushLayer("dialog");
  settle();
  EXPECT_EQ(mManager->MsUntilIdleWork(50), TTask::kNeverReady) << "only the top layer's tasks run";
  mManager->_PopModal();
  settle();
  blinking->StopWindowAnimation();
  mLayer->AdoptTask(new PopOnDrawPass());  // a plain task: ready on every pass
  EXPECT_EQ(mManager->MsUntilIdleWork(50), 50);
  EXPECT_EQ(mManager->MsUntilIdleWork(10), 10);

  // Posted messages are dispatched at the next event, so it comes at once.
  mManager->PostWindowMessage(CreateNamedMessage(TMessage::kGeneric, "x"));
  // The queue outranks the polling task, whose pace would still have given 50.
  EXPECT_EQ(mManager->MsUntilIdleWork(50), 0);
}

TEST_F(FrameTest, LayerPoppedByADrawPassTaskIsDrawnByTheNextFrame) {
  TProbeModal* dialog = PushLayer("dialog");
  dialog->AdoptTask(new PopOnDrawPass());
  TakeLog();
  Send(MakeEvent(TEvent::kIdle));
  EXPECT_TRUE(Draws(TakeLog()).empty());
  // The frame was begun and counted, but the task removed the layer it was about to draw, so it
  // shows none.
  EXPECT_EQ(mPainter.mFrames, 1);
  // The request has to survive this frame, or the uncovered layer would stay undrawn until
  // something else asked for a redraw.
  EXPECT_TRUE(mManager->IsInvalid());
  mTimer.Advance(20);
  Send(MakeEvent(TEvent::kIdle));
  EXPECT_EQ(Draws(TakeLog()), Lines{"layer:draw"});
}

}  // namespace
