// ctest-labels: render;display
#include <GL/gl.h>

#include <functional>

#include "core/render/begin2d.h"
#include "core/render/imageloader.h"
#include "core/base/timer.h"
#include "gl/render_fixture.h"

namespace {

using RendererTest = RenderFixture;

// Drives the renderer through whole frames and checks what is left behind: pixels, GL state,
// return values and the messages written to stderr. Most tests open a frame with BeginFrame, draw,
// close it with EndFrame and then read single pixels, counted from the top left and packed as
// alpha, red, green, blue. Captured runs an action with stderr redirected and returns the text, so
// a refused call can be checked by its message; captures must not be nested. Tests that call GL
// directly have to turn rows over, since GL counts them from the bottom.
std::string Captured(const std::function<void()>& action) {
  testing::internal::CaptureStderr();
  action();
  return testing::internal::GetCapturedStderr();
}

TEST_F(RendererTest, ClearsAFrameAndReadsItBack) {
  BeginFrame(TColor(1, 0, 0, 1));
  // Rectangles include their left and top edges and exclude the right and bottom ones: this one
  // covers x 10 to 29 and y 20 to 39, and the checks below sit on both sides of the far edges.
  mRenderer->FillRect(TURect(10, 20, 30, 40), TColor(0, 1, 0, 1), nullptr);
  EndFrame();
  EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), 0xFFFF0000u);
  EXPECT_EQ(Pixel(10, 20), 0xFF00FF00u);
  EXPECT_EQ(Pixel(29, 39), 0xFF00FF00u);
  EXPECT_EQ(Pixel(30, 39), 0xFFFF0000u);
  EXPECT_EQ(Pixel(29, 40), 0xFFFF0000u);
}

TEST_F(RendererTest, RefusesCallsMadeInTheWrongState) {
  EXPECT_EQ(Captured([&] { EXPECT_FALSE(mRenderer->Begin2d()); }),
            "ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!\n");
  TTransformedLitVert quad[4];
  TVertexSet set(quad, 4);
  EXPECT_EQ(Captured([&] { mRenderer->DrawVertices(TRenderer::kDrawTriangleFan, set); }),
            "DrawVertices called when not in Begin2d or Begin3d state\n");
  // The null index list is not a problem here, as the call is refused for its state.
  EXPECT_EQ(Captured([&] { mRenderer->DrawIndexedVertices(TRenderer::kDrawTriangles, set, nullptr, 0); }),
            "DrawIndexedVertices called when not in Begin2d or Begin3d state\n");
  EXPECT_EQ(Captured([&] { mRenderer->End2d(); }), "End2d called when not in Begin2d state\n");

  ASSERT_TRUE(mRenderer->BeginDraw(false));
  EXPECT_TRUE(mRenderer->InDraw());
  EXPECT_TRUE(mRenderer->Begin2d());
  EXPECT_EQ(Captured([&] { EXPECT_FALSE(mRenderer->Begin2d()); }), "Begin2d called when already in Begin2d state\n");
  auto target = TTexture::Create(8, 8, true);
  EXPECT_FALSE(mRenderer->BeginRenderTarget(target, TRenderer::kRenderTargetOpaque)) << "inside a frame";
  // The frame ends with its 2D block still open on purpose. The End2d that follows comes too late
  // and is reported, yet it must clear the 2D state, or every later Begin2d would be refused.
  mRenderer->EndDraw(false);
  EXPECT_FALSE(mRenderer->InDraw());
  EXPECT_EQ(Captured([&] { mRenderer->End2d(); }), "ERROR: Calling End2d after EndDraw or EndRenderTarget!\n");
  EXPECT_FALSE(mRenderer->In2d()) << "the block is closed all the same";

  EXPECT_FALSE(mRenderer->BeginRenderTarget(nullptr, TRenderer::kRenderTargetOpaque));
  ASSERT_TRUE(mRenderer->BeginRenderTarget(target, TRenderer::kRenderTargetOpaque));
  // The first target stays open through this refusal, which is why the EndRenderTarget below is
  // silent and the one after it is reported.
  EXPECT_FALSE(mRenderer->BeginRenderTarget(TTexture::Create(8, 8, true), TRenderer::kRenderTargetOpaque))
      << "targets do not nest";
  mRenderer->EndRenderTarget();
  EXPECT_EQ(Captured([&] { mRenderer->EndRenderTarget(); }),
            "EndRenderTarget called when not in BeginRenderTarget state\n");

  // An unbalanced EndRenderTarget inside a frame ends the drawing state.
  ASSERT_TRUE(mRenderer->BeginDraw(false));
  Captured([&] { mRenderer->EndRenderTarget(); });
  EXPECT_FALSE(mRenderer->InDraw());
  Captured([&] { EXPECT_FALSE(mRenderer->Begin2d()); });
  // Pairs with the BeginDraw above, although the drawing state has already been ended.
  mRenderer->EndDraw(false);
}

