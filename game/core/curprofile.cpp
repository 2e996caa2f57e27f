/*
 * Stores a player's progress, scores and counters as single keys in the preferences database held
 * by Settings. Nothing is cached: reads and writes look up the database and the current player
 * anew, so a change of player takes effect with the next call. Chapter values use keys built from
 * the chapter number, level values use keys that begin with the level's name. Finishing a
 * mini-game updates both, and the order of its steps matters because the completed mark decides
 * what is counted.
 */
#include "game/core/curprofile.h"

#include <algorithm>

#include "core/base/debug.h"
#include "core/files/prefsdb.h"
#include "game/core/intrange.h"
#include "game/core/levelmanager.h"
#include "game/core/settings.h"

CurProfile* CurProfile::mInstance__ = nullptr;

namespace {

constexpr const char* kCurrentUser = "curuser";
constexpr const char* kCurrentGame = "curgame";
constexpr const char* kCurrentChapter = "curchapter";
// The six chapter results, in the order the score operations pass them.
constexpr const char* kScoreFields[] = {"hogtotal", "minigametotal", "bellfound", "belltotal", "hintused", "highcombo"};

// A key that was not written often reads as -1. Sums pass it through here first, so that the
// marker is not added as if it were a point.
int AtLeastZero(int value) { return value < 0 ? 0 : value; }

}  // namespace

void CurProfile::CreateInstance() { mInstance__ = new CurProfile(); }

CurProfile::CurProfile() : Service("CurProfile") {}

CurProfile::~CurProfile() { ForgetInstance(mInstance__, this); }

// ---- storage ----------------------------------------------------------------------

TPrefsDB* CurProfile::Database() const {
  // Looked up on each call and not kept, because this service is created before Settings. Until
  // Settings exists, reads give their defaults and writes do nothing.
  Settings* settings = Settings::mInstance__;
  return settings ? settings->mPrefsDB.get() : nullptr;
}

// The number of the current player is itself kept in the global scope, as it must be readable
// before a player is known. The result is -1 when there is no database or no player has been
// chosen.
int CurProfile::CurrentUser() const {
  TPrefsDB* db = Database();
  return db ? db->GetInt(kCurrentUser, -1, TPrefsDB::kGlobals) : -1;
}

int CurProfile::Read(str key, int defaultValue) {
  TPrefsDB* db = Database();
  return db ? db->GetInt(key, defaultValue, CurrentUser()) : defaultValue;
}

str CurProfile::ReadStr(str key, str defaultValue) {
  TPrefsDB* db = Database();
  return db ? db->GetStr(key, defaultValue, CurrentUser()) : defaultValue;
}

// Without a current player the writes fall back to the global scope, where
// "curuser" and "fullscreen" belong to the settings: a profile write there
// would change who plays or how the window opens.
bool CurProfile::Refused(const str& key, int user) const {
  // With a valid player the key lands in that player's own scope, so even these two names may be
  // written.
  if (user >= 0 || !(key == str(kCurrentUser) || key == str("fullscreen"))) return false;
  WriteDbg("CurProfile: no current player; the global \"%s\" is not the profile's to write", key.c_str());
  return true;
}

void CurProfile::Write(str key, int value, bool saveNow) {
  TPrefsDB* db = Database();
  int user = CurrentUser();
  if (!db || Refused(key, user)) return;
  db->SetInt(key, value, user, saveNow);
}

void CurProfile::WriteStr(str key, str value, bool saveNow) {
  TPrefsDB* db = Database();
  int user = CurrentUser();
  if (!db || Refused(key, user)) return;
  db->SetStr(key, value, user, saveNow);
}

int CurProfile::NonNegative(str key) { return AtLeastZero(Read(key, 0)); }

// Joins the parts without a separator: "chapter_", 3 and "hogtotal" give "chapter_3hogtotal".
// Saved profiles depend on this exact form, so changing it would orphan their values.
str CurProfile::ChapterKey(const char* prefix, int chapter, const char* suffix) {
  return str(prefix) + Settings::IntToStr(chapter) + suffix;
}

