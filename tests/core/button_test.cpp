// ctest-labels: windows;display
#include "core/ui/button.h"

#include "core/ui/imagewindow.h"
#include "core/platform/platform.h"
#include "core/render/texture.h"
#include "widgettestsupport.h"

using namespace widgettest;
using Lines = std::vector<std::string>;

namespace {

// Builds buttons from Lua table text, sends mouse and key events through the window manager, and
// checks the image shown, the button's state and the messages its layer received. The fixture
// makes four 40 by 20 state images that tests pick by index. Calling DoCommand directly leaves its
// messages in the manager's queue, so such tests send an idle event before they read the log.
// Messages takes the log as it reads, so lines it filters out are lost to later checks.
class ButtonTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to stop by itself
    // before it makes images.
    if (IsSkipped()) return;
    for (int i = 0; i < 4; ++i) mImages.push_back(Png("state" + std::to_string(i) + ".png", 40, 20));
  }
  void TearDown() override {
    // The switch is set through a static call and would outlast the test, so it is cleared here as
    // well as in the test that uses it.
    TPlatform::SetConfig(TPlatform::kFixButtonMaskScaling, "");
    WidgetFixture::TearDown();
  }
  // "{a,b,c}" with the image names; an empty entry stays empty.
  std::string Graphics(const std::vector<int>& which) {
    std::string out = "{";
    // A negative index becomes '', the empty entry. The comma left after the last item is legal in
    // a Lua table.
    for (int i : which) out += (i < 0 ? std::string("''") : "'" + mImages[size_t(i)] + "'") + ",";
    return out + "}";
  }
  // The extra text starts with its own comma and follows x and y, so a test can give x again to
  // place buttons side by side, as the radio test does.
  TButton* MakeButton(const std::string& name, const std::string& extra, TWindow* parent = nullptr) {
    return Make<TButton>(parent ? parent : mLayer, "{ name = '" + name + "', x = 100, y = 100" + extra + " }");
  }
  // The name of the state image the button shows.
  static std::string Shown(TButton* button) {
    std::string shown;
    // Joins the names of all visible children, so two state images shown at once give a doubled
    // name and fail the comparison.
    for (TWindow* child : button->GetChildren())
      if (child->HasFlag(TWindow::kWindowVisible)) shown += Text(child->GetName());
    return shown;
  }
  // The messages the layer received.
  Lines Messages() {
    Lines out;
    for (const std::string& line : TakeLog())
      if (line.find("layer:message") == 0) out.push_back(line.substr(14));
    return out;
  }
  std::vector<std::string> mImages;
};

TEST_F(ButtonTest, PushButtonShowsUpPressedAndOverImages) {
  // For a push button the images are, in order, up, pressed and over.
  TButton* button = MakeButton("ok", ", graphics = " + Graphics({0, 1, 2}));
  EXPECT_EQ(button->GetWindowWidth(), 40u);
  EXPECT_EQ(Shown(button), "image0");
  Send(MakeEvent(TEvent::kMouseMove, 110, 110));
  EXPECT_EQ(Shown(button), "image2");
  // The button listens to the mouse while hovered, which lets it react to a pointer that has
  // already left its area.
  EXPECT_TRUE(mManager->IsMouseListener(button));
  Send(MakeEvent(TEvent::kMouseDown, 110, 110));
  EXPECT_EQ(Shown(button), "image1");
  Send(MakeEvent(TEvent::kMouseUp, 110, 110));
  EXPECT_EQ(Shown(button), "image2");
  EXPECT_EQ(button->GetState(), TButton::kMouseOver);
  EXPECT_EQ(Messages(), Lines{"3 ok"});
  // The pointer leaving ends the hover and the listening.
  Send(MakeEvent(TEvent::kMouseMove, 300, 300));
  EXPECT_EQ(Shown(button), "image0");
  EXPECT_FALSE(mManager->IsMouseListener(button));
}