TEST_F(RendererTest, TheTwoDGuardClosesItsBlockOnceAndNeverItsCallers) {
  ASSERT_TRUE(mRenderer->BeginDraw(false));
  // The guards share one capture, so a stray End2d from any of them would add a line to the log
  // compared at the end.
  std::string log = Captured([&] {
    {
      TBegin2d guard;
      EXPECT_TRUE(guard.IsActive());
      EXPECT_TRUE(mRenderer->In2d());
      {
        // This guard's Begin2d fails, so its destructor has nothing to close. Closing anyway would
        // end the block that the outer guard owns.
        TBegin2d nested;  // refused: the caller's block is open
        EXPECT_FALSE(nested.IsActive());
      }
      EXPECT_TRUE(mRenderer->In2d()) << "the nested guard left the caller's block open";
      guard.Done();
      EXPECT_FALSE(mRenderer->In2d());
      // Done has run already, and the destructor follows as well: three occasions to close, of
      // which the first alone may call End2d.
      guard.Done();
    }
    try {
      // Nothing calls Done on this path; the destructor closes the block while the exception
      // unwinds the scope.
      TBegin2d guard;
      throw 1;
    } catch (int) {
    }
    EXPECT_FALSE(mRenderer->In2d()) << "left by an exception";
  });
  // Only the nested guard's refusal is reported: no End2d without a block.
  EXPECT_EQ(log, "Begin2d called when already in Begin2d state\n");
  mRenderer->EndDraw(false);
  EXPECT_EQ(Captured([&] { TBegin2d outside; EXPECT_FALSE(outside.IsActive()); }),
            "ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!\n");
}

TEST_F(RendererTest, TellsTheImageLoadersTheLargestTextureSide) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  ASSERT_GT(largest, 0);
  EXPECT_EQ(GetMaxTextureSide(), largest);
  // One pixel more than the largest side gives 0, the answer for an image that does not fit. The
  // cast comes before the addition, so the sum is made in size_t.
  EXPECT_EQ(ImageBufferSide(size_t(largest) + 1, 1), 0u);
}

TEST_F(RendererTest, RefusesSimpleTexturesAsTargetsAndForDrawing) {
  auto simple = TTexture::Create(8, 8, true);
  // The flag is set on the finished texture, since Create is given a size and alpha only.
  simple->GetTextureData()->mTextureFlags |= kTextureSimple;
  EXPECT_FALSE(mRenderer->BeginRenderTarget(simple, TRenderer::kRenderTargetOpaque));
  BeginFrame();
  mRenderer->SetTexture(simple);  // treated as no texture
  // An 8 x 8 sprite centred on (4, 4) would cover that pixel, which must still hold the frame's
  // black.
  simple->DrawSprite(TDrawSpec(TVec2(4, 4)));
  EndFrame();
  EXPECT_EQ(Pixel(4, 4), 0xFF000000u);
}

TEST_F(RendererTest, KeepsTheBottomClippingRectangle) {
  // The fixture has already set a clipping rectangle, so an empty stack needs a new renderer.
  // ShutDown ends the old one, and both pointers must be fetched again before use.
  TRenderer::ShutDown();
  mRenderer = TRenderer::GetInstance();
  mHandler = static_cast<TGLDisplayHandler*>(mRenderer->GetDisplayHandler());
  EXPECT_EQ(mRenderer->GetClippingRectangle(), TURect(0, 0, 0, 0));
  mRenderer->SetClippingRectangle(TURect(1, 2, 3, 4));
  EXPECT_EQ(mRenderer->GetClippingRectangle(), TURect(1, 2, 3, 4)) << "set on an empty stack pushes";
  mRenderer->PopClippingRectangle();
  // Popping the last entry leaves it in place, so there is a rectangle to return to from here on.
  EXPECT_EQ(mRenderer->GetClippingRectangle(), TURect(1, 2, 3, 4));
  mRenderer->PushClippingRectangle(TURect(5, 6, 7, 8));
  // Set replaces the top entry alone. The pop drops that entry, and the bottom one shows
  // unchanged.
  mRenderer->SetClippingRectangle(TURect(9, 9, 10, 10));
  mRenderer->PopClippingRectangle();
  EXPECT_EQ(mRenderer->GetClippingRectangle(), TURect(1, 2, 3, 4));
}

