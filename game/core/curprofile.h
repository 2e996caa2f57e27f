#pragma once
// The profile service: the current player's progress, kept in the
// preferences database that the settings service owns and read afresh on
// every call (completed levels, the current chapter and the resume point,
// chapter and level scores, skipped puzzles, batteries, power reserve,
// bells, and the mid-scene save of a hidden-object scene). The current
// player is the global "curuser"; without one (-1) reads and writes go to
// the global scope, except that the global "curuser" and "fullscreen" are
// never written from here. Every write commits the file at once, but the
// fields of a scene save, which its last write commits. Main thread only.
#include "core/base/str.h"
#include "game/core/hogprogress.h"
#include "game/core/service.h"

class TPrefsDB;

class CurProfile : public Service {
 public:
  static void CreateInstance();
  static CurProfile* mInstance__;
  ~CurProfile() override;

  // Per-user values; an absent key reads -1.
  int GetInt(str key);
  // Logs "ILLEGAL currentUser" first when there is no current player.
  void SetInt(str key, int value, bool saveNow);

  void CompleteLevel(str level);
  bool IsLevelCompleted(str level);
  int GetCurChapter();
  void SetCurChapter(int chapter);
  // How many chapters are done: chapters count from 1 (0 is before the
  // first chapter card), and the current one counts once its score tally
  // has marked it "chapter_done_" n. Never below 0.
  int GetChaptersDone();
  // A new game starts at chapter 0.
  void Reset();
  bool IsGameStarted();
  // "curgame" = the level manager's current level.
  void Save();
  // Relaunches the stored "curgame", when there is one; whether a launch
  // started.
  bool Load();
  // The story is over: no level to resume ("curgame" empty), so that Play
  // begins it again.
  void ClearResumePoint();

  int GetChapterBatteries(int chapter);
  void SetChapterBatteries(int chapter, int value);
  int GetChapterHighCombo(int chapter);
  void SetChapterHighCombo(int chapter, int value);
  int GetChapterSkipped(int chapter);
  void SetChapterSkipped(int chapter, int value);
  void AddChapterSkipped(int chapter, int count);
  int GetChapterTimeSpent(int chapter);
  // Whole seconds only: the rest of a second is dropped at every write.
  void SetChapterTimeSpent(int chapter, int ms);
  // A negative time adds nothing.
  void AddChapterTimeSpent(int chapter, int ms);
  int GetChapterTotal(int chapter);
  void SetChapterTotal(int chapter, int value);
  void AddChapterTotal(int chapter, int points);
  // Chapters 0 to lastChapter; values below 1 count nothing.
  int GetGameTimeSpent(int lastChapter);
  // Chapters 1 to lastChapter (chapter 0 is not scored).
  int GetGameTotal(int lastChapter);

  void GetChapterScores(int chapter, int& hogTotal, int& miniGameTotal, int& bellFound, int& bellTotal,
                        int& hintUsed, int& highCombo);
  void SetChapterScores(int chapter, int hogTotal, int miniGameTotal, int bellFound, int bellTotal, int hintUsed,
                        int highCombo);
  // Chapters 1 to the current chapter: sums, and the best combo.
  void GetTotalScores(int& hogTotal, int& miniGameTotal, int& bellFound, int& bellTotal, int& hintUsed,
                      int& highCombo);
  void GetHogLevelScores(str level, int& total, int& bellFound, int& bellTotal, int& hintUsed, int& highCombo,
                         int& missClick, int& timeLeft, int& timeSpent);
  void GetMiniGameLevelScores(str level, int& total, int& hintUsed, int& timeLeft, int& timeSpent);
  // Marks the level completed; a better total replaces the level's share of
  // the chapter's mini-game total and hint count.
  void SetMiniGameLevelScores(str level, int total, int hintUsed, int timeLeft, int timeSpent);

  void AddPuzzleSkipped(str level);
  int GetPuzzleSkipped();
  bool IsPuzzleSkipped();
  void AddActivityCompleted(str level);
  int GetActivityCompleted();
  void AddBell(int count);
  int GetBell();
  void SetNumReserve(int value);
  int GetNumReserve();
  void SetNumBattery(int value);
  int GetNumBattery();

  // The mid-scene save of a hidden-object scene.
  void SaveHogProgress(HogProgress* record);
  // False, leaving the record as it was, when none is stored (or the stored
  // one holds more entries than a scene has).
  bool LoadHogProgress(HogProgress* record);
  void ClearHogProgress(str level);

 private:
  CurProfile();
  TPrefsDB* Database() const;
  int CurrentUser() const;
  int Read(str key, int defaultValue);
  str ReadStr(str key, str defaultValue);
  // Writes for the current player; refuses the global settings' keys when
  // there is none.
  void Write(str key, int value, bool saveNow);
  void WriteStr(str key, str value, bool saveNow);
  bool Refused(const str& key, int user) const;
  int NonNegative(str key);
  static str ChapterKey(const char* prefix, int chapter, const char* suffix = "");
};
