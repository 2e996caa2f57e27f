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
#include <string>
#include <vector>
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

int CollectDriver(dl_phdr_info* info, size_t, void* names) {
  if (IsDriDriver(info->dlpi_name)) static_cast<std::vector<std::string>*>(names)->push_back(info->dlpi_name);
  return 0;
}

}  // namespace

void KeepGLDriverLoaded() {
  // The loader's list is only read during the walk; dlopen runs after it.
  std::vector<std::string> names;
  dl_iterate_phdr(CollectDriver, &names);
  // RTLD_NOLOAD finds the object already mapped; RTLD_NODELETE makes every
  // later dlclose leave it mapped. The handles are kept on purpose.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void KeepGLDriverLoaded() {}
#endif

}  // namespace vodad
