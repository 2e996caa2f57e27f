#pragma once
// The OpenGL back end behind TRenderer. Setters store; the draws apply what
// they need (blend, texture, filtering, wrap, projection) before each draw.
// Engine rectangles have a top-left origin with y downwards; only this class
// converts to OpenGL's bottom-left window coordinates.
//
// Consecutive draws of whole triangles or lines that share texture, blend
// mode, target and every other piece of state are gathered and sent as one
// draw: when any of it changes, before anything else touches OpenGL (a fill,
// a read-back, a texture upload, a render-target switch) and at the frame's
// end. The triangles and their order are those of the separate draws, so
// the pixels are too. The blend and texture state last set is remembered and
// not set again.
//
// Render targets draw into a framebuffer object of the handler's own rather
// than the top-left corner of the back buffer: the frame being drawn is left
// alone and targets larger than the display work. The region keeps the
// convention of the back-buffer form: OpenGL row 0 of the region holds image
// row 0 of the target, so one copy puts the image into the texture unflipped.
#include <memory>
#include <vector>

#include "core/base/color.h"
#include "core/base/framemeter.h"
#include "core/base/mat.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "core/render/displayhandler.h"
#include "core/render/renderer.h"
#include "gl/gltexturehost.h"

class TTexture;
class TTextureData;
class TGLTextureData;
class TVertexSet;

struct TGLViewport {
  int x = 0, y = 0, width = 0, height = 0;
};

struct TMaterial {
  float mDiffuse[4];
  float mAmbient[4];
  float mSpecular[4];
  float mEmission[4];
  float mShininess;
};

struct TLight {
  enum EType { kDirectional = 0, kPoint = 1, kSpot = 2 };
  int mType = kDirectional;
  float mDiffuse[4] = {1, 1, 1, 1};
  float mSpecular[4] = {0, 0, 0, 1};
  float mAmbient[4] = {0, 0, 0, 1};
  TVec3 mDirection = TVec3(0, 0, 1);
  TVec3 mPosition;
  float mSpotCutoff = 180;
  float mSpotExponent = 0;
};

// The orthographic projection last loaded for good (not pushed for one draw).
struct TOrthoKey {
  TRect visible;
  int ox = 0, oy = 0;
  bool target = false;
  bool valid = false;
  bool operator==(const TOrthoKey& o) const {
    return valid && o.valid && visible == o.visible && ox == o.ox && oy == o.oy && target == o.target;
  }
};

// The renderer owns the one handler (CreateDisplayHandler) and is the way to
// reach it: static_cast<TGLDisplayHandler*>(TRenderer::GetInstance()->GetDisplayHandler()).
class TGLDisplayHandler : public TDisplayHandler, public TGLTextureHost {
 public:
  // Constructs the handler, which becomes the texture data's host.
  static TGLDisplayHandler* CreateInstance();
  ~TGLDisplayHandler() override;
  TGLDisplayHandler(const TGLDisplayHandler&) = delete;
  TGLDisplayHandler& operator=(const TGLDisplayHandler&) = delete;

  TTextureData* NewTextureData() override;
  bool GetTextureSquareFlag() const override { return mSquareOnly; }
  bool RenderTargetIsScreen() const { return !mRenderTarget; }

  // Display (called by the platform layer).
  void SetDisplay(unsigned width, unsigned height, bool, bool, bool, bool) override;
  void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const;
  void GetDisplaySize(unsigned* width, unsigned* height) const override;
  static bool IsFullscreen();
  void RebuildDisplay() override {}
  // The pointer in the game window's content coordinates.
  static TPoint GetMouse();

  // Viewports and clipping.
  void PushViewport(int left, int top, int right, int bottom) override;
  void PopViewport() override;
  void SetViewport(int left, int top, int right, int bottom);
  void GetViewport(int* left, int* top, int* right, int* bottom) const override;
  void SetClipRectangle(const TURect& r) override;

