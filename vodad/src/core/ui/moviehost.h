#pragma once
// Plays a movie of the data folder in a web view over the game window: the
// view loads a generated page whose embedded wrapper movie loads the real
// movie, hands it the localised movie strings, scales it to the stage and
// opens an end page once the movie stops moving. The caller polls IsPlaying
// each frame and deletes the host to take the movie down.
#include <list>
#include <memory>
#include <vector>

#include "core/base/str.h"

class TMovieView;
class TStringTable;

class TFlashHostData;

class TFlashHost {
 public:
  explicit TFlashHost(const char* name);
  ~TFlashHost();
  TFlashHost(TFlashHost const&) = delete;
  TFlashHost& operator=(TFlashHost const&) = delete;

  // False when the host is not ready (movie missing, or no movie view).
  bool Start(bool loop, bool translate, bool allowInput);
  bool IsPlaying();
  // Lets the game draw its frames again.
  void Stop();

 private:
  str mName;
  std::unique_ptr<TFlashHostData> mData;
};

// The end page the wrapper opens when the movie has finished (65 bytes).
extern const char* const kMovieEndPage;

// "file://" and the path with blanks as "%20" and plus signs as "%2B".
str AsFileURL(str const& path);
// The page that embeds the wrapper movie with its movie variables.
str BuildMoviePage(str const& wrapperURL, str const& stringsURL, str const& movieURL, str const& endURL,
                   unsigned width, unsigned height, bool loop);
// The strings file: name, "@@~~@@~~", text, "@@~~@@~~" for every label.
// A label's name is the label itself when it starts with "flash", else the
// label without its first six characters ("FLASH_volume" gives "volume").
str BuildMovieStrings(std::list<str> const& labels, TStringTable* table);
// The wrapper movie: an 800 by 600 stage at 30 frames per second, or 12 for
// intro and outro movies.
std::vector<unsigned char> BuildWrapperMovie(str const& movieAddress);

// The three temporary files of a playing movie, removed on destruction.
class TMovieTempFiles {
 public:
  TMovieTempFiles() = default;
  ~TMovieTempFiles();
  TMovieTempFiles(TMovieTempFiles const&) = delete;
  TMovieTempFiles& operator=(TMovieTempFiles const&) = delete;

  // Creates the files in folder; a file that cannot be made keeps an empty
  // path (with one line on the error stream).
  void Create(str const& folder, str const& movieAddress, bool translate, TStringTable* table);
  void Remove();

  str mMovieFile;
  str mStringsFile;
  str mEndPageFile;
};
