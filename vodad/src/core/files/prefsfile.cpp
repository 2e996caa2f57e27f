/*
 * Stores preference sets in an SQLite database and reads them back, one installation at a time.
 * Open settles how the file may be used: it sets up an empty writable file, checks an existing
 * one, and reads a file with a leftover journal through a private copy when it may not write.
 * ReadMeta and ReadInstall then fill the caller's maps, and Write replaces the stored rows in one
 * transaction. Statements with values go through TStatement, which remembers the first failure so
 * that a caller can check once after several calls. Outside Open, a non-null mDb means a file that
 * passed the checks.
 */
#include "core/files/prefsfile.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Marks a file as ours ("OHPD"), so that another program's database is not
// taken for one.
const int kApplicationId = 0x4f485044;
const int kSchemaVersion = 1;
// How long SQLite retries while another connection holds a lock before the call fails as busy.
const int kBusyTimeoutMs = 2000;

// The install columns hold install.id, and uservalues names a profile by its position in users. No
// foreign keys enforce this, so Write has to clear and refill the three dependent tables together.
const char* const kSchema =
    "CREATE TABLE metaglobals(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);"
    "CREATE TABLE install(id INTEGER PRIMARY KEY, key TEXT UNIQUE NOT NULL);"
    "CREATE TABLE globals(install INTEGER NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL,"
    " PRIMARY KEY(install, key));"
    "CREATE TABLE users(install INTEGER NOT NULL, position INTEGER NOT NULL, PRIMARY KEY(install, position));"
    "CREATE TABLE uservalues(install INTEGER NOT NULL, position INTEGER NOT NULL, key TEXT NOT NULL,"
    " value BLOB NOT NULL, PRIMARY KEY(install, position, key));";

// Every table with the columns this code reads and writes.
const char* const kTableProbes[] = {
    "SELECT key, value FROM metaglobals", "SELECT id, key FROM install", "SELECT install, key, value FROM globals",
    "SELECT install, position FROM users", "SELECT install, position, key, value FROM uservalues"};

// SQLite's messages may span lines; a log entry must not.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// Extended result codes keep the primary code in their low byte, so SQLITE_CORRUPT_INDEX (779) is
// masked to 11, SQLITE_CORRUPT.
bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

// A prepared statement that finalizes itself.
class TStatement {
 public:
  // A failed prepare leaves mStmt null and the error in mCode; Step then refuses to run, and
  // finalizing null does nothing.
  TStatement(sqlite3* db, const char* sql) : mDb(db) { mCode = sqlite3_prepare_v2(db, sql, -1, &mStmt, nullptr); }
  ~TStatement() { sqlite3_finalize(mStmt); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  // A row and the end of the rows are successes too, since mCode also holds the result of the last
  // step.
  bool Ok() const { return mCode == SQLITE_OK || mCode == SQLITE_ROW || mCode == SQLITE_DONE; }
  int Code() const { return mCode; }

  void BindInt(int index, sqlite3_int64 value) { Keep(sqlite3_bind_int64(mStmt, index, value)); }
  void BindText(int index, const str& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive this
    // call.
    Keep(sqlite3_bind_text(mStmt, index, text.c_str(), int(text.length()), SQLITE_TRANSIENT));
  }
  void BindBlob(int index, const std::string& bytes) {
    // A zero-length blob must still be a blob, not NULL.
    Keep(sqlite3_bind_blob(mStmt, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT));
  }

  // True while rows come; false at the end or on an error (see Ok).
  bool Step() {
    // A failed prepare or bind ends the caller's loop here, with the first error still in mCode.
    if (!Ok()) return false;
    mCode = sqlite3_step(mStmt);
    return mCode == SQLITE_ROW;
  }
  // Runs a statement that returns no rows, ready to be bound again.
  bool Run() {
    Step();
    bool done = mCode == SQLITE_DONE;
    if (done) {
      // SQLite refuses to bind a statement that has been stepped but not reset, so the insert
      // loops in Write depend on this.
      sqlite3_reset(mStmt);
      mCode = SQLITE_OK;
    }
    return done;
  }

  sqlite3_int64 Int(int column) { return sqlite3_column_int64(mStmt, column); }
  // The text is fetched before its byte count because the conversion to text can change the
  // length. NULL becomes an empty string.
  str Text(int column) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(mStmt, column));
    return text ? str(text, unsigned(sqlite3_column_bytes(mStmt, column))) : str();
  }
  // SQLite returns a null pointer for a zero-length blob as well as for NULL; both become an empty
  // string.
  std::string Blob(int column) {
    const char* bytes = static_cast<const char*>(sqlite3_column_blob(mStmt, column));
    return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(mStmt, column))) : std::string();
  }

  std::string Error() const { return OneLine(sqlite3_errmsg(mDb)); }

 private:
  // The first error wins: a later bind that succeeds must not hide it.
  void Keep(int code) {
    if (code != SQLITE_OK && Ok()) mCode = code;
  }

  sqlite3* mDb;
  sqlite3_stmt* mStmt = nullptr;
  int mCode;
};

