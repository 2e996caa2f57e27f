// Linux has no plug-in to play the movies: no view is made, so every movie
// host stays not ready and its callers go on without the movie.
#include "core/ui/movieview.h"

#include "core/base/debug.h"

std::unique_ptr<TMovieView> CreateMovieView() {
  WriteDbg("Movies are not available on this platform; the movie is skipped.");
  return nullptr;
}
