#pragma once
// What the window system asks of the platform and of the renderer, behind two
// small interfaces so that the window tree, dispatch and frame pacing run the
// same against the real engine and against stand-ins.
#include <cstdint>
#include <memory>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/task.h"

class TTexture;

class TWindowPlatformLink {
 public:
  virtual ~TWindowPlatformLink() = default;
  // False while there is no platform to draw on.
  virtual bool HasPlatform() = 0;
  virtual bool IsForeground() = 0;
  virtual bool GetDisplayReady() = 0;
  virtual int GetCursorMode() = 0;
  virtual uint32_t Timer() = 0;
  // The display's refresh period in microseconds, which frames must not
  // outpace; 0 when the display sets no limit of its own.
  virtual uint32_t DisplayFramePeriodUs() { return 0; }
  virtual void Exit(int code) = 0;
  // The platform's own task list in the given pass.
  virtual void RunPlatformTasks(TTask::ETaskContext context) = 0;
  // Takes ownership of the task.
  virtual void AdoptTask(TTask* task) = 0;

  // The link in use: the platform facade's unless a stand-in was installed.
  static TWindowPlatformLink* Current();
  // Installs a stand-in (not owned); null returns to the facade's.
  static void SetCurrent(TWindowPlatformLink* link);
};

class TWindowPainter {
 public:
  virtual ~TWindowPainter() = default;
  // Frame with the back buffer as it is; EndDraw presents it.
  virtual bool BeginDraw() = 0;
  virtual void EndDraw() = 0;
  virtual bool BeginRenderTarget(const std::shared_ptr<TTexture>& target) = 0;
  virtual void EndRenderTarget() = 0;
  virtual void GetViewport(TRect* out) = 0;
  virtual void PushViewport(const TRect& rect) = 0;
  virtual void PopViewport() = 0;
  virtual TURect GetClippingRectangle() = 0;
  virtual void PushClippingRectangle(const TURect& rect) = 0;
  virtual void PopClippingRectangle() = 0;
  virtual void FillRect(const TURect& rect, const TColor& color) = 0;
  // Copies the whole texture to 0, 0 of the current target, unblended.
  virtual void CopyTexture(const std::shared_ptr<TTexture>& texture) = 0;

  // The renderer's painter unless a stand-in was installed.
  static TWindowPainter* Current();
  static void SetCurrent(TWindowPainter* painter);
};
