/*
 * Keeps encrypted preference values in memory and moves them to and from the database file as
 * whole sets. TPrefsDB encrypts and decrypts single values; TPrefsDBData holds the maps, picks the
 * install key and decides whether the file may be written. Opening reads the meta rows first, then
 * derives the install key, which may fall back on one of those rows, and only then reads that
 * installation's set. After that, reads and edits touch memory alone until Commit writes the set
 * again. When the file cannot be used, the same calls go on working in memory.
 */
#include "core/files/prefsdb.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/config.h"
#include "core/base/debug.h"
#include "core/files/file.h"
#include "core/files/prefsfile.h"

namespace {

const char* const kPrefsFile = "user:prefsdb.dat";
const char* const kLastKey = "lastkey";
const char* const kUnknownInstall = "unknown";

// Stops at the first zero byte or at size, whichever comes first, so the bytes need no terminator.
str UpToZero(const char* bytes, size_t size) {
  size_t n = 0;
  while (n < size && bytes[n]) ++n;
  return str(bytes, n);
}

str Lowered(str text) {
  text.downcase();
  return text;
}

// The whole of a file of the virtual file system; false when it does not open.
bool ReadVirtualFile(const char* name, std::string* bytes) {
  TFile file;
  if (!file.Open(name, kFileReadBinary)) return false;
  bytes->clear();
  long size = file.Size();
  if (size > 0) {
    bytes->resize(size_t(size));
    // Cuts the buffer to the count Read returned, which may be below the announced size.
    bytes->resize(file.Read(&(*bytes)[0], (unsigned long)size));
  }
  return true;
}

bool RenameAside(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

class TPrefsDBData {
 public:
  TPrefsDBData(TEncrypt* cipher, bool commit) : mCipher(cipher), mCommit(commit) {}

  void Open() {
    std::string path = TFile::TranslateResource(kPrefsFile, false).c_str();
    if (path.empty()) {
      WriteDbg("ERROR: TPrefsDB: no user folder for %s; preferences are kept in memory only", kPrefsFile);
      mCommit = false;
    } else {
      OpenFile(path);
    }
    mInstallKey = InstallKey();
    // Set only after InstallKey has run, because that may need the previous value of this row. The
    // added zero byte is the end that UpToZero looks for when the row is read back.
    mMeta[kLastKey] = std::string(mInstallKey.c_str(), mInstallKey.length()) + '\0';
    bool found = false;
    std::string error;
    if (mFile.IsOpen() && !mFile.ReadInstall(mInstallKey, &mInstall, &found, &error)) Disconnect(error);
    // Gives a new installation its row at once. After Disconnect this does nothing, since the file
    // is closed and mCommit is off.
    if (!found) Commit();
  }

  // The view of a profile number (or the globals), creating missing profiles;
  // null for a refused number.
  TPrefsValues* View(int user, const str& key) {
    if (user == TPrefsDB::kGlobals) return &mInstall.mGlobals;
    // With 3 profiles, number 64 is accepted and grows the list to 65, while 65 is refused; a
    // number above the limit passes only if that profile already exists.
    if (user < TPrefsDB::kGlobals || (user > TPrefsDB::kMaxNewProfile && size_t(user) >= mInstall.mUsers.size())) {
      WriteDbg("ERROR: TPrefsDB: profile number %d refused for key %s", user, key.c_str());
      return nullptr;
    }
    // Growing the vector may move the profiles, so a pointer from an earlier View call must not be
    // kept across another one.
    if (size_t(user) >= mInstall.mUsers.size()) mInstall.mUsers.resize(size_t(user) + 1);
    return &mInstall.mUsers[size_t(user)];
  }

  // The values of a profile number (or the globals) that exists, else null.
  const TPrefsValues* Existing(int user) const {
    if (user == TPrefsDB::kGlobals) return &mInstall.mGlobals;
    if (user < 0 || size_t(user) >= mInstall.mUsers.size()) return nullptr;
    return &mInstall.mUsers[size_t(user)];
  }

  int GetNumUsers() const { return int(mInstall.mUsers.size()); }

  void DeleteUser(unsigned user) {
    if (user >= mInstall.mUsers.size()) return;
    mInstall.mUsers.erase(mInstall.mUsers.begin() + user);
    // The commit rewrites all profile rows of the installation, so the shifted numbers reach the
    // file together.
    Commit();
  }

  // A file that cannot be written (read-only, full disk) fails every commit:
  // that is said once, and again only after a write has worked in between.
  void Commit() {
    if (!mCommit || !mFile.IsOpen()) return;
    std::string error;
    bool written = mFile.Write(mMeta, mInstallKey, mInstall, &error);
    if (!written && !mWriteFailing)
      WriteDbg("ERROR: TPrefsDB: cannot write %s (%s); the values stay in memory", mPath.c_str(), error.c_str());
    mWriteFailing = !written;
  }

 private:
  void OpenFile(const std::string& path) {
    mPath = path;
    std::string error;
    TPrefsFile::EOpen opened = mFile.Open(path, mCommit, &error);
    // Only a run that may write moves a damaged file away; a read-only run leaves it and ends in
    // the kDamaged case below with empty maps.
    if (opened == TPrefsFile::EOpen::kDamaged && mCommit) {
      std::string aside = path + ".bad";
      // A journal left beside a damaged file belongs to it, not to the fresh one.
      RenameAside(path + "-journal", aside + "-journal");
      if (RenameAside(path, aside)) {
        WriteDbg("ERROR: TPrefsDB: %s is not a readable preferences database (%s); moved to %s, starting afresh",
                 path.c_str(), error.c_str(), aside.c_str());
        opened = mFile.Open(path, mCommit, &error);
      } else {
        WriteDbg("ERROR: TPrefsDB: %s is not a readable preferences database (%s) and cannot be moved aside",
                 path.c_str(), error.c_str());
        // Recast as kFailed so that the switch below turns committing off.
        opened = TPrefsFile::EOpen::kFailed;
        error = "left in place";
      }
    }
    switch (opened) {
      case TPrefsFile::EOpen::kOpened:
        if (!mFile.ReadMeta(&mMeta, &error)) Disconnect(error);
        break;
      // Comes only from a read-only open: nothing is stored yet and the empty maps stand.
      case TPrefsFile::EOpen::kMissing:
        break;
      case TPrefsFile::EOpen::kDamaged:
        WriteDbg("ERROR: TPrefsDB: %s is not a readable preferences database (%s); not reading it", path.c_str(),
                 error.c_str());
        break;
      case TPrefsFile::EOpen::kFailed:
        WriteDbg("ERROR: TPrefsDB: cannot open %s (%s); preferences are kept in memory only", path.c_str(),
                 error.c_str());
        mCommit = false;
        break;
    }
  }

  // After a failed read whatever was read is dropped and nothing is written:
  // the file is left exactly as it was.
  void Disconnect(const std::string& error) {
    WriteDbg("ERROR: TPrefsDB: cannot read %s (%s); preferences are kept in memory only", mPath.c_str(),
             error.c_str());
    mFile.Close();
    mMeta.clear();
    mCommit = false;
  }

  // Prefers the text of install.txt, lower-cased so that its case does not matter, then encrypted.
  // If that file opens but is empty, the remembered key is returned as it is, being encrypted
  // already, or else plain "unknown". If it does not open, the configured key is lower-cased and
  // encrypted, with "unknown" in place of an empty one.
  str InstallKey() {
    std::string bytes;
    if (ReadVirtualFile("install.txt", &bytes)) {
      if (!bytes.empty()) return mCipher->EncryptStr(Lowered(UpToZero(bytes.data(), bytes.size())));
      auto last = mMeta.find(kLastKey);
      if (last != mMeta.end()) return UpToZero(last->second.data(), last->second.size());
      return kUnknownInstall;
    }
    str configured = Lowered(TConfig::GetConfig(TConfig::kInstallKey, ""));
    if (!configured.length()) configured = kUnknownInstall;
    return mCipher->EncryptStr(configured);
  }

  // Not owned: it points at TPrefsDB's mCipher, which is declared before mData and so is destroyed
  // after it.
  TEncrypt* mCipher;
  // Starts as the constructor's argument and can only be turned off later, never on again.
  bool mCommit;
  bool mWriteFailing = false;
  std::string mPath;
  TPrefsFile mFile;
  // Rows shared by all installations in the file; those other than lastkey are carried along and
  // written back unchanged.
  TPrefsValues mMeta;
  str mInstallKey;
  TPrefsInstall mInstall;
};

TPrefsDB::TPrefsDB(bool commit)
    : mCipher(TConfig::GetConfig(TConfig::kEncryptionKey, "")),
      mKeyText(TConfig::GetConfig(TConfig::kEncryptionKey, "")),
      mCommit(commit) {
  bool keyed = mKeyText.length() > 0;
  if (!keyed) WriteDbg("ERROR: No encryption key set before TPrefsDB construction!");
  // Without the real key every value would be written unreadable for the
  // game, so such a run never writes.
  mData.reset(new TPrefsDBData(&mCipher, mCommit && keyed));
  mData->Open();
}

// Values set with commit false and not committed since reach the file here.
TPrefsDB::~TPrefsDB() { mData->Commit(); }

// Decrypts in two passes: the call without a buffer yields the size, the second fills the buffer.
// A missing key or refused profile gives the default, but a stored value that decrypts to nothing
// gives an empty string.
str TPrefsDB::GetStr(str key, str defaultValue, int user) {
  TPrefsValues* view = mData->View(user, key);
  if (!view) return defaultValue;
  auto found = view->find(key);
  if (found == view->end()) return defaultValue;
  const std::string& stored = found->second;
  int size = mCipher.DecryptBinary(stored.data(), unsigned(stored.size()), nullptr, 0, false);
  if (size <= 0) return str();
  std::vector<char> plain(static_cast<size_t>(size));
  mCipher.DecryptBinary(stored.data(), unsigned(stored.size()), plain.data(), unsigned(size), false);
  return UpToZero(plain.data(), plain.size());
}

void TPrefsDB::SetStr(str key, str value, int user, bool commit) {
  TPrefsValues* view = mData->View(user, key);
  if (!view) return;
  int size = mCipher.EncryptBinary(value.c_str(), value.length(), nullptr, 0, false);
  // An encryption that yields no bytes keeps the old value and skips the commit too.
  if (size <= 0) return;
  std::string stored(size_t(size), '\0');
  mCipher.EncryptBinary(value.c_str(), value.length(), &stored[0], unsigned(size), false);
  (*view)[key] = stored;
  if (commit) mData->Commit();
}

// The default travels as text through the same path as a stored number: 7 becomes "7" and is
// parsed back to 7.
int TPrefsDB::GetInt(str key, int defaultValue, int user) {
  return GetStr(key, str::getFormatted("%d", defaultValue), user).to_int();
}

void TPrefsDB::SetInt(str key, int value, int user, bool commit) {
  SetStr(key, str::getFormatted("%d", value), user, commit);
}

std::vector<str> TPrefsDB::GetKeys(int user) {
  std::vector<str> keys;
  if (const TPrefsValues* values = mData->Existing(user))
    for (const auto& value : *values) keys.push_back(value.first);
  return keys;
}

int TPrefsDB::GetNumUsers() { return mData->GetNumUsers(); }

void TPrefsDB::DeleteUser(unsigned user) { mData->DeleteUser(user); }

void TPrefsDB::SavePrefs() { mData->Commit(); }
