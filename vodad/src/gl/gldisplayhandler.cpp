/*
 * Drives fixed-function OpenGL for a renderer whose rectangles count from the top left and whose
 * 3D axes differ from OpenGL's, converting both on the way. Setters keep the requested state in
 * members and flush pending draws before they change what those draws depend on. Blending,
 * texturing and texture binding pass through a cache that skips repeated calls, and BeforeDirectGL
 * empties it where state is changed behind its back. Viewport, clip and 3D projection changes mark
 * the 2D projection as stale, and ApplyOrthogonalProjection rebuilds it. SetDisplay needs a
 * current OpenGL context and sets the base state for the rest.
 */
#include "gl/gldisplayhandler.h"

// Has to come before the OpenGL headers, as it makes glext.h declare the extension functions as
// ordinary prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cmath>

#include "core/base/platformservices.h"
#include "core/render/drawspec.h"
#include "core/render/imageloader.h"
#include "core/render/texture.h"
#include "gl/gltexturedata.h"

namespace {
constexpr float kPi = 3.14159265358979f;

// Right and bottom lie just outside the area: x 10 with width 100 gives right 110.
TRect EdgesOf(const TGLViewport& v) { return TRect(v.x, v.y, v.x + v.width, v.y + v.height); }

// The half turn negates x and z and the scaling negates z again, so in effect x alone is mirrored:
// (2, 3, 4) becomes (-2, 3, 4). ApplyLighting converts light positions the same way.
TMat4 Flip3d(const TMat4& m) {
  TMat4 flipped = m;
  flipped.RotateY(kPi);
  flipped.Scale(1, 1, -1);
  return flipped;
}

// Row 3, which holds the translation for row vectors, lands in values 12 to 14, where OpenGL looks
// for it, so nothing is transposed.
void LoadMatrix(const TMat4& m) {
  float values[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) values[r * 4 + c] = m[r][c];
  // Row vectors times the matrix: the rows are OpenGL's columns.
  glLoadMatrixf(values);
}
}  // namespace

TGLDisplayHandler* TGLDisplayHandler::CreateInstance() { return new TGLDisplayHandler(); }

std::unique_ptr<TDisplayHandler> CreateDisplayHandler() {
  return std::unique_ptr<TDisplayHandler>(TGLDisplayHandler::CreateInstance());
}

// Construction and destruction both overwrite the one texture host, so handlers should not overlap
// in time.
TGLDisplayHandler::TGLDisplayHandler() { TGLTextureData::SetHost(this); }

TGLDisplayHandler::~TGLDisplayHandler() {
  mRenderTarget.reset();
  mCursorTexture.reset();
  DeleteTargetBuffer();
  DeleteKeptBuffer();
  // OpenGL calls are undefined without a current context, and the context may already be gone at
  // shutdown.
  if (mWhiteTexture && SDL_GL_GetCurrentContext()) glDeleteTextures(1, &mWhiteTexture);
  TGLTextureData::SetHost(nullptr);
}

TTextureData* TGLDisplayHandler::NewTextureData() { return new TGLTextureData(); }

// ---- display -------------------------------------------------------------------

void TGLDisplayHandler::SetDisplay(unsigned width, unsigned height, bool, bool, bool, bool) {
  BeforeDirectGL();
  // glOrtho receives near 1 and far -1, the reverse of the usual order. Its z scale is then -2 /
  // (-1 - 1) = 1 with no offset, so z passes through unchanged, with -1 nearest.
  mFar = -1;
  mNear = 1;
  // Set before the viewport is pushed, because SetViewport clips against this rectangle and
  // WindowY measures from its height.
  mDisplayRect = TGLViewport{0, 0, int(width), int(height)};
  PushViewport(0, 0, int(width), int(height));
  TMat4 identity;
  SetWorldMatrix(&identity);
  SetViewMatrix(&identity);
  SetPerspectiveProjection(0.1f, 1000.0f, 0.7853982f, 0);
  const GLfloat ambient[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
  // Static because SetMaterial keeps the pointer after this call returns.
  static const TMaterial kDefaultMaterial = {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, 1};
  SetMaterial(&kDefaultMaterial);
  glPolygonMode(GL_FRONT, GL_FILL);
  // Scissoring is switched on here, so ApplyScissor only has to move the box.
  glEnable(GL_SCISSOR_TEST);
  // Equal depth passes, so geometry drawn a second time at the same depth still shows.
  glDepthFunc(GL_LEQUAL);
  // The image loaders refuse what the card could not hold as one texture.
  GLint largestTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
  SetMaxTextureSide(largestTexture);
}

void TGLDisplayHandler::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen) const {
  GetDisplaySize(width, height);
  if (fullscreen) *fullscreen = IsFullscreen();
}