TEST_F(RendererTest, ConvertsViewportsAndScissorsToBottomLeftWindowCoordinates) {
  // The hidden window remains 320 x 240; the larger display works here because the test reads GL
  // state and no pixels.
  mHandler->SetDisplay(800, 600, false, false, false, false);
  GLint box[4];
  mRenderer->PushViewport(TRect(100, 50, 300, 250));
  glGetIntegerv(GL_VIEWPORT, box);
  // GL wants the lower edge counted from the bottom: 600 - 250 = 350, followed by width and
  // height.
  EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{100, 350, 200, 200}));
  TRect viewport;
  mRenderer->GetViewport(&viewport);
  EXPECT_EQ(viewport, TRect(100, 50, 300, 250));
  mRenderer->PopViewport();
  mRenderer->GetViewport(&viewport);
  EXPECT_EQ(viewport, TRect(0, 0, 800, 600));

  mRenderer->PushViewport(TRect(700, 500, 900, 700));
  glGetIntegerv(GL_VIEWPORT, box);
  // Right and bottom are cut to 800 and 600, leaving 100 x 100 with its lower edge at 600 - 600 =
  // 0. GetViewport still returns the rectangle as pushed.
  EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{700, 0, 100, 100})) << "clamped to the display";
  mRenderer->GetViewport(&viewport);
  EXPECT_EQ(viewport, TRect(700, 500, 900, 700)) << "kept unclamped";
  mRenderer->PopViewport();

  mRenderer->SetClippingRectangle(TURect(10, 20, 110, 70));
  glGetIntegerv(GL_SCISSOR_BOX, box);
  // The scissor box turns over in the same way: 600 - 70 = 530, with size 100 x 50.
  EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{10, 530, 100, 50}));
}

TEST_F(RendererTest, FillsMoveIntoTheViewportAndStayInsideIt) {
  BeginFrame();
  mRenderer->PushViewport(TRect(100, 50, 300, 200));
  // The rectangle is relative to the viewport: it starts at screen (100, 50) and would reach (600,
  // 550), but is cut at the viewport's edge, (300, 200).
  mRenderer->FillRect(TURect(0, 0, 500, 500), TColor(1, 1, 1, 1), nullptr);
  mRenderer->PopViewport();
  EndFrame();
  EXPECT_EQ(Pixel(100, 50), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(299, 199), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(99, 50), 0xFF000000u);
  EXPECT_EQ(Pixel(100, 49), 0xFF000000u);
  EXPECT_EQ(Pixel(300, 199), 0xFF000000u);
  EXPECT_EQ(Pixel(299, 200), 0xFF000000u);
}

TEST_F(RendererTest, ViewportsMoveDrawingAndCutItAtTheDisplayEdge) {
  auto white = MakeTexture(10, 10, std::vector<uint32_t>(100, 0xFFFFFFFFu));
  BeginFrame();
  // A viewport starting left of the display: viewport x 50 lies at screen x 0.
  mRenderer->PushViewport(TRect(-50, 0, 270, 240));
  // The sprite's centre is (55, 15), so it spans x 50 to 59 in the viewport and 0 to 9 on screen.
  // GL gets a viewport cut to the display, and drawing must not shift by the 50 pixels lost at the
  // left.
  white->DrawSprite(TDrawSpec(TVec2(55, 15)));
  mRenderer->PopViewport();
  mRenderer->PushViewport(TRect(100, 100, 200, 200));
  // Spans 0 to 9 in the viewport, so 100 to 109 on screen.
  white->DrawSprite(TDrawSpec(TVec2(5, 5)));
  mRenderer->PopViewport();
  EndFrame();
  EXPECT_EQ(Pixel(0, 10), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(9, 19), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(10, 10), 0xFF000000u);
  EXPECT_EQ(Pixel(100, 100), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(109, 109), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(110, 110), 0xFF000000u);
}

