#pragma once
// The window in which the movie host shows its page over the game window:
// a web view that loads HTML text and evaluates script. Platforms without
// one give no view, and every movie then takes its no-movie path.
#include <memory>

#include "core/base/str.h"

class TMovieView {
 public:
  virtual ~TMovieView() = default;
  // Covers the game window with the view (the game window is hidden).
  virtual void Show() = 0;
  // Takes the view down and gives the game window back.
  virtual void Hide() = 0;
  // Keeps the view in front while the application is in the foreground.
  virtual void Update() = 0;
  virtual void LoadHTML(str const& html, str const& baseAddress) = 0;
  // The result of the script as text.
  virtual str EvalScript(str const& script) = 0;
  // Whether the game suspends its own frame drawing.
  virtual void SetMoviePlaying(bool playing) = 0;
};

// The platform's movie view, or null (with one debug line) when it has none.
std::unique_ptr<TMovieView> CreateMovieView();
