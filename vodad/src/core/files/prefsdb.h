#pragma once
// The persistent store of player data: encrypted string values under string
// keys, global (user -1) or per numbered profile, in "user:prefsdb.dat". One
// file holds the sets of several installations side by side, each found by
// its install key. Values live in memory while the database is open and reach
// the file only at commit points.
#include <memory>
#include <vector>

#include "core/base/encrypt.h"
#include "core/base/str.h"

class TPrefsDBData;

class TPrefsDB {
 public:
  // The profile number of the global values.
  static const int kGlobals = -1;
  // Reads and writes refuse profile numbers above this one that do not exist
  // yet, instead of creating every profile up to them.
  static const int kMaxNewProfile = 64;

  // commit false: the file is never written (nor created). Without an
  // encryption key the database never commits either.
  explicit TPrefsDB(bool commit);
  // Commits when committing is on.
  ~TPrefsDB();
  TPrefsDB(const TPrefsDB&) = delete;
  TPrefsDB& operator=(const TPrefsDB&) = delete;

  // Reading or writing a profile number creates the missing profiles below it.
  str GetStr(str key, str defaultValue, int user);
  void SetStr(str key, str value, int user, bool commit);
  int GetInt(str key, int defaultValue, int user);
  void SetInt(str key, int value, int user, bool commit);

  // The keys of the globals or of one profile, in order; none for a profile
  // that does not exist (asking creates nothing).
  std::vector<str> GetKeys(int user);

  int GetNumUsers();
  // Later profiles move down by one; an unknown number changes nothing.
  void DeleteUser(unsigned user);
  void SavePrefs();

 private:
  TEncrypt mCipher;
  str mKeyText;
  bool mCommit;
  std::unique_ptr<TPrefsDBData> mData;
};
