// ctest-labels: windows;display
// The layout log: what it tells of a screen's windows, the areas a screen
// reserves, and when it writes.
#include "core/ui/layoutlog.h"

#include "core/base/config.h"
#include "core/ui/button.h"
#include "core/ui/textwindow.h"
#include "widgettestsupport.h"

using namespace widgettest;

namespace {

// Runs TLayoutLog on windows built from style strings. The first test reads the lines from
// Describe directly, the second captures what Update writes to stderr.
class LayoutLogTest : public WidgetFixture {
 protected:
  void TearDown() override {
    // The setting is reached through a static call and would outlast the test, so it is reset
    // before the base fixture is torn down.
    TConfig::SetConfig(TLayoutLog::kConfigKey, "");
    WidgetFixture::TearDown();
  }
};

TEST_F(LayoutLogTest, DescribesTheVisibleWindowsWithTheirKindsAndTheReservedAreas) {
  // Children are placed relative to the dialog, but the log gives screen edges as left, top,
  // right, bottom: 100 + 300 = 400 and 50 + 200 = 250.
  TWindow* dialog = Make<TWindow>(mLayer, "{ name = 'dialog', x = 100, y = 50, w = 300, h = 200 }");
  const std::string picture = Png("face.png", 80, 30);
  // With no w or h the button takes the picture's 80 by 30, so its edges are 110, 200, 190, 230.
  Make<TButton>(dialog, "{ name = 'ok', x = 10, y = 150, graphics = { '" + picture + "' } }");
  // A button without graphics is listed as an area, not as a button.
  Make<TButton>(dialog, "{ name = 'anywhere', x = 0, y = 0, w = 300, h = 140 }");
  Make<TText>(dialog, "{ name = 'question', x = 0, y = 10, w = 300, h = 30, label = '#Leave?' }");
  Make<TText>(dialog, "{ name = 'blank', x = 0, y = 40, w = 300, h = 30, label = '' }");
  TText* hidden = Make<TText>(dialog, "{ name = 'hidden', x = 0, y = 80, w = 300, h = 30, label = '#Gone' }");
  // Clears just the visible bit and keeps the other flags, so visibility alone decides that the
  // window is left out.
  hidden->SetFlags(hidden->GetFlags() & ~unsigned(TWindow::kWindowVisible));
  TLayoutLog log;
  log.Reserve(mLayer, "hud", TRect(0, 446, 800, 600));
  std::vector<std::string> lines = log.Describe(mLayer);
  // Guards the fixed index below, and stops the test early when the description is too short.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front().rfind("screen layer ", 0), 0u) << lines.front();
  EXPECT_EQ(lines[1], "reserved hud 0 446 800 600");
  EXPECT_EQ(lines.back(), "end");
  // Searches anywhere in a line, since the expected pieces follow other text. The leading space in
  // the patterns keeps them from matching the tail of a longer word.
  auto has = [&lines](const std::string& start) {
    for (const std::string& line : lines) {
      if (line.find(start) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(has(" 0 window dialog TWindow 100 50 400 250"));
  EXPECT_TRUE(has(" button ok TButton 110 200 190 230"));
  EXPECT_TRUE(has(" area anywhere TButton 100 50 400 190"));
  EXPECT_TRUE(has(" text question TText 100 60 400 90 "));
  EXPECT_TRUE(has(" blank blank TText 100 90 400 120"));
  EXPECT_FALSE(has("hidden"));
  EXPECT_FALSE(has("image")) << "a button's pictures are left out";
  // Popped, the layer takes its areas with it.
  log.Forget(mLayer);
  EXPECT_EQ(log.Describe(mLayer)[1].rfind("reserved", 0), std::string::npos);
}

TEST_F(LayoutLogTest, WritesOnlyWhenEnabledAndOnlyWhatItHasNotWrittenLately) {
  TText* text = Make<TText>(mLayer, "{ name = 'caret', x = 0, y = 0, w = 300, h = 30, label = 'a' }");
  TLayoutLog log;
  testing::internal::CaptureStderr();
  log.Update(mLayer);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("Layout: "), std::string::npos) << "off by default";
  TConfig::SetConfig(TLayoutLog::kConfigKey, "1");
  // Reports whether one Update wrote a screen. Each call is a real update that the log remembers,
  // so the order of the checks below matters.
  auto written = [&log, this]() {
    testing::internal::CaptureStderr();
    log.Update(mLayer);
    return testing::internal::GetCapturedStderr().find("Layout: screen") != std::string::npos;
  };
  EXPECT_TRUE(written());
  EXPECT_FALSE(written()) << "nothing changed";
  text->SetText("a long line");
  EXPECT_TRUE(written());
  text->SetText("a");
  // The log must remember more than its last output: the layout with "a" was written before the
  // one with the long line, and is still recognised.
  EXPECT_FALSE(written()) << "back to a layout written lately";
}

}  // namespace