bool Fail(TStatement& statement, std::string* error) {
  if (error) *error = statement.Error();
  return false;
}

// A query without a row fails as well, with SQLITE_DONE in *code. *value is set only on success
// and *code only on failure.
bool PragmaInt(sqlite3* db, const char* sql, int* value, int* code) {
  TStatement statement(db, sql);
  if (!statement.Step()) {
    *code = statement.Code();
    return false;
  }
  *value = int(statement.Int(0));
  return true;
}

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!in || !out) return false;
  // Not out << in.rdbuf(): that fails on an empty file.
  std::copy(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), std::ostreambuf_iterator<char>(out));
  // Flushing before the test brings out a write error, such as a full disk, that buffered bytes
  // would still hide.
  return bool(out.flush());
}

}  // namespace

TPrefsFile::~TPrefsFile() { Close(); }

// May be called repeatedly, as Open and the destructor do. The connection goes before the copied
// files, and these before their folder, because rmdir removes only an empty one.
void TPrefsFile::Close() {
  if (mDb) sqlite3_close_v2(mDb);
  mDb = nullptr;
  if (!mCopyFolder.empty()) {
    std::string copy = mCopyFolder + "/prefsdb.dat";
    unlink(copy.c_str());
    unlink((copy + "-journal").c_str());
    rmdir(mCopyFolder.c_str());
    mCopyFolder.clear();
  }
}

// A journal left by a process that died while committing must be rolled back
// before the file can be read, which needs write access. A read-only open
// rolls back a private copy of the two files instead.
std::string TPrefsFile::PrivateCopy(const std::string& path) {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/prefsdb-XXXXXX";
  if (!mkdtemp(&folder[0])) return std::string();
  // Recorded before anything is copied, so that Close removes the folder even when a copy fails.
  mCopyFolder = folder;
  std::string copy = folder + "/prefsdb.dat";
  // SQLite looks for a journal under the database's own name plus "-journal", so the copy's
  // journal is renamed to match.
  if (!CopyFile(path, copy) || !CopyFile(path + "-journal", copy + "-journal")) return std::string();
  return copy;
}

bool TPrefsFile::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(mDb, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (error) *error = OneLine(message ? message : sqlite3_errmsg(mDb));
  // The text has been copied into *error by now; SQLite allocated the message, and freeing null
  // does nothing.
  sqlite3_free(message);
  return false;
}

TPrefsFile::EOpen TPrefsFile::Open(const std::string& path, bool writable, std::string* error) {
  Close();
  // Tested before SQLite is asked, whose read-only open of an absent file would come back as a
  // plain failure.
  if (!writable && !FileExists(path)) return EOpen::kMissing;
  std::string target = path;
  int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  if (!writable && FileExists(path + "-journal")) {
    target = PrivateCopy(path);
    if (target.empty()) {
      if (error) *error = "cannot copy the file to recover its journal";
      Close();
      return EOpen::kFailed;
    }
    // Write access concerns the copy alone. writable stays false, so CheckOrCreate still sets up
    // nothing.
    flags = SQLITE_OPEN_READWRITE;
  }
  // SQLITE_OPEN_NOMUTEX leaves out the connection's own locking, so two threads must not use one
  // TPrefsFile at the same time.
  int code = sqlite3_open_v2(target.c_str(), &mDb, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    // A failed open usually still yields a connection, which holds the message and has to be
    // closed; without one, the general text for the code serves.
    if (error) *error = OneLine(mDb ? sqlite3_errmsg(mDb) : sqlite3_errstr(code));
    Close();
    return IsDamage(code) ? EOpen::kDamaged : EOpen::kFailed;
  }
  sqlite3_busy_timeout(mDb, kBusyTimeoutMs);
  EOpen result = CheckOrCreate(writable, error);
  if (result != EOpen::kOpened) Close();
  return result;
}