// ---- plain keys ---------------------------------------------------------------------

int CurProfile::GetInt(str key) { return Read(key, -1); }

// The message does not stop the write; Write itself still decides, and without a player it turns
// down only the two reserved global keys.
void CurProfile::SetInt(str key, int value, bool saveNow) {
  if (CurrentUser() < 0) WriteDbg("ILLEGAL currentUser");
  Write(key, value, saveNow);
}

// The level's bare name is the key of its completed mark, while its scores add a suffix to that
// name.
void CurProfile::CompleteLevel(str level) { Write(level, 1, true); }

bool CurProfile::IsLevelCompleted(str level) { return Read(level, -1) > 0; }

int CurProfile::GetCurChapter() { return Read(kCurrentChapter, -1); }

void CurProfile::SetCurChapter(int chapter) { Write(kCurrentChapter, chapter, true); }

// The current chapter counts only once its done mark is set: in chapter 3 the answer is 3 with
// "chapter_done_3" at 1, and otherwise 2. No chapter, or chapter 0, gives 0.
int CurProfile::GetChaptersDone() {
  int chapter = GetCurChapter();
  if (chapter <= 0) return 0;
  return GetInt(ChapterKey("chapter_done_", chapter)) == 1 ? chapter : chapter - 1;
}

void CurProfile::Reset() { SetCurChapter(0); }

bool CurProfile::IsGameStarted() { return ReadStr(kCurrentGame, "").length() > 0; }

// Stores the current level as the resume point, which IsGameStarted and Load read back. Without a
// level manager the name is empty, and the profile then counts as not started.
void CurProfile::Save() {
  LevelManager* levels = LevelManager::mInstance__;
  WriteStr(kCurrentGame, levels ? levels->mCurrent : str(), true);
  if (TPrefsDB* db = Database()) db->SavePrefs();
}

void CurProfile::ClearResumePoint() { WriteStr(kCurrentGame, "", true); }

bool CurProfile::Load() {
  str game = ReadStr(kCurrentGame, "");
  if (game.length() == 0 || !LevelManager::mInstance__) return false;
  return LevelManager::mInstance__->LaunchGame(game);
}

// ---- chapter values -------------------------------------------------------------------

int CurProfile::GetChapterBatteries(int chapter) { return Read(ChapterKey("battery_chapter_", chapter), 0); }
void CurProfile::SetChapterBatteries(int chapter, int value) {
  Write(ChapterKey("battery_chapter_", chapter), value, true);
}

int CurProfile::GetChapterHighCombo(int chapter) { return Read(ChapterKey("combo_chapter_", chapter), 0); }
void CurProfile::SetChapterHighCombo(int chapter, int value) {
  Write(ChapterKey("combo_chapter_", chapter), value, true);
}

int CurProfile::GetChapterSkipped(int chapter) { return Read(ChapterKey("skipped_chapter_", chapter), 0); }
void CurProfile::SetChapterSkipped(int chapter, int value) {
  Write(ChapterKey("skipped_chapter_", chapter), value, true);
}
void CurProfile::AddChapterSkipped(int chapter, int count) {
  SetChapterSkipped(chapter, AddClamped(count, AtLeastZero(GetChapterSkipped(chapter))));
}

int CurProfile::GetChapterTimeSpent(int chapter) { return Read(ChapterKey("time_chapter_", chapter), 0); }
void CurProfile::SetChapterTimeSpent(int chapter, int ms) {
  // Integer division drops the part of a second, so 12999 ms is stored as 12000. The same happens
  // on each addition: 12000 plus 1999 is stored as 13000.
  Write(ChapterKey("time_chapter_", chapter), ms / 1000 * 1000, true);
}
void CurProfile::AddChapterTimeSpent(int chapter, int ms) {
  // A skipped mini-game reports -1 ms; taking it would cost a whole second.
  if (ms < 0) return;
  SetChapterTimeSpent(chapter, AddClamped(ms, AtLeastZero(GetChapterTimeSpent(chapter))));
}

