#pragma once
// The screen fixture (game services, an OpenGL context, a window manager
// with the script host) for the journal's and the dossier's windows: they
// bind Lua globals, hit-test their sprite buttons and show or hide the
// script's button windows. Pictures are opaque PNGs under the names the
// views ask for; the string table is absent, so every text reads "#####".
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/ui/modalwindow.h"
#include "core/ui/windowstyle.h"
#include "core/windowtestsupport.h"
#include "game/hud/screentestsupport.h"
#include "game/journal/recap.h"
#include "game/journal/recapfeedback.h"
#include "game/journal/recapview.h"

namespace journaltest {

class JournalFixture : public hudtest::ScreenFixture {
 protected:
  // A player at the chapter; done sets its "chapter_done_" key to 1.
  void Seed(int chapter, bool done) {
    AddPlayer("Ann");
    Profile().SetCurChapter(chapter);
    if (done) Profile().SetInt(str::getFormatted("chapter_done_%d", chapter), 1, true);
  }

  // A window made by its factory under parent, built from a style table.
  template <class T>
  T* Make(TWindow* parent, const std::string& style, int left = 0, int top = 0, int width = 800, int height = 600) {
    T* window = static_cast<T*>(TWindow::CreateFromId(T::ClassId()));
    parent->AdoptChild(window, true);
    windowtest::Place(window, left, top, width, height);
    TLuaTable* table = Table(style);
    mStyles.emplace_back(new TWindowStyle(table));
    mStyleOf[window] = mStyles.back().get();
    window->Init(*mStyles.back());
    return window;
  }
  // What the factory does once the window's children exist.
  void Complete(TWindow* window) { window->PostChildrenInit(*mStyleOf.at(window)); }

  // A plain button window the views show and hide.
  TWindow* Button(TWindow* parent, const char* name) {
    auto* button = new TWindow();
    button->SetName(name);
    parent->AdoptChild(button, true);
    return button;
  }
  // Takes the window out of the tree and deletes it with its children.
  void Close(TWindow* window) {
    window->GetParent()->OrphanChild(window);
    delete window;
  }
  static bool Shown(TWindow* window) { return window->HasFlag(TWindow::kWindowVisible); }

  std::vector<std::unique_ptr<TWindowStyle>> mStyles;
  std::map<TWindow*, TWindowStyle*> mStyleOf;
};

// The journal as recap.lua builds it: the window Recap with its view and
// the page buttons, in a modal window of its own named "Recap".
class RecapFixture : public JournalFixture {
 protected:
  RecapView* Open(bool popup = true, const std::string& style = "{}") {
    State().SetState("pause", popup ? "1" : "0");
    mModal = new TModalWindow();
    mModal->SetName("Recap");
    mManager->PushModal(mModal);
    mRecap = Make<Recap>(mModal, style);
    mView = Make<RecapView>(mRecap, "{}");
    mView->SetName("view");
    for (const char* name : {"chapter_prev", "chapter_next", "evidences_prev", "evidences_next", "profiles_prev",
                             "profiles_next", "restart"})
      mButtons[name] = Button(mRecap, name);
    Complete(mView);
    Complete(mRecap);
    return mView;
  }
  bool ButtonShown(const char* name) { return Shown(mButtons.at(name)); }

  TModalWindow* mModal = nullptr;
  Recap* mRecap = nullptr;
  RecapView* mView = nullptr;
  std::map<std::string, TWindow*> mButtons;
};

}  // namespace journaltest
