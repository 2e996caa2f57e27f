// ctest-labels: windows;display
#include "core/ui/xsellwindow.h"

#include "core/ui/textwindow.h"
#include "widgettestsupport.h"

using namespace widgettest;
using Lines = std::vector<std::string>;

namespace {

// The link opener is a plain function pointer and cannot carry the fixture, so the opened
// addresses are collected here and cleared in SetUp.
Lines sOpened;
void RecordLink(const char* url) { sOpened.push_back(url); }

class XSellTest : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the code
    // below would go on with a fixture that is not ready.
    if (IsSkipped()) return;
    sOpened.clear();
    TXSellWindow::SetLinkOpener(&RecordLink);
    // Created through its class id and not with new, so the tests also need that id to be
    // registered.
    mXSell = static_cast<TXSellWindow*>(TWindow::CreateFromId(TXSellWindow::ClassId()));
    mLayer->AdoptChild(mXSell, true);
    Place(mXSell, 100, 50, 600, 500);
    // One text and one button for each of the seven slots, under the names the window looks up.
    // Button i is 10 by 20 at left 20 and top 40 * i, numbers the recentring tests rely on.
    for (int i = 1; i <= 7; ++i) {
      auto* text = new TText();
      text->SetName(str::getFormatted("descrip%d", i));
      mXSell->AdoptChild(text, true);
      text->Create("", 200, 20, 0, "", 12, TColor(1, 1, 1, 1));
      Add(mXSell, ("xsellbutton" + std::to_string(i)).c_str(), 20, 40 * i, 10, 20);
    }
    Add(mXSell, "gamesite", 300, 400, 40, 10);
  }
  void TearDown() override {
    // Also runs after a skipped SetUp. The opener is static and would otherwise stay set for later
    // tests.
    TXSellWindow::SetLinkOpener(nullptr);
    WidgetFixture::TearDown();
  }
  void Setup(const std::string& xml) {
    const std::string file = mDir + "/xsell.xml";
    // A failed assertion here leaves only this helper, and the calling test carries on.
    ASSERT_TRUE(testsupport::WriteFile(file, xml));
    mXSell->Init(Style("{ config = '::" + file + "' }"));
    mXSell->SetupXSell();
  }
  std::string Description(int i) {
    return Text(TWindow::GetCast<TText>(mXSell->GetChildWindow(str::getFormatted("descrip%d", i), 1))->GetText());
  }
  bool Shown(const std::string& name) {
    // Reads the child's own flag, so it says nothing about whether its parents are visible.
    return mXSell->GetChildWindow(name.c_str(), 1)->HasFlag(TWindow::kWindowVisible);
  }
  static std::string Games(int count) {
    std::string out;
    for (int i = 1; i <= count; ++i)
      out += "<gameinfo description=\"Game " + std::to_string(i) + "\" link=\"https://example.com/" + std::to_string(i) +
             "\"/>";
    return out;
  }
  TXSellWindow* mXSell = nullptr;
};

TEST_F(XSellTest, FillsTheGivenGamesAndHidesTheRest) {
  // The hand-written game takes slot 1, so Games(2) fills slots 2 and 3 and slot 3 holds the link
  // ending in 2.
  Setup(R"(<xsell><gameinfo description="First" linktext="Play" link="https://a.example/1"/>)" + Games(2) +
        R"(<sitelink link="https://site.example/"/><centertext text1="one" text2="two"/></xsell>)");
  // With a linktext the description gains a link whose id is the slot's button name; without one
  // it stays plain text.
  EXPECT_EQ(Description(1),
            "First <u><font color=\"003cff\"><a id='xsellbutton1'>Play</a></font></u>");
  EXPECT_EQ(Description(2), "Game 1");
  EXPECT_EQ(Description(3), "Game 2");
  EXPECT_EQ(Text(mXSell->GetGameLink(3)), "https://example.com/2");
  EXPECT_EQ(Text(mXSell->GetGameLink(4)), "");
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(Shown("descrip" + std::to_string(i)), i <= 3) << i;
    EXPECT_EQ(Shown("xsellbutton" + std::to_string(i)), i <= 3) << i;
  }
  EXPECT_TRUE(Shown("gamesite"));
  // Index 0 is the site link and 1 to 7 are the games. 8 and -1 fall outside and open nothing, so
  // two addresses are expected from four calls.
  mXSell->LaunchGameLink(0);
  mXSell->LaunchGameLink(3);
  mXSell->LaunchGameLink(8);
  mXSell->LaunchGameLink(-1);
  EXPECT_EQ(sOpened, (Lines{"https://site.example/", "https://example.com/2"}));
}

