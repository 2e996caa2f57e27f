#pragma once
// A texture whose image is cut into frames: each frame is a rectangle of the
// image with its registration point, optional transform, alpha and anchors,
// and the animation carries a Lua script that animated sprites run. Cached
// by name and image and mask overrides; the current frame is a scratch value
// that each sprite sets right before it draws.
#include <memory>

#include "core/anim/animfile.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/render/texture.h"

class TAnimatedTexture : public TTexture {
 public:
  static int ClassId();
  str GetTypeName() const override { return "TAnimatedTexture"; }
  bool IsKindOf(int classId) const override { return classId == ClassId() || TTexture::IsKindOf(classId); }

  // Use Get; public for std::make_shared.
  explicit TAnimatedTexture(str name);
  ~TAnimatedTexture() override;

  // The cached animation, loaded on a miss; empty when the file is missing
  // or its load fails. Empty image and mask keep the file's own.
  static std::shared_ptr<TAnimatedTexture> Get(str name, str image, str mask);
  static str GetHandle(str name, str image, str mask);
  static std::shared_ptr<TAnimatedTexture> InternalGet(str key);
  static std::shared_ptr<TAnimatedTexture> InternalNew(str name, str image, str mask);
  // Lets asset maps load "anm" and "xml" animations.
  static void RegisterAssetLoader();

  // Finds the file (as named, + ".xml", + ".anm"), reads it and applies
  // the overrides.
  bool ParseAnimation(str image, str mask);
  bool ParseFromANM(str file);
  bool ParseFromXML(str file);
  // The image (and mask) from the folder, else as named.
  bool LoadTextures();
  void SetDefaultScript();

  int GetNumFrames() const { return mData->mFrameCount; }
  // -1 draws nothing; other values outside the frames are ignored.
  void SetCurrentFrame(int n);
  int GetCurrentFrame() const { return mData->mCurrentFrame; }
  str GetScript() const { return mData->mScript; }
  str GetPath() const { return mData->mFolder; }
  // Zero outside the frames.
  TRect GetFrameRect(int i) const;
  TPoint GetRegistrationPoint(int i) const;
  const TAnimFrame* GetFrame(int i) const;
  const TAnimatedTextureData& GetData() const { return *mData; }

  void Release() override;
  void Restore() override;
  void DrawSprite(float x, float y, float alpha, float scale, float angle, unsigned flags) override;
  // The current frame at its registration point, with its transform and alpha.
  void DrawSprite(const TDrawSpec& spec) override;
  int CopyPixels(int x, int y, const TRect* source, std::shared_ptr<TTexture> target) override;
  // The current frame's size; 0 without one.
  int GetWidth() const override;
  int GetHeight() const override;

 private:
  std::unique_ptr<TAnimatedTextureData> mData;
};
