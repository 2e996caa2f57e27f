#pragma once
// The dossier's view, the window "view" (type "ProfileView") of
// "scripts/profile.lua": a grid of portrait selectors of the people the
// player's finished chapters unlock, and the page of the selected person
// (a large portrait and ten text boxes: name, age, job, then the facts).
// It reports nothing to its parent; the page buttons it shows and hides
// ("buttonleft", "buttonright", anywhere below it) call the Lua globals
// ProfileViewOnBtnLeftClick and ProfileViewOnBtnRightClick. It reads
// "recapprofile_id" (the person to open on) and the profile's "curchapter"
// and "chapter_done_N", and writes nothing. Its sprites are placed in
// screen coordinates: the script gives it the whole screen.
#include <array>
#include <memory>

#include "core/base/str.h"
#include "core/ui/window.h"

class HudButton;
class TSprite;
class TTextSprite;
class TTexture;

namespace dossier {
struct Person;
}

class ProfileView : public TWindow {
  VODAD_WINDOW_CLASS(ProfileView, TWindow)

 public:
  static constexpr int kMaxSelectors = 11;
  static constexpr int kMaxLines = 20;
  static constexpr int kLinesPerPage = 10;

  struct Selector {
    std::shared_ptr<HudButton> mButton;
    std::shared_ptr<TTexture> mPortrait;
    str mName;
    std::array<str, kMaxLines> mLines;
    int mNumLines = 0;
    int mCurPage = 0;
    int mNumPages = 0;
  };
  struct Page {
    std::shared_ptr<TSprite> mPortraitSprite;
    std::array<std::shared_ptr<TTextSprite>, kLinesPerPage> mTextBoxes;
  };

  ProfileView();
  ~ProfileView() override;

  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  // The chapter whose facts are known: the current one once it is done,
  // else the one before; then the selectors.
  void Load();
  void InitSelectors();
  int GetDefaultIndex();
  void InitPage(int index);
  void OnBtnLeftClick();
  void OnBtnRightClick();

  // One builder per person; each fills selector `index`.
  void InitInfoEditor(int index);
  void InitInfoWendell(int index);
  void InitInfoMayor(int index);
  void InitInfoUnited(int index);
  void InitInfoKeller(int index);
  void InitInfoDuvazaz(int index);
  void InitInfoNadia(int index);
  void InitInfoDirector(int index);
  void InitInfoAnton(int index);
  void InitInfoRosie(int index);
  void InitInfoChief(int index);

  int GetChapter() const { return mChapter; }
  int GetNumSelectors() const { return mNumSelectors; }
  int GetCurSelector() const { return mCurSelector; }
  const Selector& GetSelector(int index) const { return mSelectors[size_t(index)]; }
  const Page& GetPage() const { return mPage; }

 private:
  bool OnSelectorsMouseDown(const TPoint& point);
  bool OnSelectorsMouseUp(const TPoint& point);
  bool OnSelectorsMouseMove(const TPoint& point);
  void InitInfo(int index, const char* key);
  void ShowPageButtons(bool left, bool right);

  std::shared_ptr<TSprite> mRoot;
  std::array<Selector, kMaxSelectors> mSelectors;
  int mNumSelectors = 0;
  Page mPage;
  int mCurSelector = 0;
  int mChapter = 0;
};