  // Modes.
  void SetBlendMode(int mode) override { mBlendMode = mode; }
  int GetBlendMode() const override { return mBlendMode; }
  void ApplyBlendMode();
  void SetCullMode(int mode) override;
  // Filter and wrap parameters of the 2D or 3D block for the bound texture.
  void ApplyFilteringMode(TGLTextureData* texture, bool linearMagnify);
  void ApplyTextureMapMode(TGLTextureData* texture);
  void SetTexture(const std::shared_ptr<TTexture>& texture) override;

  bool Begin2d() override;
  void End2d() override;
  bool Begin3d();
  void End3d();

  void SetWorldMatrix(const TMat4* m);
  void SetViewMatrix(const TMat4* m);
  void SetProjectionMatrix(const TMat4* m);
  void SetPerspectiveProjection(float zNear, float zFar, float fovY, float aspect);
  void ApplyOrthogonalProjection();

  void SetMaterial(const TMaterial* material);
  void SetLight(int slot, TLight* light);
  void ApplyLighting();

  void SetCursor(std::shared_ptr<TTexture> texture, TPoint hotSpot, bool) override;
  void DrawCursor() const;

  void SetOption(str key, str value) override;
  str GetOption(str key) const override;

  // Frame.
  bool BeginDraw(bool copyFront) override;
  void EndDraw(bool present) override;
  void PostEndDraw(bool present) override;
  // Copies the finished frame into the renderer's capture texture once, when
  // one is requested, through this handler's own render targets.
  void CaptureFrame() override;
  bool RestoreKeptFrame(const TRect& region) override;
  void KeepFrame(bool keep) override;

  bool BeginRenderTarget(std::shared_ptr<TTexture> target, int mode) override;
  void EndRenderTarget() override;
  void FillRect(int left, int top, int right, int bottom, const TColor& colour, std::shared_ptr<TTexture> texture) override;
  void DrawVertices(int type, const TVertexSet& set) override;
  void DrawIndexedVertices(int type, const TVertexSet& set, unsigned short* indices, int count) override;
  static unsigned char* MakeColorArray(const TColor32* first, unsigned strideBytes, unsigned count);
  static void FillColorArray(unsigned char* colours, const TColor32* first, unsigned strideBytes, unsigned count);
  void FillOpaqueAlpha(const std::shared_ptr<TTexture>& texture);
  void CopyBackAlpha(const std::shared_ptr<TTexture>& texture);

  // The back buffer's pixels of r (top-left origin) with alpha forced opaque,
  // row by row from the top; for screenshots and tests.
  std::vector<TColor32> ReadFrame(const TRect& r) override;

  // Sends the gathered draws now.
  void FlushDraws();
  // On by default; off draws every call on its own (for comparisons).
  void SetDrawBatching(bool on);
  // Vertex draws sent to OpenGL so far.
  unsigned long GetDrawCallCount() const { return mDrawCalls; }

  // TGLTextureHost.
  unsigned GetDisplayWidth() const override { return unsigned(mDisplayRect.width); }
  unsigned GetDisplayHeight() const override { return unsigned(mDisplayRect.height); }
  bool IsSquareOnly() const override { return mSquareOnly; }
  int GetFrameBufferBits() const override;
  bool IsRenderTargetActive() const override { return mRenderTarget != nullptr; }
  TRect GetViewport() const override;
  void PushViewport(const TRect& viewport) override;
  void DrawTexturedQuad(TGLTextureData* texture, TTransformedLitVert* vertices) override;
  void BeforeDirectGL() override;

