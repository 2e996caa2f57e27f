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

  // The name the shutdown log lines give the service.
  const char* GetServiceName() const { return mServiceName; }

 protected:
  explicit Service(const char* name);
  // Destructors clear their class's instance pointer, so that a window
  // torn down after the services finds none instead of a deleted one.
  template <class T>
  static void ForgetInstance(T*& instance, T* self) {
    if (instance == self) instance = nullptr;
  }
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

 private:
  const char* mServiceName;
};

class Core {
 public:
  static void RegisterService(Service* service);
  // Init on every service, in registration order.
  static void InitServices();
  // UnInit on every service, then deletes them all, both in registration
  // order, and forgets them. Each step is logged ("Service CurProfile:
  // UnInit", "Service CurProfile: destroyed"), so a test can see the order.
  static void UnInitServices();
  static const std::list<Service*>& GetServices() { return mServices; }

 private:
  static std::list<Service*> mServices;
};
