/*
 * Loads an image that is cut into frames and draws one frame of it at a time. Get asks the asset
 * manager first and on a miss makes the object, parses its animation file into mData and then
 * loads the pixels; that order matters, because LoadTextures takes its file names from the parsed
 * data. Size, rectangle, registration point and drawing go through GetFrame, whose null for a bad
 * index becomes a zero result or no drawing. DrawSprite turns the current frame into a source
 * rectangle, offset, matrix and alpha and leaves the rest to TTexture.
 */
#include "core/anim/animatedtexture.h"

#include <vector>

#include "core/base/debug.h"
#include "core/files/assetmap.h"
#include "core/files/file.h"
#include "core/files/xml.h"
#include "core/render/drawspec.h"
#include "core/render/texturedata.h"

namespace {

// Animation files are small; anything larger is refused before reading.
constexpr long kMaxAnimationFileBytes = 64L << 20;

// Fails on a short read as well; an empty file succeeds with an empty vector, without a call to
// Read.
bool ReadWholeFile(const str& name, std::vector<unsigned char>* bytes) {
  TFile file;
  if (!file.Open(name, kFileReadBinary)) return false;
  long size = file.Size();
  // The negative test must come before the cast below, where -1 would turn into a huge size_t.
  if (size < 0 || size > kMaxAnimationFileBytes) return false;
  bytes->resize(size_t(size));
  return size == 0 || file.Read(bytes->data(), static_cast<unsigned long>(size)) == static_cast<unsigned long>(size);
}

// Keeps the separator so that a file name can be appended directly: "fx/a.xml" gives "fx/". The
// later of the two kinds of slash wins, and a name with neither gives an empty folder.
str FolderOf(const str& name) {
  int slash = name.find('/', str::kBackwards);
  int backslash = name.find('\\', str::kBackwards);
  int last = slash > backslash ? slash : backslash;
  return last < 0 ? str() : name.substr(0, last + 1);
}

}  // namespace

int TAnimatedTexture::ClassId() {
  static const int sId = NewClassId();
  return sId;
}

TAnimatedTexture::TAnimatedTexture(str name) : mData(new TAnimatedTextureData) { mData->mFileName = name; }

TAnimatedTexture::~TAnimatedTexture() = default;

// The overrides are part of the key, so one file used with two different masks is cached as two
// textures.
str TAnimatedTexture::GetHandle(str name, str image, str mask) { return name + ":" + image + ":" + mask; }

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::InternalGet(str key) {
  TAssetManager* manager = TAssetManager::GetInstance();
  return manager ? GetCast<TAnimatedTexture>(manager->GetAsset(key)) : std::shared_ptr<TAnimatedTexture>();
}

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::InternalNew(str name, str image, str mask) {
  auto texture = std::make_shared<TAnimatedTexture>(name);
  // The entry is added before anything is loaded, so Get has to take it out again when loading
  // fails.
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->AddAsset(GetHandle(name, image, mask), texture);
  return texture;
}

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::Get(str name, str image, str mask) {
  if (auto cached = InternalGet(GetHandle(name, image, mask))) return cached;
  auto texture = InternalNew(name, image, mask);
  if (!texture->ParseAnimation(image, mask) || !texture->LoadTextures()) {
    // A failed load must not be found again; the next Get retries.
    if (TAssetManager* manager = TAssetManager::GetInstance()) manager->RemoveAsset(GetHandle(name, image, mask));
    return std::shared_ptr<TAnimatedTexture>();
  }
  texture->MarkMemoryUsed();
  return texture;
}

void TAnimatedTexture::RegisterAssetLoader() {
  TAssetMap::SetLoader(EAssetKind::kAnimatedTexture, ClassId(),
                       [](str name) -> std::shared_ptr<TAsset> { return Get(name, str(), str()); });
}

// An added extension stays in the local name; mFileName keeps the caller's form, from which the
// folder is taken.
bool TAnimatedTexture::ParseAnimation(str image, str mask) {
  str file = mData->mFileName;
  if (!TFile::Exists(file)) {
    if (TFile::Exists(file + ".xml"))
      file = file + ".xml";
    else if (TFile::Exists(file + ".anm"))
      file = file + ".anm";
    else
      return false;
  }
  bool parsed;
  // The name picks the reader, not the content: ".xml" is looked for first, and a name with
  // neither extension fails even if the file exists.
  if (file.find(".xml", str::kNoCase) >= 0)
    parsed = ParseFromXML(file);
  else if (file.find(".anm", str::kNoCase) >= 0)
    parsed = ParseFromANM(file);
  else
    parsed = false;
  if (!parsed) return false;
  mData->mFolder = FolderOf(mData->mFileName);
  // The overrides have to follow the parse, which writes mImage and mMask itself.
  if (image.length()) mData->mImage = image;
  if (mask.length()) mData->mMask = mask;
  return true;
}

bool TAnimatedTexture::ParseFromANM(str file) {
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(file, &bytes)) {
    WriteDbg("Animation %s cannot be read", file.c_str());
    return false;
  }
  str error;
  // The reader fills mData in place, so after a failure it may be half filled; Get then drops the
  // whole object.
  if (!ParseAnmBytes(bytes.data(), bytes.size(), mData.get(), &error)) {
    WriteDbg("Animation %s is damaged: %s", file.c_str(), error.c_str());
    return false;
  }
  return true;
}