void TGLDisplayHandler::GetDisplaySize(unsigned* width, unsigned* height) const {
  if (width) *width = unsigned(mDisplayRect.width);
  if (height) *height = unsigned(mDisplayRect.height);
}

bool TGLDisplayHandler::IsFullscreen() {
  TPlatformServices* platform = TPlatformServices::Current();
  return platform && platform->IsFullscreen();
}

TPoint TGLDisplayHandler::GetMouse() {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  return TPoint(x, y);
}

// Anything but 16 counts as 32, including a depth of 24 and the 0 used when there is no platform.
int TGLDisplayHandler::GetFrameBufferBits() const {
  TPlatformServices* platform = TPlatformServices::Current();
  int depth = platform ? platform->GetPixelDepth() : 0;
  return depth == 16 ? 16 : 32;
}

// ---- viewports and clipping -------------------------------------------------------

TRect TGLDisplayHandler::SurfaceRect() const {
  if (mRenderTarget) return TRect(0, 0, int(mRenderTarget->GetWidth()), int(mRenderTarget->GetHeight()));
  return EdgesOf(mDisplayRect);
}

int TGLDisplayHandler::WindowY(int top, int height) const {
  // The target region's row 0 is image row 0; the display counts from its bottom.
  if (mRenderTarget) return top;
  // On a display 600 high, a rectangle at top 100 with height 50 starts 450 above the bottom.
  return mDisplayRect.height - top - height;
}

void TGLDisplayHandler::PushViewport(int left, int top, int right, int bottom) {
  // The entry must be pushed first: SetViewport overwrites the top of the stack, and would
  // otherwise destroy the viewport that PopViewport is to bring back.
  mViewportStack.push_back(TGLViewport{left, top, right - left, bottom - top});
  SetViewport(left, top, right, bottom);
}

void TGLDisplayHandler::PushViewport(const TRect& r) { PushViewport(r.left, r.top, r.right, r.bottom); }

void TGLDisplayHandler::PopViewport() {
  if (mViewportStack.empty()) return;
  FlushDraws();
  mViewportStack.pop_back();
  // Popping the base entry leaves the viewport as it is.
  if (mViewportStack.empty()) return;
  const TGLViewport& top = mViewportStack.back();
  SetViewport(top.x, top.y, top.x + top.width, top.y + top.height);
}

// Members keep the full rectangle while OpenGL gets the part on the surface. On an 800 by 600
// display, -50 to 750 becomes a viewport from 0 to 750, and ApplyOrthogonalProjection makes up for
// the 50 cut off.
void TGLDisplayHandler::SetViewport(int left, int top, int right, int bottom) {
  FlushDraws();
  mProjectionDirty = true;
  mViewport = TGLViewport{left, top, right - left, bottom - top};
  if (!mViewportStack.empty()) mViewportStack.back() = mViewport;
  TRect surface = SurfaceRect();
  if (right > surface.right) right = surface.right;
  if (bottom > surface.bottom) bottom = surface.bottom;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  int w = right - left, h = bottom - top;
  // With nothing on the surface OpenGL keeps its previous viewport, though the members already
  // hold the new one.
  if (w <= 0 || h <= 0) return;
  glViewport(left, WindowY(top, h), w, h);
}

void TGLDisplayHandler::GetViewport(int* left, int* top, int* right, int* bottom) const {
  TRect r = EdgesOf(mViewport);
  if (left) *left = r.left;
  if (top) *top = r.top;
  if (right) *right = r.right;
  if (bottom) *bottom = r.bottom;
}

TRect TGLDisplayHandler::GetViewport() const { return EdgesOf(mViewport); }

void TGLDisplayHandler::ApplyScissor(const TRect& clip) const {
  TRect r = clip;
  // The limit is in display coordinates, so it does not apply while drawing into a render target.
  if (mLimited && !mRenderTarget) r.Intersect(r, mLimit);
  // glScissor rejects negative sizes and would keep the old box; a size of 0 lets nothing through.
  int w = r.Width() > 0 ? r.Width() : 0, h = r.Height() > 0 ? r.Height() : 0;
  glScissor(r.left, WindowY(r.top, h), w, h);
}

