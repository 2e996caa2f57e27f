#pragma once
// A window manager with a layer to put widgets in, a Lua state for their
// styles, and an OpenGL context so that widgets can hold real textures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/script/luaobject.h"
#include "core/script/script.h"
#include "core/ui/windowstyle.h"
#include "gl/render_fixture.h"
#include "lua.h"
#include "support/image_files.h"
#include "support/test_support.h"
#include "windowtestsupport.h"

namespace widgettest {

using namespace windowtest;

// The renderer fixture's context and asset manager, run inside another fixture.
class TRenderContext : public RenderFixture {
 public:
  void TestBody() override {}
  void Start() { SetUp(); }
  void Stop() { TearDown(); }
  using RenderFixture::BeginFrame;
  using RenderFixture::EndFrame;
  using RenderFixture::MakeTexture;
  using RenderFixture::Pixel;
};

class WidgetFixture : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    mRender.Start();
    if (IsSkipped()) return;
    mLayer = PushLayer("layer");
    Place(mLayer, 0, 0, 800, 600);
    mDir = testsupport::MakeTempDir("widgets");
    TakeLog();
  }
  void TearDown() override {
    mTables.clear();
    mManager.reset();
    mRender.Stop();
    WindowFixture::TearDown();
    if (!mDir.empty()) testsupport::RemoveTree(mDir);
  }

  // A style over the table that the Lua expression gives.
  TWindowStyle& Style(const std::string& expression) {
    mScript.DoLuaString(str(("__style = " + expression).c_str()));
    lua_State* L = mScript.GetState();
    lua_pushstring(L, "__style");
    lua_gettable(L, LUA_GLOBALSINDEX);
    mTables.emplace_back(new TLuaTable(L));
    mStyles.emplace_back(new TWindowStyle(mTables.back().get()));
    return *mStyles.back();
  }
  // A widget made by its factory, adopted into parent and initialised from the style.
  template <class T>
  T* Make(TWindow* parent, const std::string& style) {
    T* w = static_cast<T*>(TWindow::CreateFromId(T::ClassId()));
    parent->AdoptChild(w, true);
    TWindowStyle& s = Style(style);
    w->Init(s);
    w->PostChildrenInit(s);
    return w;
  }
  // A PNG of one colour in the temporary folder; returns its texture name.
  std::string Png(const std::string& file, int width, int height, std::vector<unsigned> rgba = {255, 255, 255, 255}) {
    testsupport::TPngImage image;
    image.width = width;
    image.height = height;
    image.colorType = rgba.size() == 4 ? 6 : 2;
    for (int i = 0; i < width * height; ++i) image.samples.insert(image.samples.end(), rgba.begin(), rgba.end());
    EXPECT_TRUE(testsupport::WriteFile(mDir + "/" + file, testsupport::EncodePng(image)));
    return "::" + mDir + "/" + file;
  }

  TRenderContext mRender;
  TScript mScript;
  std::vector<std::unique_ptr<TLuaTable>> mTables;
  std::vector<std::unique_ptr<TWindowStyle>> mStyles;
  TProbeModal* mLayer = nullptr;
  std::string mDir;
};

}  // namespace widgettest