TEST_F(ButtonTest, ReleaseOutsideAfterAPressDoesNotPress) {
  TButton* button = MakeButton("ok", ", graphics = " + Graphics({0, 1, 2}));
  Send(MakeEvent(TEvent::kMouseDown, 110, 110));
  Send(MakeEvent(TEvent::kMouseUp, 300, 300));
  EXPECT_EQ(button->GetState(), TButton::kMouseUp);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ButtonTest, ToggleShowsItsOnStateAndFlipsWhenPressed) {
  // A toggle's images are off, on, off while hovered and on while hovered. Starting on, it goes
  // from image1 to image3 under the pointer. While held down it shows image0, the state it is
  // about to take, and after the release it is off and hovered, hence image2.
  TButton* toggle = MakeButton("t", ", type = 1, on = true, graphics = " + Graphics({0, 1, 2, 3}));
  EXPECT_EQ(Shown(toggle), "image1");
  Send(MakeEvent(TEvent::kMouseMove, 110, 110));
  EXPECT_EQ(Shown(toggle), "image3");
  Send(MakeEvent(TEvent::kMouseDown, 110, 110));
  EXPECT_EQ(Shown(toggle), "image0");
  Send(MakeEvent(TEvent::kMouseUp, 110, 110));
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(Shown(toggle), "image2");

  // An empty entry repeats the image before it.
  TButton* sparse = MakeButton("s", ", type = 1, graphics = " + Graphics({0, -1, 2, 3}));
  sparse->SetOn(true);
  EXPECT_EQ(Shown(sparse), "image0");
}

TEST_F(ButtonTest, RadioButtonsSwitchOffTheRestOfTheirGroup) {
  // These buttons have no graphics to take a size from, so it is given here.
  const std::string size = ", w = 40, h = 20, type = 2";
  // A group runs from a button with beginGroup to the next one that has it, so a, b and c belong
  // together and d stands apart. Button b starts on, which gives a->SetOn something to switch off.
  TButton* a = MakeButton("a", size + ", x = 100, beginGroup = true, on = false");
  TButton* b = MakeButton("b", size + ", x = 150, on = true");
  TButton* c = MakeButton("c", size + ", x = 200");
  TButton* d = MakeButton("d", size + ", x = 250, beginGroup = true");
  a->SetOn(true);
  d->SetOn(true);
  EXPECT_FALSE(b->IsOn());
  c->SetOn(true);
  EXPECT_FALSE(a->IsOn());
  EXPECT_FALSE(b->IsOn());
  EXPECT_TRUE(c->IsOn());
  EXPECT_TRUE(d->IsOn()) << "the next group is not touched";
  // Pressing a radio button switches it on, and the rest of its group off.
  Send(MakeEvent(TEvent::kMouseDown, 105, 105));
  Send(MakeEvent(TEvent::kMouseUp, 105, 105));
  EXPECT_TRUE(a->IsOn());
  EXPECT_FALSE(c->IsOn());
  EXPECT_TRUE(d->IsOn());
}

TEST_F(ButtonTest, RadioWithoutGroupStartSwitchesNoSiblingOff) {
  TButton* a = MakeButton("a", ", type = 2, on = true");
  TButton* b = MakeButton("b", ", type = 2");
  b->SetOn(true);
  EXPECT_TRUE(a->IsOn());
  // "on" is applied before the group flag is stored.
  TButton* c = MakeButton("c", ", type = 2, on = true, beginGroup = true");
  EXPECT_TRUE(a->IsOn() && b->IsOn() && c->IsOn());
}

