// ctest-labels: foundation
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/base/encrypt.h"
#include "core/files/file.h"
#include "core/platform/platform.h"
#include "core/files/prefsdb.h"
#include "support/test_support.h"

namespace {

// The fixture's configuration and the tests' own ciphers must share this key, or the stored bytes
// would not match the expected ones.
const char* const kKey = "QWERTYUIOPAS";

// Gives each test its own user folder, key and empty install configuration. The file map, user
// folder and configuration are process-wide, so the map and folder are saved and put back, and the
// two settings are emptied afterwards.
class PrefsDBTest : public testing::Test {
 protected:
  void SetUp() override {
    mSavedMap = TFile::mResourceMap;
    mSavedUserDir = TFile::mUserDir;
    TFile::mResourceMap.clear();
    mDir = testsupport::MakeTempDir("prefsdb");
    TFile::mUserDir = (mDir + "/user").c_str();
    // Writing a file here makes the user folder exist before a database is opened in it.
    testsupport::WriteFile(mDir + "/user/.keep", "");
    mFile = mDir + "/user/prefsdb.dat";
    TPlatform::SetConfig(TPlatform::kEncryptionKey, kKey);
    TPlatform::SetConfig(TPlatform::kInstallKey, "");
  }
  // The folder is removed last, once the global paths no longer lead into it.
  void TearDown() override {
    TFile::mResourceMap = mSavedMap;
    TFile::mUserDir = mSavedUserDir;
    TPlatform::SetConfig(TPlatform::kEncryptionKey, "");
    TPlatform::SetConfig(TPlatform::kInstallKey, "");
    testsupport::RemoveTree(mDir);
  }

  // Captures what the constructor prints. Without a log argument any output fails the test, so a
  // test that expects an error has to pass one.
  std::unique_ptr<TPrefsDB> Open(bool commit, std::string* log = nullptr) {
    testing::internal::CaptureStderr();
    std::unique_ptr<TPrefsDB> db(new TPrefsDB(commit));
    std::string text = testing::internal::GetCapturedStderr();
    if (log) *log = text;
    else EXPECT_EQ(text, "");
    return db;
  }
  // Closing can commit, so a failed last write would print here and fail the test. Takes a pointer
  // to the holder and leaves it empty; tests that call reset themselves skip this check.
  void Close(std::unique_ptr<TPrefsDB>* db) {
    testing::internal::CaptureStderr();
    db->reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }

  // An "install.txt" in the data folder.
  void PutInstallFile(const std::string& bytes) {
    std::string path = mDir + "/assets/install.txt";
    testsupport::WriteFile(path, bytes);
    // The map sends a lookup of "install.txt" to the copy in the temporary folder.
    TFile::mResourceMap["install.txt"] = path.c_str();
  }

  // Equal text under an equal key gives equal bytes, which is what lets the tests compare stored
  // keys and values directly.
  static std::string EncryptStr(const char* text) {
    TEncrypt cipher(kKey);
    return cipher.EncryptStr(text).c_str();
  }

  // Rows of a query on the file, columns joined by '|'.
  std::vector<std::string> Rows(const std::string& path, const char* sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // A failed prepare leaves stmt null, which skips the loop; sqlite3_finalize accepts null.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        if (c) row += '|';
        // Columns are read as blobs with their byte count because encrypted values may contain
        // zero bytes. An empty blob comes back as a null pointer, and append then gets an empty
        // string with length 0.
        const char* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, c));
        row.append(bytes ? bytes : "", size_t(sqlite3_column_bytes(stmt, c)));
      }
      rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
  }
  std::vector<std::string> Rows(const char* sql) { return Rows(mFile, sql); }

  bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

  std::string mDir;
  std::string mFile;
  TResourceMap mSavedMap;
  str mSavedUserDir;
};

}  // namespace

