#include "sdl/browser.h"

#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "core/base/debug.h"

namespace vodad {

bool IsWebAddress(const char* url) {
  if (url == nullptr) return false;
  return strncasecmp(url, "http:", 5) == 0 || strncasecmp(url, "https:", 6) == 0;
}

bool OpenBrowserUrl(const char* url) {
  if (!IsWebAddress(url)) {
    WriteDbg("OpenBrowser: refused address that is not http or https: %s", url ? url : "(null)");
    return false;
  }
  // Double fork: the browser launcher is reparented to init, so no zombie
  // is left behind and the game never waits for it.
  pid_t child = fork();
  if (child < 0) {
    WriteDbg("OpenBrowser: fork failed (errno %d)", errno);
    return false;
  }
  if (child == 0) {
    pid_t grandchild = fork();
    if (grandchild == 0) {
      char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url), nullptr};
      execvp("xdg-open", argv);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vodad