TEST_F(XSellTest, OnlySevenGamesAreUsed) {
  Setup("<xsell>" + Games(9) + "</xsell>");
  for (int i = 1; i <= 7; ++i) EXPECT_TRUE(Shown("descrip" + std::to_string(i))) << i;
  EXPECT_EQ(Description(7), "Game 7");
  EXPECT_FALSE(Shown("gamesite")) << "no sitelink";
  mXSell->LaunchGameLink(0);
  EXPECT_TRUE(sOpened.empty()) << "an empty site link is not a web address";
}

TEST_F(XSellTest, OpensWebAddressesOnly) {
  // The scheme is matched without regard to case, and the address is handed on as written. The
  // second literal needs its own delimiter because the script link contains the characters that
  // end a plain raw string.
  Setup(R"(<xsell><gameinfo link="file:///etc/passwd"/><gameinfo link="HTTP://ok.example/"/>)"
        R"x(<gameinfo link="javascript:alert(1)"/></xsell>)x");
  testing::internal::CaptureStderr();
  for (int i = 1; i <= 3; ++i) mXSell->LaunchGameLink(i);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sOpened, Lines{"HTTP://ok.example/"});
  EXPECT_NE(err.find("not a web address"), std::string::npos);
}

TEST_F(XSellTest, MissingDescriptionHidesEverySlotAndStillRecentres) {
  Setup("<notxsell/>");
  for (int i = 1; i <= 7; ++i) EXPECT_FALSE(Shown("descrip" + std::to_string(i))) << i;
  // The site button stays visible here, whereas a valid description without a sitelink hides it.
  EXPECT_TRUE(Shown("gamesite"));
  // Without autoexpand the screen position becomes the position in the parent.
  TWindow* site = mXSell->GetChildWindow("gamesite", 1);
  // The window's position plus the button's own, less half the button's size: 100 + 300 - 20 = 380
  // across and 50 + 400 - 5 = 445 down.
  EXPECT_EQ(site->GetRect().left, 100 + 300 - 20);
  EXPECT_EQ(site->GetRect().top, 50 + 400 - 5);
  mXSell->SetupXSell();
  // The second call starts from 380 and gives 460, so SetupXSell should run once per layout.
  EXPECT_EQ(site->GetRect().left, 100 + 380 - 20) << "a second call moves it again";
}

TEST_F(XSellTest, AutoExpandRecentresWithinTheParent) {
  // This file is never written, so recentring is tested without any description.
  const std::string file = mDir + "/none.xml";
  mXSell->Init(Style("{ config = '::" + file + "', autoexpand = true }"));
  mXSell->SetupXSell();
  TWindow* button = mXSell->GetChildWindow("xsellbutton2", 1);
  // Only half the button's size is taken off, 20 - 5 = 15 and 80 - 10 = 70; the window's own
  // position is not added.
  EXPECT_EQ(button->GetRect().left, 20 - 5);
  EXPECT_EQ(button->GetRect().top, 80 - 10);
}

TEST_F(XSellTest, GlobalsActOnTheNewestLiveWindow) {
  EXPECT_EQ(TXSellWindow::GetBound(), mXSell);
  auto* second = new TXSellWindow();
  EXPECT_EQ(TXSellWindow::GetBound(), second);
  delete second;
  // Deleting the newest window clears the binding and does not fall back to mXSell, which is still
  // alive.
  EXPECT_EQ(TXSellWindow::GetBound(), nullptr);
}

}  // namespace
