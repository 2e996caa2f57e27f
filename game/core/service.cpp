#include "game/core/service.h"

#include "core/base/debug.h"

std::list<Service*> Core::mServices;

Service::Service(const char* name) : mServiceName(name) { Core::RegisterService(this); }

void Core::RegisterService(Service* service) { mServices.push_back(service); }

void Core::InitServices() {
  for (Service* service : mServices) service->Init();
}

void Core::UnInitServices() {
  // Every service is shut down before the first one goes, so that none
  // meets a deleted neighbour while it shuts down.
  for (Service* service : mServices) {
    WriteDbg("Service %s: UnInit", service->GetServiceName());
    service->UnInit();
  }
  std::list<Service*> services;
  services.swap(mServices);
  for (Service* service : services) {
    const char* name = service->GetServiceName();
    delete service;
    WriteDbg("Service %s: destroyed", name);
  }
}