void TGLDisplayHandler::SetClipRectangle(const TURect& r) {
  FlushDraws();
  mClipRect = r;
  mProjectionDirty = true;
  ApplyScissor(mClipRect);
}

// ---- modes ------------------------------------------------------------------------

void TGLDisplayHandler::ApplyBlendMode() {
  // An alpha target keeps its full contents in normal mode and adds to them. Source 1 with alpha
  // 0.25 over 0.4 gives 0.25 + 0.3 = 0.55 on the display, but 0.25 + 0.4 = 0.65 in an alpha
  // target.
  bool alphaTarget = mRenderTarget && mRenderTargetMode == TRenderer::kRenderTargetAlpha;
  switch (mBlendMode) {
    case TRenderer::kBlendNormal:
      EnableBlend(true, GL_SRC_ALPHA, alphaTarget ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      break;
    case TRenderer::kBlendOpaque:
      EnableBlend(false, 0, 0);
      break;
    case TRenderer::kBlendAdditiveAlpha:
      EnableBlend(true, GL_SRC_ALPHA, GL_ONE);
      break;
    case TRenderer::kBlendSubtractive:
      if (alphaTarget)
        EnableBlend(true, GL_ONE, GL_ONE);
      else
        EnableBlend(true, GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
      break;
    case TRenderer::kBlendMultiplicative:
      EnableBlend(true, GL_ZERO, GL_SRC_COLOR);
      break;
    // An unknown mode leaves the blending applied last.
    default:
      break;
  }
}

// ---- state already set ------------------------------------------------------------

void TGLDisplayHandler::EnableBlend(bool on, unsigned source, unsigned destination) {
  if (mAppliedBlend != int(on)) {
    on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    mAppliedBlend = int(on);
  }
  // Turning blending off keeps the function, as OpenGL does.
  if (!on || (source == mAppliedBlendSource && destination == mAppliedBlendDestination)) return;
  glBlendFunc(source, destination);
  mAppliedBlendSource = source;
  mAppliedBlendDestination = destination;
}

void TGLDisplayHandler::EnableTexturing(bool on) {
  if (mAppliedTexturing == int(on)) return;
  on ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
  mAppliedTexturing = int(on);
}

void TGLDisplayHandler::BindTexture(unsigned name) {
  if (mAppliedTexture == long(name)) return;
  glBindTexture(GL_TEXTURE_2D, name);
  mAppliedTexture = long(name);
}

// Zero factors mean GL_ZERO for both source and destination, a pair ApplyBlendMode does not use
// with blending on, so its next function is sent. A new mode with that pair would be wrongly taken
// as already set. Texture name 0 is a real binding, hence the separate kUnknown.
void TGLDisplayHandler::ForgetAppliedState() {
  mAppliedBlend = mAppliedTexturing = kUnknown;
  mAppliedBlendSource = mAppliedBlendDestination = 0;
  mAppliedTexture = kUnknown;
}

void TGLDisplayHandler::BeforeDirectGL() {
  // Pending draws go out first, so whatever they leave in the cache is forgotten too.
  FlushDraws();
  ForgetAppliedState();
}

// OpenGL culls back faces by default, so culling clockwise triangles means declaring
// counter-clockwise ones the front. A render target is drawn with y flipped, which reverses the
// winding and swaps the two. The target is looked at during this call only.
void TGLDisplayHandler::SetCullMode(int mode) {
  FlushDraws();
  mCullMode = mode;
  bool target = mRenderTarget != nullptr;
  if (mode == TRenderer::kCullNone) {
    glDisable(GL_CULL_FACE);
  } else if (mode == TRenderer::kCullClockwise) {
    glEnable(GL_CULL_FACE);
    glFrontFace(target ? GL_CW : GL_CCW);
  } else if (mode == TRenderer::kCullCounterClockwise) {
    glEnable(GL_CULL_FACE);
    glFrontFace(target ? GL_CCW : GL_CW);
  }
}

void TGLDisplayHandler::ApplyFilteringMode(TGLTextureData* texture, bool linearMagnify) {
  // A mipmap filter on a texture without mipmaps would make it incomplete, and OpenGL would then
  // draw as if texturing were off.
  const bool mipmapped = texture->IsMipmapped();
  if (mFilterMode == 0) {
    texture->SetSampling(TGLTextureData::kMinFilter, mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    texture->SetSampling(TGLTextureData::kMagFilter, GL_NEAREST);
  } else if (mFilterMode == 1) {
    texture->SetSampling(TGLTextureData::kMinFilter, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    texture->SetSampling(TGLTextureData::kMagFilter, linearMagnify ? GL_LINEAR : GL_NEAREST);
  }
}

void TGLDisplayHandler::ApplyTextureMapMode(TGLTextureData* texture) {
  // Indexed by the wrap members: Begin2d picks 0, clamping, so sprite edges do not blend with the
  // opposite side, and Begin3d picks 1, repeating. Values outside 0 to 2 leave the texture's
  // wrapping alone.
  static const GLint kModes[3] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_MIRRORED_REPEAT};
  if (mWrapS >= 0 && mWrapS < 3) texture->SetSampling(TGLTextureData::kWrapS, kModes[mWrapS]);
  if (mWrapT >= 0 && mWrapT < 3) texture->SetSampling(TGLTextureData::kWrapT, kModes[mWrapT]);
}

void TGLDisplayHandler::SetTexture(const std::shared_ptr<TTexture>& texture) {
  // Just a raw pointer is kept, so the caller's texture must live as long as it is in use here. No
  // OpenGL call is made yet.
  mBoundTexture = texture ? static_cast<TGLTextureData*>(texture->GetTextureData()) : nullptr;
}

// ---- 2D and 3D blocks -------------------------------------------------------------

bool TGLDisplayHandler::Begin2d() {
  BeforeDirectGL();
  glDisable(GL_DEPTH_TEST);
  // With the depth test off no draw writes depth, whatever the mask says, so
  // the mask stays on: turned off, it costs a software OpenGL (llvmpipe) a
  // pass over the depth buffer on every frame, a sixth of a frame of small
  // sprites.
  glDepthMask(GL_TRUE);
  mDepthTest = false;
  mDepthMask = true;
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  mBlendMode = TRenderer::kBlendNormal;
  mFilterMode = 1;
  mWrapS = mWrapT = 0;
  // Cleared before the matrices are set, since LoadModelView reads it.
  mFlip3d = false;
  TMat4 identity;
  SetWorldMatrix(&identity);
  SetViewMatrix(&identity);
  mProjectionDirty = true;
  return true;
}

void TGLDisplayHandler::End2d() {
  FlushDraws();
  mFlip3d = false;
  TMat4 identity;
  SetWorldMatrix(&identity);
  SetViewMatrix(&identity);
}

bool TGLDisplayHandler::Begin3d() {
  BeforeDirectGL();
  mFlip3d = true;
  mBlendMode = TRenderer::kBlendNormal;
  mFilterMode = 1;
  mWrapS = mWrapT = 1;
  // Saves the enable flags, among them depth test, culling, lighting and blending, until End3d
  // pops them. Each Begin3d therefore needs its End3d, or the attribute stack fills up. The depth
  // mask is not part of this group.
  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  mDepthTest = mDepthMask = true;
  SetCullMode(TRenderer::kCullCounterClockwise);
  // 2D drawing may have left an orthogonal projection in OpenGL; mProjection still holds the 3D
  // one, which is loaded again here.
  TMat4 projection = mProjection;
  SetProjectionMatrix(&projection);
  return true;
}

void TGLDisplayHandler::End3d() {
  // Pending 3D draws must go out before the flags are popped. The pop changes blending and
  // texturing without the cache noticing, so the cache is emptied as well.
  BeforeDirectGL();
  glPopAttrib();
}

// ---- matrices ---------------------------------------------------------------------

void TGLDisplayHandler::LoadModelView() {
  FlushDraws();
  // With row vectors the left factor applies first: model to world, then world to view.
  mWorldView = mWorld * mView;
  glMatrixMode(GL_MODELVIEW);
  LoadMatrix(mFlip3d ? Flip3d(mWorldView) : mWorldView);
}

// Null keeps the stored matrix and just loads it again; the view and projection setters do the
// same.
void TGLDisplayHandler::SetWorldMatrix(const TMat4* m) {
  if (m) mWorld = *m;
  LoadModelView();
}

void TGLDisplayHandler::SetViewMatrix(const TMat4* m) {
  if (m) mView = *m;
  LoadModelView();
}

void TGLDisplayHandler::SetProjectionMatrix(const TMat4* m) {
  FlushDraws();
  if (m) mProjection = *m;
  TMat4 copy = mProjection;
  if (mRenderTarget) {
    copy.Scale(-1, -1, 1);
  } else {
    // With row vectors this entry is what z adds to x, the sideways shift of an off-centre
    // projection, so its sign is turned along with the x axis.
    copy[2][0] = -copy[2][0];
    copy.Scale(-1, 1, 1);
  }
  glMatrixMode(GL_PROJECTION);
  LoadMatrix(copy);
  // Modelview is left as the current matrix mode, which the glPushMatrix in ApplyLighting counts
  // on.
  glMatrixMode(GL_MODELVIEW);
  mProjectionDirty = true;
  mLoadedOrtho = TOrthoKey();
}

void TGLDisplayHandler::SetPerspectiveProjection(float zNear, float zFar, float fovY, float aspect) {
  TRect v = EdgesOf(mViewport);
  TRect r;
  r.Intersect(v, SurfaceRect());
  r.Intersect(r, mClipRect);
  // The aspect argument is height over width: 0.75 gives 1.333. With 0 the shape of the visible
  // part is used, so 800 by 600 also gives 1.333.
  float a = aspect != 0 ? 1.0f / aspect : (r.Height() != 0 ? float(r.Width()) / float(r.Height()) : 1.0f);
  float vw = v.Width() != 0 ? float(v.Width()) : 1.0f, vh = v.Height() != 0 ? float(v.Height()) : 1.0f;
  float s = float(r.Height()) / vh;
  // When part of the viewport is cut off, the angle shrinks to keep the scale. With 300 of 600
  // rows visible, 90 degrees becomes 2 * atan(0.5 * 1), about 53 degrees.
  if (s != 1.0f) fovY = 2.0f * std::atan(s * std::tan(fovY / 2.0f));
  // Shifts the view towards the visible part. Cutting 100 of 800 columns on the left gives 0.125,
  // on the right -0.125, and equal cuts on both sides cancel out.
  TVec2 centre(float(r.left - v.left) / vw + float(r.right - v.right) / vw,
               float(r.top - v.top) / vh + float(r.bottom - v.bottom) / vh);
  TMat4 projection;
  projection.OffsetPerspective(zNear, zFar, fovY, a, centre);
  SetProjectionMatrix(&projection);
}

// Expects the projection matrix mode to be current. An empty rectangle leaves the identity,
// because glOrtho refuses equal edges. On the display the larger y is passed as the bottom so that
// y grows downwards; in a target row 0 is at OpenGL's bottom, so the order is reversed.
void TGLDisplayHandler::LoadOrtho(const TRect& visible, int ox, int oy) const {
  glLoadIdentity();
  if (visible.Width() == 0 || visible.Height() == 0) return;
  double left = ox, right = ox + visible.Width();
  if (mRenderTarget)
    glOrtho(left, right, oy, oy + visible.Height(), mNear, mFar);
  else
    glOrtho(left, right, oy + visible.Height(), oy, mNear, mFar);
}

void TGLDisplayHandler::ApplyOrthogonalProjection() {
  FlushDraws();
  // A viewport starting at x -50 has its first 50 columns off the surface, so the visible
  // coordinates begin at 50.
  int ox = mViewport.x < 0 ? -mViewport.x : 0;
  int oy = mViewport.y < 0 ? -mViewport.y : 0;
  TRect r;
  r.Intersect(EdgesOf(mViewport), SurfaceRect());
  r.Intersect(r, mClipRect);
  glMatrixMode(GL_PROJECTION);
  LoadOrtho(r, ox, oy);
  glMatrixMode(GL_MODELVIEW);
  mProjectionDirty = false;
  mLoadedOrtho = TOrthoKey{r, ox, oy, mRenderTarget != nullptr, r.Width() != 0 && r.Height() != 0};
}

// ---- lighting and material -----------------------------------------------------------

void TGLDisplayHandler::SetMaterial(const TMaterial* material) {
  FlushDraws();
  // The pointer is kept and not owned, so the material must outlive its use. Null loads an opaque
  // black material.
  mMaterial = material;
  static const TMaterial kBlack = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0};
  const TMaterial& m = material ? *material : kBlack;
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.mDiffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.mAmbient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.mSpecular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, m.mEmission);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.mShininess);
}

