#pragma once
// The dossier screen, the window "Profile" of "scripts/profile.lua", which
// the journal opens on one person in a modal window of its own. It loads
// its child "view" (a ProfileView) once the tree is complete and redraws
// the screen every 16 ms. It binds the Lua global ProfileOnBtnQuitClick,
// which does nothing: the script closes its own modal window. It reports
// nothing to its parent.
#include "core/ui/window.h"

class ProfileView;

class Profile : public TWindow {
  VODAD_WINDOW_CLASS(Profile, TWindow)

 public:
  Profile();
  ~Profile() override;

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  void OnBtnQuitClick() {}
  ProfileView* GetView() const { return mView; }

 private:
  ProfileView* mView = nullptr;
};
