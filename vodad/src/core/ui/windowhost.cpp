#include "core/ui/windowhost.h"

#include "core/base/platformservices.h"
#include "core/base/timer.h"

namespace {

// The live facade's platform layer, through the platform services.
class TFacadeLink : public TWindowPlatformLink {
 public:
  bool HasPlatform() override { return Platform() != nullptr; }
  // With no platform this says foreground, while GetDisplayReady says false, so the frame pace is
  // the foreground one but no frame is drawn.
  bool IsForeground() override { return Platform() ? Platform()->IsForeground() : true; }
  bool GetDisplayReady() override { return Platform() && Platform()->GetDisplayReady(); }
  int GetCursorMode() override { return Platform() ? Platform()->GetCursorMode() : 0; }
  uint32_t Timer() override { return vodad::PlatformTimer(); }
  uint32_t DisplayFramePeriodUs() override { return Platform() ? Platform()->GetFramePeriodUs() : 0; }
  void Exit(int code) override {
    if (Platform()) Platform()->Exit();
  }
  void RunPlatformTasks(TTask::ETaskContext context) override {
    if (Platform() && Platform()->GetTaskList()) Platform()->GetTaskList()->DoAll(context);
  }
  void AdoptTask(TTask* task) override {
    // Without a platform nobody runs the task; the caller keeps it.
    if (Platform()) Platform()->GetTaskList()->AdoptTask(task);
  }

 private:
  static TPlatformServices* Platform() { return TPlatformServices::Current(); }
};

TFacadeLink sFacadeLink;
TWindowPlatformLink* sLink = nullptr;

}  // namespace

// A null sLink means the facade's link, so callers get a usable object even before anything is
// installed.
TWindowPlatformLink* TWindowPlatformLink::Current() { return sLink ? sLink : &sFacadeLink; }
void TWindowPlatformLink::SetCurrent(TWindowPlatformLink* link) { sLink = link; }
