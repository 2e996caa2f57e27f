/*
 * Plays a Flash movie inside a web view. Start writes three temporary files, a tiny wrapper movie,
 * the translated strings and an end page, and loads a page that embeds the wrapper and passes it
 * the addresses of the strings, the real movie and the end page. The end is noticed by polling:
 * IsPlaying compares the view's address with the end page's. The files stay until the host data is
 * destroyed.
 */
#include "core/ui/moviehost.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/base/debug.h"
#include "core/base/platformservices.h"
#include "core/files/file.h"
#include "core/files/stringtable.h"
#include "core/ui/movieview.h"

const char* const kMovieEndPage = "<html><body style=\"margin: 0px\" bgcolor='#000000'></body></html>\n";

namespace {

// Follows every name and every text in the strings file, so the two alternate.
const char kStringSeparator[] = "@@~~@@~~";
// BuildMoviePage fills in the $ words, each of which stands here once.
const char kPageStart[] =
    "<html><body style=\"margin: 0px\" bgcolor='#000000'><object name=\"flash\" data=\"$filename\" border=\"0\" "
    "width=\"$width\" height=\"$height\" loop=\"$loop\" >";
const char kFlashVars[] = "<PARAM NAME=\"flashvars\" VALUE=\"strings=";
const char kPageEnd[] = "\"></object></body></html>";
// The 8 header bytes, 9 bytes of stage rectangle and the rate's fraction byte come before it: 8 +
// 9 + 1 = 18.
constexpr unsigned kFrameRateOffset = 18;

// Writes bytes into a fresh file of a unique name in folder; the name
// cannot be taken over by another process between choosing and opening it.
str WriteTempFile(str const& folder, const char* suffix, const void* bytes, size_t n) {
  std::string name = std::string(folder.c_str()) + "/vodadmovieXXXXXX" + suffix;
  std::vector<char> path(name.begin(), name.end());
  path.push_back('\0');
  // mkstemps needs the suffix length to find the six X characters in front of it, which it
  // replaces in path.
  int fd = mkstemps(path.data(), static_cast<int>(std::strlen(suffix)));
  FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (!file) {
    if (fd >= 0) close(fd);
    std::fprintf(stderr, "unable to open tmp file %s\n", name.c_str());
    return str();
  }
  bool ok = n == 0 || std::fwrite(bytes, 1, n, file) == n;
  // fclose stands first so that it runs even after a failed write. It can fail itself when the
  // last buffered bytes do not reach the disk.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    unlink(path.data());
    std::fprintf(stderr, "unable to open tmp file %s\n", path.data());
    return str();
  }
  return str(path.data());
}

// Emptying the path makes a second call do nothing, so Remove can run both from the host data and
// from the destructor of the files.
void RemoveIfSet(str* path) {
  if (path->length()) std::remove(path->c_str());
  *path = str();
}

// Appends bits, most significant first, to a byte array.
class TBitWriter {
 public:
  explicit TBitWriter(std::vector<unsigned char>* out) : mOut(out) {}
  void Put(unsigned value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      // A new zero byte starts every 8 bits, so unused bits at the end stay 0. Put(15, 5) writes
      // 01111 and leaves 0x78. Nothing else may append to the array while a byte is partly filled.
      if (mUsed % 8 == 0) mOut->push_back(0);
      if ((value >> i) & 1) mOut->back() |= static_cast<unsigned char>(0x80 >> (mUsed % 8));
      ++mUsed;
    }
  }

 private:
  std::vector<unsigned char>* mOut;
  unsigned mUsed = 0;
};

}  // namespace

str AsFileURL(str const& path) {
  str url = path;
  url.replace(" ", "%20", str::kAll);
  url.replace("+", "%2B", str::kAll);
  return str("file://") + url;
}

str BuildMoviePage(str const& wrapperURL, str const& stringsURL, str const& movieURL, str const& endURL,
                   unsigned width, unsigned height, bool loop) {
  // The object on the page is the wrapper; the real movie's address reaches it only as the "swf"
  // variable.
  str page = str(kPageStart) + str(kFlashVars) + stringsURL + str("&swf=") + movieURL + str("&endurl=") + endURL +
             str(kPageEnd);
  page.replace("$filename", wrapperURL);
  page.replace("$width", str::getFormatted("%u", width));
  page.replace("$height", str::getFormatted("%u", height));
  page.replace("$loop", loop ? "true" : "false");
  return page;
}

str BuildMovieStrings(std::list<str> const& labels, TStringTable* table) {
  str out;
  for (str const& label : labels) {
    // Labels that start with "flash" keep their full name, others lose their first six characters:
    // "movie_title" is written as "title". The table is still asked for the full label.
    str name = label.substr(0, 5) == str("flash") ? label : label.substr(6);
    str text = table ? table->GetString(label) : str();
    out += name + str(kStringSeparator) + text + str(kStringSeparator);
  }
  return out;
}

