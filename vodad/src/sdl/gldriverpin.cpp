#include "sdl/gldriverpin.h"

#if defined(__SANITIZE_ADDRESS__)
#define ODETTE_PIN_GL_DRIVER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ODETTE_PIN_GL_DRIVER 1
#endif
#endif

#ifdef ODETTE_PIN_GL_DRIVER
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace vodad {

#ifdef ODETTE_PIN_GL_DRIVER
namespace {

// A driver module: ".../dri/<name>_dri.so".
bool IsDriDriver(const char* path) {
  if (path == nullptr || std::strstr(path, "/dri/") == nullptr) return false;
  size_t n = std::strlen(path);
  const char kEnd[] = "_dri.so";
  return n >= sizeof kEnd - 1 && std::strcmp(path + n - (sizeof kEnd - 1), kEnd) == 0;
}

int PinIfDriver(dl_phdr_info* info, size_t, void*) {
  // RTLD_NOLOAD finds the object already mapped; RTLD_NODELETE makes every
  // later dlclose leave it mapped. The handle is kept on purpose.
  if (IsDriDriver(info->dlpi_name)) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

}  // namespace

void KeepGLDriverLoaded() { dl_iterate_phdr(PinIfDriver, nullptr); }
#else
void KeepGLDriverLoaded() {}
#endif

}  // namespace vodad