TEST_F(RendererTest, ClippingRectangleCutsDrawing) {
  auto white = MakeTexture(40, 40, std::vector<uint32_t>(1600, 0xFFFFFFFFu));
  BeginFrame();
  mRenderer->PushClippingRectangle(TURect(10, 10, 30, 30));
  // Centred on (20, 20), the 40 x 40 sprite would cover 0 to 39 both ways; the clip leaves 10 to
  // 29.
  white->DrawSprite(TDrawSpec(TVec2(20, 20)));
  mRenderer->PopClippingRectangle();
  EndFrame();
  EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(29, 29), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(9, 20), 0xFF000000u);
  EXPECT_EQ(Pixel(30, 20), 0xFF000000u);
  EXPECT_EQ(Pixel(20, 30), 0xFF000000u);
}

TEST_F(RendererTest, BlendModesCombineSourceAndDestination) {
  struct Case {
    TRenderer::EBlendMode mode;
    uint32_t expected;  // over grey 0x80 with colour (255, 127, 0) at alpha 127
  };
  // Normal blending gives red 255 * 127/255 + 128 * 128/255, about 191 or 0xBF. Additive keeps the
  // whole destination: 127 + 128 = 255 in red, 63 + 128 = 191 in green. Multiplicative takes the
  // product, in green 128 * 127/255, about 64 or 0x40.
  const Case cases[] = {
      {TRenderer::kBlendNormal, 0xFFBF7F40u},       {TRenderer::kBlendOpaque, 0xFFFF7F00u},
      {TRenderer::kBlendAdditiveAlpha, 0xFFFFBF80u}, {TRenderer::kBlendSubtractive, 0xFF004080u},
      {TRenderer::kBlendMultiplicative, 0xFF804000u},
  };
  auto white = MakeTexture(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu));
  for (const Case& c : cases) {
    BeginFrame(TColor(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
    TDrawSpec spec(TVec2(20, 20), 0.5f);
    spec.mColor = TColor(1, 0.5f, 0, 1);
    spec.mBlendMode = c.mode;
    white->DrawSprite(spec);
    EndFrame();
    // Three steps per channel leave room for rounding in the blend, far less than the gaps between
    // the modes.
    EXPECT_TRUE(Near(Pixel(20, 20), c.expected, 3)) << "mode " << c.mode;
  }
}

// 2D blocks test no depth, so nothing drawn in them writes depth: a 3D
// draw later in the frame still meets the cleared depth buffer.
TEST_F(RendererTest, TwoDDrawingLeavesTheDepthBufferAsCleared) {
  auto white = MakeTexture(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu));
  BeginFrame();
  white->DrawSprite(TDrawSpec(TVec2(20, 20), 1.0f));
  mRenderer->FillRect(TURect(40, 40, 60, 60), TColor(0, 1, 0, 1), nullptr);
  // Draws may still be waiting in a batch. Reading through GL directly goes past the renderer, so
  // they must be sent first.
  mHandler->FlushDraws();
  float depth[2] = {0, 0};
  glFinish();
  // Screen row 20 is row 240 - 1 - 20 = 219 from the bottom.
  glReadPixels(20, kHeight - 1 - 20, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[0]);
  glReadPixels(50, kHeight - 1 - 50, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[1]);
  EndFrame();
  // Confirms that the sprite was really drawn; without it an empty frame would pass the depth
  // checks too.
  EXPECT_EQ(Pixel(20, 20), 0xFFFFFFFFu);
  // 1.0 is the far end of the depth range and the value GL clears to by default.
  EXPECT_EQ(depth[0], 1.0f);
  EXPECT_EQ(depth[1], 1.0f);
}

TEST_F(RendererTest, DrawTypesPickPrimitivesAndUntexturedLines) {
  auto red = MakeTexture(8, 8, std::vector<uint32_t>(64, 0xFFFF0000u));
  TTransformedLitVert line[2];
  // The rectangle is flattened to y 50.5, the middle of pixel row 50, so its first two corners
  // give a horizontal line from x 0 to 100 that falls clearly on one row.
  TVec2 corners[4] = {TVec2(0, 50.5f), TVec2(100, 50.5f), TVec2(100, 50.5f), TVec2(0, 50.5f)};
  TVec2 uv[2] = {TVec2(0, 0), TVec2(0.5f, 0.5f)};
  TTransformedLitVert quad[4];
  CreateVertsFromRect(TVec2(0, 0), quad, corners, uv, TMat3(), 1.0f, TColor(0, 1, 0, 1));
  line[0] = quad[0];
  line[1] = quad[1];
  BeginFrame();
  // Red is the current texture while the vertices are green, so the pixel's colour tells which of
  // the two the line used.
  mRenderer->SetTexture(red);
  mRenderer->SetBlendMode(TRenderer::kBlendOpaque);
  mRenderer->DrawVertices(TRenderer::kDrawLines, TVertexSet(line, 2));
  EndFrame();
  EXPECT_EQ(Pixel(50, 50), 0xFF00FF00u) << "lines take their vertex colour, not the texture";
}