// A file is ours when it carries our application id and every table reads;
// an empty file (a new one) gets the tables when it may be written.
TPrefsFile::EOpen TPrefsFile::CheckOrCreate(bool writable, std::string* error) {
  int applicationId = 0, tableCount = 0, code = SQLITE_OK;
  // SQLite puts off reading the file until the first query, so a file that is no database is
  // normally noticed here and not in sqlite3_open_v2.
  if (!PragmaInt(mDb, "PRAGMA application_id", &applicationId, &code) ||
      !PragmaInt(mDb, "SELECT count(*) FROM sqlite_master", &tableCount, &code)) {
    if (error) *error = OneLine(sqlite3_errmsg(mDb));
    return IsDamage(code) ? EOpen::kDamaged : EOpen::kFailed;
  }
  // Both must be zero: a database that has tables but no id is somebody else's and is turned away
  // below.
  if (applicationId == 0 && tableCount == 0) {
    if (!writable) return EOpen::kMissing;  // an empty file: nothing stored yet
    // Tables, id and version go in as one transaction, so an interrupted setup leaves nothing half
    // made. The journal mode comes before BEGIN because it cannot change inside a transaction;
    // DELETE mode uses the "-journal" file that Open looks for.
    std::string sql = std::string("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN IMMEDIATE;") +
                      kSchema + "PRAGMA application_id=" + std::to_string(kApplicationId) +
                      "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
    if (Exec(sql.c_str(), error)) return EOpen::kOpened;
    // Taken before ROLLBACK, which would overwrite the connection's last error code.
    int failure = sqlite3_errcode(mDb);
    Exec("ROLLBACK", nullptr);
    return IsDamage(failure) ? EOpen::kDamaged : EOpen::kFailed;
  }
  if (applicationId != kApplicationId) {
    if (error) *error = "not a preferences database";
    return EOpen::kDamaged;
  }
  // This setting belongs to the connection and is not stored in the file, so each writable open
  // repeats it.
  if (writable) Exec("PRAGMA synchronous=FULL", nullptr);

  // Yields the single row "ok" for a sound database, otherwise a description of the problem; the
  // argument 1 stops it at the first one.
  TStatement check(mDb, "PRAGMA quick_check(1)");
  if (!check.Step()) {
    if (error) *error = check.Error();
    return IsDamage(check.Code()) ? EOpen::kDamaged : EOpen::kFailed;
  }
  str verdict = check.Text(0);
  if (!(verdict == "ok")) {
    if (error) *error = OneLine(verdict.c_str());
    return EOpen::kDamaged;
  }
  // Preparing a query already resolves its table and column names, so a missing one shows without
  // reading rows.
  for (const char* query : kTableProbes) {
    TStatement probe(mDb, query);
    if (!probe.Ok()) {
      if (error) *error = probe.Error();
      return EOpen::kDamaged;
    }
  }
  return EOpen::kOpened;
}

bool TPrefsFile::ReadMeta(TPrefsValues* meta, std::string* error) {
  meta->clear();
  if (!mDb) return true;
  TStatement rows(mDb, "SELECT key, value FROM metaglobals");
  while (rows.Step()) (*meta)[rows.Text(0)] = rows.Blob(1);
  // Step returns false on an error too, so only SQLITE_DONE proves that the last row was reached.
  return rows.Code() == SQLITE_DONE || Fail(rows, error);
}

bool TPrefsFile::ReadInstall(const str& installKey, TPrefsInstall* install, bool* found, std::string* error) {
  *install = TPrefsInstall();
  *found = false;
  if (!mDb) return true;
  TStatement id(mDb, "SELECT id FROM install WHERE key = ?1");
  id.BindText(1, installKey);
  // An unknown installation is a success with *found false, on which TPrefsDBData::Open commits
  // its first row.
  if (!id.Step()) return id.Code() == SQLITE_DONE || Fail(id, error);
  *found = true;
  sqlite3_int64 installId = id.Int(0);

  TStatement globals(mDb, "SELECT key, value FROM globals WHERE install = ?1");
  globals.BindInt(1, installId);
  while (globals.Step()) install->mGlobals[globals.Text(0)] = globals.Blob(1);
  if (globals.Code() != SQLITE_DONE) return Fail(globals, error);

  // Profiles are numbered by their order; gaps left by a damaged file close
  // up, and a position a damaged file lists twice is one profile.
  std::map<sqlite3_int64, size_t> numberOf;
  // The size is taken before the insertion and a repeated position is ignored: positions 0, 2, 2,
  // 5 become profiles 0, 1 and 2.
  TStatement users(mDb, "SELECT position FROM users WHERE install = ?1 ORDER BY position");
  users.BindInt(1, installId);
  while (users.Step()) numberOf.emplace(users.Int(0), numberOf.size());
  if (users.Code() != SQLITE_DONE) return Fail(users, error);
  install->mUsers.resize(numberOf.size());

  TStatement values(mDb, "SELECT position, key, value FROM uservalues WHERE install = ?1");
  values.BindInt(1, installId);
  while (values.Step()) {
    auto number = numberOf.find(values.Int(0));
    // Values at a position without a users row belong to no profile; they are skipped here, and
    // the next Write for this installation deletes them.
    if (number != numberOf.end()) install->mUsers[number->second][values.Text(1)] = values.Blob(2);
  }
  return values.Code() == SQLITE_DONE || Fail(values, error);
}