int CurProfile::GetChapterTotal(int chapter) { return Read(ChapterKey("total_chapter_", chapter), -1); }
void CurProfile::SetChapterTotal(int chapter, int value) {
  Write(ChapterKey("total_chapter_", chapter), value, true);
}
void CurProfile::AddChapterTotal(int chapter, int points) {
  // A chapter without a total reads as -1. Without the floor at zero, its first 500 points would
  // be stored as 499.
  SetChapterTotal(chapter, AddClamped(points, AtLeastZero(GetChapterTotal(chapter))));
}

int CurProfile::GetGameTimeSpent(int lastChapter) {
  int sum = 0;
  // Times are summed from chapter 0, whereas GetGameTotal starts its points at chapter 1.
  for (int chapter = 0; chapter <= lastChapter; ++chapter)
    sum = AddClamped(sum, AtLeastZero(GetChapterTimeSpent(chapter)));
  return sum;
}

int CurProfile::GetGameTotal(int lastChapter) {
  int sum = 0;
  for (int chapter = 1; chapter <= lastChapter; ++chapter)
    sum = AddClamped(sum, AtLeastZero(GetChapterTotal(chapter)));
  return sum;
}

// ---- scores ------------------------------------------------------------------------------

void CurProfile::GetChapterScores(int chapter, int& hogTotal, int& miniGameTotal, int& bellFound, int& bellTotal,
                                  int& hintUsed, int& highCombo) {
  // This order must match kScoreFields, since the index alone ties a variable to its key;
  // SetChapterScores relies on the same order.
  int* out[] = {&hogTotal, &miniGameTotal, &bellFound, &bellTotal, &hintUsed, &highCombo};
  for (int i = 0; i < 6; ++i) *out[i] = Read(ChapterKey("chapter_", chapter, kScoreFields[i]), -1);
}

void CurProfile::SetChapterScores(int chapter, int hogTotal, int miniGameTotal, int bellFound, int bellTotal,
                                  int hintUsed, int highCombo) {
  const int in[] = {hogTotal, miniGameTotal, bellFound, bellTotal, hintUsed, highCombo};
  for (int i = 0; i < 6; ++i) Write(ChapterKey("chapter_", chapter, kScoreFields[i]), in[i], true);
}

void CurProfile::GetTotalScores(int& hogTotal, int& miniGameTotal, int& bellFound, int& bellTotal, int& hintUsed,
                                int& highCombo) {
  // Without a current chapter the loop does not run and the results stay zero. Five values are
  // added up over the chapters, but the combo is a record, so the highest one is taken.
  hogTotal = miniGameTotal = bellFound = bellTotal = hintUsed = highCombo = 0;
  for (int chapter = 1; chapter <= GetCurChapter(); ++chapter) {
    int v[6];
    GetChapterScores(chapter, v[0], v[1], v[2], v[3], v[4], v[5]);
    for (int& value : v) value = AtLeastZero(value);
    hogTotal = AddClamped(hogTotal, v[0]);
    miniGameTotal = AddClamped(miniGameTotal, v[1]);
    bellFound = AddClamped(bellFound, v[2]);
    bellTotal = AddClamped(bellTotal, v[3]);
    hintUsed = AddClamped(hintUsed, v[4]);
    highCombo = std::max(highCombo, v[5]);
  }
}

// A value that was not stored comes back as -1, which lets the caller tell it from a real zero.
void CurProfile::GetHogLevelScores(str level, int& total, int& bellFound, int& bellTotal, int& hintUsed,
                                   int& highCombo, int& missClick, int& timeLeft, int& timeSpent) {
  total = Read(level + "total", -1);
  bellFound = Read(level + "bellfound", -1);
  bellTotal = Read(level + "belltotal", -1);
  hintUsed = Read(level + "hintused", -1);
  highCombo = Read(level + "highcombo", -1);
  missClick = Read(level + "missclick", -1);
  timeLeft = Read(level + "timeleft", -1);
  timeSpent = Read(level + "timespent", -1);
}

