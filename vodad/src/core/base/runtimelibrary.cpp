/*
 * Loads a shared library on demand and looks up functions in it. A lookup goes through Open, which
 * tries the load once and remembers the outcome, so a failure is final for that object. Load and
 * lookup failures both end in Report, which logs just the first one.
 */
#include "core/base/runtimelibrary.h"

#include <dlfcn.h>

#include <map>

#include "core/base/debug.h"

namespace {

std::map<std::string, std::string>& Replacements() {
  static std::map<std::string, std::string> sReplacements;
  return sReplacements;
}

std::string LastLoaderError() {
  const char* error = dlerror();
  return error ? error : "no reason given";
}

}  // namespace

TRuntimeLibrary::TRuntimeLibrary(const char* soname, const char* feature) : mSoname(soname), mFeature(feature) {}

// Must run before the object's first Open, since the map is consulted only there.
void TRuntimeLibrary::LoadInsteadForTesting(const std::string& soname, const std::string& file) {
  Replacements()[soname] = file;
}

bool TRuntimeLibrary::Open() {
  if (mTried) return mHandle != nullptr;
  mTried = true;
  auto replaced = Replacements().find(mSoname);
  const std::string& file = replaced == Replacements().end() ? mSoname : replaced->second;
  // Local: its names must not stand in for anything the program links.
  mHandle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!mHandle) Report("cannot be loaded (" + LastLoaderError() + ")");
  return mHandle != nullptr;
}

void* TRuntimeLibrary::FindSymbol(const char* name) {
  if (!Open()) return nullptr;
  // Discards any older loader error before the lookup.
  dlerror();
  void* address = dlsym(mHandle, name);
  if (!address) Report(std::string("has no ") + name);
  return address;
}

void TRuntimeLibrary::Report(const std::string& why) {
  if (mReported) return;
  mReported = true;
  WriteDbg("ERROR: %s %s: %s is not available", mSoname.c_str(), why.c_str(), mFeature.c_str());
}