// Stores the pointer without owning it and ignores slots outside 0 to 3. OpenGL sees the light,
// and later changes to it, only when ApplyLighting runs.
void TGLDisplayHandler::SetLight(int slot, TLight* light) {
  if (slot >= 0 && slot < 4) mLights[slot] = light;
}

void TGLDisplayHandler::ApplyLighting() {
  FlushDraws();
  glEnable(GL_LIGHTING);
  for (int slot = 0; slot < 4; ++slot) {
    GLenum id = GLenum(GL_LIGHT0 + slot);
    const TLight* light = mLights[slot];
    if (!light) {
      // Switches off a light that an earlier call may have left on in this slot.
      glDisable(id);
      continue;
    }
    // Into OpenGL axes: turned half round the y axis, z negated.
    TVec3 direction = light->mDirection * mView;
    direction = TVec3(-direction.x, direction.y, direction.z);
    TVec3 position(-light->mPosition.x, light->mPosition.y, light->mPosition.z);
    glEnable(id);
    glLightfv(id, GL_AMBIENT, light->mAmbient);
    glLightfv(id, GL_DIFFUSE, light->mDiffuse);
    glLightfv(id, GL_SPECULAR, light->mSpecular);
    if (light->mType == TLight::kDirectional) {
      // A w of 0 makes this a direction towards the light, hence the negation: light shining along
      // (0, -1, 0) comes from (0, 1, 0). OpenGL multiplies it by the current modelview matrix, and
      // as the view is already applied, the identity is loaded for the call.
      const GLfloat at[4] = {-direction.x, -direction.y, -direction.z, 0};
      glPushMatrix();
      glLoadIdentity();
      glLightfv(id, GL_POSITION, at);
      glPopMatrix();
    } else {
      if (light->mType == TLight::kSpot) {
        const GLfloat spot[3] = {direction.x, direction.y, direction.z};
        glLightfv(id, GL_SPOT_DIRECTION, spot);
        glLightf(id, GL_SPOT_CUTOFF, light->mSpotCutoff);
        glLightf(id, GL_SPOT_EXPONENT, light->mSpotExponent);
      }
      const GLfloat at[4] = {position.x, position.y, position.z, 1};
      glLightfv(id, GL_POSITION, at);
    }
  }
}

