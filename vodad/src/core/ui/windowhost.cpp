#include "core/ui/windowhost.h"

#include "core/platform/platform.h"
#include "core/base/timer.h"

namespace {

class TFacadeLink : public TWindowPlatformLink {
 public:
  bool HasPlatform() override { return TPlatform::GetInstance() != nullptr; }
  bool IsForeground() override {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->IsForeground() : true;
  }
  bool GetDisplayReady() override {
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->GetDisplayReady();
  }
  int GetCursorMode() override {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetCursorMode() : 0;
  }
  uint32_t Timer() override { return TPlatform::Timer(); }
  void Exit(int code) override {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->Exit(code);
  }
  void RunPlatformTasks(TTask::ETaskContext context) override {
    TPlatform* platform = TPlatform::GetInstance();
    if (platform && platform->GetTaskList()) platform->GetTaskList()->DoAll(context);
  }
  void AdoptTask(TTask* task) override {
    // Without a platform nobody runs the task; the caller keeps it.
    if (TPlatform* platform = TPlatform::GetInstance()) platform->AdoptTask(task);
  }
};

TFacadeLink sFacadeLink;
TWindowPlatformLink* sLink = nullptr;

}  // namespace

TWindowPlatformLink* TWindowPlatformLink::Current() { return sLink ? sLink : &sFacadeLink; }
void TWindowPlatformLink::SetCurrent(TWindowPlatformLink* link) { sLink = link; }