void CurProfile::GetMiniGameLevelScores(str level, int& total, int& hintUsed, int& timeLeft, int& timeSpent) {
  total = Read(level + "total", -1);
  hintUsed = Read(level + "hintused", -1);
  timeLeft = Read(level + "timeleft", -1);
  timeSpent = Read(level + "timespent", -1);
}

void CurProfile::SetMiniGameLevelScores(str level, int total, int hintUsed, int timeLeft, int timeSpent) {
  // Must come before CompleteLevel below, which sets the mark tested here; afterwards the time
  // would not be counted. Replaying a finished level adds no time to the chapter.
  if (!IsLevelCompleted(level)) AddChapterTimeSpent(GetCurChapter(), timeSpent);
  int oldTotal, oldHints, oldTimeLeft, oldTimeSpent;
  GetMiniGameLevelScores(level, oldTotal, oldHints, oldTimeLeft, oldTimeSpent);
  CompleteLevel(level);
  // Only a better total goes further; an equal or lower one leaves the scores as they were. A
  // first result of 0 still passes, because the missing old total is -1.
  if (!(oldTotal < total)) return;

  int chapter = GetCurChapter();
  int hog, miniGames, bellFound, bellTotal, hints, combo;
  GetChapterScores(chapter, hog, miniGames, bellFound, bellTotal, hints, combo);
  // Takes the level's earlier result out of the chapter sums, so that a replay replaces it and is
  // not counted twice. With 900 in the chapter, 300 of it from this level, a new total of 450
  // gives 900 - 300 + 450 = 1050. The values are widened before the minus sign because the lowest
  // int has no positive counterpart.
  if (oldTotal > 0) {
    miniGames = AddClamped(miniGames, -int64_t(oldTotal));
    hints = AddClamped(hints, -int64_t(oldHints));
  }
  // A negative sum means that the chapter has no stored value yet, so the new total is taken as it
  // is; adding to -1 would lose a point.
  miniGames = miniGames < 0 ? total : AddClamped(total, miniGames);
  hints = hints < 0 ? hintUsed : AddClamped(hintUsed, hints);
  SetChapterScores(chapter, hog, miniGames, bellFound, bellTotal, hints, combo);
  // Written after the old values have been used above; they become the old values of the next
  // replay.
  Write(level + "total", total, true);
  Write(level + "hintused", hintUsed, true);
  Write(level + "timeleft", timeLeft, true);
  Write(level + "timespent", timeSpent, true);
}

// ---- counters -------------------------------------------------------------------------------

void CurProfile::AddPuzzleSkipped(str level) {
  // Call this before the level is marked as completed, for instance by SetMiniGameLevelScores;
  // afterwards the skip is not counted. AddActivityCompleted has the same condition.
  if (IsLevelCompleted(level)) return;
  Write("puzzle_skipped", AddClamped(Read("puzzle_skipped", 0), 1), true);
}

int CurProfile::GetPuzzleSkipped() { return Read("puzzle_skipped", 0); }

bool CurProfile::IsPuzzleSkipped() { return Read("puzzle_skipped", -1) > 0; }

void CurProfile::AddActivityCompleted(str level) {
  if (IsLevelCompleted(level)) return;
  Write("activity_completed", AddClamped(GetActivityCompleted(), 1), true);
}

int CurProfile::GetActivityCompleted() { return NonNegative("activity_completed"); }

void CurProfile::AddBell(int count) { Write("num_bell", AddClamped(GetBell(), count), true); }

int CurProfile::GetBell() { return NonNegative("num_bell"); }

void CurProfile::SetNumReserve(int value) { Write("num_reserve", value, true); }

// Gives -1 when no reserve was stored, unlike GetNumBattery, which turns a missing or negative
// count into 0.
int CurProfile::GetNumReserve() { return Read("num_reserve", -1); }

void CurProfile::SetNumBattery(int value) { Write("num_battery", value, true); }

int CurProfile::GetNumBattery() { return NonNegative("num_battery"); }