// A quad's corners as vertices of either kind, untextured.
template <class Vertex>
void SquareAt(Vertex* out, float left, float top, float side, uint32_t colour) {
  // The order is top left, top right, bottom right, bottom left. A fan from corner 0 then covers
  // the square with triangles 0-1-2 and 0-2-3. The array needs room for four vertices.
  const float xs[4] = {left, left + side, left + side, left};
  const float ys[4] = {top, top, top + side, top + side};
  for (int i = 0; i < 4; ++i) {
    out[i] = Vertex();
    out[i].mPosition = TVec3(xs[i], ys[i], 0.1f);
    out[i].mDiffuse = colour;
  }
}

TEST_F(RendererTest, PreScaledVerticesIgnoreTheViewportAndIndexedOnesFollowIt) {
  TPreScaledTransformedLitVert screen[4];
  SquareAt(screen, 150, 150, 10, 0xFF00FF00u);  // display pixels, cut to the viewport
  TTransformedLitVert local[4];
  SquareAt(local, 10, 10, 10, 0xFFFF0000u);
  // The same two triangles a fan would make, spelled out as indices.
  unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
  BeginFrame();
  mRenderer->SetTexture(nullptr);
  mRenderer->PushViewport(TRect(100, 100, 200, 200));
  // These positions are screen pixels already: the square appears at 150, not at 100 + 150. The
  // indexed square is relative to the viewport, so its 10 becomes 110.
  mRenderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(screen, 4));
  mRenderer->DrawIndexedVertices(TRenderer::kDrawTriangles, TVertexSet(local, 4), indices, 6);
  mRenderer->PopViewport();
  EndFrame();
  EXPECT_EQ(Pixel(150, 150), 0xFF00FF00u);
  EXPECT_EQ(Pixel(159, 159), 0xFF00FF00u);
  EXPECT_EQ(Pixel(160, 160), 0xFF000000u);
  EXPECT_EQ(Pixel(110, 110), 0xFFFF0000u);
  EXPECT_EQ(Pixel(119, 119), 0xFFFF0000u);
  EXPECT_EQ(Pixel(120, 120), 0xFF000000u);
}

TEST_F(RendererTest, MeasuresTheFrameRateOverFifteenFrames) {
  vodad::TFakePlatformTimer timer(1000);
  for (int frame = 0; frame < 15; ++frame) {
    // Frames start 10 ms apart, at 1000 up to 1140. The rate stays 0 until the fifteenth frame,
    // then counts 15 frames over the 140 ms since the first: 15000 / 140, about 107.1.
    timer.Set(uint32_t(1000 + 10 * frame));
    ASSERT_TRUE(mRenderer->BeginDraw(false));
    mRenderer->EndDraw(false);
    if (frame < 14) {
      EXPECT_EQ(mRenderer->GetFps(), 0.0f);
    }
  }
  EXPECT_NEAR(mRenderer->GetFps(), 15000.0 / 140.0, 1e-3);
}

TEST_F(RendererTest, DrawsTheColourKeyedCursorAtThePointer) {
  std::vector<uint32_t> pixels(16, 0xFFFFFFFFu);
  pixels[0] = 0xFFFF00FFu;  // magenta becomes transparent
  auto cursor = MakeTexture(4, 4, pixels, false);
  // Set after MakeTexture has written the pixels. A simple texture is refused for ordinary
  // drawing, as tested above, yet the cursor must appear and keep its flag.
  cursor->GetTextureData()->mTextureFlags |= kTextureSimple;
  mHandler->SetCursor(cursor, TPoint(0, 0), false);
  EXPECT_TRUE(cursor->IsSimple()) << "still simple after drawing";
  // The pointer's position is not fixed by the test, so the checks below are relative to it.
  TPoint mouse = TGLDisplayHandler::GetMouse();
  BeginFrame();
  mHandler->DrawCursor();
  EndFrame();
  EXPECT_TRUE(cursor->IsSimple());
  // The image's first pixel lands one to the right of and one below the pointer. It was magenta,
  // so the black background shows through.
  EXPECT_EQ(Pixel(mouse.x + 1, mouse.y + 1), 0xFF000000u);
  EXPECT_EQ(Pixel(mouse.x + 2, mouse.y + 2), 0xFFFFFFFFu);
  // Cursor pixel (3, 3), the last of the 4 x 4 image; one step further is background again.
  EXPECT_EQ(Pixel(mouse.x + 4, mouse.y + 4), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(mouse.x + 5, mouse.y + 5), 0xFF000000u);
}

