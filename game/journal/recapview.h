#pragma once
// The journal's view, the window "view" (type "RecapView") of the journal
// window Recap: one chapter page at a time (0 to 11) with the chapter's
// level icons, the evidence found and the people met, a score panel with a
// chapter tab and a game tab, tooltips, and a picture popup for icons and
// evidence. A heads-up display restricted to the journal's needs and the
// heroine's small figure frame it. The journal window drives it (Load,
// LoadLevel, Evolve); the script's page buttons reach it through six Lua
// globals (RecapViewOnBtnChapterNext and ...Prev, ...EvidencesNext and
// ...Prev, ...ProfilesNext and ...Prev), and it shows or hides those
// buttons by name ("chapter_prev", "chapter_next", "evidences_prev",
// "evidences_next", "profiles_prev", "profiles_next") below its parent.
// Clicking a person writes "recapprofile_id" and opens the dossier
// ("scripts/profile.lua") in a modal window above the journal. It reads the
// profile (completed levels, "found_" evidence, "curchapter",
// "chapter_done_N", chapter times) and reports nothing to its parent. Its
// sprites are placed in screen coordinates: the script gives it the whole
// screen.
#include <array>
#include <memory>
#include <vector>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/ui/window.h"

class GameHud;
class HudButton;
class HudPopup;
class RecapFeedback;
class TAnimatedSprite;
class TLuaTable;
class TSprite;
class TTextSprite;

class RecapView : public TWindow {
  VODAD_WINDOW_CLASS(RecapView, TWindow)

 public:
  static constexpr int kMaxIcons = 15;
  static constexpr int kMaxEvidences = 8;
  static constexpr int kMaxProfiles = 15;
  static constexpr int kMaxIconTexts = 4;
  static constexpr int kChapters = 12;
  static constexpr int kEvidencesShown = 6;
  static constexpr int kProfilesShown = 2;

  struct Icon {
    str mLevel;
    str mTooltip;
    std::shared_ptr<TSprite> mImage;
    std::shared_ptr<HudButton> mButton;
    str mPicture;
    str mSubtitle;
    bool mCompleted = false;
    std::array<std::shared_ptr<TTextSprite>, kMaxIconTexts> mTexts;
    int mNumTexts = 0;
  };
  struct Evidence {
    str mTooltip;
    str mPicture;
    str mSubtitle;
    std::shared_ptr<HudButton> mButton;
  };
  // A person of the journal; not the dossier's window nor the player profile.
  struct Profile {
    str mTooltip;
    str mPortrait;
    str mKey;
    std::shared_ptr<HudButton> mButton;
  };
  struct TabGroup {
    std::shared_ptr<TSprite> mRoot;
  };
  struct LittleOde {
    std::shared_ptr<TAnimatedSprite> mEyes;
    std::shared_ptr<TSprite> mFigure;
  };

  RecapView();
  ~RecapView() override;

  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  // The display, the figure and the page of the player's current chapter.
  void Load();
  // The tutorial prompt; the table is not read.
  void LoadLevel(TLuaTable* level);
  void Evolve();
  // Any value outside 0 to 11 builds an empty page.
  void InitChapter(int chapter);
  // The hidden-object scene's hint meter and batteries shown on the
  // journal's display, whose battery stays disabled.
  void InitHudHintValue(float meter, int batteries);
  // The journal's hand-over (game/core/screenservices.h), run once a scene
  // has opened "scripts/recap.lua" in the modal window `journal` (null: the
  // top modal window): InitHudHintValue on the journal's "view" when that
  // is a RecapView; otherwise one log line and nothing. Answers whether the values were handed over.
  static bool HandHintValueToJournal(TWindow* journal, float meter, int batteries);
  void LaunchProfile(int index);
  // A new modal window on top, built by the script.
  static void LaunchPopup(const char* script);

  void OnBtnChapterNext();
  void OnBtnChapterPrev();
  void OnBtnEvidencesNext();
  void OnBtnEvidencesPrev();
  void OnBtnProfilesNext();
  void OnBtnProfilesPrev();

  // The builders of the twelve pages, and what they call.
  void InitChapter00();
  void InitChapter01();
  void InitChapter02();
  void InitChapter03();
  void InitChapter04();
  void InitChapter05();
  void InitChapter06();
  void InitChapter07();
  void InitChapter08();
  void InitChapter09();
  void InitChapter10();
  void InitChapter11();
  // The icon's index, or -1 when the page holds 15.
  int InitIcon(str level, str descId, str picture, str subtitleId);
  void InitEvidence(str name, str subtitleId, str descId);
  void InitProfiles();
  void InitProfile(str descSuffix, str portrait, str key);
  // The image shared by every variant of a hidden-object scene.
  static str MakeHogIconName(str code);
  void AddIconPopupText(int index, TPoint topLeft, TPoint bottomRight, unsigned flags, const char* font,
                        unsigned lineHeight, const TColor& colour, int layer, str textId);

