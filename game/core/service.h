#pragma once
// The game services (profile, levels, particles, settings, transitions) and
// the registry that starts and ends them together. A service registers itself
// when it is constructed; the registry owns it from then on. Main thread only.
#include <list>

class Service {
 public:
  virtual ~Service() = default;
  virtual void Init() {}
  virtual void UnInit() {}

 protected:
  Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;
};

class Core {
 public:
  static void RegisterService(Service* service);
  // Init on every service, in registration order.
  static void InitServices();
  // UnInit on every service, then deletes them all, both in registration
  // order, and forgets them.
  static void UnInitServices();
  static const std::list<Service*>& GetServices() { return mServices; }

 private:
  static std::list<Service*> mServices;
};
