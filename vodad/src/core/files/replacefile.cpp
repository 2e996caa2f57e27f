/*
 * Swaps in new file contents through a temporary file in the same folder, since a rename cannot
 * cross file systems.
 */
#include "core/files/replacefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// write may take fewer bytes than asked, hence the loop; EINTR means a signal interrupted it and
// the call is repeated.
bool WriteAll(int fd, const unsigned char* bytes, size_t n) {
  while (n > 0) {
    ssize_t written = write(fd, bytes, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

// "/a/b/c" makes "/a" and "/a/b". Errors are ignored because the folders usually exist; a real
// failure shows in the later open.
void CreateFolderOf(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0700);
}

}  // namespace

bool ReplaceFileAtomically(const std::string& path, const void* bytes, size_t size, unsigned mode,
                           std::string* why) {
  if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  CreateFolderOf(path);
  std::string temporary = path + ".tmp";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  // Unlike the mode given to open, this one is not reduced by the umask.
  fchmod(fd, static_cast<mode_t>(mode));
  bool ok = WriteAll(fd, static_cast<const unsigned char*>(bytes), size) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    *why = std::strerror(errno);
    unlink(temporary.c_str());
  }
  return ok;
}
