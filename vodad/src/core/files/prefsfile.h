#pragma once
// The SQLite file behind the preferences database. Values are opaque byte
// strings (the callers encrypt them); each installation's set is read whole
// and written back whole in one transaction, so a commit either reaches the
// file completely or not at all.
#include <map>
#include <string>
#include <vector>

#include "core/base/str.h"

struct sqlite3;

// Key -> stored bytes, ordered by key.
using TPrefsValues = std::map<str, std::string>;

struct TPrefsInstall {
  TPrefsValues mGlobals;
  std::vector<TPrefsValues> mUsers;  // by profile number
};

class TPrefsFile {
 public:
  enum class EOpen {
    kOpened,   // a database of ours (possibly just created)
    kMissing,  // read-only and there is no file, or an empty one
    kDamaged,  // not a database of ours, or a damaged one
    kFailed,   // could not be opened or read (busy, no permission...)
  };

  TPrefsFile() = default;
  ~TPrefsFile();
  TPrefsFile(const TPrefsFile&) = delete;
  TPrefsFile& operator=(const TPrefsFile&) = delete;

  // writable: the file may be created, set up and written; otherwise it is
  // only read and never created. *error explains a failure.
  EOpen Open(const std::string& path, bool writable, std::string* error);
  void Close();
  bool IsOpen() const { return mDb != nullptr; }

  // False with *error when the file cannot be read (it is then damaged).
  bool ReadMeta(TPrefsValues* meta, std::string* error);
  // *found tells whether the installation has a row.
  bool ReadInstall(const str& installKey, TPrefsInstall* install, bool* found, std::string* error);
  // Replaces the meta rows and the installation's set in one transaction.
  bool Write(const TPrefsValues& meta, const str& installKey, const TPrefsInstall& install, std::string* error);

 private:
  EOpen CheckOrCreate(bool writable, std::string* error);
  bool Exec(const char* sql, std::string* error);
  std::string PrivateCopy(const std::string& path);

  sqlite3* mDb = nullptr;
  std::string mCopyFolder;  // of a private copy being read, removed on Close
};