bool TPrefsFile::Write(const TPrefsValues& meta, const str& installKey, const TPrefsInstall& install,
                       std::string* error) {
  if (!mDb) {
    if (error) *error = "no open file";
    return false;
  }
  // Takes the write lock at once, so a busy file fails here before any row has changed.
  if (!Exec("BEGIN IMMEDIATE", error)) return false;
  // Leaving the lambda finalizes its statements, so none is still active when COMMIT or ROLLBACK
  // runs.
  bool ok = [&]() {
    if (!Exec("DELETE FROM metaglobals", error)) return false;
    TStatement putMeta(mDb, "INSERT INTO metaglobals(key, value) VALUES(?1, ?2)");
    for (const auto& row : meta) {
      putMeta.BindText(1, row.first);
      putMeta.BindBlob(2, row.second);
      if (!putMeta.Run()) return Fail(putMeta, error);
    }

    // An existing row keeps its id, and then nothing is inserted, so the id is looked up instead
    // of taken from the insert.
    TStatement addInstall(mDb, "INSERT OR IGNORE INTO install(key) VALUES(?1)");
    addInstall.BindText(1, installKey);
    if (!addInstall.Run()) return Fail(addInstall, error);
    TStatement id(mDb, "SELECT id FROM install WHERE key = ?1");
    id.BindText(1, installKey);
    if (!id.Step()) return Fail(id, error);
    sqlite3_int64 installId = id.Int(0);

    // SQL parameters cannot stand for table names, so these are joined into the text from this
    // fixed list. Rows of other installations stay.
    for (const char* table : {"globals", "users", "uservalues"}) {
      std::string sql = std::string("DELETE FROM ") + table + " WHERE install = ?1";
      TStatement clear(mDb, sql.c_str());
      clear.BindInt(1, installId);
      if (!clear.Run()) return Fail(clear, error);
    }
    TStatement putGlobal(mDb, "INSERT INTO globals(install, key, value) VALUES(?1, ?2, ?3)");
    for (const auto& row : install.mGlobals) {
      putGlobal.BindInt(1, installId);
      putGlobal.BindText(2, row.first);
      putGlobal.BindBlob(3, row.second);
      if (!putGlobal.Run()) return Fail(putGlobal, error);
    }
    // Each profile gets a row even without values, so that an empty one keeps its number after a
    // reload.
    TStatement putUser(mDb, "INSERT INTO users(install, position) VALUES(?1, ?2)");
    TStatement putValue(mDb, "INSERT INTO uservalues(install, position, key, value) VALUES(?1, ?2, ?3, ?4)");
    for (size_t number = 0; number < install.mUsers.size(); ++number) {
      putUser.BindInt(1, installId);
      putUser.BindInt(2, sqlite3_int64(number));
      if (!putUser.Run()) return Fail(putUser, error);
      for (const auto& row : install.mUsers[number]) {
        putValue.BindInt(1, installId);
        putValue.BindInt(2, sqlite3_int64(number));
        putValue.BindText(3, row.first);
        putValue.BindBlob(4, row.second);
        if (!putValue.Run()) return Fail(putValue, error);
      }
    }
    return true;
  }();
  // A failed COMMIT can leave the transaction open, so it is rolled back like a failed insert;
  // ROLLBACK gets no error pointer and the first cause survives.
  if (ok && Exec("COMMIT", error)) return true;
  Exec("ROLLBACK", nullptr);
  return false;
}