  // Score panel, tooltips and the picture popup.
  void InitTexts();
  void AddLabel(std::shared_ptr<TSprite> parent, int x1, int y1, int x2, int y2, unsigned flags, unsigned lineHeight,
                str textId);
  void InitScoreTabAssets();
  // The levels of the game's flow, given before Load: the chapter panel's
  // count of completed levels counts only the page's levels the flow holds
  // (a data set that plays part of a chapter is counted by what it plays);
  // none given, every level of the page counts.
  void SetFlowLevels(std::vector<str> levels) { mFlowLevels = std::move(levels); }
  void InitTabLevelScore();
  void InitTabGameScore();
  void ShowIconTooltip(int index, TPoint position);
  void ShowEvidenceTooltip(int index, TPoint position);
  void ShowProfileTooltip(int index, TPoint position);
  void OpenPicturePopup(str picture, std::shared_ptr<TTextSprite>* texts, int count, str subtitleId);
  void ClosePicturePopup();

  // Read by tests and by the scene that opened the journal.
  int GetChapter() const { return mChapter; }
  int GetNumIcons() const { return mNumIcons; }
  const Icon& GetIcon(int index) const { return mIcons[size_t(index)]; }
  int GetNumEvidences() const { return mNumEvidences; }
  int GetFirstEvidence() const { return mFirstEvidence; }
  const Evidence& GetEvidence(int index) const { return mEvidences[size_t(index)]; }
  int GetNumProfiles() const { return mNumProfiles; }
  int GetFirstProfile() const { return mFirstProfile; }
  const Profile& GetProfile(int index) const { return mProfiles[size_t(index)]; }
  const std::shared_ptr<GameHud>& GetHud() const { return mHud; }
  const std::shared_ptr<TTextSprite>& GetTitle() const { return mTitle; }
  const std::shared_ptr<TSprite>& GetTabRoot() const { return mTabGroup.mRoot; }
  const std::shared_ptr<TSprite>& GetRoot() const { return mRoot; }
  const std::shared_ptr<RecapFeedback>& GetFeedback() const { return mFeedback; }
  const LittleOde& GetLittleOde() const { return mLittleOde; }
  bool IsPictureOpen() const { return mPictureOpen; }
  const std::shared_ptr<HudPopup>& GetPicturePopup() const { return mPicturePopup; }
  int GetHoveredIcon() const { return mHoveredIcon; }
  int GetHoveredEvidence() const { return mHoveredEvidence; }
  int GetHoveredProfile() const { return mHoveredProfile; }

 private:
  void PositionIcons();
  void PositionEvidences();
  void PositionProfiles();
  void UpdateChapterTitle(int chapter);
  void UpdateChapterButtons();
  void EvolveIconFade();
  void EvolvePicturePopup();
  void UnInitIcons();
  void UnInitEvidences();
  void UnInitProfiles();
  bool OnIconsMouseDown(const TPoint& point);
  bool OnIconsMouseMove(const TPoint& point);
  bool OnIconsMouseUp(const TPoint& point);
  bool OnTabsMouseDown(const TPoint& point);
  bool OnTabsMouseMove(const TPoint& point);
  bool OnTabsMouseUp(const TPoint& point);
  // A sprite of the panel: a caption or a value under it.
  void AddPanelText(int x, int y, unsigned width, unsigned height, str text, bool value);
  // A frame button added to the root with the picture as its child.
  std::shared_ptr<HudButton> MakeFrameButton(const char* up, const char* over, const str& picture,
                                             std::shared_ptr<TSprite>* image);
  bool TabSelected(int tab) const;
  // The tooltip of a hovered button, above its frame (a portrait's by three
  // quarters of the frame's height).
  void ShowTooltip(int index, int& hovered, const HudButton& button, const str& text, TPoint position, bool portrait);
  // The tutorial prompt's part, in one place.
  void CreatePrompt();
  void EvolvePrompt();
  bool PromptTakesPress(const TPoint& point);
  bool PromptShowsPopup();
  void PromptShowLastThought();
  void PromptTooltip(TPoint position, const str& text, bool refresh);
  // The picture popup's part: the popup with its subtitle (and a
  // newspaper's texts, shown without the frame) centred at (400, 250).
  bool CreatePicturePopup(const str& picture, const str& subtitle, std::shared_ptr<TTextSprite>* texts, int count);
  // The first release while the popup is open schedules its close.
  void ArmPopupClose();
  void PopupMouseDown(const TPoint& point);
  void PopupMouseMove(const TPoint& point);
  void PopupMouseUp(const TPoint& point);

  std::shared_ptr<TSprite> mRoot;
  std::shared_ptr<GameHud> mHud;
  int mChapter = 0;
  std::vector<str> mFlowLevels;
  std::array<Icon, kMaxIcons> mIcons;
  int mNumIcons = 0;
  std::shared_ptr<RecapFeedback> mFeedback;
  int mHoveredIcon = -1;
  std::shared_ptr<TTextSprite> mTitle;
  bool mPictureOpen = false;
  std::shared_ptr<HudPopup> mPicturePopup;
  std::array<Evidence, kMaxEvidences> mEvidences;
  int mNumEvidences = 0;
  int mFirstEvidence = 0;
  int mHoveredEvidence = -1;
  std::array<Profile, kMaxProfiles> mProfiles;
  int mNumProfiles = 0;
  int mFirstProfile = 0;
  int mHoveredProfile = -1;
  TabGroup mTabGroup;
  LittleOde mLittleOde;
  bool mPopupCloseArmed = false;
  int mPopupOpenTime = 0;
  int mPopupCloseCountdown = 0;
};