TEST_F(PrefsDBTest, NewFileHoldsTheLastKeyAndOneEmptyInstallation) {
  std::unique_ptr<TPrefsDB> db = Open(true);
  std::string key = EncryptStr("unknown");
  // The value of lastkey is stored with its closing zero byte, while the key in the install table
  // has none. "unknown" is used when neither an install file nor a configured key is given.
  EXPECT_EQ(Rows("SELECT key, value FROM metaglobals"), std::vector<std::string>{"lastkey|" + key + '\0'});
  EXPECT_EQ(Rows("SELECT key FROM install"), std::vector<std::string>{key});
  EXPECT_TRUE(Rows("SELECT * FROM globals").empty());
  EXPECT_TRUE(Rows("SELECT * FROM users").empty());
  EXPECT_EQ(db->GetNumUsers(), 0);
}

// The install file wins over the configured key. Of its ten bytes the third case uses those before
// the zero, so "Disc", a line end, a zero and "rest" give "disc" plus the line end. An empty file
// on a new database stores the plain word "unknown", not its encrypted form.
TEST_F(PrefsDBTest, InstallKeyComesFromTheInstallFileOrTheConfiguration) {
  struct Case {
    const char* name;
    bool installFile;
    std::string fileBytes;
    const char* configured;
    std::string key;
  } cases[] = {
      {"nothing", false, "", "", EncryptStr("unknown")},
      {"configured", false, "", "Retail-7", EncryptStr("retail-7")},
      {"file, case folded, line end kept", true, std::string("Disc\n\0rest", 10), "ignored", EncryptStr("disc\n")},
      {"empty file on a new database", true, "", "ignored", "unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new database, because an empty install file would otherwise pick up the
    // key of the case before. The previous db has been closed by the end of its pass.
    unlink(mFile.c_str());
    TFile::mResourceMap.clear();
    if (c.installFile) PutInstallFile(c.fileBytes);
    TPlatform::SetConfig(TPlatform::kInstallKey, c.configured);
    std::unique_ptr<TPrefsDB> db = Open(true);
    EXPECT_EQ(Rows("SELECT key FROM install"), std::vector<std::string>{c.key});
  }
}

// An empty install file means the installation used last. The name set under "first" is found
// again, and the count of 1 shows that no second installation was added.
TEST_F(PrefsDBTest, EmptyInstallFileReusesTheLastKey) {
  TPlatform::SetConfig(TPlatform::kInstallKey, "first");
  std::unique_ptr<TPrefsDB> db = Open(true);
  db->SetStr("name", "Odette", 0, true);
  Close(&db);

  PutInstallFile("");
  db = Open(true);
  EXPECT_EQ(db->GetStr("name", "none", 0), "Odette");
  EXPECT_EQ(Rows("SELECT count(*) FROM install"), std::vector<std::string>{"1"});
}

TEST_F(PrefsDBTest, InstallationsKeepIndependentSets) {
  for (const char* install : {"a", "b"}) {
    TPlatform::SetConfig(TPlatform::kInstallKey, install);
    std::unique_ptr<TPrefsDB> db = Open(true);
    // On the second pass this shows that "b" does not see the values of "a".
    EXPECT_EQ(db->GetStr("owner", "none", TPrefsDB::kGlobals), "none");
    EXPECT_EQ(db->GetNumUsers(), 0);
    // The last argument false puts off the commit; closing the database writes the value.
    db->SetStr("owner", install, TPrefsDB::kGlobals, false);
    // "a" uses profile 0 and "b" profile 1, so their profile counts differ and the count of 1 read
    // further down must belong to "a".
    db->SetStr("name", std::string(install).append("-player").c_str(), std::string(install) == "a" ? 0 : 1, false);
    Close(&db);
  }
  TPlatform::SetConfig(TPlatform::kInstallKey, "A");  // install keys are case-folded
  std::unique_ptr<TPrefsDB> db = Open(true);
  EXPECT_EQ(db->GetStr("owner", "none", TPrefsDB::kGlobals), "a");
  EXPECT_EQ(db->GetNumUsers(), 1);
  EXPECT_EQ(db->GetStr("name", "none", 0), "a-player");
  // Opening "a" has changed the last key in memory, but the file still names "b" until SavePrefs
  // commits.
  EXPECT_EQ(Rows("SELECT value FROM metaglobals WHERE key = 'lastkey'"),
            std::vector<std::string>{EncryptStr("b") + '\0'});  // reaches the file with the next commit
  db->SavePrefs();
  EXPECT_EQ(Rows("SELECT value FROM metaglobals WHERE key = 'lastkey'"),
            std::vector<std::string>{EncryptStr("a") + '\0'});
}

TEST_F(PrefsDBTest, ProfilesAreCreatedOnUseAndDeletedByNumber) {
  std::unique_ptr<TPrefsDB> db = Open(true);
  db->SetStr("name", "ann", 0, true);
  // Reading profile 3 creates the missing profiles 1 to 3 in memory, so the count goes from 1 to 4
  // while the file still lists one.
  EXPECT_EQ(db->GetStr("name", "nobody", 3), "nobody");
  EXPECT_EQ(db->GetNumUsers(), 4);
  EXPECT_EQ(Rows("SELECT count(*) FROM users"), std::vector<std::string>{"1"});  // reads never commit
  db->SetStr("name", "bob", 1, false);

  // Profiles 0 to 3 exist, so deleting number 5 changes nothing.
  db->DeleteUser(5);
  EXPECT_EQ(db->GetNumUsers(), 4);
  // Later profiles move down by one: "bob" was number 1 and is now number 0. Callers must not keep
  // a profile number across a delete.
  db->DeleteUser(0);
  EXPECT_EQ(db->GetNumUsers(), 3);
  EXPECT_EQ(db->GetStr("name", "nobody", 0), "bob");
  Close(&db);

  db = Open(false);
  // Empty profiles are saved too: of the three, only the first has a name.
  EXPECT_EQ(db->GetNumUsers(), 3);
  EXPECT_EQ(db->GetStr("name", "nobody", 0), "bob");
  EXPECT_EQ(db->GetStr("name", "nobody", 1), "nobody");

  // Keys are listed in order; listing a profile that is not there makes none.
  db->SetStr("zone", "1", TPrefsDB::kGlobals, false);
  db->SetStr("age", "2", TPrefsDB::kGlobals, false);
  EXPECT_EQ(db->GetKeys(TPrefsDB::kGlobals), (std::vector<str>{"age", "zone"}));
  EXPECT_EQ(db->GetKeys(0), std::vector<str>{"name"});
  EXPECT_TRUE(db->GetKeys(1).empty());
  // GetKeys does not create missing profiles the way GetStr does, so the count stays at 3.
  EXPECT_TRUE(db->GetKeys(9).empty());
  EXPECT_EQ(db->GetNumUsers(), 3);
}

TEST_F(PrefsDBTest, ValuesAreStoredEncryptedAndIntegersRoundTrip) {
  std::unique_ptr<TPrefsDB> db = Open(true);
  db->SetInt("soundlevel", 750, 0, true);
  db->SetStr("title", "Letters", 0, true);
  EXPECT_EQ(db->GetInt("soundlevel", 0, 0), 750);
  // A value that is there but is not a number reads as 0. The default is for a missing key.
  EXPECT_EQ(db->GetInt("title", 5, 0), 0);
  EXPECT_EQ(db->GetInt("missing", -12, 0), -12);

  std::vector<std::string> stored = Rows("SELECT value FROM uservalues WHERE key = 'soundlevel'");
  ASSERT_EQ(stored.size(), 1u);
  // The three characters of "750" are stored as 8 bytes. After decrypting, GetLastSize gives back
  // the real length of 3, which cuts off the padding.
  EXPECT_EQ(stored[0].size(), 8u);
  EXPECT_EQ(stored[0].find("750"), std::string::npos);
  TEncrypt cipher(kKey);
  char plain[16] = {};
  ASSERT_EQ(cipher.DecryptBinary(stored[0].data(), 8, plain, sizeof plain, false), 0);
  EXPECT_EQ(std::string(plain, cipher.GetLastSize()), "750");
  Close(&db);

  db = Open(false);
  EXPECT_EQ(db->GetInt("soundlevel", 0, 0), 750);
  EXPECT_EQ(db->GetStr("title", "", 0), "Letters");
}

// Without the commit flag or without an encryption key, values live in memory for the session:
// they can be read back, but saving and closing leave the file alone. Comparing whole files byte
// for byte also catches writes that would not change a value.
TEST_F(PrefsDBTest, NothingIsWrittenWithoutTheCommitFlagOrWithoutAKey) {
  // A new file is not even created.
  std::unique_ptr<TPrefsDB> db = Open(false);
  db->SetStr("name", "ann", 0, true);
  EXPECT_EQ(db->GetStr("name", "", 0), "ann");
  db->SavePrefs();
  Close(&db);
  EXPECT_FALSE(Exists(mFile));
  testsupport::WriteFile(mFile, "");  // an empty file reads as a new one
  db = Open(false);
  EXPECT_EQ(db->GetStr("name", "none", 0), "none");
  Close(&db);
  EXPECT_EQ(testsupport::ReadFile(mFile), "");

  db = Open(true);
  db->SetStr("name", "kept", 0, true);
  Close(&db);
  // Taken after the close, so the last commit is part of it.
  const std::string before = testsupport::ReadFile(mFile);

  db = Open(false);
  db->SetStr("name", "changed", 0, true);
  db->DeleteUser(0);
  db->SavePrefs();
  Close(&db);
  EXPECT_EQ(testsupport::ReadFile(mFile), before);

  TPlatform::SetConfig(TPlatform::kEncryptionKey, "");
  std::string log;
  // Opened with the commit flag set, so the missing key alone is what keeps this session from
  // writing.
  db = Open(true, &log);
  EXPECT_EQ(log, "ERROR: No encryption key set before TPrefsDB construction!\n");
  db->SetStr("name", "unkeyed", 0, true);
  EXPECT_EQ(db->GetStr("name", "", 0), "unkeyed");
  db->SavePrefs();
  Close(&db);
  EXPECT_EQ(testsupport::ReadFile(mFile), before);
}

// A refused number gives the default on reading and drops the value on writing. Each of the three
// calls reports one line, and no profile is made.
TEST_F(PrefsDBTest, RefusesNegativeAndFarProfileNumbers) {
  std::unique_ptr<TPrefsDB> db = Open(true);
  for (int user : {-2, -100, TPrefsDB::kMaxNewProfile + 1, 100000}) {
    SCOPED_TRACE(user);
    testing::internal::CaptureStderr();
    EXPECT_EQ(db->GetStr("name", "default", user), "default");
    db->SetStr("name", "x", user, true);
    EXPECT_EQ(db->GetInt("level", 3, user), 3);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.rfind("ERROR: ", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
    EXPECT_EQ(db->GetNumUsers(), 0);
  }
  // The limit itself is still accepted. It creates the profiles from 0 up to that number, hence a
  // count one higher.
  EXPECT_EQ(db->GetStr("name", "default", TPrefsDB::kMaxNewProfile), "default");
  EXPECT_EQ(db->GetNumUsers(), TPrefsDB::kMaxNewProfile + 1);
}

// The five kinds of damage go through the same steps: a session without the commit flag reports
// the file and leaves it alone, one with it moves the file to ".bad" and starts an empty database
// that works.
TEST_F(PrefsDBTest, DamagedFileIsMovedAsideAndAFreshOneStarts) {
  // A valid database to damage.
  std::unique_ptr<TPrefsDB> db = Open(true);
  // Enough rows to make the file longer than three blocks of 4096 bytes, so that there is
  // something past the first block to damage.
  for (int i = 0; i < 200; ++i) db->SetInt(std::to_string(i).c_str(), i, 0, false);
  Close(&db);
  std::string valid = testsupport::ReadFile(mFile);
  ASSERT_GT(valid.size(), 3 * 4096u);
  std::string scrambled = valid;
  // The first 4096 bytes stay whole, so the file still starts like a database. From there on every
  // seventh byte changes: x * 31 + 17 differs from x by 30x + 17, which is odd and so cannot be 0
  // modulo 256.
  for (size_t i = 4096; i < scrambled.size(); i += 7) scrambled[i] = char(scrambled[i] * 31 + 17);

  std::string foreign = mDir + "/foreign.db";
  sqlite3* other = nullptr;
  sqlite3_open(foreign.c_str(), &other);
  sqlite3_exec(other, "CREATE TABLE notes(text); INSERT INTO notes VALUES('hello');", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  std::string reshaped = mDir + "/reshaped.db";
  sqlite3_open(reshaped.c_str(), &other);
  // The table has the right name but the columns name and data, where a real file has key and
  // value.
  sqlite3_exec(other, "PRAGMA application_id=1330139204; CREATE TABLE metaglobals(name, data);", nullptr, nullptr,
               nullptr);
  sqlite3_close(other);

  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"not a database", "this is no database at all, just text"},
      {"truncated", valid.substr(0, valid.size() / 2)},
      {"damaged pages", scrambled},
      {"another program's database", testsupport::ReadFile(foreign)},
      {"our mark on other tables", testsupport::ReadFile(reshaped)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the case before left, so a ".bad" file found below belongs to this case.
    unlink((mFile + ".bad").c_str());
    testsupport::WriteFile(mFile, c.bytes);

    // Read-only: reported, left alone.
    std::string log;
    db = Open(false, &log);
    EXPECT_EQ(log.rfind("ERROR: ", 0), 0u) << log;
    EXPECT_EQ(db->GetInt("5", -1, 0), -1);
    // The file is closed before the next open, which has to move it.
    db.reset();
    EXPECT_EQ(testsupport::ReadFile(mFile), c.bytes);
    EXPECT_FALSE(Exists(mFile + ".bad"));

    db = Open(true, &log);
    EXPECT_EQ(log.rfind("ERROR: ", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(testsupport::ReadFile(mFile + ".bad"), c.bytes);
    // The fresh database starts empty: nothing is carried over from the damaged one, even where
    // parts of it could be read.
    EXPECT_EQ(db->GetInt("5", -1, 0), -1);
    db->SetStr("fresh", "yes", TPrefsDB::kGlobals, true);
    Close(&db);
    db = Open(true);
    EXPECT_EQ(db->GetStr("fresh", "no", TPrefsDB::kGlobals), "yes");
    // Closes the file before the next case writes new bytes over it.
    db.reset();
  }
}

TEST_F(PrefsDBTest, AProfileADamagedFileListsTwiceIsReadOnce) {
  std::unique_ptr<TPrefsDB> db = Open(true);
  db->SetStr("name", "Ann", 0, true);
  db->SetStr("name", "Bob", 1, true);
  Close(&db);
  // The same position twice, as a damaged index can give it.
  sqlite3* file = nullptr;
  ASSERT_EQ(sqlite3_open(mFile.c_str(), &file), SQLITE_OK);
  // The new users table has no uniqueness rule, so the rows can be copied in twice: two profiles
  // become four rows. The database must still count two.
  ASSERT_EQ(sqlite3_exec(file,
                         "ALTER TABLE users RENAME TO old; CREATE TABLE users(install INTEGER NOT NULL,"
                         " position INTEGER NOT NULL); INSERT INTO users SELECT * FROM old;"
                         " INSERT INTO users SELECT * FROM old; DROP TABLE old;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(file);
  sqlite3_close(file);
  db = Open(false);
  EXPECT_EQ(db->GetNumUsers(), 2);
  EXPECT_EQ(db->GetStr("name", "", 0), "Ann");
  EXPECT_EQ(db->GetStr("name", "", 1), "Bob");
}

// Root ignores file modes, so the check runs in a child that obeys them.
TEST_F(PrefsDBTest, AReadOnlyFileIsReadAndItsFailedCommitsAreSaidOnceAndLeaveIt) {
  std::unique_ptr<TPrefsDB> db = Open(true);
  db->SetStr("name", "ann", 0, true);
  Close(&db);
  // Takes away write permission after the value is stored, so the next session can read the file
  // but not commit to it.
  ASSERT_EQ(chmod(mFile.c_str(), 0444), 0);
  const std::string before = testsupport::ReadFile(mFile);
  // The child reports through its exit code. Codes 2 and 3 mean the setup failed; the checks set
  // the bits 4, 8, 16 and 32, so 20 would mean the first read and the log check both failed. The
  // inner block closes the database before the log is read, so the commit made on closing is
  // counted too.
  EXPECT_EXIT(
      {
        if (!testsupport::ObeyFileModes(mFile)) _exit(2);
        const std::string logFile = mDir + "/log.txt";
        if (!std::freopen(logFile.c_str(), "w", stderr)) _exit(3);
        int failures = 0;
        {
          TPrefsDB readOnly(true);
          if (!(readOnly.GetStr("name", "", 0) == str("ann"))) failures |= 4;
          readOnly.SetStr("name", "bob", 0, true);
          readOnly.SetStr("town", "Paris", 0, true);
          if (!(readOnly.GetStr("name", "", 0) == str("bob"))) failures |= 8;
        }
        std::fflush(stderr);
        std::string log = testsupport::ReadFile(logFile);
        size_t lines = 0;
        for (size_t at = log.find("cannot write"); at != std::string::npos; at = log.find("cannot write", at + 1))
          ++lines;
        // Two commits by the writes and one as the database closes: one line.
        if (lines != 1 || std::count(log.begin(), log.end(), '\n') != 1) failures |= 16;
        if (testsupport::ReadFile(mFile) != before) failures |= 32;
        if (failures) {
          // stderr goes to the log file by now, so the log is shown on stdout. It is flushed by
          // hand because _exit does not flush stdio buffers.
          std::fputs(log.c_str(), stdout);
          std::fflush(stdout);
        }
        _exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(PrefsDBTest, UnopenableFileKeepsValuesInMemory) {
  // A path that runs through a plain file cannot be opened even by root, so this works where file
  // modes would not stop the open.
  testsupport::WriteFile(mDir + "/blocker", "a file where a folder should be");
  TFile::mUserDir = (mDir + "/blocker").c_str();
  std::string log;
  std::unique_ptr<TPrefsDB> db = Open(true, &log);
  EXPECT_EQ(log.rfind("ERROR: ", 0), 0u) << log;
  db->SetStr("name", "ann", 0, true);
  EXPECT_EQ(db->GetStr("name", "", 0), "ann");
  // The report came when the database was opened; closing it adds no second one.
  Close(&db);
}

TEST_F(PrefsDBTest, FileLockedByAnotherProcessIsNeitherMovedNorOverwritten) {
  std::unique_ptr<TPrefsDB> db = Open(true);
  db->SetStr("name", "ann", 0, true);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(mFile.c_str(), &other), SQLITE_OK);
  // SQLite locks also hold between two connections in one process, so this stands for another
  // program. The exclusive lock keeps others from reading as well as writing, which is why a
  // second open fails below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  // A failed write is reported, once while the writes keep failing; the
  // session goes on and a later commit lands.
  testing::internal::CaptureStderr();
  db->SetStr("name", "bob", 0, true);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.rfind("ERROR: TPrefsDB: cannot write", 0), 0u) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(db->GetStr("name", "", 0), "bob");
  testing::internal::CaptureStderr();
  // Two more commits fail here, this one and SavePrefs, but the first failure has already been
  // reported.
  db->SetStr("town", "Paris", 0, true);
  db->SavePrefs();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // A locked file is not damaged: it stays where it is.
  std::unique_ptr<TPrefsDB> second = Open(true, &log);
  EXPECT_EQ(log.rfind("ERROR: TPrefsDB: cannot open", 0), 0u) << log;
  EXPECT_FALSE(Exists(mFile + ".bad"));
  // This session could not read the file, so "carl" stays in memory and must not replace "bob"
  // when it closes.
  second->SetStr("name", "carl", 0, true);
  Close(&second);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  testing::internal::CaptureStderr();
  // With the lock gone, this commit writes what the failed ones left in memory, the name "bob" and
  // the town "Paris".
  db->SavePrefs();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // After a write that worked, the next failure is news again.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  testing::internal::CaptureStderr();
  db->SetStr("town", "Rome", 0, true);
  log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.rfind("ERROR: TPrefsDB: cannot write", 0), 0u) << log;
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // "Rome" failed to commit under the lock, so the commit on closing is what writes it.
  Close(&db);
  db = Open(false);
  EXPECT_EQ(db->GetStr("name", "", 0), "bob");
  EXPECT_EQ(db->GetStr("town", "", 0), "Rome");
}

// The child counts up, commits and then sends the number through a pipe, so a number that arrived
// was committed first. The parent kills it at a changing moment and checks the file. The counter
// carries on from round to round.
TEST_F(PrefsDBTest, KillingTheProcessDuringCommitsLosesNoCommittedValue) {
  std::mt19937 random(1234);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(acks[0]);
      TPrefsDB db(true);
      int start = db.GetInt("counter", 0, 0);
      for (int value = start + 1;; ++value) {
        // The counter waits for the commit made by the next call, so both values go to the file
        // together. That is why mirror must equal counter after a kill.
        db.SetInt("counter", value, 0, false);
        db.SetStr("mirror", std::to_string(value).c_str(), TPrefsDB::kGlobals, true);
        if (write(acks[1], &value, sizeof value) != sizeof value) _exit(1);
      }
    }
    // The parent has to close its copy of the write end, or read would not see the end of the pipe
    // once the child is dead.
    close(acks[1]);
    int last = 0, value = 0;
    // Waits for 3 to 22 numbers, then up to 3 milliseconds more, so that the kill falls at
    // different points of a commit.
    int wanted = 3 + int(random() % 20);
    for (int n = 0; n < wanted && read(acks[0], &value, sizeof value) == sizeof value; ++n) last = value;
    usleep(random() % 3000);
    kill(child, SIGKILL);
    int status = 0;
    // Numbers sent before the kill may still be in the pipe. They are read next, since otherwise
    // last would be too low for the upper bound below.
    waitpid(child, &status, 0);
    while (read(acks[0], &value, sizeof value) == sizeof value) last = value;
    close(acks[0]);
    // Makes sure the child was ended by a signal and did not leave by itself after a failed write.
    ASSERT_TRUE(WIFSIGNALED(status));

    std::unique_ptr<TPrefsDB> db = Open(false);
    int counter = db->GetInt("counter", 0, 0);
    EXPECT_GE(counter, last);
    // The child may die after a commit but before sending its number, so the file can be one ahead
    // of the last number received.
    EXPECT_LE(counter, last + 1);
    EXPECT_EQ(db->GetInt("mirror", 0, TPrefsDB::kGlobals), counter);
  }
  std::unique_ptr<TPrefsDB> db = Open(true);  // also rolls back a leftover journal
}