TEST_F(ButtonTest, ClickMaskIgnoresDarkPixels) {
  TButton* button = MakeButton("m", ", graphics = " + Graphics({0, 1, 2}));
  // Left half black (19 in every channel), right half 20 in green.
  std::vector<uint32_t> pixels(40 * 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) pixels[size_t(y) * 40 + x] = x < 20 ? 0xff131313u : 0xff001400u;
  button->SetClickMask(mRender.MakeTexture(40, 20, pixels));
  // Window x 105 is button x 5, in the dark half, so the press is ignored; 130 is button x 30,
  // where green 20 is enough.
  Send(MakeEvent(TEvent::kMouseDown, 105, 105));
  EXPECT_EQ(button->GetState(), TButton::kMouseUp);
  Send(MakeEvent(TEvent::kMouseDown, 130, 105));
  EXPECT_EQ(button->GetState(), TButton::kMouseDown);

  // A half-size mask maps each pixel onto a 2 by 2 block with "fixbuttonmask".
  std::vector<uint32_t> half(20 * 10, 0xff000000u);
  half[size_t(2) * 20 + 4] = 0xffffffffu;  // covers button pixels (8..9, 4..5)
  button->SetClickMask(mRender.MakeTexture(20, 10, half));
  TPlatform::SetConfig(TPlatform::kFixButtonMaskScaling, "1");
  struct Case {
    int x, y;
    bool outside;
  } cases[] = {{8, 4, false}, {9, 5, false}, {10, 4, true}, {7, 4, true}, {8, 6, true}, {-1, 0, true}, {40, 0, true}};
  // ReleaseCapture takes a point relative to the button and returns true when it misses. Halved,
  // 8,4 and 9,5 both read mask pixel 4,2, while 10,4 reads 5,2 and 8,6 reads 4,3, which are black.
  // The points at x -1 and 40 lie beyond the button itself.
  for (const Case& c : cases) EXPECT_EQ(button->ReleaseCapture(TPoint{c.x, c.y}), c.outside) << c.x << "," << c.y;
  TPlatform::SetConfig(TPlatform::kFixButtonMaskScaling, "");
  // Without the switch the scale multiplies: button (2, 1) reads mask (4, 2).
  EXPECT_FALSE(button->ReleaseCapture(TPoint{2, 1}));
  // Button x 3 reads mask x 6, which is black.
  EXPECT_TRUE(button->ReleaseCapture(TPoint{3, 1}));
}

TEST_F(ButtonTest, CloseButtonClosesItsModalAndNamesItselfAsTheResult) {
  TButton* close = MakeButton("cancel", ", close = true");
  EXPECT_TRUE(close->IsClose());
  close->DoCommand();
  // Two messages wait: the one that closes the layer (kind 1) and the press (kind 3).
  EXPECT_EQ(mManager->GetQueuedMessageCount(), 2u);
  Send(MakeEvent(TEvent::kIdle));
  // The layer closes on the first; the press then has no layer to reach.
  EXPECT_EQ(Messages(), (Lines{"1 " + Text(mLayer->GetIdText())}));
  lua_State* L = mScript.GetState();
  lua_pushstring(L, "gReturnValue");
  // lua_gettable replaces the key on the stack with the value, so a single pop restores the stack.
  lua_gettable(L, LUA_GLOBALSINDEX);
  EXPECT_STREQ(lua_tostring(L, -1), "cancel");
  lua_pop(L, 1);
}

// A command that takes its button out of the window tree.
class TRemoveAction : public TButton::Action {
 public:
  // Runs inside the button's own DoCommand, so the button is detached first and then handed to
  // SafeDestroyWindow.
  void DoAction(TButton* button) override {
    button->GetParent()->OrphanChild(button);
    TWindowManager::GetInstance()->SafeDestroyWindow(button);
  }
};

TEST_F(ButtonTest, CommandThatRemovesItsButtonPostsNoPressUnlessSentToParent) {
  struct Case {
    bool sendToParent;
    size_t posted;
  } cases[] = {{false, 0}, {true, 1}};
  for (const Case& c : cases) {
    TButton* button = MakeButton("gone", c.sendToParent ? ", sendToParent = true" : "");
    button->SetCommand(new TRemoveAction);
    // DoCommand returns true when the command took the button out of the tree, and false, as
    // further down, when it is still in place.
    EXPECT_TRUE(button->DoCommand());
    EXPECT_EQ(mManager->GetQueuedMessageCount(), c.posted);
    // Empties the queue, so the count in the next case starts from zero.
    Send(MakeEvent(TEvent::kIdle));
  }
  // A command that leaves the button in place: the press is posted.
  TButton* stays = MakeButton("stays", "");
  stays->SetCommand(new TButton::Action);
  // The base Action does nothing, so the button stays where it is.
  EXPECT_FALSE(stays->DoCommand());
  EXPECT_EQ(mManager->GetQueuedMessageCount(), 1u);
}

