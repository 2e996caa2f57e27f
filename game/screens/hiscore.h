#pragma once
// The hi-score table, window type "HiscoreWindow" of "scripts/hiscore.lua":
// the current player's local scores of the current game mode, or on request
// the global table of one score category from the hi-score service, ten
// rows a page, and after a submission (the script's SubmissionDone) whether
// the score made the table. While a request runs it polls the client every
// 20 ms; after every change of state it calls the script's UpdateButtons.
// It answers the clicks (type 3 messages) of its buttons "gamemodeleft",
// "gamemoderight", "categoryleft", "categoryright", "view", "viewlocal",
// "scrollup" and "scrolldown", and reports nothing to its parent.
//
// Lua globals, bound to the window: GetState (the state number; it shadows
// the game-state store's GetState while a hi-score window lives, and the
// store's comes back when the last one goes), EligibleScoreAvailable,
// ScoreAvailable, UpdateText and SubmissionDone(success). The four others
// become nil when the last hi-score window goes: when its modal layer is
// popped, before the next screen's script runs, or else when it is deleted.
#include "core/ui/window.h"

class ScoreClient;
class TText;

class Hiscore : public TWindow {
  VODAD_WINDOW_CLASS(Hiscore, TWindow)

 public:
  enum EState { kLocalList = 0, kWaitCategories = 1, kWaitScores = 2, kGlobalList = 4, kError = 5 };
  enum ESubmission { kNoSubmission = 0, kQualified = 1, kNotQualified = 2 };
  static constexpr int kRows = 10;
  static constexpr int kPollMs = 20;
  // With local scores only, the left panel moves over the missing right one.
  static constexpr int kLeftPanelShift = 130;

  Hiscore();
  ~Hiscore() override;

  void PostChildrenInit(TWindowStyle& style) override;
  void OnParentModalPopped() override { ForgetLuaGlobals(); }
  bool OnMessage(TMessage* message) override;
  bool OnTaskAnimate() override;
  // The whole screen is redrawn; false for a null rectangle.
  virtual bool OnDirtyRect(TRect* rect);

  int GetState() const { return mState; }
  bool EligibleScoreAvailable();
  bool ScoreAvailable();
  void UpdateText();
  void SubmissionDone(bool success);
  void UpdateButtons();

  int GetSubmissionResult() const { return mSubmission; }
  int GetCategoryIndex() const { return mCategory; }
  int GetScrollOffset() const { return mScrollOffset; }
  const str& GetErrorText() const { return mErrorText; }

 private:
  void RegisterLuaGlobals();
  void ForgetLuaGlobals();
  TWindow* Child(const char* name) const;
  void Show(const char* name, bool show) const;
  void HideAllText();
  void UpdateGameModeText();
  void UpdatePanels();
  void UpdateGlobalNotices();
  void UpdateScoresTable();
  void ShowRow(int row, int tableRow, bool local);
  void FitName(int row);
  void Poll();
  void Refresh();
  bool SwitchGameMode(int step);
  bool SwitchCategory(int step);

  bool mBound = false;
  int mState = kLocalList;
  // The start value shows neither "congratulations" nor "dnq".
  int mSubmission = kNoSubmission;
  ScoreClient* mClient;
  str mErrorText;
  int mCategory = 0;
  int mScrollOffset = 0;
  TText* mNames[kRows] = {};
  TText* mScores[kRows] = {};
  TText* mRanks[kRows] = {};
  TWindow* mBadges[kRows] = {};
  // Each name's line height from its style, so that a short name after a
  // long one in the same row is drawn full size again.
  unsigned mNameLineHeights[kRows] = {};
  TText* mGameMode = nullptr;
};
