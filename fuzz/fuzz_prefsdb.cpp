// Opens arbitrary bytes as the preferences file, as a damaged or foreign
// "prefsdb.dat" would present itself, and decrypts every value it yields.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/encrypt.h"
#include "core/files/file.h"
#include "core/platform/platform.h"
#include "core/files/prefsdb.h"
#include "core/files/prefsfile.h"

namespace {

const char* const kKey = "FUZZKEYABCDE";

// A scratch user folder, removed when the fuzzer exits.
struct TScratch {
  TScratch() {
    char pattern[] = "/tmp/fuzz-prefsdb-XXXXXX";
    mFolder = mkdtemp(pattern);
    TFile::mUserDir = mFolder.c_str();
    TPlatform::SetConfig(TPlatform::kEncryptionKey, kKey);
  }
  ~TScratch() {
    for (const char* name : {"/prefsdb.dat", "/prefsdb.dat.bad", "/prefsdb.dat-journal", "/prefsdb.dat.bad-journal"})
      unlink((mFolder + name).c_str());
    rmdir(mFolder.c_str());
  }
  std::string mFolder;
};

std::string UserFolder() {
  static TScratch scratch;
  return scratch.mFolder;
}

void DecryptAll(TEncrypt* cipher, const TPrefsValues& values) {
  for (const auto& row : values) {
    const std::string& bytes = row.second;
    int need = cipher->DecryptBinary(bytes.data(), unsigned(bytes.size()), nullptr, 0, false);
    if (need < 0) __builtin_trap();
    std::vector<char> plain(size_t(need) + 1);
    if (cipher->DecryptBinary(bytes.data(), unsigned(bytes.size()), plain.data(), unsigned(need), false) != 0)
      __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = UserFolder() + "/prefsdb.dat";
  unlink((path + ".bad").c_str());
  unlink((path + "-journal").c_str());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), long(size));

  // The low-level reader on the untouched bytes.
  static TEncrypt cipher(kKey);
  {
    TPrefsFile file;
    std::string error;
    if (file.Open(path, false, &error) == TPrefsFile::EOpen::kOpened) {
      TPrefsValues meta;
      TPrefsInstall install;
      bool found = false;
      if (file.ReadMeta(&meta, &error)) {
        auto last = meta.find("lastkey");
        str key = last != meta.end() ? str(last->second.c_str()) : str("unknown");
        if (file.ReadInstall(key, &install, &found, &error)) {
          DecryptAll(&cipher, install.mGlobals);
          for (const TPrefsValues& user : install.mUsers) DecryptAll(&cipher, user);
        }
      }
    }
  }

  // The whole database: damaged bytes are moved aside and a fresh file starts.
  TPrefsDB db(true);
  for (int user = TPrefsDB::kGlobals; user < 2; ++user) {
    db.GetStr("name", "", user);
    db.GetInt("level", 0, user);
  }
  db.SetStr("name", "fuzz", 0, false);
  return 0;
}