// ---- cursor ---------------------------------------------------------------------------

void TGLDisplayHandler::SetCursor(std::shared_ptr<TTexture> texture, TPoint hotSpot, bool) {
  // The cursor option is read at this moment, so changing it later does not process a cursor
  // already set.
  if (texture && !mHardwareCursors && texture->GetTextureData())
    static_cast<TGLTextureData*>(texture->GetTextureData())->ProcessColor();
  mCursorTexture = std::move(texture);
  mCursorHotSpot = hotSpot;
}

void TGLDisplayHandler::DrawCursor() const {
  if (!mCursorTexture || !mCursorTexture->GetTextureData()) return;
  TPoint mouse = GetMouse();
  // With the mouse at 100 and a hot spot of 4, the sprite is placed at 100 - 4 + 1 = 97.
  TDrawSpec spec(TVec2(float(mouse.x - mCursorHotSpot.x + 1), float(mouse.y - mCursorHotSpot.y + 1)), 1.0f, 1.0f,
                 kDrawAtOffset);
  // A simple texture does not draw itself as a sprite: lift the flag for the call.
  TTextureData* data = mCursorTexture->GetTextureData();
  uint8_t flags = data->mTextureFlags;
  data->mTextureFlags = uint8_t(flags & ~kTextureSimple);
  mCursorTexture->DrawSprite(spec);
  // The texture may be shared, so its flags are put back exactly as they were.
  data->mTextureFlags = flags;
}

// ---- options --------------------------------------------------------------------------

void TGLDisplayHandler::SetOption(str key, str value) {
  // Each option has its own spelling: texture_rectangle is stored inverted, so 0 turns mSquareOnly
  // on, while the next two need exactly "true" and "1". Unknown keys are ignored.
  if (key == "texture_rectangle") mSquareOnly = value.to_int() == 0;
  if (key == "avoid_fillrect_if_16bit") mAvoidFillRect16 = value == "true";
  if (key == "mac_use_hw_cursors") mHardwareCursors = value == "1";
  if (key == "x") mOptionX = value.to_int();
  if (key == "y") mOptionY = value.to_int();
}

str TGLDisplayHandler::GetOption(str key) const {
  if (key == "texture_rectangle") return mSquareOnly ? "0" : "1";
  if (key == "avoid_fillrect_if_16bit") return mAvoidFillRect16 ? "true" : "false";
  if (key == "mac_use_hw_cursors") return mHardwareCursors ? "1" : "0";
  // Unknown keys give an empty string, and so do x and y, which can be set but not read back here.
  return str();
}