TEST_F(ButtonTest, LayerKeysPressDefaultCancelAndHotkeyButtons) {
  MakeButton("yes", ", default = true");
  MakeButton("no", ", cancel = true");
  TButton* save = MakeButton("save", "");
  mManager->SetFocus(mLayer);
  mLayer->AddHotkey("s", "save");
  // Drops what creating the buttons and moving the focus may have logged.
  TakeLog();
  Send(MakeEvent(TEvent::kKeyDown, 0, 0, TEvent::kEnter));
  // Enter arrives both as a key down and as a character, yet "yes" may be pressed just once.
  // Escape is sent as a character alone and the hotkey as a key down alone.
  Send(MakeEvent(TEvent::kChar, 0, 0, TEvent::kEnter));
  Send(MakeEvent(TEvent::kChar, 0, 0, TEvent::kEscape));
  Send(MakeEvent(TEvent::kKeyDown, 0, 0, 's'));
  Send(MakeEvent(TEvent::kIdle));
  Lines presses;
  // Keeps the presses, kind 3, and leaves out other messages the layer received.
  for (const std::string& m : Messages())
    if (m[0] == '3') presses.push_back(m);
  EXPECT_EQ(presses, (Lines{"3 yes", "3 no", "3 save"}));
  EXPECT_EQ(save->GetState(), TButton::kMouseUp);
}

// A script host that runs commands at once and notes the messages.
class TRunningScriptLink : public TWindowScriptLink {
 public:
  void NewModalWindow(TModalWindow*) override {}
  void PushWindow(TWindow*) override {}
  void PopWindow() override {}
  // The message belongs to this call: its kind and name are noted before it is deleted. The
  // function is null for messages that carry no command.
  void OnMessage(TMessage* message, TLuaFunction* function) override {
    mMessages.push_back(std::to_string(message->GetKind()) + " " + Text(message->GetName()));
    delete message;
    if (!function) return;
    // Push puts the function on the stack of its own Lua state, where lua_pcall expects it; it
    // takes no arguments and returns no results.
    function->Push();
    lua_pcall(function->GetState(), 0, 0, 0);
  }
  void Resume(int) override {}
  void AddWindowType(str, TClassId) override {}
  bool EnableStringTable(bool) override { return false; }
  int RunScript(str) override { return 0; }
  int DoLuaString(str) override { return 0; }
  void RegisterManagerGlobals(TWindowManager*) override {}
  TTask* TakeTask() override { return nullptr; }
  Lines mMessages;
};

TEST_F(ButtonTest, LuaCommandRunsInTheScriptAndKnowsItsButton) {
  TRunningScriptLink link;
  mManager->AttachWindowScript(&link);
  TButton* button = MakeButton("go", ", w = 40, h = 20, command = function() gPressed = GetButtonName() end");
  Send(MakeEvent(TEvent::kMouseDown, 105, 105));
  Send(MakeEvent(TEvent::kMouseUp, 105, 105));
  // The command's message first, then the press, which no window took.
  EXPECT_EQ(link.mMessages, (Lines{"8 LuaAction:go", "3 go"}));
  lua_State* L = mScript.GetState();
  lua_pushstring(L, "gPressed");
  lua_gettable(L, LUA_GLOBALSINDEX);
  EXPECT_STREQ(lua_tostring(L, -1), "go");
  lua_pop(L, 1);
  EXPECT_EQ(button->GetState(), TButton::kMouseOver);
  // The link is a local that dies before the fixture, so the manager must let go of it first.
  mManager->AttachWindowScript(nullptr);
}

TEST_F(ButtonTest, LabelIsTheTextWindowNamedLabel) {
  TButton* button = MakeButton("b", "");
  // Without a text window of that name the label reads as empty.
  EXPECT_EQ(Text(button->GetLabel()), "");
  button->SetLabel("ignored");  // no label window: nothing happens
}

}  // namespace
