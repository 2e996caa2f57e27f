#pragma once
// A shared library loaded when a feature first needs it rather than with
// the program, so that start-up does not pay for it: the HTTP client's
// libcurl. Without the library, or without one of its functions, the
// feature fails: one error line says so, the first time. A library once
// loaded stays loaded until the process ends.
#include <string>

class TRuntimeLibrary {
 public:
  // soname as the dynamic loader finds it ("libcurl.so.4"); feature names
  // what is lost without it, for the error line.
  TRuntimeLibrary(const char* soname, const char* feature);
  TRuntimeLibrary(const TRuntimeLibrary&) = delete;
  TRuntimeLibrary& operator=(const TRuntimeLibrary&) = delete;

  // Loads the library on the first call; false when it cannot be loaded.
  bool Open();
  // Looks up the function of that name in the opened library; false when
  // it is missing.
  template <class F>
  bool Find(const char* name, F** function) {
    void* address = FindSymbol(name);
    *function = reinterpret_cast<F*>(address);
    return address != nullptr;
  }

  // Tests load another file in place of a library, a missing one to see
  // the feature fail.
  static void LoadInsteadForTesting(const std::string& soname, const std::string& file);

 private:
  void* FindSymbol(const char* name);
  void Report(const std::string& why);

  std::string mSoname;
  std::string mFeature;
  void* mHandle = nullptr;
  bool mTried = false;
  bool mReported = false;
};