bool TAnimatedTexture::ParseFromXML(str file) {
  TXmlNode document;
  document.ParseFile(file.c_str());
  return ParseAnimationXml(&document, mData->mFileName, mData.get());
}

bool TAnimatedTexture::LoadTextures() {
  TTextureData* data = GetTextureData();
  if (!data) return false;
  data->mTextureFlags |= kTextureAlpha;
  const str& folder = mData->mFolder;
  bool hasMask = mData->mMask.length() != 0;
  str image = folder + mData->mImage, mask = folder + mData->mMask;
  // With folder "fx/" and image "a.png" this tries "fx/a.png" first, then plain "a.png". Image and
  // mask change folder together.
  if (data->LoadFile(image.c_str(), hasMask ? mask.c_str() : nullptr)) return true;
  return data->LoadFile(mData->mImage.c_str(), hasMask ? mData->mMask.c_str() : nullptr);
}

void TAnimatedTexture::SetDefaultScript() { mData->SetDefaultScript(); }

void TAnimatedTexture::SetCurrentFrame(int n) {
  if (n < -1 || n >= mData->mFrameCount) return;
  mData->mCurrentFrame = n;
}

// The count and the vector are separate fields, so the index is checked against both before it is
// used.
const TAnimFrame* TAnimatedTexture::GetFrame(int i) const {
  if (i < 0 || i >= mData->mFrameCount || size_t(i) >= mData->mFrames.size()) return nullptr;
  return &mData->mFrames[size_t(i)];
}

TRect TAnimatedTexture::GetFrameRect(int i) const {
  const TAnimFrame* f = GetFrame(i);
  // Right and bottom lie one past the frame: x 10 with w 32 gives 10 to 42.
  return f ? TRect(f->x, f->y, f->x + f->w, f->y + f->h) : TRect();
}

TPoint TAnimatedTexture::GetRegistrationPoint(int i) const {
  const TAnimFrame* f = GetFrame(i);
  return f ? TPoint(f->regx, f->regy) : TPoint();
}

int TAnimatedTexture::GetWidth() const {
  const TAnimFrame* f = GetFrame(mData->mCurrentFrame);
  return f ? f->w : 0;
}

int TAnimatedTexture::GetHeight() const {
  const TAnimFrame* f = GetFrame(mData->mCurrentFrame);
  return f ? f->h : 0;
}

void TAnimatedTexture::Release() { TTexture::Release(); }
void TAnimatedTexture::Restore() { TTexture::Restore(); }

int TAnimatedTexture::CopyPixels(int x, int y, const TRect* source, std::shared_ptr<TTexture> target) {
  return TTexture::CopyPixels(x, y, source, target);
}

void TAnimatedTexture::DrawSprite(float x, float y, float alpha, float scale, float angle, unsigned flags) {
  TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
  spec.mMatrix.Rotate(angle);
  DrawSprite(spec);
}

void TAnimatedTexture::DrawSprite(const TDrawSpec& given) {
  const TAnimFrame* frame = GetFrame(mData->mCurrentFrame);
  if (!frame) return;
  TDrawSpec spec = given;
  // An offset set by the caller wins; otherwise the registration point is used. Mirroring measures
  // it from the opposite edge, so w 40 with regx 10 gives 30.
  if (!(spec.mFlags & kDrawAtOffset)) {
    spec.mFlags |= kDrawAtOffset;
    spec.mOffset.x = float((spec.mFlags & kDrawMirrorX) ? frame->w - frame->regx : frame->regx);
    spec.mOffset.y = float((spec.mFlags & kDrawMirrorY) ? frame->h - frame->regy : frame->regy);
  }
  if (frame->HasTransform()) {
    const float* t = frame->mTransform;
    // The frame's matrix stands to the left of the caller's, with its translation in the bottom
    // row; swapping the factors would change the result.
    TMat3 local(t[0], t[1], 0, t[2], t[3], 0, t[4], t[5], 1);
    spec.mMatrix = local * spec.mMatrix;
  }
  if (frame->w == 0) return;
  TRect rect(frame->x, frame->y, frame->x + frame->w, frame->y + frame->h);
  if (spec.mFlags & kDrawSourceRect) {
    // The caller's rectangle is relative to the frame: left 5 in a frame at x 100 becomes 105.
    // Clipping to the frame keeps neighbouring frames out of the picture.
    TRect moved(spec.mSourceRect.left + frame->x, spec.mSourceRect.top + frame->y, spec.mSourceRect.right + frame->x,
                spec.mSourceRect.bottom + frame->y);
    spec.mSourceRect.Intersect(moved, rect);
  } else {
    spec.mFlags |= kDrawSourceRect;
    spec.mSourceRect = rect;
  }
  // The alphas multiply, so 0.5 from the caller and 0.5 from the frame draw at 0.25.
  spec.mAlpha *= frame->mAlpha;
  TTexture::DrawSprite(spec);
}