TEST_F(RendererTest, TheOverlayShowsFromTheNextFrameOn) {
  // ToggleHUD returns the state before the change: false here, then true at the end of the test.
  EXPECT_FALSE(mRenderer->ToggleHUD()) << "the overlay starts hidden";
  BeginFrame(TColor(0, 0, 1, 1));
  mRenderer->End2d();
  mRenderer->EndDraw(false);
  // The panel's last pixel is (299, 63). It lies over the blue that filled the whole frame, so it
  // was drawn after that fill.
  EXPECT_EQ(Pixel(299, 63), 0xFF000000u) << "its dark panel";
  EXPECT_EQ(Pixel(300, 63), 0xFF0000FFu);
  EXPECT_EQ(Pixel(299, 64), 0xFF0000FFu);
  EXPECT_TRUE(mRenderer->ToggleHUD());
}

TEST_F(RendererTest, OptionsKeepOnlyTheKeysTheHandlerKnows) {
  mRenderer->SetOption("texture_rectangle", "0");
  EXPECT_EQ(mRenderer->GetOption("texture_rectangle"), "0");
  // Refusing rectangular textures is what turns the square flag on; the fixture had set the option
  // to "1".
  EXPECT_TRUE(mRenderer->GetTextureSquareFlag());
  mRenderer->SetOption("avoid_fillrect_if_16bit", "1");
  EXPECT_EQ(mRenderer->GetOption("avoid_fillrect_if_16bit"), "false") << "only \"true\" sets it";
  mRenderer->SetOption("avoid_fillrect_if_16bit", "true");
  EXPECT_EQ(mRenderer->GetOption("avoid_fillrect_if_16bit"), "true");
  mRenderer->SetOption("new_subtractive", "1");
  // A key the handler does not know is dropped, and reading it gives an empty string, the same as
  // for a key that was not set.
  EXPECT_EQ(mRenderer->GetOption("new_subtractive"), "");
  EXPECT_EQ(mRenderer->GetOption("16bitmode"), "");
}

TEST_F(RendererTest, CapturesTheNextFrameUprightOnce) {
  // The size must equal the display's, 320 x 240, for the request to be taken.
  mRenderer->SetCaptureTexture(TTexture::Create(16, 16, true));
  EXPECT_FALSE(mRenderer->GetCaptureTexture()) << "a texture of another size is ignored";
  auto capture = TTexture::Create(kWidth, kHeight, true);
  mRenderer->SetCaptureTexture(capture);
  ASSERT_EQ(mRenderer->GetCaptureTexture(), capture);
  BeginFrame(TColor(0, 0, 1, 1));
  // A mark in the top left corner, 4 x 2 pixels, different in width and height. It must come back
  // in the texture's first rows; a copy in GL's bottom-up order would put it in the last ones.
  mRenderer->FillRect(TURect(0, 0, 4, 2), TColor(1, 0, 0, 1), nullptr);
  EndFrame();
  // Ending the frame fulfils the request and clears it, so a later frame does not overwrite the
  // texture.
  EXPECT_FALSE(mRenderer->GetCaptureTexture()) << "the request is done";
  EXPECT_EQ(TexturePixel(capture, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(TexturePixel(capture, 3, 1), 0xFFFF0000u);
  EXPECT_EQ(TexturePixel(capture, 4, 0), 0xFF0000FFu);
  EXPECT_EQ(TexturePixel(capture, 0, 2), 0xFF0000FFu);
  EXPECT_EQ(TexturePixel(capture, kWidth - 1, kHeight - 1), 0xFF0000FFu);
  EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u) << "the frame itself is left alone";
}

}  // namespace
