#include "game/core/service.h"

std::list<Service*> Core::mServices;

Service::Service() { Core::RegisterService(this); }

void Core::RegisterService(Service* service) { mServices.push_back(service); }

void Core::InitServices() {
  for (Service* service : mServices) service->Init();
}

void Core::UnInitServices() {
  // Every service is shut down before the first one goes, so that none
  // meets a deleted neighbour while it shuts down.
  for (Service* service : mServices) service->UnInit();
  std::list<Service*> services;
  services.swap(mServices);
  for (Service* service : services) delete service;
}