// The movie header, a black background and three frames. The stage is given
// in twips; the frame rate is 8.8 fixed point, its whole part at offset 18.
std::vector<unsigned char> BuildWrapperMovie(str const& movieAddress) {
  // Signature and version 6 of an uncompressed movie, then four bytes for the length, filled in at
  // the end.
  std::vector<unsigned char> movie = {'F', 'W', 'S', 6, 0, 0, 0, 0};
  TBitWriter bits(&movie);
  // Five bits give the width of the four values that follow, 15 bits each. The largest, 800 * 20 =
  // 16000, fits with its sign bit. The 65 bits take 9 bytes.
  bits.Put(15, 5);
  for (unsigned value : {0u, 800u * 20, 0u, 600u * 20}) bits.Put(value, 15);
  bool slow = movieAddress.find("intro.swf") >= 0 || movieAddress.find("outro.swf") >= 0;
  // The rate's fraction 0 and whole part 30, then the frame count 3 with its low byte first. The
  // count must match the loop below.
  for (unsigned char byte : {0, 30, 3, 0}) movie.push_back(byte);
  if (slow) movie[kFrameRateOffset] = 12;
  for (unsigned char byte : {0x43, 0x02, 0, 0, 0}) movie.push_back(byte);  // background colour
  // Each pair is an empty show-frame tag.
  for (int frame = 0; frame < 3; ++frame)
    for (unsigned char byte : {0x40, 0x00}) movie.push_back(byte);
  movie.push_back(0);  // end of the movie
  movie.push_back(0);
  uint32_t length = static_cast<uint32_t>(movie.size());
  // The length covers the whole file, low byte first, so it can be written only now: 34 bytes give
  // 34, 0, 0, 0.
  for (int i = 0; i < 4; ++i) movie[4 + i] = static_cast<unsigned char>(length >> (8 * i));
  return movie;
}

TMovieTempFiles::~TMovieTempFiles() { Remove(); }

void TMovieTempFiles::Create(str const& folder, str const& movieAddress, bool translate, TStringTable* table) {
  std::vector<unsigned char> wrapper = BuildWrapperMovie(movieAddress);
  mMovieFile = WriteTempFile(folder, ".swf", wrapper.data(), wrapper.size());
  str strings;
  if (translate && table) {
    std::list<str> labels;
    table->GetFlashStrings(labels);
    strings = BuildMovieStrings(labels, table);
  }
  // Written even when there are no strings, so the page has a file to point to.
  mStringsFile = WriteTempFile(folder, ".txt", strings.c_str(), strings.length());
  mEndPageFile = WriteTempFile(folder, ".html", kMovieEndPage, std::strlen(kMovieEndPage));
}

void TMovieTempFiles::Remove() {
  RemoveIfSet(&mMovieFile);
  RemoveIfSet(&mStringsFile);
  RemoveIfSet(&mEndPageFile);
}

class TFlashHostData {
 public:
  explicit TFlashHostData(const char* name) {
    str movie = name ? name : "";
    str location = TFile::TranslateResource(movie, true);
    // When the movie or the view is missing, mReady stays false: Start and IsPlaying then return
    // false and Stop does nothing.
    if (location.length() == 0) return;
    mView = CreateMovieView();
    if (!mView) return;
    mReady = true;
    mView->Show();
    // realpath allocates the result, which is freed below. When it fails, the location is used as
    // found, and free accepts the null.
    char* absolute = realpath(location.c_str(), nullptr);
    mMovieAddress = AsFileURL(absolute ? absolute : location.c_str());
    free(absolute);
  }

  ~TFlashHostData() {
    if (!mReady) return;
    mView->SetMoviePlaying(false);
    mView->Hide();
    mFiles.Remove();
  }

  TFlashHostData(TFlashHostData const&) = delete;
  TFlashHostData& operator=(TFlashHostData const&) = delete;

  bool Start(bool loop, bool translate, bool allowInput) {
    if (!mReady) return false;
    mLoop = loop;
    mTranslate = translate;
    mAllowInput = allowInput;
    TPlatformServices* platform = TPlatformServices::Current();
    mFiles.Create("/tmp", mMovieAddress, translate, platform ? platform->GetStringTable() : nullptr);
    // The size used when there is no platform object.
    unsigned width = 800, height = 600;
    bool fullscreen = false;
    if (platform) platform->GetDisplay(&width, &height, &fullscreen);
    mView->SetMoviePlaying(true);
    str page = BuildMoviePage(AsFileURL(mFiles.mMovieFile), AsFileURL(mFiles.mStringsFile), mMovieAddress,
                              AsFileURL(mFiles.mEndPageFile), width, height, loop);
    mView->LoadHTML(page, mMovieAddress);
    return true;
  }

  // Playing until the wrapper has opened the end page; a page loaded from
  // text has no address of its own yet.
  bool IsPlaying() {
    if (!mReady) return false;
    str location = mView->EvalScript("location.href");
    // The length test matters when the end page could not be written: an empty path must not count
    // as found.
    bool atEnd = mFiles.mEndPageFile.length() && location.find(mFiles.mEndPageFile) >= 0;
    if (atEnd && location.find("applewebdata") < 0) return false;
    // The view is updated only from here, so callers have to keep polling for the movie to move
    // on.
    mView->Update();
    return true;
  }

  void Stop() {
    if (mReady) mView->SetMoviePlaying(false);
  }

 private:
  bool mReady = false;
  bool mLoop = false;
  bool mTranslate = false;
  bool mAllowInput = false;
  str mMovieAddress;
  TMovieTempFiles mFiles;
  std::unique_ptr<TMovieView> mView;
};

TFlashHost::TFlashHost(const char* name) : mName(name ? name : ""), mData(new TFlashHostData(name)) {}

TFlashHost::~TFlashHost() = default;

// False when the constructor found no movie or got no view.
bool TFlashHost::Start(bool loop, bool translate, bool allowInput) {
  return mData->Start(loop, translate, allowInput);
}

bool TFlashHost::IsPlaying() { return mData->IsPlaying(); }

void TFlashHost::Stop() { mData->Stop(); }