 private:
  TGLDisplayHandler();
  // The rectangle drawing can reach: the target while one is active, else the display.
  TRect SurfaceRect() const;
  // OpenGL window y of the lowest row of a top-left-origin span top..top+h.
  int WindowY(int top, int height) const;
  void ApplyScissor(const TRect& r) const;
  void LoadModelView();
  void LoadOrtho(const TRect& visible, int ox, int oy) const;
  void Draw(int type, const TVertexSet& set, unsigned short* indices, int count);
  // Adds a draw to the batch, sending the batch first when it differs.
  void Gather(int type, const TVertexSet& set);
  // One draw call. indexType is 0 without indices; clipProjection is the
  // projection of DrawIndexedVertices, which also fits the clip rectangle.
  void DrawNow(int type, const TVertexSet& set, const void* indices, unsigned indexType, int count,
               bool clipProjection);
  bool PrepareTexturing(int type);
  void EnableBlend(bool on, unsigned source, unsigned destination);
  void EnableTexturing(bool on);
  void BindTexture(unsigned name);
  void ForgetAppliedState();
  void SetCoverageCombine(bool replace) const;
  void ClearDepth() const;
  // Sets the pixels of rect inside the clip rectangle to the colour.
  void ClearRect(const TRect& rect, const TColor& colour);
  bool EnsureTargetBuffer(int width, int height);
  void DeleteTargetBuffer();
  // A colour texture of that size for a framebuffer object, sampled nearest.
  static unsigned NewFrameTexture(int width, int height);
  bool EnsureKeptBuffer();
  void DeleteKeptBuffer();
  // Copies r (top-left origin) between the back buffer and the kept frame.
  void CopyKept(const TRect& r, bool toKept);
  unsigned WhiteTexture();

  static TGLDisplayHandler* sInstance;

  std::vector<TGLViewport> mViewportStack;
  TGLViewport mViewport{0, 0, 320, 240};
  TGLViewport mDisplayRect{0, 0, 320, 240};
  TGLTextureData* mBoundTexture = nullptr;
  std::shared_ptr<TTexture> mCursorTexture;
  TPoint mCursorHotSpot;
  float mFar = -1, mNear = 1;
  const TMaterial* mMaterial = nullptr;
  int mCullMode = 1;
  TMat4 mWorld, mView, mProjection, mWorldView;
  bool mSquareOnly = true;
  int mBlendMode = 0;
  int mFilterMode = 1;
  int mWrapS = 0, mWrapT = 0;
  TLight* mLights[4] = {};
  TRect mClipRect;
  std::shared_ptr<TTexture> mRenderTarget;
  int mRenderTargetMode = 0;
  bool mProjectionDirty = true;
  TOrthoKey mLoadedOrtho;
  std::vector<unsigned char> mColourScratch;

  // The draws gathered so far: all lines or all triangles (as indices into
  // the vertices), with the texture and blend mode they were made with.
  struct TDrawBatch {
    bool mLines = false;
    TGLTextureData* mTexture = nullptr;
    int mBlendMode = 0;
    std::vector<TTransformedLitVert> mVertices;
    std::vector<unsigned> mIndices;
  };
  TDrawBatch mBatch;
  bool mBatching = true;
  bool mFlushing = false;
  unsigned long mDrawCalls = 0;

  // OpenGL state this handler set last; kUnknown after other code used OpenGL.
  static constexpr int kUnknown = -1;
  int mAppliedBlend = kUnknown;  // 0 off, 1 on
  unsigned mAppliedBlendSource = 0, mAppliedBlendDestination = 0;
  int mAppliedTexturing = kUnknown;  // 0 off, 1 on
  long mAppliedTexture = kUnknown;
  bool mFlip3d = true;
  bool mDepthMask = false, mDepthTest = false;  // as last set in OpenGL
  bool mAvoidFillRect16 = false;
  bool mHardwareCursors = false;
  int mOptionX = 0, mOptionY = 0;

  // The frame rate of VENTURN_SHOWFPS.
  TFrameRateMeter mFrameRate;

  // Render-target region.
  unsigned mTargetFbo = 0, mTargetColor = 0, mTargetDepth = 0;
  int mTargetBufferWidth = 0, mTargetBufferHeight = 0;
  unsigned mWhiteTexture = 0;

  // The frame kept for frames that redraw a region of it (display sized,
  // colour only), whether it holds the last frame presented, and the limit
  // of the frame being drawn (mLimited: every scissor box meets mLimit).
  unsigned mKeptFbo = 0, mKeptColor = 0;
  int mKeptWidth = 0, mKeptHeight = 0;
  bool mKeptValid = false;
  bool mLimited = false;
  TRect mLimit;
  // A render target of the limited frame started from the back buffer,
  // which held the kept frame and not the frame so far: not kept then.
  bool mKeptSpoiled = false;
};
